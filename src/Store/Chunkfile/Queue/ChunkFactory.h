#ifndef STORE_CHUNKFACTORY_H
#define STORE_CHUNKFACTORY_H

#include "Base/Threads/Mutex.h"
#include "Store/Chunkfile/Codes/ChunkCreationCause.h"

#include <atomic>
#include <memory>
#include <set>
#include <vector>

namespace Store {

class BaseChunk;
class ChunkFactoryManager;
class ChunkManager;

// A producer of chunks on the writing side. Registered with a chunk manager, which owns it from
// then on. A factory built with the finish obligation holds back the end chunk of the recording
// until it has called finish.
class BaseChunkFactory {
public:
    explicit BaseChunkFactory(bool finishesWithFinish);
    virtual ~BaseChunkFactory();

    BaseChunkFactory(const BaseChunkFactory&) = delete;
    BaseChunkFactory& operator=(const BaseChunkFactory&) = delete;

    bool finishesWithFinish() const { return m_finishesWithFinish; }
    bool isFinished() const { return m_finished.load(); }

    void setChunkFactoryManager(ChunkFactoryManager& manager);
    void setChunkFactoryManager(ChunkManager& manager);

protected:
    // May be called from the factory's own thread; wakes the writer, whose end chunk may now be due.
    void finish();
    // Announces a chunk to be delivered later; false when the factory is not registered.
    bool applyChunkToManager(ChunkCreationCause::Kind cause) const;
    // Hands a chunk in; without a manager the chunk is deleted and the result is false.
    bool addChunkToManager(std::unique_ptr<BaseChunk> chunk, bool fulfilsAppliedChunk) const;

private:
    const bool m_finishesWithFinish;
    std::atomic<bool> m_finished{false};
    std::atomic<ChunkFactoryManager*> m_factoryManager{nullptr};
};

// The registry of the factories of one chunk manager; it owns them.
class ChunkFactoryManager {
public:
    explicit ChunkFactoryManager(ChunkManager& manager);
    ~ChunkFactoryManager();

    ChunkFactoryManager(const ChunkFactoryManager&) = delete;
    ChunkFactoryManager& operator=(const ChunkFactoryManager&) = delete;

    bool addBaseChunkFactory(std::unique_ptr<BaseChunkFactory> factory);
    bool addChunk(std::unique_ptr<BaseChunk> chunk, bool fulfilsAppliedChunk);
    bool applyChunk(ChunkCreationCause::Kind cause);
    // Forgets the awaited factories that have finished; true when none is left.
    bool areAllFactoriesFinished();

private:
    friend class BaseChunkFactory;
    void factoryFinished();

    Base::Mutex m_mutex;
    ChunkManager& m_manager;
    std::vector<BaseChunkFactory*> m_factories;
    std::set<BaseChunkFactory*> m_awaitedFactories;
};

}  // namespace Store

#endif
