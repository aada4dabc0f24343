#ifndef STORE_KESTRELLE_VIEWSNAPSHOT_H
#define STORE_KESTRELLE_VIEWSNAPSHOT_H

#include "Base/Core/String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Store {

class ChunkView;

// The views of a result set (or of one bricklet) by view name, with the questions asked of them:
// which view types there are, what a type code is called, which view of a type there is, and where a
// view sits in the group that holds it. The View chunks belong to the result set; a snapshot must not
// outlive it. No locks: a snapshot is changed only on the thread that fills its result set.
class ViewSnapshot {
public:
    // One view and, for a group (channel id 0, caption "VIEW:" + names separated by ';'), the names of
    // its members in order.
    class ViewSnapshotEntry {
    public:
        explicit ViewSnapshotEntry(const ChunkView* view);

        const ChunkView* getView() const { return m_view; }
        const std::vector<Base::String>& getMembers() const { return m_members; }
        // The position of the first member equal to the name (case counts); -1 when absent.
        int findMember(const Base::String& name) const;

    private:
        const ChunkView* m_view;
        std::vector<Base::String> m_members;
    };

    ViewSnapshot();
    ViewSnapshot(const ViewSnapshot& other);
    ViewSnapshot& operator=(const ViewSnapshot& other);
    virtual ~ViewSnapshot();

    void clear();
    // A view of a name already held replaces the held one.
    void addView(const ChunkView* view);

    // In view name order.
    std::vector<const ChunkView*> getViewChunks() const;
    std::vector<uint64_t> getViewTypes() const;

    // The first view type name, in ordinal name order, that has the code; "<unknown>" for none.
    static Base::String getViewTypeName(uint64_t code);
    bool hasViewType(uint64_t code) const;
    // The code packed from the text's first eight characters, first character most significant; a
    // null or shorter text is no code.
    bool hasViewType(const char* letters) const;
    // Takes a view type name (not a view name): whether a view of that type is held.
    bool hasViewName(const Base::String& viewTypeName) const;

    // The first view, in name order, of the view type; null or an empty name when there is none.
    const ChunkView* getViewChunk(const Base::String& viewTypeName) const;
    Base::String getViewName(const Base::String& viewTypeName) const;
    // The position, in the member list of the first view of the type, of the first held view name
    // (in name order) that the list contains; -1 when there is no such view or name.
    int getAtomicNumber(const Base::String& viewTypeName) const;

    // A new snapshot (the caller owns it) with the views of the channel and, for each, the chain of
    // groups that hold it; a walk ends at a group already added by it.
    ViewSnapshot* clone(int64_t channelId) const;

private:
    // An entry is never changed once made, so that copies and clones share it.
    using EntryMap = std::map<Base::String, std::shared_ptr<const ViewSnapshotEntry>>;

    const ViewSnapshotEntry* findEntry(const Base::String& viewTypeName) const;
    const EntryMap::value_type* findParentEntry(const Base::String& viewName) const;
    void copyEntries(const ViewSnapshot& other);

    // The table of view type names and codes that the writers share; filled while the library loads.
    static const std::map<Base::String, uint64_t>& _rViewTypeCodeMap;

    EntryMap m_entries;
};

}  // namespace Store

#endif
