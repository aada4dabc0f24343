#ifndef STORE_KESTRELLE_DSPFRESULTSETCOLLECTOR_H
#define STORE_KESTRELLE_DSPFRESULTSETCOLLECTOR_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ObservedSubject.h"
#include "Base/Threads/Runnable.h"
#include "Base/Threads/WaitCondition.h"
#include "Store/Kestrelle/Loading/ChainReaderListener.h"
#include "Store/Kestrelle/Loading/LoadStateListener.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace Base {
class ThreadPoolThreadWrapper;
}

namespace Store {

class DSPFResultChainReader;

// Carries out one load for the load manager on a pool thread: finds the chains that a list of file
// specifications names, has a result set made for each, reads each with a chain reader on a thread
// lane of its own, waits until no reader runs any more, and reports "Loading", the progress (chains
// finished of chains found) and "Done" or "Aborted" to its listener. It can be cancelled as a whole
// or one chain at a time.
class DSPFResultSetCollector : public Base::Runnable,
                               public ChainReaderListener,
                               public Base::ObservedSubject<LoadStateListener, LoadStateEvent> {
public:
    DSPFResultSetCollector();
    // Deletes readers that remain and shuts the collector's thread lane down.
    ~DSPFResultSetCollector() override;

    DSPFResultSetCollector(const DSPFResultSetCollector&) = delete;
    DSPFResultSetCollector& operator=(const DSPFResultSetCollector&) = delete;

    // Remembers the list and runs the load on a pool thread; false when no thread could be had.
    bool startLoading(const Base::String& fileList);
    void run() override;
    // Cancels every chain reader and returns when the run has seen the cancel.
    void cancelReading();
    // Cancels the reader of one chain, named by the full path of its first file.
    void cancelChain(const Base::String& firstFile);
    // For a result set that is about to be removed: its chain is not started any more, and a reader
    // that reads it is cancelled before this returns, so that nothing of the load touches the set.
    void withdrawChain(const Base::String& firstFile);
    bool isRunning();
    // Whether the run has reported its end state and is about to leave its thread.
    bool hasEnded() const { return m_ended; }
    // Returns when the run has left its thread.
    void waitForEnd();

    void chainReaderStateChanged(const ChainReaderStateEvent& event) override;

private:
    void loadChain(const Base::String& key, const std::set<Base::String>& dataFiles);
    // Waits for the end of the chain readers, at most 500 ms at a time; a reader that finishes wakes it.
    void pollReaders();
    void cancelReader(const Base::String& key, DSPFResultChainReader& reader);
    // Runs a step of the load; an exception it throws is logged and the load goes on.
    template <class Step> void guard(Step step);
    void notifyState(LoadState::enLoadState state);
    void notifyProgress(int64_t current);
    static int getLane();

    Base::String m_fileList;
    std::map<Base::String, std::unique_ptr<DSPFResultChainReader>> m_readers;
    std::unique_ptr<Base::ThreadPoolThreadWrapper> m_thread;
    bool m_cancelRequested = false;
    bool m_cancelAcknowledged = false;
    Base::Mutex m_mutex;
    Base::WaitCondition m_cancelCondition;
    std::atomic<int64_t> m_totalChains{0};
    std::atomic<int64_t> m_finishedChains{0};
    Base::Mutex m_progressMutex;
    std::atomic<bool> m_ended{false};

    // Chains that may no longer start, and the chain whose reader is being made (both under m_mutex).
    std::set<Base::String> m_withdrawnChains;
    Base::String m_startingChain;
    Base::WaitCondition m_startedCondition;

    // Counts the readers that reported their end, so that the poll sees a wake it did not wait for.
    Base::Mutex m_pollMutex;
    Base::WaitCondition m_pollCondition;
    uint64_t m_finishedReports = 0;
};

}  // namespace Store

#endif
