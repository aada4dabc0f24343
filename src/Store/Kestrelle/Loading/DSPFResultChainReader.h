#ifndef STORE_KESTRELLE_DSPFRESULTCHAINREADER_H
#define STORE_KESTRELLE_DSPFRESULTCHAINREADER_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ObservedSubject.h"
#include "Base/Threads/Runnable.h"
#include "Base/Threads/ThreadSafety.h"
#include "Base/Threads/WaitCondition.h"
#include "Store/Chunkfile/Codes/ChunkKinds.h"
#include "Store/Kestrelle/Loading/ChainReaderListener.h"
#include "Store/Kestrelle/ReaderContext/ReaderCtx.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Base {
class ThreadPoolThreadWrapper;
}

namespace Store {

class DSPFResultInFile;
class FolderHandle;
class ExpResult;

// Reads one chain of result files into one result set on a pool thread: from the first file, or on
// from where an earlier read of the set stopped, or not at all, as the set's read status decides. It
// parses every chunk with the store's reader class of its kind, hands what it parsed to the result
// set, follows Chain chunks from file to file, reads the data files that bricklet references name,
// and ends with the set's read status and a status text. Every run notifies crs_Started first and
// crs_Finished last, and ends with a final read status, whatever went wrong in between.
//
// Names read from files (the next file of the chain, a data file) must name a file of the chain's
// folder; a chain that comes back to a file it read stops with an error.
class DSPFResultChainReader : public Base::Runnable,
                              public Base::ObservedSubject<ChainReaderListener, ChainReaderStateEvent> {
public:
    // Ready only when the first file exists in the folder; a reader that is not ready never runs.
    DSPFResultChainReader(Base::String directory, Base::String firstFileName, std::set<Base::String> brickletFilter,
                          std::shared_ptr<ExpResult> result, bool readProcessors);
    // For a caller that keeps the set alive itself until the reader has ended.
    DSPFResultChainReader(Base::String directory, Base::String firstFileName, std::set<Base::String> brickletFilter,
                          ExpResult* result, bool readProcessors);
    // Neither cancels nor waits: the owner cancels first.
    ~DSPFResultChainReader() override;

    DSPFResultChainReader(const DSPFResultChainReader&) = delete;
    DSPFResultChainReader& operator=(const DSPFResultChainReader&) = delete;

    // Runs the reader on a thread of the lane; listeners are attached before, since a run may end at
    // once. False when the reader is not ready or got no thread.
    bool startLoading(int lane) KESTRELLE_EXCLUDES(m_threadMutex);
    // The same without waiting for a thread of a full lane: the read waits in the lane for the first
    // thread that becomes free, and counts as running from now on. The reader must outlive the wait
    // (waitForEnd sees to it). False when the reader is not ready or the lane refuses.
    bool queueLoading(int lane) KESTRELLE_EXCLUDES(m_threadMutex);
    // Queued and not yet taken by a thread.
    bool isWaitingForThread() KESTRELLE_EXCLUDES(m_threadMutex);
    // Asks the running reader to stop before its next chunk and returns when it has (or its thread
    // has ended). On the reader's own thread (from a listener) it only asks.
    void cancelReading() KESTRELLE_EXCLUDES(m_mutex);
    // Asks the running reader to stop before its next chunk, without waiting for it.
    void requestCancelReading() KESTRELLE_EXCLUDES(m_mutex);
    // From startLoading (or queueLoading) until the run has ended, also before it has begun on its
    // thread.
    bool isRunning();
    // Whether the run has come to its end and is about to leave the thread.
    bool hasFinished() const { return m_finished; }
    // Returns when the run has left its thread (or its queued read was dropped by the lane's end).
    void waitForEnd() KESTRELLE_EXCLUDES(m_threadMutex);

    void run() override;

    // The reader whose run the calling thread carries out, or null.
    static const DSPFResultChainReader* getReaderOfThisThread();

private:
    bool readChain(ReaderCtx& context, const Base::String& fileName, int64_t position);
    // Reads the chunk at the read position and hands it on; false when it failed.
    bool dispatchChunk(ChunkKinds::KindOfChunk kind, ReaderCtx& context, bool& endOfExperiment);
    bool followChain(ReaderCtx& context);
    bool readDataFile();
    // Steps over the chunk: its header is read and its body passed by its length.
    bool skipChunk();
    // Announces the bricklets bound since the last batch, in their order. False when a cancel that came
    // during the announcements cut the batch short: the bricklets after the one announced last were
    // taken out again, and the read stops where it would have stopped after that one.
    bool announceBricklets();
    // The same after a failure of the read: a listener's exception is logged, not passed on.
    bool announceBrickletsAfterFailure();

    Base::String makeFilePath(const Base::String& fileName) const;
    // The file a failure concerns: the current one, or the first before any is open.
    Base::String getProcessedFileName() const;
    bool openResultFile(ReaderCtx& context, const Base::String& fileName, int64_t position);
    void closeResultFile(ReaderCtx& context);
    void finishWithException(ReaderCtx* context, const Base::String& message);
    void notifyState(int state);

    bool isCancelRequested();
    void requestCancel() KESTRELLE_REQUIRES(m_mutex);
    void acknowledgeCancel() KESTRELLE_EXCLUDES(m_mutex);

    // The start common to both ways: false when the reader is not ready; else the trace, and the thread
    // of an earlier run let go.
    bool prepareStart(bool queued) KESTRELLE_EXCLUDES(m_threadMutex);
    std::shared_ptr<Base::ThreadPoolThreadWrapper> getThread() KESTRELLE_EXCLUDES(m_threadMutex);
    void traceInfo(const Base::String& text) const;
    void traceWarning(const Base::String& text) const;
    void logError(int level, const Base::String& text) const;

    Base::String m_directory;
    // The folder as the paths of its files begin (normalised, with its separator), made once: a chain
    // of data files makes a path per bricklet.
    Base::String m_folderPath;
    Base::String m_firstFileName;
    Base::String m_currentFileName;
    bool m_readProcessors = false;
    std::set<Base::String> m_brickletFilter;
    std::unique_ptr<DSPFResultInFile> m_currentFile;
    // The chain's folder, opened at the run's first data file and closed at its end, and the stream
    // that reads one data file after another.
    std::unique_ptr<FolderHandle> m_folder;
    std::unique_ptr<DSPFResultInFile> m_dataFile;
    // The path and the native name of the data file being read, kept for their room: a chain of data
    // files makes both per bricklet.
    Base::String m_dataFilePath;
    std::string m_dataFileNativeName;
    int64_t m_resumePosition = 0;
    // Size and write time of the current file taken before it was opened: what the reader context
    // records, so that bytes appended while the file was read show as a change at the next load.
    ReaderCtxFileInfo m_currentFileSeen;
    // A share, so that a set removed while its chain is read stays valid until the reader is done.
    std::shared_ptr<ExpResult> m_result;
    bool m_ready = false;
    // Taken by the collector's cancellers while the reader is being started.
    Base::StdMutex m_threadMutex;
    std::shared_ptr<Base::ThreadPoolThreadWrapper> m_thread KESTRELLE_GUARDED_BY(m_threadMutex);
    bool m_waitingForThread KESTRELLE_GUARDED_BY(m_threadMutex) = false;
    std::condition_variable m_threadTaken;
    Base::Mutex m_mutex;
    // Written under m_mutex; read without it before every chunk and after every announcement.
    std::atomic<bool> m_cancelRequested{false};
    bool m_cancelAcknowledged KESTRELLE_GUARDED_BY(m_mutex) = false;
    Base::WaitCondition m_cancelCondition;
    // The names of the files this chain has read, so that a chain that comes back to one stops.
    std::set<Base::String> m_visitedFiles;
    std::atomic<bool> m_finished{false};
    // The file positions after the chunks of the bricklets whose announcements are held back, and the
    // position before the first of them.
    std::vector<int64_t> m_heldBackEnds;
    int64_t m_heldBackStart = 0;
};

}  // namespace Store

#endif
