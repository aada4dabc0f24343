#ifndef STORE_KESTRELLE_BRICKLETMATCHKEYS_H
#define STORE_KESTRELLE_BRICKLETMATCHKEYS_H

#include "Base/Core/String.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Store {

class BrickletDescriptor;
class ChunkExperiment;
class ChunkMeta;
class DSPFInChunkMarker;

// What a filter match reads of the descriptors of one result set, side by side in list order: a
// match over a large set then walks one array instead of reaching every descriptor (a cache miss
// each, wherever the load left it). The descriptor itself is read only for what the keys do not
// hold: the image comments, the parameters, the repetitions of a rating condition that includes
// them, an explicit selection.
//
// The result set keeps the table parallel to its list of descriptors, under its lock: a key joins
// and leaves with its descriptor, and is made again whenever the descriptor changes a value that the
// key mirrors (a rating, an image comment joining it). No lock of its own.
class BrickletMatchKeys {
public:
    // The values of one descriptor.
    struct Key {
        enum Flags : uint8_t {
            // A bricklet chunk is wired: channel group, run, cycle and fill level are set.
            HasBricklet = 1,
            HasChunkMeta = 2,
            // As many data items as planned.
            Full = 4,
            HasImageComments = 8,
            // A type outside the range of `type`: read from the descriptor.
            TypeApart = 16,
        };
        int64_t savedTime = 0;
        int32_t rating = -1;
        int32_t runCycle = 0;
        int32_t scanCycle = 0;
        // Indices into the table's channel groups and contexts.
        uint32_t channelGroup = 0;
        uint32_t context = 0;
        int8_t type = -1;
        uint8_t flags = 0;
    };

    // A filter applied to the keys; made per walk over the table, while the table and the filter
    // stay as they are. It remembers the outcome of a condition on a text that many keys share
    // (channel group, experiment, comment ...) for the keys that follow.
    class Scan {
    public:
        Scan(const BrickletMatchKeys& keys, const FilterDescriptor& filter);
        // What descriptor->matches(filter) returns, `descriptor` being the one at that position;
        // read only where the key does not hold the answer.
        bool matches(size_t position, const BrickletDescriptor* descriptor);
        // How many of the descriptors (the table's, in its order) match; null ones never do.
        size_t count(const std::vector<BrickletDescriptor*>& descriptors);

    private:
        // The conditions read from a context, one bit each.
        enum ContextList : uint16_t {
            ExperimentList = 1,
            UserList = 2,
            CommentList = 4,
            DataSetList = 8,
            SampleList = 16,
        };
        // Outcomes remembered by the index of a text or context, a handful of slots: consecutive
        // bricklets mostly share them.
        static constexpr size_t memoSize = 64;
        struct GroupMemo {
            uint32_t id = UINT32_MAX;
            bool value = false;
        };
        struct ContextMemo {
            uint32_t id = UINT32_MAX;
            // Which lists were tested, and their outcome.
            uint16_t known = 0;
            uint16_t values = 0;
        };

        bool matchesKey(const Key& key, const BrickletDescriptor* descriptor);
        bool matchesGroup(uint32_t group);
        bool matchesContext(uint32_t context, ContextList list);
        bool testContext(uint32_t context, ContextList list) const;

        const BrickletMatchKeys& m_keys;
        const FilterDescriptor& m_filter;
        FilterDescriptor::enMatchMode m_mode;
        bool m_anyMode;
        // Whether any list takes part; without, everything matches.
        bool m_anyActive = false;
        // An explicit selection or parameter conditions: the descriptor decides alone.
        bool m_byDescriptor = false;
        bool m_experiment, m_channel, m_user, m_saved, m_runCycle, m_scanCycle, m_rating, m_type, m_fillLevel,
            m_comment, m_dataSet, m_sample;
        // A rating condition that may pass through a repetition.
        bool m_ratingRelated = false;
        std::array<GroupMemo, memoSize> m_groupMemo;
        std::array<ContextMemo, memoSize> m_contextMemo;
    };

    // Room for one more key, and the key of the descriptor made ready: push() then cannot fail.
    Key prepare(const BrickletDescriptor& descriptor);
    void push(const Key& key) noexcept { m_keys.push_back(key); }
    // The key at that position made again from its descriptor.
    void update(size_t position, const BrickletDescriptor& descriptor) { m_keys[position] = makeKey(descriptor); }
    void erase(size_t position) { m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(position)); }
    void clear();
    // Gives back the room beyond the keys held; prepare makes room again.
    void shrinkToFit() { m_keys.shrink_to_fit(); }
    size_t size() const { return m_keys.size(); }
    const Key& operator[](size_t position) const { return m_keys[position]; }

private:
    // The chunks and markers a descriptor was wired to when it was bound; most bricklets of a set
    // share a few of them.
    struct Context {
        const ChunkExperiment* experiment;
        const ChunkMeta* meta;
        const DSPFInChunkMarker* creationComment;
        const DSPFInChunkMarker* dataSetName;
        const DSPFInChunkMarker* sampleName;
        bool operator==(const Context& other) const
        {
            return experiment == other.experiment && meta == other.meta && creationComment == other.creationComment &&
                dataSetName == other.dataSetName && sampleName == other.sampleName;
        }
    };
    struct ContextHash {
        size_t operator()(const Context& context) const;
    };

    Key makeKey(const BrickletDescriptor& descriptor);
    uint32_t groupIndex(const Base::String* group);
    uint32_t contextIndex(const Context& context);

    std::vector<Key> m_keys;
    // The channel groups (texts held by the descriptors: a key names one only while its descriptor
    // holds it) and the contexts met so far, by index; the last one met is asked first.
    std::vector<const Base::String*> m_groups;
    std::unordered_map<const Base::String*, uint32_t> m_groupIndices;
    uint32_t m_lastGroup = UINT32_MAX;
    std::vector<Context> m_contexts;
    std::unordered_map<Context, uint32_t, ContextHash> m_contextIndices;
    uint32_t m_lastContext = UINT32_MAX;
};

}  // namespace Store

#endif
