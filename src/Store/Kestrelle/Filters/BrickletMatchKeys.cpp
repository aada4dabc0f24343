/*
 * Copies the values a filter tests out of each descriptor into small keys, then answers a filter
 * from those keys with the same result as BrickletDescriptor::matches. Channel groups and sets of
 * wired chunks and markers are numbered by pointer when a key is made, so a key carries two
 * indices instead of texts. Scan reads the filter's active lists once, walks them in the
 * descriptor's order and stores text outcomes under those indices. Whatever a key can't express
 * goes back to the descriptor as a whole match. Keys and descriptors correspond by position alone.
 */
#include "Store/Kestrelle/Filters/BrickletMatchKeys.h"

#include "Store/Chunkfile/Model/ChunkExperiment.h"
#include "Store/Chunkfile/Model/ChunkMeta.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <functional>
#include <limits>

namespace Store {

namespace {

// A marker's text as the descriptor's getters give it: empty without the marker or when it does not parse.
Base::String markerText(const DSPFInChunkMarker* marker, bool (DSPFInChunkMarker::*parse)(Base::String*) const)
{
    // A null marker is tested before the member pointer is called on it. Text left behind by a
    // parse that returned false is dropped.
    Base::String text;
    return marker != nullptr && (marker->*parse)(&text) ? text : Base::String();
}

}  // namespace

// Multiplying by 31 between the pointers makes their order count, so one marker in two different
// roles usually hashes differently. Null pointers take part like others; a collision costs only a
// comparison, since operator== decides.
size_t BrickletMatchKeys::ContextHash::operator()(const Context& context) const
{
    std::hash<const void*> hash;
    size_t value = hash(context.experiment);
    for (const void* pointer :
         {static_cast<const void*>(context.meta), static_cast<const void*>(context.creationComment),
          static_cast<const void*>(context.dataSetName), static_cast<const void*>(context.sampleName)}) {
        value = value * 31 + hash(pointer);
    }
    return value;
}

BrickletMatchKeys::Key BrickletMatchKeys::prepare(const BrickletDescriptor& descriptor)
{
    // Room is doubled here (16, 32, 64 and so on) because reserving one more place at a time could
    // move all keys on each addition. The room covers a single push, so each prepare is to be
    // followed by its push before the next one. If makeKey throws, no key has been added.
    if (m_keys.size() == m_keys.capacity()) {
        m_keys.reserve(m_keys.capacity() < 16 ? 16 : 2 * m_keys.capacity());
    }
    return makeKey(descriptor);
}

// Lists, maps and last indices must go together: a new index is the list's size, and a last index
// left standing would be used to read an emptied list.
void BrickletMatchKeys::clear()
{
    m_keys.clear();
    m_groups.clear();
    m_groupIndices.clear();
    m_lastGroup = UINT32_MAX;
    m_contexts.clear();
    m_contextIndices.clear();
    m_lastContext = UINT32_MAX;
}

BrickletMatchKeys::Key BrickletMatchKeys::makeKey(const BrickletDescriptor& descriptor)
{
    Key key;
    key.savedTime = descriptor._savedTime;
    key.rating = descriptor._rating;
    const int32_t type = descriptor._brickletType;
    // The type is kept in one byte: 127 fits, while 128 sets TypeApart and leaves key.type at -1,
    // a value that must then not be tested.
    if (type >= std::numeric_limits<int8_t>::min() && type <= std::numeric_limits<int8_t>::max()) {
        key.type = static_cast<int8_t>(type);
    } else {
        key.flags |= Key::TypeApart;
    }
    if (descriptor._hasChunkMeta) {
        key.flags |= Key::HasChunkMeta;
    }
    if (!descriptor._markerImageComments.empty()) {
        key.flags |= Key::HasImageComments;
    }
    // A held channel group is taken as the sign that the bricklet chunk is wired, so the chunk is
    // read without a test of its own. Without a group the cycles stay 0 and matchesKey leaves
    // their lists out by the flag.
    if (const Base::String* group = descriptor._channelGroup.get()) {
        key.flags |= Key::HasBricklet;
        key.channelGroup = groupIndex(group);
        const DSPFInChunkBricklet* chunk = descriptor._chunkBricklet;
        key.runCycle = chunk->getRunCount();
        key.scanCycle = chunk->getCycleCount();
        // Only equality is kept: 99 of 100 and 5 of 100 give the same key. matchesKey later passes
        // 0 of 0 for a full bricklet and 0 of 1 for another.
        if (chunk->getNumberOfData() == chunk->getMaxNumberOfData()) {
            key.flags |= Key::Full;
        }
    }
    // Made for every descriptor, even when all five pointers are null, so key.context is a valid
    // index in each key made here.
    key.context =
        contextIndex(Context{descriptor._chunkExperiment, descriptor._chunkMeta, descriptor._markerCreationComment,
                             descriptor._markerDataSetName, descriptor._markerSampleName});
    return key;
}

// Comparing pointers is enough, as SharedText keeps equal texts in one entry while they are held.
// With two groups known, a new one gets index 2, the place push_back then fills.
uint32_t BrickletMatchKeys::groupIndex(const Base::String* group)
{
    if (m_lastGroup != UINT32_MAX && m_groups[m_lastGroup] == group) {
        return m_lastGroup;
    }
    const auto found = m_groupIndices.try_emplace(group, static_cast<uint32_t>(m_groups.size()));
    if (found.second) {
        try {
            m_groups.push_back(group);
        } catch (...) {
            // Without this the map would keep an index that the list doesn't have, and a later key
            // for the group would read past the end.
            m_groupIndices.erase(found.first);
            throw;
        }
    }
    m_lastGroup = found.first->second;
    return m_lastGroup;
}

// Works as groupIndex does, but compares all five pointers: descriptors that differ in one marker
// get separate contexts.
uint32_t BrickletMatchKeys::contextIndex(const Context& context)
{
    if (m_lastContext != UINT32_MAX && m_contexts[m_lastContext] == context) {
        return m_lastContext;
    }
    const auto found = m_contextIndices.try_emplace(context, static_cast<uint32_t>(m_contexts.size()));
    if (found.second) {
        try {
            m_contexts.push_back(context);
        } catch (...) {
            m_contextIndices.erase(found.first);
            throw;
        }
    }
    m_lastContext = found.first->second;
    return m_lastContext;
}

// Keeps references, so the table and filter must outlive the scan. m_anyMode is computed from
// m_mode, which therefore has to stay declared before it.
BrickletMatchKeys::Scan::Scan(const BrickletMatchKeys& keys, const FilterDescriptor& filter)
    : m_keys(keys), m_filter(filter), m_mode(filter.getMatchMode()), m_anyMode(m_mode == FilterDescriptor::MatchAny),
      m_experiment(filter.getExperimentFilterItems().hasActiveEntries()),
      m_channel(filter.getChannelFilterItems().hasActiveEntries()),
      m_user(filter.getUserFilterItems().hasActiveEntries()),
      m_saved(filter.getSavedDateTimeFilterItems().hasActiveEntries()),
      m_runCycle(filter.getRunCycleFilterItems().hasActiveEntries()),
      m_scanCycle(filter.getScanCycleFilterItems().hasActiveEntries()),
      m_rating(filter.getRatingFilterItems().hasActiveEntries()),
      m_type(filter.getBrickletTypeFilterItems().hasActiveEntries()),
      m_fillLevel(filter.getFillLevelFilterItems().hasActiveEntries()),
      m_comment(filter.getCommentFilterItems().hasActiveEntries()),
      m_dataSet(filter.getDataSetFilterItems().hasActiveEntries()),
      m_sample(filter.getSampleFilterItems().hasActiveEntries())
{
    const bool parameters = filter.getParameterFilterItems().hasActiveEntries();
    m_anyActive = m_experiment || m_channel || m_user || m_saved || m_runCycle || m_scanCycle || m_rating || m_type ||
        m_fillLevel || m_comment || m_dataSet || m_sample || parameters;
    // Parameter conditions have no flag of their own, because one active entry already sends every
    // bricklet to its descriptor.
    m_byDescriptor = !filter._selection.empty() || parameters;
    // One item that includes repetitions is enough to make the walk through them necessary when a
    // key's own rating fails.
    for (const FilterItemRating& item : filter.getRatingFilterItems().getItemList()) {
        m_ratingRelated = m_ratingRelated || item.includeRelated();
    }
}

inline bool BrickletMatchKeys::Scan::matchesKey(const Key& key, const BrickletDescriptor* descriptor)
{
    // This comes first because an explicit selection decides even when no list is active.
    if (m_byDescriptor) {
        return descriptor->matches(m_filter);
    }
    if (!m_anyActive) {
        return true;
    }
    // The descriptor repeats the whole match, not just the list in question, so this has to happen
    // before any result is combined. A key with either flag is still answered here while the list
    // concerned is inactive.
    if (((key.flags & Key::TypeApart) != 0 && m_type) || ((key.flags & Key::HasImageComments) != 0 && m_comment)) {
        return descriptor->matches(m_filter);
    }
    // The lists in the order and with the combination of BrickletDescriptor::matches; a list whose
    // property the bricklet lacks is left out there and here.
    bool result = !m_anyMode;
    // Returns whether to go on, which in MatchAny is always. A list left out doesn't touch the
    // result: if the channel list alone is active and the bricklet has no chunk, the answer stays
    // at its start value, false in MatchAny and true otherwise.
    auto next = [&](bool listResult) __attribute__((always_inline))
    {
        result = FilterDescriptor::evaluateMatch(result, listResult, m_mode);
        return result || m_anyMode;
    };
    const bool hasBricklet = (key.flags & Key::HasBricklet) != 0;
    // The null test also protects testContext, which dereferences the experiment; the same holds
    // for the meta chunk in the user list below.
    if (m_experiment && m_keys.m_contexts[key.context].experiment != nullptr &&
        !next(matchesContext(key.context, ExperimentList))) {
        return false;
    }
    if (m_channel && hasBricklet && !next(matchesGroup(key.channelGroup))) {
        return false;
    }
    if (m_user && m_keys.m_contexts[key.context].meta != nullptr && !next(matchesContext(key.context, UserList))) {
        return false;
    }
    if (m_saved && hasBricklet && (key.flags & Key::HasChunkMeta) != 0 &&
        !next(m_filter.getSavedDateTimeFilterItems().matches(key.savedTime))) {
        return false;
    }
    if (m_runCycle && hasBricklet && !next(m_filter.getRunCycleFilterItems().matches(key.runCycle))) {
        return false;
    }
    if (m_scanCycle && hasBricklet && !next(m_filter.getScanCycleFilterItems().matches(key.scanCycle))) {
        return false;
    }
    if (m_rating) {
        bool rated = m_filter.getRatingFilterItems().matches(key.rating);
        if (!rated && m_ratingRelated) {
            // The walk through the repetitions reads their descriptors.
            rated = m_filter.getRatingFilterItems().matches(descriptor);
        }
        if (!next(rated)) {
            return false;
        }
    }
    if (m_type && !next(m_filter.getBrickletTypeFilterItems().matches(static_cast<int32_t>(key.type)))) {
        return false;
    }
    // The fill level compares the count with the planned count only for equality.
    if (m_fillLevel && hasBricklet &&
        !next(m_filter.getFillLevelFilterItems().matches(0, (key.flags & Key::Full) != 0 ? 0 : 1))) {
        return false;
    }
    // Comment, data set and sample lists are tested even without a marker, against an empty text,
    // as the descriptor does.
    if (m_comment && !next(matchesContext(key.context, CommentList))) {
        return false;
    }
    if (m_dataSet && !next(matchesContext(key.context, DataSetList))) {
        return false;
    }
    if (m_sample && !next(matchesContext(key.context, SampleList))) {
        return false;
    }
    return result;
}

bool BrickletMatchKeys::Scan::matches(size_t position, const BrickletDescriptor* descriptor)
{
    // A table out of step with the list would answer for other bricklets: the descriptor decides then.
    if (position >= m_keys.m_keys.size()) {
        return descriptor->matches(m_filter);
    }
    return matchesKey(m_keys.m_keys[position], descriptor);
}

size_t BrickletMatchKeys::Scan::count(const std::vector<BrickletDescriptor*>& descriptors)
{
    size_t matched = 0;
    // With differing sizes no position can be relied on, so every descriptor is asked directly.
    if (descriptors.size() != m_keys.m_keys.size()) {
        for (const BrickletDescriptor* descriptor : descriptors) {
            matched += descriptor != nullptr && descriptor->matches(m_filter);
        }
        return matched;
    }
    const Key* keys = m_keys.m_keys.data();
    for (size_t i = 0; i < descriptors.size(); ++i) {
        // The null test must stay in front, since matchesKey may call the descriptor.
        matched += descriptors[i] != nullptr && matchesKey(keys[i], descriptors[i]);
    }
    return matched;
}

bool BrickletMatchKeys::Scan::matchesGroup(uint32_t group)
{
    // Each index has one possible slot: groups 3 and 67 both use slot 3, and the later one
    // replaces the earlier. Comparing the id keeps one group from getting the other's outcome.
    GroupMemo& memo = m_groupMemo[group % memoSize];
    if (memo.id != group) {
        memo.id = group;
        memo.value = m_filter.getChannelFilterItems().matches(*m_keys.m_groups[group], false);
    }
    return memo.value;
}

bool BrickletMatchKeys::Scan::matchesContext(uint32_t context, ContextList list)
{
    ContextMemo& memo = m_contextMemo[context % memoSize];
    if (memo.id != context) {
        // Both bit sets are emptied with the change of context; otherwise lists tested for the
        // previous one would count as known.
        memo = ContextMemo();
        memo.id = context;
    }
    // Lists are tested only when first asked for. After the experiment list matched and the
    // comment list failed, known is 1 + 4 = 5 and values is 1, so a failure is remembered as well.
    if ((memo.known & list) == 0) {
        memo.known |= list;
        if (testContext(context, list)) {
            memo.values |= list;
        }
    }
    return (memo.values & list) != 0;
}

// The caller must have made sure that the experiment or meta chunk is there for its list; the
// marker lists accept null through markerText.
bool BrickletMatchKeys::Scan::testContext(uint32_t context, ContextList list) const
{
    const Context& wired = m_keys.m_contexts[context];
    switch (list) {
    case ExperimentList:
        return m_filter.getExperimentFilterItems().matches(wired.experiment->getExperimentName(), false);
    case UserList: return m_filter.getUserFilterItems().matches(wired.meta->getFileAccountName(), false);
    case CommentList:
        return m_filter.getCommentFilterItems().matches(
            markerText(wired.creationComment, &DSPFInChunkMarker::parseCreationComment), true);
    case DataSetList:
        return m_filter.getDataSetFilterItems().matches(
            markerText(wired.dataSetName, &DSPFInChunkMarker::parseDataSetName), true);
    case SampleList:
        return m_filter.getSampleFilterItems().matches(
            markerText(wired.sampleName, &DSPFInChunkMarker::parseSampleName), true);
    }
    return false;
}

}  // namespace Store
