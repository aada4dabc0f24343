#ifndef STORE_CHUNKMANAGER_H
#define STORE_CHUNKMANAGER_H

// Lock order of the result-file library. A lock further down this list may be taken while one
// above it is held, never the other way round:
//
//   1. ResultWriterManager's registry lock: held while a writer is made, started or deleted, so it
//      comes before every lock of the writer itself.
//   2. A chunk manager's write lock: held by the writer thread around one chunk, and by restart.
//   3. Its queue lock: held while chunks are handed in, taken out or counted.
//   4. Its whitelist lock: taken under the queue lock when a bricklet is accepted.
//   5. Its factory registry's lock (ChunkFactoryManager): taken under the queue lock when the end
//      chunk's turn is decided.
//   6. The locks of Base (logging, the conditions' own locks): taken under any of these, and never
//      calling back into this library.
//
//   The file-name lock of a DSPFChunkWriterManager (a Base::StdMutex) is a leaf as well: taken
//   under the write lock, or alone by a caller asking for the names, and nothing is called under it.
//
// All of them but the last are recursive Base::Mutexes, yet no code path takes one it already
// holds: the functions called with a lock held are marked KESTRELLE_REQUIRES and do not lock
// again. A producer handing chunks in takes only the queue lock (and the whitelist lock under it),
// never the write lock; the consumer is woken (runningAgain) after the queue lock is given up.

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Store/Chunkfile/Codes/ChunkCreationCause.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

namespace Store {

class BaseChunk;
class BaseChunkFactory;
class ChunkFactoryManager;
class ChunkIncident;

// The gate between the producers of chunks and the one thread that writes them. It decides which
// chunks are accepted, queues them by time stamp (equal stamps in the order handed in), counts
// chunks announced but not yet delivered, keeps the automatic-storing state and the whitelist of
// channels whose bricklets are stored, and holds the end chunk back until everything else is done.
// Its locks and their order: see the top of this file.
class ChunkManager {
protected:
    // Wakes the consumer after a chunk was handed in, or after an announcement was settled or a
    // factory finished (any of which may make the end chunk due). Called without the queue lock.
    virtual void runningAgain() = 0;

public:
    virtual ~ChunkManager();

    enum ExpControlIncident : int32_t { Paused = 0, Resumed = 1, Stopped = 2, Restarted = 3 };
    enum ScriptControlIncident : int32_t { Activated = 0, Deactivated = 1 };

    enum RunState : int32_t { Busy = 0, Idle = 1, Ended = 2 };

    ChunkManager(const ChunkManager&) = delete;
    ChunkManager& operator=(const ChunkManager&) = delete;

    // Takes the chunk over. False only once the manager has ended; a refused chunk gives true.
    bool addChunk(std::unique_ptr<BaseChunk> chunk, bool fulfilsAppliedChunk) KESTRELLE_EXCLUDES(m_queueMutex);
    bool applyChunk(ChunkCreationCause::Kind cause) KESTRELLE_EXCLUDES(m_queueMutex);
    void removeAppliedChunk() KESTRELLE_EXCLUDES(m_queueMutex);
    unsigned getNumberOfAppliedChunks() KESTRELLE_EXCLUDES(m_queueMutex);
    unsigned getQueueLength() KESTRELLE_EXCLUDES(m_queueMutex);
    // Asks for the end chunk, written once the queue is empty, no announced chunk is outstanding and
    // every factory with the finish obligation has finished. False when one is pending already.
    bool setEnded() KESTRELLE_EXCLUDES(m_queueMutex);

    bool addBaseChunkFactory(std::unique_ptr<BaseChunkFactory> factory);
    ChunkFactoryManager& getChunkFactoryManager();

    bool disableMandatoryChunkAquisition();
    bool enableMandatoryChunkAquisition();
    bool getMandatoryChunkAquisitionState() const { return m_automaticStoring.load(); }

    void addChannelToWhitelist(const Base::String& channel, bool standing);
    void removeChannelFromWhitelist(const Base::String& channel, bool standing);
    bool isChannelOnWhitelist(const Base::String& channel) KESTRELLE_EXCLUDES(m_whitelistMutex);
    bool willStoreChannel(const Base::String& channel) KESTRELLE_EXCLUDES(m_whitelistMutex);

    bool noteExperimentControlIncident(ExpControlIncident incident);
    bool noteScriptControlIncident(ScriptControlIncident incident);

protected:
    ChunkManager();

    // For the consumer: the chunk to write now (the manager keeps it), or null when there is none;
    // finding none turns a busy manager idle.
    BaseChunk* getActiveChunk() KESTRELLE_EXCLUDES(m_queueMutex);
    // The same for a caller that holds the queue lock.
    BaseChunk* getActiveChunkLocked() KESTRELLE_REQUIRES(m_queueMutex);
    bool removeActiveChunk();
    // getQueueLength for a caller that holds the queue lock (traced the same way).
    unsigned getQueueLengthLocked() KESTRELLE_REQUIRES(m_queueMutex);

    Base::Mutex& getQueueMutex() KESTRELLE_RETURN_CAPABILITY(m_queueMutex) { return m_queueMutex; }
    Base::Mutex& getWriteMutex() KESTRELLE_RETURN_CAPABILITY(m_writeMutex) { return m_writeMutex; }
    RunState getRunState() const { return static_cast<RunState>(m_runState.load()); }
    // Whether a chunk waits in the queue or is being written.
    bool hasChunksToWrite() KESTRELLE_REQUIRES(m_queueMutex);
    // Whether any chunk has been handed in since construction.
    bool hasHandIns() const { return m_handIns.load() > 0; }
    // After a failed write: ends the manager at once, dropping the active chunk, every queued chunk
    // and the pending end chunk. Returns the number of chunks dropped besides the active one.
    unsigned abandonChunks();

private:
    friend class ChunkFactoryManager;

    // What addChunk does under the queue lock. Whatever is not kept ends in dropped, to be freed
    // after the lock is given up; wake tells whether the consumer is to be woken.
    bool addChunkLocked(std::unique_ptr<BaseChunk> chunk, bool fulfilsAppliedChunk, std::unique_ptr<BaseChunk>& dropped,
                        bool& wake) KESTRELLE_REQUIRES(m_queueMutex);
    bool activateChunk() KESTRELLE_REQUIRES(m_queueMutex);
    bool hasChunkTobeAdded(BaseChunk& chunk) KESTRELLE_REQUIRES(m_queueMutex);
    bool processChunkIncident(ChunkIncident& incident) KESTRELLE_REQUIRES(m_queueMutex);
    bool willStoreChannelLocked(const Base::String& channel) KESTRELLE_REQUIRES(m_whitelistMutex);
    unsigned getNumberOfAppliedChunksLocked() KESTRELLE_REQUIRES(m_queueMutex);
    void wakeConsumer() { runningAgain(); }

    Base::Mutex m_writeMutex;
    Base::Mutex m_queueMutex KESTRELLE_ACQUIRED_AFTER(m_writeMutex);
    std::multimap<int64_t, std::unique_ptr<BaseChunk>> m_queue KESTRELLE_GUARDED_BY(m_queueMutex);
    int m_appliedCount KESTRELLE_GUARDED_BY(m_queueMutex) = 0;
    std::unique_ptr<BaseChunk> m_activeChunk KESTRELLE_GUARDED_BY(m_queueMutex);
    std::unique_ptr<BaseChunk> m_pendingEndChunk KESTRELLE_GUARDED_BY(m_queueMutex);
    Base::Mutex m_whitelistMutex KESTRELLE_ACQUIRED_AFTER(m_queueMutex);
    // Channel name to (standing flag, one-shot flag).
    std::map<Base::String, std::pair<bool, bool>> m_whitelist KESTRELLE_GUARDED_BY(m_whitelistMutex);
    std::atomic<bool> m_automaticStoring{true};
    std::unique_ptr<ChunkFactoryManager> m_factoryManager;
    std::atomic<int32_t> m_runState{Idle};
    std::atomic<uint64_t> m_handIns{0};
};

}  // namespace Store

#endif
