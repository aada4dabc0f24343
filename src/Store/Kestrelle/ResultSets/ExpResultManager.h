#ifndef STORE_KESTRELLE_EXPRESULTMANAGER_H
#define STORE_KESTRELLE_EXPRESULTMANAGER_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ObservedSubject.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/ResultSets/ExpResultsEvent.h"
#include "Store/Kestrelle/ResultSets/ExpResultsListener.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace Store {

class ExpResult;
class FilterDescriptor;

// The registry of all result sets, keyed by the full path of their chain's first file, with the
// filter options over all of them. It listens to every result set it holds and passes their events
// on to its own listeners.
//
// No notification is made while the registry's or the options' lock is held; a result set is
// announced (hints 5, 7) before it is freed, and freed with no lock held, so that a listener may
// keep the notifying thread until another thread that counts or enumerates has let go of it.
class ExpResultManager : public Base::ObservedSubject<ExpResultsListener, ExpResultsEvent>, public ExpResultsListener {
public:
    // Stored and returned; nothing else uses it.
    enum enReadStatus { rs_Idle = 0, rs_Reading = 1, rs_Finished = 2 };

    ExpResultManager();
    // Clears first, with hints 7 and 8.
    ~ExpResultManager() override;

    ExpResultManager(const ExpResultManager&) = delete;
    ExpResultManager& operator=(const ExpResultManager&) = delete;

    // The result set of the key; a new one (hint 0) when there is none.
    ExpResult* createExperimentResult(const Base::String& key);
    ExpResult* createExperimentResult(const Base::String& folder, const Base::String& fileName);
    ExpResult* getExperimentResult(const Base::String& key) const;
    ExpResult* getExperimentResult(const Base::String& folder, const Base::String& fileName) const;
    // Hint 5, the set's own clearing, hint 6 with the key, and hint 11 when the options changed.
    void removeExperimentResult(const Base::String& key);
    void removeExperimentResult(const Base::String& folder, const Base::String& fileName);
    // Hint 7, every set freed without its own announcements, hint 8, hint 11 when the options changed.
    void clear();

    int getExpResultCount(const FilterDescriptor* filter) const;
    int getBrickletCount(const FilterDescriptor* filter) const;
    // The enumerations keep their place by key: result sets may join or leave between two steps.
    bool findFirstExpResult(void** context, const FilterDescriptor* filter, ExpResult** expResult) const;
    bool findNextExpResult(void* context, ExpResult** expResult) const;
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
    void lockFilterOptions() const;
    void unlockFilterOptions() const;
    // Rebuilds the options from every result set; hint 11 when they changed.
    void updateFilterOptions();
    // Adds the options of one result set; with notify, hint 11 when they changed.
    void updateFilterOptions(const ExpResult* expResult, bool notify);

    void setReadStatus(enReadStatus status);
    enReadStatus getReadStatus() const;

    // The result sets' events: passed on; a set that has ended reading adds its options.
    void expResultsChanged(const ExpResultsEvent& event) override;

private:
    struct OptionSizes;
    struct ExpResultContext;
    struct BrickletContext;
    using ResultMap = std::map<Base::String, std::unique_ptr<ExpResult>>;

    OptionSizes getOptionSizes() const;
    void addFilterOptions(const ExpResult* expResult);
    void notify(const ExpResultsEvent& event) const;

    enReadStatus m_readStatus = rs_Idle;
    ResultMap m_results;
    mutable Base::Mutex m_resultsMutex;
    std::set<Base::String> m_experimentOptions;
    std::set<Base::String> m_channelOptions;
    std::set<Base::String> m_userOptions;
    std::set<BrickletDescriptor::enBrickletType> m_brickletTypeOptions;
    ExpParameters m_expElParameterOptions;
    ExpParameters m_axisParameterOptions;
    std::set<Base::String> m_dataSetOptions;
    std::set<Base::String> m_sampleOptions;
    mutable Base::Mutex m_optionsMutex;
    int64_t m_savedFrom = 0;
    int64_t m_savedTo = 0;
};

}  // namespace Store

#endif
