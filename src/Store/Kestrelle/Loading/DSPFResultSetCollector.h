#ifndef STORE_KESTRELLE_DSPFRESULTSETCOLLECTOR_H
#define STORE_KESTRELLE_DSPFRESULTSETCOLLECTOR_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ObservedSubject.h"
#include "Base/Threads/Runnable.h"
#include "Base/Threads/ThreadSafety.h"
#include "Base/Threads/WaitCondition.h"
#include "Store/Kestrelle/Loading/ChainReaderListener.h"
#include "Store/Kestrelle/Loading/LoadStateListener.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace Base {
class ThreadPoolThreadWrapper;
}

namespace Store {

class DSPFResultChainReader;
class LoadManager;

// Carries out one load for the load manager on a pool thread: finds the chains that a list of file
// specifications names, has a result set made for each by its load manager, reads each with a chain
// reader on the manager's thread lane, waits until no reader runs any more, and reports "Loading", the
// progress (chains finished of chains found) and "Done" or "Aborted" to its listener. It can be
// cancelled as a whole or one chain at a time.
//
// Listeners are called with no lock of the collector held. The progress never goes back: readers that
// end together hand their reports on in the order of their counts, each delivered once.
class DSPFResultSetCollector : public Base::Runnable,
                               public ChainReaderListener,
                               public Base::ObservedSubject<LoadStateListener, LoadStateEvent> {
public:
    explicit DSPFResultSetCollector(LoadManager& manager);
    // Deletes readers that remain. The load must have ended.
    ~DSPFResultSetCollector() override;

    DSPFResultSetCollector(const DSPFResultSetCollector&) = delete;
    DSPFResultSetCollector& operator=(const DSPFResultSetCollector&) = delete;

    // Remembers the list and runs the load on a pool thread; false when no thread could be had.
    bool startLoading(const Base::String& fileList) KESTRELLE_EXCLUDES(m_mutex, m_progressMutex);
    void run() override;
    // Cancels every chain reader and returns when the run has seen the cancel. On a thread of the load
    // (from a listener) it only asks for the cancel, since the load cannot end while that thread waits.
    void cancelReading() KESTRELLE_EXCLUDES(m_mutex);
    // Cancels the reader of one chain, named by the full path of its first file.
    void cancelChain(const Base::String& firstFile) KESTRELLE_EXCLUDES(m_mutex);
    // For a result set that is about to be removed: its chain is not started any more, and a reader
    // that reads it is cancelled before this returns, so that nothing of the load touches the set
    // (on a thread of the load: asked to stop before its next chunk).
    void withdrawChain(const Base::String& firstFile) KESTRELLE_EXCLUDES(m_mutex);
    bool isRunning();
    // Whether the run has reported its end state and is about to leave its thread.
    bool hasEnded() const { return m_ended; }
    // Returns when the run has left its thread.
    void waitForEnd();
    // Whether the calling thread is the collector's or one of its chain readers' (a listener's call).
    bool isLoadThread() KESTRELLE_EXCLUDES(m_mutex);

    void chainReaderStateChanged(const ChainReaderStateEvent& event) override
        KESTRELLE_EXCLUDES(m_mutex, m_progressMutex, m_pollMutex);

private:
    using ReaderList = std::vector<std::pair<Base::String, std::shared_ptr<DSPFResultChainReader>>>;

    void loadChain(const Base::String& key, const std::set<Base::String>& dataFiles) KESTRELLE_EXCLUDES(m_mutex);
    // Waits until fewer readers than the look-ahead wait in the lane for a thread, at most 500 ms at a
    // time; a reader that begins its run wakes it.
    void waitForQueueRoom() KESTRELLE_EXCLUDES(m_pollMutex);
    // Waits for the end of the chain readers, at most 500 ms at a time; a reader that finishes wakes it.
    void pollReaders() KESTRELLE_EXCLUDES(m_mutex, m_pollMutex);
    // With wait false only asks the reader to stop.
    void cancelReader(const Base::String& key, DSPFResultChainReader& reader, bool wait);
    ReaderList getReaders() KESTRELLE_EXCLUDES(m_mutex);
    // Runs a step of the load; an exception it throws is logged and the load goes on.
    template <class Step> void guard(Step step);
    void notifyState(LoadState::enLoadState state);
    void notifyProgress(int64_t current);
    // Delivers the count once every lower count has been delivered, by this thread or by the one that
    // reports the last missing count; a count is never delivered after a higher one.
    void reportProgress(int64_t finished) KESTRELLE_EXCLUDES(m_progressMutex);

    LoadManager& m_manager;
    Base::String m_fileList;
    std::unique_ptr<Base::ThreadPoolThreadWrapper> m_thread;
    std::atomic<std::thread::id> m_runThread{};
    Base::Mutex m_mutex;
    // Shared, so that a canceller may still hold a reader that the run lets go of.
    std::map<Base::String, std::shared_ptr<DSPFResultChainReader>> m_readers KESTRELLE_GUARDED_BY(m_mutex);
    bool m_cancelRequested KESTRELLE_GUARDED_BY(m_mutex) = false;
    bool m_cancelAcknowledged KESTRELLE_GUARDED_BY(m_mutex) = false;
    Base::WaitCondition m_cancelCondition;
    std::atomic<int64_t> m_totalChains{0};
    std::atomic<int64_t> m_finishedChains{0};
    std::atomic<bool> m_ended{false};

    // Chains that may no longer start, and the chain whose reader is being made.
    std::set<Base::String> m_withdrawnChains KESTRELLE_GUARDED_BY(m_mutex);
    Base::String m_startingChain KESTRELLE_GUARDED_BY(m_mutex);
    Base::WaitCondition m_startedCondition;

    // Counts reported but not yet delivered, the highest delivered, and whether a thread delivers.
    Base::StdMutex m_progressMutex;
    std::set<int64_t> m_pendingProgress KESTRELLE_GUARDED_BY(m_progressMutex);
    int64_t m_deliveredProgress KESTRELLE_GUARDED_BY(m_progressMutex) = 0;
    bool m_deliveringProgress KESTRELLE_GUARDED_BY(m_progressMutex) = false;

    // Counts the readers that reported their start and their end, so that the waits see a wake they
    // did not wait for.
    Base::Mutex m_pollMutex;
    Base::WaitCondition m_pollCondition;
    uint64_t m_startedReports KESTRELLE_GUARDED_BY(m_pollMutex) = 0;
    uint64_t m_finishedReports KESTRELLE_GUARDED_BY(m_pollMutex) = 0;
    // Which count the run's thread waits for, if any: a reader wakes it only for that one, since a
    // wake-up it does not wait for takes a reader's processor for nothing.
    enum class AwaitedReports { None, Started, Finished };
    AwaitedReports m_awaitedReports KESTRELLE_GUARDED_BY(m_pollMutex) = AwaitedReports::None;
    // The readers queued last that may still wait for a thread; the run's thread only.
    std::vector<std::shared_ptr<DSPFResultChainReader>> m_queuedReaders;
};

}  // namespace Store

#endif
