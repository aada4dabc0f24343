/*
 * Files the descriptors of a result set under several keys, so that the newest one with a given
 * identity, file spec, channel name, type or run is the last element of one list. The keys a
 * descriptor was filed under stay in the entry it carries, and removal uses them to find its lists
 * again. An entry counts only while its generation equals that of the index. The table by file
 * spec is built at the first question for it and kept up to date from then on. Links between
 * descriptors are held apart from this, by target. No lock is taken here, so callers must keep
 * changes and look-ups from overlapping.
 */
#include "Store/Kestrelle/Descriptor/BrickletIndex.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <algorithm>
#include <atomic>

namespace Store {

// Look-ups return references, so a missing key needs a list that outlives the call.
const BrickletIndex::List BrickletIndex::s_empty;

// Takes the descriptor out of the list of one key and drops the key with its last member; a
// missing key or member changes nothing. The order of the others is kept, because the last element
// must remain the newest.
template <class Map, class Key> void BrickletIndex::erase(Map& map, const Key& key, const BrickletDescriptor* bricklet)
{
    // `key` may be the key of the entry erased below: it is not used after the look-up.
    const auto found = map.find(key);
    if (found == map.end()) {
        return;
    }
    List& list = found->second;
    // Searched from the back: the descriptors removed are mostly recent ones.
    const auto position = std::find(list.rbegin(), list.rend(), bricklet);
    if (position != list.rend()) {
        // A reverse iterator's base lies one place behind its element, hence the step: for B in
        // {A, B, C} the next reverse position is A, whose base is B.
        list.erase(std::next(position).base());
    }
    if (list.empty()) {
        map.erase(found);
    }
}

// `list` selects which of the two lists of the identity loses the descriptor.
void BrickletIndex::eraseByIdentity(const Identity& identity, List IdentityLists::*list,
                                    const BrickletDescriptor* bricklet)
{
    const auto found = m_byIdentity.find(identity);
    if (found == m_byIdentity.end()) {
        return;
    }
    List& members = found->second.*list;
    const auto position = std::find(members.rbegin(), members.rend(), bricklet);
    if (position != members.rend()) {
        members.erase(std::next(position).base());
    }
    // One record serves both lists. It must stay while descriptors still refer to the identity,
    // even when none with that identity is left.
    if (found->second.bricklets.empty() && found->second.referring.empty()) {
        m_byIdentity.erase(found);
    }
}

const BrickletIndex::List& BrickletIndex::getByIdentity(const Identity& identity) const
{
    const auto found = m_byIdentity.find(identity);
    return found == m_byIdentity.end() ? s_empty : found->second.bricklets;
}

const BrickletIndex::List& BrickletIndex::getByLocationReference(const Identity& identity) const
{
    const auto found = m_byIdentity.find(identity);
    return found == m_byIdentity.end() ? s_empty : found->second.referring;
}

// Null for a descriptor that was never added, was removed, belongs to another index or was added
// before the last clear.
const BrickletIndex::Entry* BrickletIndex::findEntry(const BrickletDescriptor* bricklet) const
{
    if (bricklet == nullptr) {
        return nullptr;
    }
    const Entry& entry = bricklet->_indexEntry;
    return entry.generation == m_generation ? &entry : nullptr;
}

// Gives write access to the entry without checking its generation, so membership has to be
// established by the caller.
BrickletIndex::Entry& BrickletIndex::getEntry(const BrickletDescriptor* bricklet)
{
    return const_cast<BrickletDescriptor*>(bricklet)->_indexEntry;
}

uint32_t BrickletIndex::takeGeneration()
{
    // One counter for all indexes, so that an entry made by one is not taken for an entry of
    // another. Relaxed order is enough, since only distinct numbers matter.
    static std::atomic<uint32_t> next{1};
    uint32_t generation = next.fetch_add(1, std::memory_order_relaxed);
    // 0 stands for no index.
    while (generation == 0) {
        generation = next.fetch_add(1, std::memory_order_relaxed);
    }
    return generation;
}

BrickletIndex::BrickletIndex() : m_generation(takeGeneration())
{
}

BrickletIndex::~BrickletIndex() = default;

void BrickletIndex::clear()
{
    // The descriptors may be gone already: their entries are made stale rather than touched.
    m_generation = takeGeneration();
    // Starting again is possible because orders are compared only between entries of one
    // generation.
    m_nextOrder = 1;
    // The tables, bucket arrays and all, go back to the heap.
    decltype(m_byIdentity)().swap(m_byIdentity);
    decltype(m_byFileSpec)().swap(m_byFileSpec);
    m_hasFileSpecTable = false;
    decltype(m_byChannelName)().swap(m_byChannelName);
    decltype(m_byType)().swap(m_byType);
    decltype(m_byRepetitionKey)().swap(m_byRepetitionKey);
    decltype(m_byRun)().swap(m_byRun);
    decltype(m_linkedFrom)().swap(m_linkedFrom);
    // It pointed into the table just released.
    m_lastFileSpec = nullptr;
}

void BrickletIndex::reserve(size_t descriptors)
{
    // Each descriptor has mostly an identity and a repetition key of its own.
    m_byIdentity.reserve(m_byIdentity.size() + descriptors);
    m_byRepetitionKey.reserve(m_byRepetitionKey.size() + descriptors);
}

// The descriptor must not be listed at this time: its entry is overwritten, and with it the keys
// that lead to its old places.
void BrickletIndex::add(BrickletDescriptor* bricklet, const Facts& facts)
{
    Entry& entry = getEntry(bricklet);
    entry = Entry();
    entry.generation = m_generation;
    entry.identity = facts.identity;
    entry.type = facts.type;
    entry.runCount = facts.runCount;
    entry.order = m_nextOrder++;
    m_byIdentity[facts.identity].bricklets.push_back(bricklet);
    if (facts.hasLocation) {
        // The newest descriptor: its place is last.
        entry.hasLocation = true;
        entry.location = facts.location;
        m_byIdentity[facts.location].referring.push_back(bricklet);
    }
    if (m_hasFileSpecTable && facts.fileSpec != nullptr) {
        addToFileSpecTable(bricklet, *facts.fileSpec);
    }
    const auto channelName = m_byChannelName.try_emplace(*facts.channelName).first;
    channelName->second.push_back(bricklet);
    // Points at the key inside the map instead of copying the text; it holds until the list of
    // that name becomes empty.
    entry.channelName = &channelName->first;
    m_byType[facts.type].push_back(bricklet);
    m_byRepetitionKey[RepetitionKey{facts.type, facts.runCount, facts.identity.first}].push_back(bricklet);
    // With type 7, run 3 and first identity number 12, the descriptor is filed under (7, 3, 12)
    // above and under (7, 3, 0) here. Descriptors whose number is 0 are left out of the table by
    // run.
    if (facts.identity.first != 0) {
        m_byRun[RepetitionKey{facts.type, facts.runCount, 0}].push_back(bricklet);
    }
}

// Links to the descriptor go even if it is not listed. Links that start from it stay under their
// targets until removeLink takes them away.
void BrickletIndex::remove(const BrickletDescriptor* bricklet)
{
    m_linkedFrom.erase(bricklet);
    if (findEntry(bricklet) == nullptr) {
        return;
    }
    Entry& entry = getEntry(bricklet);
    eraseByIdentity(entry.identity, &IdentityLists::bricklets, bricklet);
    // The key itself: erase looks it up before the entry, key and all, may go.
    m_lastFileSpec = nullptr;
    // The entry holds no file spec, so the chunk must still be wired and give the same file spec
    // as when the descriptor was filed.
    const DSPFInChunkBricklet* chunk = bricklet->getChunkBricklet();
    const auto fileSpec =
        m_hasFileSpecTable && chunk != nullptr ? m_byFileSpec.find(chunk->getSharedFileSpec()) : m_byFileSpec.end();
    if (fileSpec != m_byFileSpec.end()) {
        List& list = fileSpec->second;
        const auto position = std::find(list.rbegin(), list.rend(), bricklet);
        if (position != list.rend()) {
            list.erase(std::next(position).base());
        }
        if (list.empty()) {
            m_byFileSpec.erase(fileSpec);
        }
    }
    erase(m_byChannelName, *entry.channelName, bricklet);
    erase(m_byType, entry.type, bricklet);
    erase(m_byRepetitionKey, RepetitionKey{entry.type, entry.runCount, entry.identity.first}, bricklet);
    // Changes nothing for a descriptor with first identity number 0, which is not in that list.
    erase(m_byRun, RepetitionKey{entry.type, entry.runCount, 0}, bricklet);
    if (entry.hasLocation) {
        eraseByIdentity(entry.location, &IdentityLists::referring, bricklet);
    }
    // Clears the generation, and with it the pointer to a channel name that may be gone.
    entry = Entry();
}

// Replaces the earlier reference; a null location only withdraws it.
void BrickletIndex::setLocationReference(const BrickletDescriptor* bricklet, const Identity* location)
{
    if (findEntry(bricklet) == nullptr) {
        return;
    }
    Entry& entry = getEntry(bricklet);
    if (entry.hasLocation) {
        eraseByIdentity(entry.location, &IdentityLists::referring, bricklet);
    }
    entry.hasLocation = location != nullptr;
    if (location) {
        entry.location = *location;
        // Kept in the order in which the descriptors joined.
        List& list = m_byIdentity[*location].referring;
        // Mostly the newest descriptor, which goes last.
        if (list.empty() || getEntry(list.back()).order < entry.order) {
            list.push_back(const_cast<BrickletDescriptor*>(bricklet));
            return;
        }
        // A descriptor that is not the newest goes between its neighbours: order 7 enters {2, 5,
        // 9} before 9.
        const auto position = std::upper_bound(list.begin(), list.end(), bricklet,
                                               [](const BrickletDescriptor* a, const BrickletDescriptor* b) {
                                                   return getEntry(a).order < getEntry(b).order;
                                               });
        list.insert(position, const_cast<BrickletDescriptor*>(bricklet));
    }
}

void BrickletIndex::addToFileSpecTable(BrickletDescriptor* bricklet, const SharedFileSpec& fileSpec) const
{
    // The bricklets of one file come one after another, and a long path is compared faster than it
    // is hashed.
    if (m_lastFileSpec == nullptr || !(m_lastFileSpec->first == fileSpec)) {
        // The pointer is kept for the next call, so whatever erases from the table must reset it
        // first.
        m_lastFileSpec = &*m_byFileSpec.try_emplace(fileSpec).first;
    }
    m_lastFileSpec->second.push_back(bricklet);
}

void BrickletIndex::makeFileSpecTable() const
{
    m_hasFileSpecTable = true;
    m_lastFileSpec = nullptr;
    // Every member is in exactly one list by type.
    std::vector<BrickletDescriptor*> members;
    for (const auto& type : m_byType) {
        members.insert(members.end(), type.second.begin(), type.second.end());
    }
    // The lists are joined type by type, so the joining order is lost: {1, 4} and {2, 3} give 1,
    // 4, 2, 3. Sorting restores it, and the last of each file is the newest again.
    std::sort(members.begin(), members.end(), [](const BrickletDescriptor* a, const BrickletDescriptor* b) {
        return getEntry(a).order < getEntry(b).order;
    });
    for (BrickletDescriptor* member : members) {
        if (const DSPFInChunkBricklet* chunk = member->getChunkBricklet()) {
            addToFileSpecTable(member, chunk->getSharedFileSpec());
        }
    }
}

BrickletDescriptor* BrickletIndex::getNewestWithFileSpec(const SharedFileSpec& fileSpec) const
{
    // Although const, the first call fills the table, so it cannot run beside other readers as a
    // pure look-up could.
    if (!m_hasFileSpecTable) {
        makeFileSpecTable();
    }
    const auto found = m_byFileSpec.find(fileSpec);
    return found == m_byFileSpec.end() || found->second.empty() ? nullptr : found->second.back();
}

BrickletDescriptor* BrickletIndex::getNewestWithChannelName(const Base::String& channelName) const
{
    const List& list = find(m_byChannelName, channelName);
    return list.empty() ? nullptr : list.back();
}

BrickletDescriptor* BrickletIndex::getNewestOfType(int type) const
{
    const List& list = find(m_byType, type);
    return list.empty() ? nullptr : list.back();
}

BrickletDescriptor* BrickletIndex::getNewestRepetition(int type, int runCount, int64_t channelDataId) const
{
    const List& list = find(m_byRepetitionKey, RepetitionKey{type, runCount, channelDataId});
    return list.empty() ? nullptr : list.back();
}

BrickletDescriptor* BrickletIndex::getNewestOfRun(int type, int runCount) const
{
    const List& list = find(m_byRun, RepetitionKey{type, runCount, 0});
    return list.empty() ? nullptr : list.back();
}

// Both descriptors must be listed in this index, as their generations are not checked. A
// descriptor is not newer than itself.
bool BrickletIndex::isNewer(const BrickletDescriptor* first, const BrickletDescriptor* second) const
{
    return getEntry(first).order > getEntry(second).order;
}

// Repeated links are kept: a pair added twice needs two calls of removeLink.
void BrickletIndex::addLink(const BrickletDescriptor* from, const BrickletDescriptor* to)
{
    m_linkedFrom[to].push_back(from);
}

void BrickletIndex::removeLink(const BrickletDescriptor* from, const BrickletDescriptor* to)
{
    const auto found = m_linkedFrom.find(to);
    if (found == m_linkedFrom.end()) {
        return;
    }
    LinkList& links = found->second;
    const auto position = std::find(links.begin(), links.end(), from);
    if (position != links.end()) {
        links.erase(position);
    }
    if (links.empty()) {
        m_linkedFrom.erase(found);
    }
}

// Returns a copy, so the caller may add or remove links while going through it.
std::vector<const BrickletDescriptor*> BrickletIndex::getLinksTo(const BrickletDescriptor* bricklet) const
{
    const auto found = m_linkedFrom.find(bricklet);
    return found == m_linkedFrom.end()
        ? std::vector<const BrickletDescriptor*>()
        : std::vector<const BrickletDescriptor*>(found->second.begin(), found->second.end());
}

}  // namespace Store
