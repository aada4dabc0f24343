/*
 * Keeps result sets in a map by key, tells listeners when sets come, change or go, and gathers the
 * filter options of all of them. Two mutexes split the state: one guards the map and the removal
 * marks, the other the option collections, saved range and revision; where both are needed, the
 * options mutex comes first. Events from a set enter through expResultsChanged, go on to the
 * listeners, and may merge that set's options. Removing or clearing sets rebuilds the options from
 * those left. Enumerations work through a heap context that the caller must close.
 */
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include "Base/Files/FileSpec.h"
#include "Base/Logging/LogManager.h"
#include "Store/Chunkfile/Model/ChunkExperiment.h"
#include "Store/Chunkfile/Model/ChunkMeta.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Markup/Core/PackageName.h"

#include <algorithm>
#include <exception>
#include <tuple>

namespace Store {

// What tells whether the options changed: the sizes of the collections and the range.
struct ExpResultManager::OptionSizes {
    size_t experiments = 0;
    size_t channels = 0;
    size_t users = 0;
    size_t dataSets = 0;
    size_t samples = 0;
    size_t types = 0;
    // The two parameter counts are int because getCountParameters supplies them, while the other
    // counts come from the size of a std::set.
    int expElParameters = 0;
    int axisParameters = 0;
    int64_t from = 0;
    int64_t to = 0;

    // Compares all ten members. A new kind of option needs a member here, a place in both ties and
    // a line in getOptionSizes, or its changes raise no FilterOptionsChanged.
    bool operator==(const OptionSizes& other) const
    {
        return std::tie(experiments, channels, users, dataSets, samples, types, expElParameters, axisParameters, from,
                        to) ==
            std::tie(other.experiments, other.channels, other.users, other.dataSets, other.samples, other.types,
                     other.expElParameters, other.axisParameters, other.from, other.to);
    }
};

// A position in the registry: before the first entry, or past the entry of a key. It keeps a share
// of the set last handed out, so that the plain pointer stays valid until the next step.
struct ExpResultManager::ExpResultContext {
    // Borrowed, not owned: the filter must outlive the enumeration, since later steps read it
    // again. Null lets every set pass.
    const FilterDescriptor* filter = nullptr;
    bool started = false;
    // Key of the last entry looked at, whether or not it passed the filter. A key, unlike an
    // iterator, still marks a place after its entry has been erased.
    Base::String lastKey;
    // Filled by findNextExpResult alone; the shared variant gives the share to its caller and
    // leaves this null.
    std::shared_ptr<ExpResult> current;
};

// The position of the bricklet enumeration: before the first entry, inside the enumeration of the
// set of a key (while `inner` is open), or past the entry of a key.
// The set being enumerated is held, so that no other set can take its address meanwhile.
struct ExpResultManager::BrickletContext {
    const FilterDescriptor* filter = nullptr;
    bool started = false;
    // While `inner` is open this is the key of the set being enumerated; afterwards the search
    // goes on with the first greater key.
    Base::String key;
    std::shared_ptr<const ExpResult> current;
    // Context that belongs to the enumeration of `current`. It has to be closed through ExpResult
    // before that share is let go.
    void* inner = nullptr;
};

ExpResultManager::ExpResultManager() = default;

// The sets may outlive the manager through shares held elsewhere, so each must stop listening to
// it here, or a later event would call a destroyed object.
ExpResultManager::~ExpResultManager()
{
    try {
        clear();
    } catch (const Base::Exception&) {
        // A listener that threw ended the announcements; the sets go all the same.
    } catch (const std::exception&) {
    }
    // Empty after a clear() that ran through. If a listener threw at ExpResultsBeginClear, the map
    // was not yet swapped out and its sets are still found here.
    ResultMap rest;
    {
        Base::MutexWrapper lock(m_resultsMutex);
        rest.swap(m_results);
    }
    for (auto& entry : rest) {
        entry.second->removeListener(*this);
    }
}

void ExpResultManager::notify(const ExpResultsEvent& event) const
{
    notifyListeners(&ExpResultsListener::expResultsChanged, event);
}

ExpResult* ExpResultManager::createExperimentResult(const Base::String& key)
{
    // The temporary share ends with this statement; the plain pointer then rests on the share in
    // the registry.
    return createSharedExperimentResult(key).get();
}

ExpResult* ExpResultManager::createExperimentResult(const Base::String& folder, const Base::String& fileName)
{
    return createExperimentResult(Base::FileSpec(folder, fileName).getFileName());
}

// Search and insertion happen under one lock, so two threads that ask for the same new key get the
// same set, and just the one that made it announces ExpResultAdded.
std::shared_ptr<ExpResult> ExpResultManager::createSharedExperimentResult(const Base::String& key)
{
    std::shared_ptr<ExpResult> created;
    {
        Base::MutexWrapper lock(m_resultsMutex);
        const auto found = m_results.find(key);
        if (found != m_results.end()) {
            return found->second;
        }
        created = std::make_shared<ExpResult>(key);
        // Listening before the set can be found: no event of it goes past the registry.
        created->addListener(*this);
        m_results.emplace(key, created);
    }
    // The lock is already released, and `created` holds a share, so the pointer in the event stays
    // valid even if a listener removes the set at once.
    notify(ExpResultsEvent(ExpResultsEvent::ExpResultAdded, created.get()));
    return created;
}

ExpResult* ExpResultManager::getExperimentResult(const Base::String& key) const
{
    // With no set under the key the share is empty and get() yields null.
    return getSharedExperimentResult(key).get();
}

ExpResult* ExpResultManager::getExperimentResult(const Base::String& folder, const Base::String& fileName) const
{
    return getExperimentResult(Base::FileSpec(folder, fileName).getFileName());
}

std::shared_ptr<ExpResult> ExpResultManager::getSharedExperimentResult(const Base::String& key) const
{
    Base::MutexWrapper lock(m_resultsMutex);
    const auto found = m_results.find(key);
    return found == m_results.end() ? nullptr : found->second;
}

// Runs in a fixed order: mark the set, announce it while it can still be found, take it out of the
// map, clear it, stop listening, announce the key, rebuild the options. An unknown key returns
// without any event.
void ExpResultManager::removeExperimentResult(const Base::String& key)
{
    // Declared before the lock is taken, so that the last share goes with no lock held.
    std::shared_ptr<ExpResult> removed;
    {
        Base::MutexWrapper lock(m_resultsMutex);
        const auto found = m_results.find(key);
        // A set that another thread is removing is announced by that thread alone.
        if (found == m_results.end() || !m_removing.insert(found->second.get()).second) {
            return;
        }
        removed = found->second;
    }
    // Until the set leaves the registry, the mark of the removal goes with any way out of here.
    struct Unmark {
        ExpResultManager& manager;
        const ExpResult* expResult;
        ~Unmark()
        {
            Base::MutexWrapper lock(manager.m_resultsMutex);
            manager.m_removing.erase(expResult);
        }
    };
    {
        // Declared before the lock below, so it is destroyed after that lock is released and can
        // take the mutex itself. If a listener throws, the mark goes too and the set, still
        // registered, can be removed by a later call. `removed` still holds its share then, so the
        // address being erased cannot belong to another set.
        const Unmark unmark{*this, removed.get()};
        notify(ExpResultsEvent(ExpResultsEvent::ExpResultBeginRemove, removed.get()));
        Base::MutexWrapper lock(m_resultsMutex);
        // Searched anew because the lock was given up for the announcement: the earlier iterator
        // may be invalid, and the key may by now name a different set, which must stay.
        const auto found = m_results.find(key);
        // Cleared by another thread while it was announced.
        if (found == m_results.end() || found->second != removed) {
            return;
        }
        m_results.erase(found);
    }
    // Cleared with no lock held: its clearing announces its bricklets (ExpResultBrickletsBeginClear,
    // ExpResultBrickletBeginRemove, ExpResultBrickletRemoved, ExpResultBrickletsCleared) through this
    // manager, and a listener may wait for a thread that needs the registry meanwhile. A thread that
    // still holds a share keeps the empty set.
    removed->retire();
    // Comes after retire(), as the announcements of the bricklets reach the listeners through this
    // registration.
    removed->removeListener(*this);
    removed.reset();
    // Carries the key instead of the set, because the share held here is gone and the set may no
    // longer exist.
    notify(ExpResultsEvent(ExpResultsEvent::ExpResultRemoved, key));
    // Options are rebuilt, not subtracted: another set may supply the same channel or user, and
    // the collections don't record which set an entry came from.
    updateFilterOptions();
}

void ExpResultManager::removeExperimentResult(const Base::String& folder, const Base::String& fileName)
{
    removeExperimentResult(Base::FileSpec(folder, fileName).getFileName());
}

void ExpResultManager::clear()
{
    notify(ExpResultsEvent(ExpResultsEvent::ExpResultsBeginClear));
    ResultMap removed;
    {
        Base::MutexWrapper lock(m_resultsMutex);
        // The swap empties the registry in one step. Sets created by other threads from here on
        // enter the fresh map, are not cleared by this call, and are picked up by the rebuild at
        // the end.
        removed.swap(m_results);
    }
    {
        Base::MutexWrapper lock(m_optionsMutex);
        m_savedFrom = 0;
        m_savedTo = 0;
        // Raised together with the reset range, so a reader comparing revisions notices it before
        // the rebuild below.
        ++m_optionsRevision;
    }
    // ExpResultsBeginClear announced them all: no per-bricklet announcements go through the registry.
    for (auto& entry : removed) {
        // The reverse of the order in removeExperimentResult: listening ends first, which keeps
        // the clearing of each set silent here.
        entry.second->removeListener(*this);
        entry.second->retire();
        entry.second.reset();
    }
    notify(ExpResultsEvent(ExpResultsEvent::ExpResultsCleared));
    updateFilterOptions();
}

int ExpResultManager::getExpResultCount(const FilterDescriptor* filter) const
{
    Base::MutexWrapper lock(m_resultsMutex);
    // Without a filter, or with one that has no active entries, the size of the map is the answer
    // and no set is examined.
    if (!filter || !filter->hasActiveEntries()) {
        return static_cast<int>(m_results.size());
    }
    return static_cast<int>(std::count_if(m_results.begin(), m_results.end(),
                                          [filter](const auto& entry) { return entry.second->matches(*filter); }));
}

int ExpResultManager::getBrickletCount(const FilterDescriptor* filter) const
{
    Base::MutexWrapper lock(m_resultsMutex);
    int count = 0;
    for (const auto& entry : m_results) {
        // The filter is handed on as it is, null included; how it applies to bricklets is decided
        // by each set.
        count += entry.second->getBrickletCount(filter);
    }
    return count;
}

// The context is allocated even when nothing is found and false is returned, so the caller owes a
// findCloseExpResult in that case too.
bool ExpResultManager::findFirstExpResult(void** context, const FilterDescriptor* filter, ExpResult** expResult) const
{
    if (expResult) {
        *expResult = nullptr;
    }
    if (!context) {
        return false;
    }
    auto* enumeration = new ExpResultContext;
    enumeration->filter = filter;
    *context = enumeration;
    return findNextExpResult(enumeration, expResult);
}

bool ExpResultManager::findNextExpResult(void* context, ExpResult** expResult) const
{
    if (expResult) {
        *expResult = nullptr;
    }
    auto* enumeration = static_cast<ExpResultContext*>(context);
    if (!enumeration) {
        return false;
    }
    // The share of the set handed out before goes at the end, with no lock held.
    std::shared_ptr<ExpResult> previous = std::move(enumeration->current);
    // The set from the previous step was moved to `previous`, so its pointer stays valid until
    // this call returns, then rests on the registry or other shares.
    enumeration->current = findNextShared(*enumeration);
    if (expResult) {
        *expResult = enumeration->current.get();
    }
    return enumeration->current != nullptr;
}

bool ExpResultManager::findFirstSharedExpResult(void** context, const FilterDescriptor* filter,
                                                std::shared_ptr<ExpResult>* expResult) const
{
    if (expResult) {
        expResult->reset();
    }
    if (!context) {
        return false;
    }
    auto* enumeration = new ExpResultContext;
    enumeration->filter = filter;
    *context = enumeration;
    return findNextSharedExpResult(enumeration, expResult);
}

// The context keeps no share here: how long the set stays valid is up to the share that the caller
// receives.
bool ExpResultManager::findNextSharedExpResult(void* context, std::shared_ptr<ExpResult>* expResult) const
{
    if (expResult) {
        expResult->reset();
    }
    auto* enumeration = static_cast<ExpResultContext*>(context);
    if (!enumeration) {
        return false;
    }
    // Kept in a local first, so that the step is taken and the result is right even when the
    // caller passes no place for the set.
    std::shared_ptr<ExpResult> next = findNextShared(*enumeration);
    const bool found = next != nullptr;
    if (expResult) {
        *expResult = std::move(next);
    }
    return found;
}

std::shared_ptr<ExpResult> ExpResultManager::findNextShared(ExpResultContext& enumeration) const
{
    Base::MutexWrapper lock(m_resultsMutex);
    // The place is found again by key at each step. With keys A, B, C and lastKey B, upper_bound
    // gives C even if B has been removed meanwhile; a set added as AA is passed over, one added as
    // BB comes next.
    auto entry = enumeration.started ? m_results.upper_bound(enumeration.lastKey) : m_results.begin();
    for (; entry != m_results.end(); ++entry) {
        enumeration.started = true;
        // Advanced for sets the filter rejects as well, so the next step does not test them again.
        enumeration.lastKey = entry->first;
        if (!enumeration.filter || entry->second->matches(*enumeration.filter)) {
            return entry->second;
        }
    }
    // The place is kept at the end: a further step can still find a set that joined later under a
    // greater key.
    return nullptr;
}

bool ExpResultManager::findCloseExpResult(void** context) const
{
    if (context) {
        // With no lock held: the context may keep the last share of a set.
        delete static_cast<ExpResultContext*>(*context);
        *context = nullptr;
    }
    return true;
}

// As with the sets, a context exists even after a false return and must go to findCloseBricklet.
bool ExpResultManager::findFirstBricklet(void** context, const FilterDescriptor* filter,
                                         BrickletDescriptor** bricklet) const
{
    if (bricklet) {
        *bricklet = nullptr;
    }
    if (!context) {
        return false;
    }
    auto* enumeration = new BrickletContext;
    enumeration->filter = filter;
    *context = enumeration;
    return findNextBricklet(enumeration, bricklet);
}

// Continues inside the current set while it has bricklets, then moves to the next set by key. The
// registry lock is held for the whole step, so no set can leave the map while it is being asked.
bool ExpResultManager::findNextBricklet(void* context, BrickletDescriptor** bricklet) const
{
    if (bricklet) {
        *bricklet = nullptr;
    }
    auto* enumeration = static_cast<BrickletContext*>(context);
    if (!enumeration) {
        return false;
    }
    // The share of a set that left the registry goes at the end, with no lock held.
    std::shared_ptr<const ExpResult> previous;
    Base::MutexWrapper lock(m_resultsMutex);
    ResultMap::const_iterator entry;
    if (!enumeration->started) {
        entry = m_results.begin();
    } else if (enumeration->inner) {
        // lower_bound lands on the key itself if it is still there, or on the next greater one.
        // With `inner` open on B and B gone, the entry is C, and the loop opens C from its start.
        entry = m_results.lower_bound(enumeration->key);
        // The set being enumerated left the registry (or another took its key): its enumeration ends.
        if (entry == m_results.end() || entry->first != enumeration->key || entry->second != enumeration->current) {
            ExpResult::closeEnumeration(&enumeration->inner);
            previous = std::move(enumeration->current);
        }
    } else {
        // Reached when an earlier step ran to the end of the map: goes on behind the last key and
        // finds sets that joined there since.
        entry = m_results.upper_bound(enumeration->key);
    }
    for (; entry != m_results.end(); ++entry) {
        const ExpResult* expResult = entry->second.get();
        bool found = false;
        // Can hold for the first entry of the loop alone. Later entries rely on findCloseBricklet
        // having left `inner` null, so that each opens its own enumeration.
        if (enumeration->inner) {
            found = expResult->findNextBricklet(enumeration->inner, bricklet);
        } else {
            enumeration->started = true;
            enumeration->key = entry->first;
            // Stored before the set's enumeration opens, so the context never has an open `inner`
            // without holding the set it belongs to.
            enumeration->current = entry->second;
            found = expResult->findFirstBricklet(&enumeration->inner, enumeration->filter, bricklet);
        }
        if (found) {
            return true;
        }
        // A set with no further bricklet that passes the filter is closed at once. Dropping the
        // share under the lock is harmless to the lock rule, as the map still holds one.
        expResult->findCloseBricklet(&enumeration->inner);
        enumeration->current.reset();
    }
    return false;
}

bool ExpResultManager::findCloseBricklet(void** context) const
{
    if (context) {
        // With no lock held: the context may keep the last share of a set.
        auto* enumeration = static_cast<BrickletContext*>(*context);
        if (enumeration) {
            // Comes before the delete, because deleting the context drops its share, perhaps the
            // last one, of the set that `inner` belongs to.
            ExpResult::closeEnumeration(&enumeration->inner);
        }
        delete enumeration;
        *context = nullptr;
    }
    return true;
}

void ExpResultManager::enumerateExpResults(const FilterDescriptor* filter) const
{
    BASE_TRACE(getPackageName(), Base::Info,
               L"ExpResultManager::enumerateExpResults: Current read experiment entries: ");
    void* context = nullptr;
    ExpResult* expResult = nullptr;
    for (bool found = findFirstExpResult(&context, filter, &expResult); found;
         found = findNextExpResult(context, &expResult)) {
        // Inside the loop, so that a set that throws is logged with its status and the listing
        // goes on with the next one.
        try {
            BASE_TRACE(getPackageName(), Base::Info,
                       L"- " << expResult->getExperimentName() << L" : " << expResult->getFilePath()
                             << expResult->getFileName());
            expResult->enumerateBricklets(filter);
        } catch (...) {
            BASE_ERRLOG(getPackageName(), Base::Error,
                        L"- " << expResult->getFileSpec() << L" : " << expResult->getStatus());
        }
    }
    findCloseExpResult(&context);
}

void ExpResultManager::enumerateBricklets(const FilterDescriptor* filter) const
{
    BASE_TRACE(getPackageName(), Base::Info, L"ExpResultManager::enumerateBricklets: Current read bricklet entries: ");
    void* context = nullptr;
    BrickletDescriptor* bricklet = nullptr;
    for (bool found = findFirstBricklet(&context, filter, &bricklet); found;
         found = findNextBricklet(context, &bricklet)) {
        // May be null; the trace then shows an empty experiment name.
        const ChunkExperiment* experiment = bricklet->getChunkExperiment();
        BASE_TRACE(getPackageName(), Base::Info,
                   L"+ " << bricklet->getDisplayString() << L" : "
                         << (experiment ? experiment->getExperimentName() : Base::String()) << L" : ");
    }
    findCloseBricklet(&context);
}

const std::set<Base::String>& ExpResultManager::getExperimentFilterOptions() const
{
    // Protects the forming of the reference, not its use: the lock ends on return, while a rebuild
    // clears and refills this same collection. The other option getters work alike.
    Base::MutexWrapper lock(m_optionsMutex);
    return m_experimentOptions;
}

const std::set<Base::String>& ExpResultManager::getChannelFilterOptions() const
{
    Base::MutexWrapper lock(m_optionsMutex);
    return m_channelOptions;
}

const std::set<Base::String>& ExpResultManager::getUserFilterOptions() const
{
    Base::MutexWrapper lock(m_optionsMutex);
    return m_userOptions;
}

const std::set<Base::String>& ExpResultManager::getDataSetFilterOptions() const
{
    Base::MutexWrapper lock(m_optionsMutex);
    return m_dataSetOptions;
}

const std::set<Base::String>& ExpResultManager::getSampleFilterOptions() const
{
    Base::MutexWrapper lock(m_optionsMutex);
    return m_sampleOptions;
}

const std::set<BrickletDescriptor::enBrickletType>& ExpResultManager::getBrickletTypeFilterOptions() const
{
    Base::MutexWrapper lock(m_optionsMutex);
    return m_brickletTypeOptions;
}

const ExpParameters& ExpResultManager::getExpElParameterFilterOptions() const
{
    Base::MutexWrapper lock(m_optionsMutex);
    return m_expElParameterOptions;
}

const ExpParameters& ExpResultManager::getAxisParameterFilterOptions() const
{
    Base::MutexWrapper lock(m_optionsMutex);
    return m_axisParameterOptions;
}

// Both ends are written even when the result is false, so the caller's values are overwritten
// either way. Ends of 100 and 0 give false.
bool ExpResultManager::getSavedRange(int64_t& from, int64_t& to) const
{
    Base::MutexWrapper lock(m_optionsMutex);
    from = m_savedFrom;
    to = m_savedTo;
    return from != 0 && to != 0;
}

uint64_t ExpResultManager::getFilterOptionsRevision() const
{
    Base::MutexWrapper lock(m_optionsMutex);
    return m_optionsRevision;
}

// Taken and released by hand, so each call needs its unlockFilterOptions on the same thread on
// every way out, exceptions included. Updates of the options wait meanwhile. A thread that already
// holds the registry lock must not call this, as the options mutex comes first.
void ExpResultManager::lockFilterOptions() const
{
    m_optionsMutex.lock();
}

void ExpResultManager::unlockFilterOptions() const
{
    m_optionsMutex.unlock();
}

// Taken before and after an update under the same lock, so that the difference is due to that
// update alone.
ExpResultManager::OptionSizes ExpResultManager::getOptionSizes() const
{
    OptionSizes sizes;
    sizes.experiments = m_experimentOptions.size();
    sizes.channels = m_channelOptions.size();
    sizes.users = m_userOptions.size();
    sizes.dataSets = m_dataSetOptions.size();
    sizes.samples = m_sampleOptions.size();
    sizes.types = m_brickletTypeOptions.size();
    sizes.expElParameters = m_expElParameterOptions.getCountParameters();
    sizes.axisParameters = m_axisParameterOptions.getCountParameters();
    sizes.from = m_savedFrom;
    sizes.to = m_savedTo;
    return sizes;
}

// Only adds and widens, never takes away; updateFilterOptions() empties everything first when
// options may have to disappear. The set must not be null.
void ExpResultManager::addFilterOptions(const ExpResult* expResult)
{
    m_experimentOptions.insert(expResult->getExperimentName());
    for (const Base::String& channel : expResult->getChannelNamesSet()) {
        m_channelOptions.insert(channel);
    }
    expResult->supplyBrickletFilterOptions(m_dataSetOptions, m_sampleOptions, m_brickletTypeOptions);
    // A set without meta data adds no user; its other options are still taken.
    if (const ChunkMeta* meta = expResult->getChunkMeta()) {
        m_userOptions.insert(meta->getFileAccountName());
    }
    expResult->supplyExpElParameterFilterOptions(&m_expElParameterOptions);
    expResult->supplyAxisParameterFilterOptions(&m_axisParameterOptions);
    int64_t from = 0;
    int64_t to = 0;
    if (expResult->getSavedRange(from, to)) {
        // The first set with a range sets it, later ones widen it.
        if (m_savedFrom == 0 && m_savedTo == 0) {
            m_savedFrom = from;
            m_savedTo = to;
        } else {
            // With 100 to 200 saved, a set of 50 to 150 makes it 50 to 200. The branch above is
            // needed because 0 means no range yet: min(0, 100) would keep the start at 0.
            m_savedFrom = std::min(m_savedFrom, from);
            m_savedTo = std::max(m_savedTo, to);
        }
    }
}

// The cheap way for one set that has new content: existing options stay and the other sets are not
// read, so the registry lock is not needed.
void ExpResultManager::updateFilterOptions(const ExpResult* expResult, bool notifyChange)
{
    if (!expResult) {
        return;
    }
    bool changed = false;
    {
        // Chain readers that end their chains at the same moment come here one after another, each
        // for some tens of microseconds.
        Base::MutexWrapper lock(m_optionsMutex, Base::LockTaking::Spinning);
        const OptionSizes before = getOptionSizes();
        addFilterOptions(expResult);
        changed = !(getOptionSizes() == before);
        // Raised even when the sizes are equal and no event follows: the revision counts updates,
        // not announced changes.
        ++m_optionsRevision;
    }
    // Outside the block, so listeners may read the options or call back into the registry without
    // meeting a lock held here.
    if (notifyChange && changed) {
        notify(ExpResultsEvent(ExpResultsEvent::FilterOptionsChanged));
    }
}

void ExpResultManager::updateFilterOptions()
{
    bool changed = false;
    {
        // Held from the emptying to the last set, so a reader that holds the options lock never
        // sees them half rebuilt.
        Base::MutexWrapper lock(m_optionsMutex);
        const OptionSizes before = getOptionSizes();
        m_experimentOptions.clear();
        m_channelOptions.clear();
        m_userOptions.clear();
        m_dataSetOptions.clear();
        m_sampleOptions.clear();
        m_brickletTypeOptions.clear();
        m_expElParameterOptions.clear();
        m_axisParameterOptions.clear();
        // Back to the state without a range, so the remaining sets can also narrow it. If 50 to
        // 200 came from two sets and the one from 50 left, 100 to 200 may remain.
        m_savedFrom = 0;
        m_savedTo = 0;
        {
            // Options first, registry second, as everywhere.
            Base::MutexWrapper results(m_resultsMutex);
            for (const auto& entry : m_results) {
                addFilterOptions(entry.second.get());
            }
        }
        changed = !(getOptionSizes() == before);
        ++m_optionsRevision;
    }
    if (changed) {
        notify(ExpResultsEvent(ExpResultsEvent::FilterOptionsChanged));
    }
}

void ExpResultManager::setReadStatus(enReadStatus status)
{
    // Atomic, so neither mutex is taken for the status.
    m_readStatus.store(status);
}

ExpResultManager::enReadStatus ExpResultManager::getReadStatus() const
{
    return m_readStatus.load();
}

// Called by a set on the thread that raises its event. The event is passed on first, so listeners
// learn of the new status before any FilterOptionsChanged that follows from it.
void ExpResultManager::expResultsChanged(const ExpResultsEvent& event)
{
    notify(event);
    if (event.getHint() != ExpResultsEvent::ExpResultStatusChanged || !event.getExpResult()) {
        return;
    }
    const ExpResult::enReadStatus status = event.getExpResult()->getReadStatus();
    // Relies on the order of the enum: every status from rs_Aborted to rs_FinishedWithError counts
    // as ended. A status inserted between them would be included, so even an aborted set adds what
    // it has read.
    if (status >= ExpResult::rs_Aborted && status <= ExpResult::rs_FinishedWithError) {
        updateFilterOptions(event.getExpResult(), true);
    }
}

}  // namespace Store
