#ifndef STORE_KESTRELLE_EXPRESULTMANAGER_H
#define STORE_KESTRELLE_EXPRESULTMANAGER_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ObservedSubject.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/ResultSets/ExpResultsEvent.h"
#include "Store/Kestrelle/ResultSets/ExpResultsListener.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

// The store's lock order, these locks included, is written once, in Store/Kestrelle/Loading/LoadManager.h.

namespace Store {

class ExpResult;
class FilterDescriptor;

// The registry of all result sets, keyed by the full path of their chain's first file, with the
// filter options over all of them. It listens to every result set it holds and passes their events
// on to its own listeners.
//
// It holds its sets by shared pointer. The shared accessors (getSharedExperimentResult,
// createSharedExperimentResult, findFirstSharedExpResult, findNextSharedExpResult) and the share
// an event carries keep a set valid for their holder after the registry let go of it; such a set
// was cleared then, with the announcements of its bricklets. The plain pointers of the other
// accessors stay valid while the set is in the registry, and those of findFirstExpResult and
// findNextExpResult also until the next step or the end of that enumeration.
//
// No notification is made while the registry's or the options' lock is held; a result set is
// announced (ExpResultBeginRemove, ExpResultsBeginClear) before it is cleared, and cleared and let
// go of with no lock held, so that a listener may keep the notifying thread until another thread
// that counts or enumerates has let go of it. When two threads remove the same set at once, one of
// them announces and removes it, the other returns at once.
class ExpResultManager : public Base::ObservedSubject<ExpResultsListener, ExpResultsEvent>, public ExpResultsListener {
public:
    // Stored and returned; nothing else uses it.
    enum enReadStatus { rs_Idle = 0, rs_Reading = 1, rs_Finished = 2 };

    ExpResultManager();
    // Clears first, with ExpResultsBeginClear and ExpResultsCleared.
    ~ExpResultManager() override;

    ExpResultManager(const ExpResultManager&) = delete;
    ExpResultManager& operator=(const ExpResultManager&) = delete;

    // The result set of the key; a new one (ExpResultAdded) when there is none.
    ExpResult* createExperimentResult(const Base::String& key);
    ExpResult* createExperimentResult(const Base::String& folder, const Base::String& fileName);
    std::shared_ptr<ExpResult> createSharedExperimentResult(const Base::String& key);
    ExpResult* getExperimentResult(const Base::String& key) const;
    ExpResult* getExperimentResult(const Base::String& folder, const Base::String& fileName) const;
    std::shared_ptr<ExpResult> getSharedExperimentResult(const Base::String& key) const;
    // ExpResultBeginRemove, the set's own clearing, ExpResultRemoved with the key, and
    // FilterOptionsChanged when the options changed. Nothing when another thread is removing it.
    void removeExperimentResult(const Base::String& key);
    void removeExperimentResult(const Base::String& folder, const Base::String& fileName);
    // ExpResultsBeginClear, every set cleared without announcements through the registry,
    // ExpResultsCleared, FilterOptionsChanged when the options changed.
    void clear();

    int getExpResultCount(const FilterDescriptor* filter) const;
    int getBrickletCount(const FilterDescriptor* filter) const;
    // The enumerations keep their place by key: result sets may join or leave between two steps.
    bool findFirstExpResult(void** context, const FilterDescriptor* filter, ExpResult** expResult) const;
    bool findNextExpResult(void* context, ExpResult** expResult) const;
    // The same enumeration, handing out shares.
    bool findFirstSharedExpResult(void** context, const FilterDescriptor* filter,
                                  std::shared_ptr<ExpResult>* expResult) const;
    bool findNextSharedExpResult(void* context, std::shared_ptr<ExpResult>* expResult) const;
    bool findCloseExpResult(void** context) const;
    bool findFirstBricklet(void** context, const FilterDescriptor* filter, BrickletDescriptor** bricklet) const;
    bool findNextBricklet(void* context, BrickletDescriptor** bricklet) const;
    bool findCloseBricklet(void** context) const;
    void enumerateExpResults(const FilterDescriptor* filter) const;
    void enumerateBricklets(const FilterDescriptor* filter) const;

    // Callers that keep the references hold lockFilterOptions ... unlockFilterOptions meanwhile.
    const std::set<Base::String>& getExperimentFilterOptions() const;
    const std::set<Base::String>& getChannelFilterOptions() const;
    const std::set<Base::String>& getUserFilterOptions() const;
    const std::set<Base::String>& getDataSetFilterOptions() const;
    const std::set<Base::String>& getSampleFilterOptions() const;
    const std::set<BrickletDescriptor::enBrickletType>& getBrickletTypeFilterOptions() const;
    const ExpParameters& getExpElParameterFilterOptions() const;
    const ExpParameters& getAxisParameterFilterOptions() const;
    // False while either end is 0.
    bool getSavedRange(int64_t& from, int64_t& to) const;
    // Counts the updates of the options: options read at a count hold every change up to it, so a
    // reader that sees the same count again has nothing new to read.
    uint64_t getFilterOptionsRevision() const;
    void lockFilterOptions() const KESTRELLE_ACQUIRE(m_optionsMutex);
    void unlockFilterOptions() const KESTRELLE_RELEASE(m_optionsMutex);
    // Rebuilds the options from every result set; FilterOptionsChanged when they changed.
    void updateFilterOptions() KESTRELLE_EXCLUDES(m_optionsMutex, m_resultsMutex);
    // Adds the options of one result set; with notify, FilterOptionsChanged when they changed.
    void updateFilterOptions(const ExpResult* expResult, bool notify) KESTRELLE_EXCLUDES(m_optionsMutex);

    void setReadStatus(enReadStatus status);
    enReadStatus getReadStatus() const;

    // The result sets' events: passed on; a set that has ended reading adds its options.
    void expResultsChanged(const ExpResultsEvent& event) override;

private:
    struct OptionSizes;
    struct ExpResultContext;
    struct BrickletContext;
    using ResultMap = std::map<Base::String, std::shared_ptr<ExpResult>>;

    // The step of the set enumeration: the next set after the context's place that passes its
    // filter, or null.
    std::shared_ptr<ExpResult> findNextShared(ExpResultContext& enumeration) const KESTRELLE_EXCLUDES(m_resultsMutex);
    OptionSizes getOptionSizes() const KESTRELLE_REQUIRES(m_optionsMutex);
    void addFilterOptions(const ExpResult* expResult) KESTRELLE_REQUIRES(m_optionsMutex);
    void notify(const ExpResultsEvent& event) const KESTRELLE_EXCLUDES(m_resultsMutex, m_optionsMutex);

    std::atomic<enReadStatus> m_readStatus{rs_Idle};
    mutable Base::Mutex m_optionsMutex KESTRELLE_ACQUIRED_BEFORE(m_resultsMutex);
    mutable Base::Mutex m_resultsMutex;
    ResultMap m_results KESTRELLE_GUARDED_BY(m_resultsMutex);
    // The sets one thread is removing: another thread that removes one of them meanwhile returns.
    std::set<const ExpResult*> m_removing KESTRELLE_GUARDED_BY(m_resultsMutex);
    std::set<Base::String> m_experimentOptions KESTRELLE_GUARDED_BY(m_optionsMutex);
    std::set<Base::String> m_channelOptions KESTRELLE_GUARDED_BY(m_optionsMutex);
    std::set<Base::String> m_userOptions KESTRELLE_GUARDED_BY(m_optionsMutex);
    std::set<BrickletDescriptor::enBrickletType> m_brickletTypeOptions KESTRELLE_GUARDED_BY(m_optionsMutex);
    ExpParameters m_expElParameterOptions KESTRELLE_GUARDED_BY(m_optionsMutex);
    ExpParameters m_axisParameterOptions KESTRELLE_GUARDED_BY(m_optionsMutex);
    std::set<Base::String> m_dataSetOptions KESTRELLE_GUARDED_BY(m_optionsMutex);
    std::set<Base::String> m_sampleOptions KESTRELLE_GUARDED_BY(m_optionsMutex);
    int64_t m_savedFrom KESTRELLE_GUARDED_BY(m_optionsMutex) = 0;
    int64_t m_savedTo KESTRELLE_GUARDED_BY(m_optionsMutex) = 0;
    uint64_t m_optionsRevision KESTRELLE_GUARDED_BY(m_optionsMutex) = 0;
};

}  // namespace Store

#endif
