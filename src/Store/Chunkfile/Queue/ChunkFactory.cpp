/*
 * Connects the producers of chunks to the chunk manager and tracks which of them still hold back
 * the end chunk. A factory reaches the manager through an atomic pointer to the registry, null
 * until one is set; the registry passes chunks and announcements straight on. Finishing takes the
 * same path: the factory sets its flag, the registry wakes the consumer, and the consumer asks
 * areAllFactoriesFinished before it takes the end chunk.
 */
#include "Store/Chunkfile/Queue/ChunkFactory.h"

#include "Store/Chunkfile/Model/BaseChunk.h"
#include "Store/Chunkfile/Model/ResultLog.h"
#include "Store/Chunkfile/Queue/ChunkManager.h"

namespace Store {

BaseChunkFactory::BaseChunkFactory(bool finishesWithFinish) : m_finishesWithFinish(finishesWithFinish)
{
}

BaseChunkFactory::~BaseChunkFactory() = default;

void BaseChunkFactory::setChunkFactoryManager(ChunkFactoryManager& manager)
{
    m_factoryManager.store(&manager);
}

void BaseChunkFactory::setChunkFactoryManager(ChunkManager& manager)
{
    m_factoryManager.store(&manager.getChunkFactoryManager());
}

void BaseChunkFactory::finish()
{
    // The flag has to be set before the wake: a writer woken earlier would still find this factory
    // unfinished and go back to sleep. Without a manager the flag just stays set and counts once
    // the factory is registered.
    m_finished.store(true);
    ChunkFactoryManager* manager = m_factoryManager.load();
    if (manager != nullptr) {
        manager->factoryFinished();
    }
}

bool BaseChunkFactory::applyChunkToManager(ChunkCreationCause::Kind cause) const
{
    STORE_RESULT_TRACE(Base::Info, L"BaseChunkFactory::applyChunkToManager()");
    ChunkFactoryManager* manager = m_factoryManager.load();
    return manager != nullptr && manager->applyChunk(cause);
}

bool BaseChunkFactory::addChunkToManager(std::unique_ptr<BaseChunk> chunk, bool fulfilsAppliedChunk) const
{
    STORE_RESULT_TRACE(Base::Info, L"BaseChunkFactory::addChunkToManager()");
    ChunkFactoryManager* manager = m_factoryManager.load();
    if (manager == nullptr) {
        return false;
    }
    return manager->addChunk(std::move(chunk), fulfilsAppliedChunk);
}

ChunkFactoryManager::ChunkFactoryManager(ChunkManager& manager) : m_mutex(true), m_manager(manager)
{
}

ChunkFactoryManager::~ChunkFactoryManager()
{
    // The set holds plain pointers to the factories, so it is emptied before they are deleted.
    m_awaitedFactories.clear();
    // In the order of registration, as before.
    for (std::unique_ptr<BaseChunkFactory>& factory : m_factories) {
        factory.reset();
    }
    m_factories.clear();
}

bool ChunkFactoryManager::addBaseChunkFactory(std::unique_ptr<BaseChunkFactory> factory)
{
    Base::MutexWrapper lock(m_mutex);
    if (!factory) {
        return false;
    }
    factory->setChunkFactoryManager(*this);
    if (factory->finishesWithFinish()) {
        // Entered before the move below, after which get would return null. A factory that has
        // finished already may be entered too; the next areAllFactoriesFinished removes it.
        m_awaitedFactories.insert(factory.get());
    }
    m_factories.push_back(std::move(factory));
    return true;
}

bool ChunkFactoryManager::addChunk(std::unique_ptr<BaseChunk> chunk, bool fulfilsAppliedChunk)
{
    return m_manager.addChunk(std::move(chunk), fulfilsAppliedChunk);
}

bool ChunkFactoryManager::applyChunk(ChunkCreationCause::Kind cause)
{
    return m_manager.applyChunk(cause);
}

bool ChunkFactoryManager::areAllFactoriesFinished()
{
    // activateChunk calls this with the queue lock held, so this lock nests inside that one.
    Base::MutexWrapper lock(m_mutex);
    for (auto it = m_awaitedFactories.begin(); it != m_awaitedFactories.end();) {
        it = (*it)->isFinished() ? m_awaitedFactories.erase(it) : std::next(it);
    }
    return m_awaitedFactories.empty();
}

void ChunkFactoryManager::factoryFinished()
{
    // Called without this registry's lock: the writer is woken through the queue lock.
    m_manager.wakeConsumer();
}

}  // namespace Store
