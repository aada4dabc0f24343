#ifndef STORE_KESTRELLE_LOADMANAGER_H
#define STORE_KESTRELLE_LOADMANAGER_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ObservedSubject.h"
#include "Base/Threads/ThreadSafety.h"
#include "Base/Threads/WaitCondition.h"
#include "Store/Kestrelle/Loading/LoadStateListener.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include <atomic>
#include <memory>
#include <set>
#include <thread>

// Lock order of the result store: a lock may be taken while the ones above it are held, never the
// other way; none of them is held while a listener is called.
//   LoadManager::m_controlMutex     (the current collector, the threads that cancel or remove: short)
//   LoadManager::m_loadMutex        (only for the wait for the load's end and its wake)
//   DSPFResultSetCollector::m_mutex (its readers and the cancel; given up while it waits for them)
//   DSPFResultChainReader::m_mutex  (a reader's cancel; given up while CancelWait waits)
//   ExpResultManager::m_optionsMutex (the filter options; lockFilterOptions holds it too)
//   ExpResultManager::m_resultsMutex (the registry of result sets)
//   ExpResult::m_mutex              (one result set, recursive; never two sets at once; a set gives up
//                                    all its holds while it notifies)
//   BrickletDescriptor::_dataMutex  (one descriptor's data count and thumbnail; never two)
//   DSPFInChunkBricklet::m_dataMutex, ExpResult::m_freeMutex (the notifications under way and what
//                                    waits for their end to be freed), DSPFResultSetCollector::m_pollMutex,
//                                    ::m_progressMutex, DSPFResultChainReader::m_threadMutex,
//                                    LoadManager::m_pathMutex, ::m_readerMutex, ::m_laneMutex
//                                   (leaves: nothing of the store is taken while one is held;
//                                    m_readerMutex is held while the bricklet data reader is made and
//                                    started, m_laneMutex while the thread pool makes the lane)
//   Base's locks (log manager, thread pool, observed subjects' lists), as Base/Threads/Mutex.h orders them.
// BrickletIndex has no lock of its own: it is its set's, used under ExpResult::m_mutex. A ReaderCtx has
// no lock: only the chain reader of its result set touches it, on that reader's thread. CancelWait
// takes no lock of its own: it gives the caller's mutex up for the wait and for the handler, and holds
// it again when it returns.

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
// threads at once. No lock of the manager is held while it waits for a load or while listeners (its
// own, the registry's) are called, so a listener may call the manager, from the load's thread too:
// there a cancel only asks the load to stop, since the load cannot end while its thread waits.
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
    void startLoadFiles(Base::String fileList, bool accumulative) KESTRELLE_EXCLUDES(m_controlMutex);
    // The first files of the folder's chains ("*_0001.zelb").
    void startLoadDirectory(Base::String folder, bool accumulative);
    void startLoadFile(Base::String file, bool accumulative);
    void startLoadFile(Base::String folder, Base::String fileName, bool accumulative);
    // Returns when the running load has ended; on a thread of the load, or when called again inside a
    // cancel of the same thread, it returns at once.
    void cancelLoad() KESTRELLE_EXCLUDES(m_controlMutex, m_loadMutex);
    // Cancels the reading of one chain of the running load, named by the full path of its first file.
    void cancelLoadFile(Base::String firstFile) KESTRELLE_EXCLUDES(m_controlMutex);

    LoadState::enLoadState getLoadState() const { return static_cast<LoadState::enLoadState>(m_loadState.load()); }
    // Whether a load runs (between its start and the end of its thread).
    bool isLoading() KESTRELLE_EXCLUDES(m_controlMutex);
    Base::String getPath() KESTRELLE_EXCLUDES(m_pathMutex);
    // Cancels a running load.
    void setPath(Base::String path) KESTRELLE_EXCLUDES(m_controlMutex, m_pathMutex);

    ExpResultManager& getExperimentResults() { return m_expResults; }
    // Made, not started, when there is none (after finalize).
    DSPFBrickletReader& getBrickletReader() KESTRELLE_EXCLUDES(m_readerMutex);

    ExpResult* createExperimentResult(Base::String firstFile);
    // The same, with a share of the set that keeps it valid while the caller holds it.
    std::shared_ptr<ExpResult> createSharedExperimentResult(const Base::String& firstFile);
    ExpResult* createExperimentResult(Base::String folder, Base::String fileName);
    // A call made while another removal of the same thread runs (from a listener of its events) does
    // nothing.
    void removeExperimentResult(Base::String firstFile) KESTRELLE_EXCLUDES(m_controlMutex);
    void removeAllExperimentResults() KESTRELLE_EXCLUDES(m_controlMutex);
    // Cancels a running load, removes every result set and forgets the collector.
    void clearData() KESTRELLE_EXCLUDES(m_controlMutex);
    // Shutdown: ends the load and the bricklet data reader and clears.
    void finalize() KESTRELLE_EXCLUDES(m_controlMutex, m_readerMutex);

    // The pool's thread lane of this manager's chain readers, made at the first call and shut down
    // with the manager.
    int getCollectorLane() KESTRELLE_EXCLUDES(m_laneMutex);

    void loadStateChanged(const LoadStateEvent& event) override KESTRELLE_EXCLUDES(m_loadMutex);
    void resultSetCollectorProgess(const LoadStateEvent& event) override;

protected:
    LoadManager();
    // Registers the listener before construction begins, so that it sees the states of construction
    // (ls_Constructing, then ls_Ready), which no listener of the process's instance can.
    explicit LoadManager(LoadStateListener& firstListener);

    void initialize() KESTRELLE_EXCLUDES(m_controlMutex, m_pathMutex);
    Base::String getStoreResultPath();
    void setLoadState(LoadState::enLoadState state);

private:
    // The threads that run a removal of one or of all result sets, or a cancel.
    using ThreadSet = std::set<std::thread::id>;
    class ThreadScope;

    void construct() KESTRELLE_EXCLUDES(m_readerMutex);
    // Makes the bricklet data reader and lets the bricklet descriptors find it.
    void makeBrickletReader() KESTRELLE_REQUIRES(m_readerMutex);
    // Lets the descriptors forget the reader and hands it over, to be dropped without the lock.
    std::shared_ptr<DSPFBrickletReader> takeBrickletReader() KESTRELLE_REQUIRES(m_readerMutex);
    void clearReaderQueue() KESTRELLE_EXCLUDES(m_readerMutex);
    std::shared_ptr<DSPFResultSetCollector> getCollector() KESTRELLE_EXCLUDES(m_controlMutex);
    // Forgets the collector when it is still the current one and its run has ended.
    void forgetCollector(const std::shared_ptr<DSPFResultSetCollector>& collector) KESTRELLE_EXCLUDES(m_controlMutex);

    ExpResultManager m_expResults;
    std::atomic<int> m_loadState{LoadState::ls_Undefined};

    // Short: held only to read or change what it guards, never while waiting or notifying.
    Base::Mutex m_controlMutex;
    std::shared_ptr<DSPFResultSetCollector> m_collector KESTRELLE_GUARDED_BY(m_controlMutex);
    ThreadSet m_cancellingThreads KESTRELLE_GUARDED_BY(m_controlMutex);
    ThreadSet m_removingOne KESTRELLE_GUARDED_BY(m_controlMutex);
    ThreadSet m_removingAll KESTRELLE_GUARDED_BY(m_controlMutex);

    Base::Mutex m_loadMutex;  // of m_loadCondition
    Base::WaitCondition m_loadCondition;

    Base::Mutex m_pathMutex;
    Base::String m_path KESTRELLE_GUARDED_BY(m_pathMutex);

    Base::Mutex m_readerMutex;
    // Shared, so that it is stopped and emptied without the lock.
    std::shared_ptr<DSPFBrickletReader> m_brickletReader KESTRELLE_GUARDED_BY(m_readerMutex);

    Base::StdMutex m_laneMutex;
    int m_lane KESTRELLE_GUARDED_BY(m_laneMutex) = 0;
};

}  // namespace Store

#endif
