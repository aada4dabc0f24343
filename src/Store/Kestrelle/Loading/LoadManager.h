#ifndef STORE_KESTRELLE_LOADMANAGER_H
#define STORE_KESTRELLE_LOADMANAGER_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ObservedSubject.h"
#include "Base/Threads/WaitCondition.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"
#include "Store/Kestrelle/Loading/LoadStateListener.h"

#include <atomic>
#include <memory>

namespace Store {

class DSPFBrickletReader;
class DSPFResultSetCollector;
class ExpResult;

// The front end of the result store, one per process: starts and cancels loads of folders and file
// lists, tells its listeners the load state and the progress, and holds the registry of result sets
// and the bricklet data reader.
//
// A load runs on a pool thread and ends with "Done" or "Aborted" and then "LoadManager ready"; a new
// load cancels the running one first. Clearing, removing result sets, finalize and the destructor
// cancel what of a load would touch what they free. The operations may be called from several
// threads; they take turns.
//
// A thread that cancels a load waits for the load's threads. Should a listener of a blocking result-set
// announcement on one of those threads wait for the cancelling thread, that thread must keep serving
// it while it waits: its owner installs a handler for it with CancelWait::setHandler.
class LoadManager : public Base::ObservedSubject<LoadStateListener, LoadStateEvent>, public LoadStateListener {
public:
    static LoadManager& getInstance();
    ~LoadManager() override;

    LoadManager(const LoadManager&) = delete;
    LoadManager& operator=(const LoadManager&) = delete;

    // A list of file specifications separated by ';': file paths, or folder paths with a file pattern.
    // Not accumulative: the result sets loaded before are removed first.
    void startLoadFiles(Base::String fileList, bool accumulative);
    // The first files of the folder's chains ("*_0001.zelb").
    void startLoadDirectory(Base::String folder, bool accumulative);
    void startLoadFile(Base::String file, bool accumulative);
    void startLoadFile(Base::String folder, Base::String fileName, bool accumulative);
    // Returns when the running load has ended.
    void cancelLoad();
    // Cancels the reading of one chain of the running load, named by the full path of its first file.
    void cancelLoadFile(Base::String firstFile);

    LoadState::enLoadState getLoadState() const { return static_cast<LoadState::enLoadState>(m_loadState.load()); }
    Base::String getPath();
    // Cancels a running load.
    void setPath(Base::String path);

    ExpResultManager& getExperimentResults() { return m_expResults; }
    // Made, not started, when there is none (after finalize).
    DSPFBrickletReader& getBrickletReader();

    ExpResult* createExperimentResult(Base::String firstFile);
    ExpResult* createExperimentResult(Base::String folder, Base::String fileName);
    // A call made while another removal runs (from a listener of its events) does nothing.
    void removeExperimentResult(Base::String firstFile);
    void removeAllExperimentResults();
    // Cancels a running load, removes every result set and forgets the collector.
    void clearData();
    // Shutdown: ends the load and the bricklet data reader and clears.
    void finalize();

    void loadStateChanged(const LoadStateEvent& event) override;
    void resultSetCollectorProgess(const LoadStateEvent& event) override;

protected:
    LoadManager();
    // Registers the listener before construction begins, so that it sees the states of construction
    // (1, then 2), which no listener of the process's instance can.
    explicit LoadManager(LoadStateListener& firstListener);

    void initialize();
    Base::String getStoreResultPath();
    void setLoadState(LoadState::enLoadState state);

private:
    void construct();
    // Makes the bricklet data reader and lets the bricklet descriptors find it.
    void makeBrickletReader();
    void deleteBrickletReader();

    ExpResultManager m_expResults;
    Base::String m_path;
    std::atomic<bool> m_cancelling{false};
    Base::WaitCondition m_loadCondition;
    std::unique_ptr<DSPFResultSetCollector> m_collector;
    std::unique_ptr<DSPFBrickletReader> m_brickletReader;
    std::atomic<int> m_loadState{LoadState::ls_Undefined};

    // Lets the callers' threads take turns at starting, cancelling, clearing and removing.
    Base::Mutex m_controlMutex;
    Base::Mutex m_loadMutex;  // of m_loadCondition
    Base::Mutex m_pathMutex;
    Base::Mutex m_readerMutex;
};

}  // namespace Store

#endif
