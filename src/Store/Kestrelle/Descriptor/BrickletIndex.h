#ifndef STORE_KESTRELLE_BRICKLETINDEX_H
#define STORE_KESTRELLE_BRICKLETINDEX_H

#include "Base/Core/String.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Store {

class BrickletDescriptor;

// The look-ups of a result set over its bricklet descriptors, each list in the order in which the
// descriptors joined the set (oldest first): by data identity, by the data identity that a
// descriptor's location refers to, by file spec, by channel name, by type and by repetition key.
// It also remembers which descriptors link to a descriptor as predecessor or successor, so that a
// descriptor can be unlinked before it is destroyed. No lock: the result set guards it.
class BrickletIndex {
public:
    // A channel-data id and a sequence number.
    using Identity = std::pair<int64_t, int32_t>;
    struct IdentityHash {
        size_t operator()(const Identity& identity) const
        {
            return std::hash<int64_t>()(identity.first) * 31 + std::hash<int32_t>()(identity.second);
        }
    };
    using List = std::vector<BrickletDescriptor*>;

    // What the index knows of one descriptor.
    struct Facts {
        Identity identity;
        Base::String fileSpec;
        Base::String channelName;
        int type = -1;
        int runCount = 0;
        // The location reference (see setLocationReference).
        bool hasLocation = false;
        Identity location;
    };

    // What the index keeps of a descriptor, held by the descriptor itself: binding a bricklet
    // then grows no table keyed by descriptor, which in a large set would cost a cache miss per
    // descriptor at every rehash. The texts are the keys of their maps, held once however many
    // descriptors share them.
    struct Entry {
        // The index and the filling of it (see clear) that the descriptor belongs to; none while
        // it belongs to none.
        const BrickletIndex* index = nullptr;
        uint32_t generation = 0;
        bool hasLocation = false;
        Identity identity;
        const Base::String* fileSpec = nullptr;
        const Base::String* channelName = nullptr;
        int type = -1;
        int runCount = 0;
        uint64_t order = 0;
        Identity location;
    };

    BrickletIndex() = default;
    BrickletIndex(const BrickletIndex&) = delete;
    BrickletIndex& operator=(const BrickletIndex&) = delete;

    // Forgets every descriptor; those still alive no longer count as members.
    void clear();
    // The descriptor joins as the newest one.
    void add(BrickletDescriptor* bricklet, const Facts& facts);
    // Leaves every list; its location reference and the records of links to it go with it.
    void remove(const BrickletDescriptor* bricklet);
    bool contains(const BrickletDescriptor* bricklet) const { return findEntry(bricklet) != nullptr; }

    // The location reference: the data identity of the bricklet that the descriptor's location
    // refers to, or none.
    void setLocationReference(const BrickletDescriptor* bricklet, const Identity* location);

    const List& getByIdentity(const Identity& identity) const;
    const List& getByLocationReference(const Identity& identity) const;
    BrickletDescriptor* getNewestWithFileSpec(const Base::String& fileSpec) const;
    BrickletDescriptor* getNewestWithChannelName(const Base::String& channelName) const;
    BrickletDescriptor* getNewestOfType(int type) const;
    // The newest descriptor of the type, run count and channel-data id.
    BrickletDescriptor* getNewestRepetition(int type, int runCount, int64_t channelDataId) const;
    // The newest descriptor of the type and run count whose channel-data id is not 0.
    BrickletDescriptor* getNewestOfRun(int type, int runCount) const;
    // Whether the first joined the set after the second.
    bool isNewer(const BrickletDescriptor* first, const BrickletDescriptor* second) const;

    // Link records: `from` names `to` as its predecessor or successor (one record per link).
    void addLink(const BrickletDescriptor* from, const BrickletDescriptor* to);
    void removeLink(const BrickletDescriptor* from, const BrickletDescriptor* to);
    // The descriptors that name the descriptor as predecessor or successor, one entry per link.
    std::vector<const BrickletDescriptor*> getLinksTo(const BrickletDescriptor* bricklet) const;

private:
    template <class Map, class Key> static const List& find(const Map& map, const Key& key)
    {
        const auto found = map.find(key);
        return found == map.end() ? s_empty : found->second;
    }
    template <class Map, class Key> static void erase(Map& map, const Key& key, const BrickletDescriptor* bricklet);

    // The descriptor's entry while it belongs to this index, else null.
    const Entry* findEntry(const BrickletDescriptor* bricklet) const;
    static Entry& getEntry(const BrickletDescriptor* bricklet);

    static const List s_empty;

    uint32_t m_generation = 1;
    // A type, a run count and a channel-data id.
    struct RepetitionKey {
        int type;
        int runCount;
        int64_t channelDataId;
        bool operator==(const RepetitionKey& other) const
        {
            return type == other.type && runCount == other.runCount && channelDataId == other.channelDataId;
        }
    };
    struct RepetitionKeyHash {
        size_t operator()(const RepetitionKey& key) const
        {
            return (std::hash<int64_t>()(key.channelDataId) * 31 + std::hash<int>()(key.runCount)) * 31 +
                std::hash<int>()(key.type);
        }
    };

    // The descriptors of a data identity, and those whose location refers to it: one table for
    // both, so that a large set grows (and rehashes) one table rather than two.
    struct IdentityLists {
        List bricklets;
        List referring;
    };
    void eraseByIdentity(const Identity& identity, List IdentityLists::*list, const BrickletDescriptor* bricklet);

    std::unordered_map<Identity, IdentityLists, IdentityHash> m_byIdentity;
    std::unordered_map<Base::String, List> m_byFileSpec;
    std::unordered_map<Base::String, List> m_byChannelName;
    std::unordered_map<int, List> m_byType;
    // With the channel-data id, and (under id 0) for the descriptors whose id is not 0.
    std::unordered_map<RepetitionKey, List, RepetitionKeyHash> m_byRepetitionKey;
    std::unordered_map<RepetitionKey, List, RepetitionKeyHash> m_byRun;
    // Kept apart from the entries: a new descriptor is linked before it joins the lists.
    std::unordered_map<const BrickletDescriptor*, std::vector<const BrickletDescriptor*>> m_linkedFrom;
    uint64_t m_nextOrder = 1;
};

}  // namespace Store

#endif
