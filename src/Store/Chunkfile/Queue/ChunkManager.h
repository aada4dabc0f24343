#ifndef STORE_CHUNKMANAGER_H
#define STORE_CHUNKMANAGER_H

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
//
// Locks, always taken in this order: write lock (held by the writer around one chunk), queue lock,
// whitelist lock, the factory registry's lock. All are recursive.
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
    bool addChunk(std::unique_ptr<BaseChunk> chunk, bool fulfilsAppliedChunk);
    bool applyChunk(ChunkCreationCause::Kind cause);
    void removeAppliedChunk();
    unsigned getNumberOfAppliedChunks();
    unsigned getQueueLength();
    // Asks for the end chunk, written once the queue is empty, no announced chunk is outstanding and
    // every factory with the finish obligation has finished. False when one is pending already.
    bool setEnded();

    bool addBaseChunkFactory(std::unique_ptr<BaseChunkFactory> factory);
    ChunkFactoryManager& getChunkFactoryManager();

    bool disableMandatoryChunkAquisition();
    bool enableMandatoryChunkAquisition();
    bool getMandatoryChunkAquisitionState() const { return m_automaticStoring.load(); }

    void addChannelToWhitelist(const Base::String& channel, bool standing);
    void removeChannelFromWhitelist(const Base::String& channel, bool standing);
    bool isChannelOnWhitelist(const Base::String& channel);
    bool willStoreChannel(const Base::String& channel);

    bool noteExperimentControlIncident(ExpControlIncident incident);
    bool noteScriptControlIncident(ScriptControlIncident incident);

protected:
    ChunkManager();

    // For the consumer: the chunk to write now (the manager keeps it), or null when there is none;
    // finding none turns a busy manager idle.
    BaseChunk* getActiveChunk();
    bool removeActiveChunk();

    Base::Mutex& getQueueMutex() { return m_queueMutex; }
    Base::Mutex& getWriteMutex() { return m_writeMutex; }
    RunState getRunState() const { return static_cast<RunState>(m_runState.load()); }
    // Whether a chunk waits in the queue or is being written.
    bool hasChunksToWrite();
    // Whether any chunk has been handed in since construction.
    bool hasHandIns() const { return m_handIns.load() > 0; }
    // After a failed write: ends the manager at once, dropping the active chunk, every queued chunk
    // and the pending end chunk. Returns the number of chunks dropped besides the active one.
    unsigned abandonChunks();

private:
    friend class ChunkFactoryManager;

    bool activateChunk();
    bool hasChunkTobeAdded(BaseChunk& chunk);
    bool processChunkIncident(ChunkIncident& incident);
    void wakeConsumer() { runningAgain(); }

    Base::Mutex m_queueMutex;
    std::multimap<int64_t, BaseChunk*> m_queue;
    int m_appliedCount = 0;
    BaseChunk* m_activeChunk = nullptr;
    BaseChunk* m_pendingEndChunk = nullptr;
    // Channel name to (standing flag, one-shot flag).
    std::map<Base::String, std::pair<bool, bool>> m_whitelist;
    Base::Mutex m_whitelistMutex;
    std::atomic<bool> m_automaticStoring{true};
    std::unique_ptr<ChunkFactoryManager> m_factoryManager;
    Base::Mutex m_writeMutex;
    std::atomic<int32_t> m_runState{Idle};
    std::atomic<uint64_t> m_handIns{0};
};

}  // namespace Store

#endif
