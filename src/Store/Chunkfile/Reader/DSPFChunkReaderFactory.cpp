/*
 * Holds one reader factory per chunk kind and makes a new reader from it on request. The default
 * constructor fills the map for the kinds getKinds lists, the copy constructor clones another
 * registry's entries, and insertFactory replaces single ones. No entry is ever null, since
 * insertFactory drops null factories, so clone and createReader are called unchecked.
 */
#include "Store/Chunkfile/Reader/DSPFChunkReaderFactory.h"

#include "Store/Chunkfile/Model/ResultLog.h"

namespace Store {

BaseDSPFChunkReaderFactory::~BaseDSPFChunkReaderFactory() = default;

DSPFChunkReaderFactoryManager::DSPFChunkReaderFactoryManager()
{
    for (const ChunkKinds::KindOfChunk kind : ChunkKinds::getKinds()) {
        m_factories[kind] = std::make_unique<DSPFChunkReaderFactory<DSPFBaseChunkReader>>();
    }
}

DSPFChunkReaderFactoryManager::DSPFChunkReaderFactoryManager(const DSPFChunkReaderFactoryManager& other)
{
    // Factories are held by unique_ptr and cannot be shared, so each registry owns its own clones.
    for (const auto& entry : other.m_factories) {
        m_factories[entry.first] = entry.second->clone();
    }
}

DSPFChunkReaderFactoryManager::~DSPFChunkReaderFactoryManager() = default;

void DSPFChunkReaderFactoryManager::insertFactory(ChunkKinds::KindOfChunk kind,
                                                  std::unique_ptr<BaseDSPFChunkReaderFactory> factory)
{
    if (!factory) {
        return;
    }
    auto entry = m_factories.find(kind);
    if (entry == m_factories.end()) {
        m_factories.emplace(kind, std::move(factory));
        return;
    }
    STORE_RESULT_TRACE(Base::Info,
                       L"DSPFChunkReaderFactoryManager: read DSPFChunkReaderFactory for kind: "
                           << ChunkKinds::getName(kind));
    entry->second = std::move(factory);
}

// The map keeps ownership; a later insertFactory for the same kind destroys the factory this
// pointer refers to.
const BaseDSPFChunkReaderFactory* DSPFChunkReaderFactoryManager::findFactory(ChunkKinds::KindOfChunk kind) const
{
    auto entry = m_factories.find(kind);
    return entry == m_factories.end() ? nullptr : entry->second.get();
}

std::unique_ptr<DSPFBaseChunkReader>
DSPFChunkReaderFactoryManager::createDSPFBaseChunkReader(ChunkKinds::KindOfChunk kind) const
{
    const BaseDSPFChunkReaderFactory* factory = findFactory(kind);
    return factory == nullptr ? nullptr : factory->createReader();
}

}  // namespace Store
