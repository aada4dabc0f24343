#ifndef STORE_DSPFCHUNKREADERFACTORY_H
#define STORE_DSPFCHUNKREADERFACTORY_H

#include "Store/Chunkfile/Codes/ChunkKinds.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include <map>
#include <memory>

namespace Store {

// Makes the reader objects of one chunk kind for a file walk (DSPFReader).
class BaseDSPFChunkReaderFactory {
public:
    BaseDSPFChunkReaderFactory() = default;
    BaseDSPFChunkReaderFactory(const BaseDSPFChunkReaderFactory&) = default;
    BaseDSPFChunkReaderFactory& operator=(const BaseDSPFChunkReaderFactory&) = default;
    virtual ~BaseDSPFChunkReaderFactory();

    virtual std::unique_ptr<DSPFBaseChunkReader> createReader() const = 0;
    virtual std::unique_ptr<BaseDSPFChunkReaderFactory> clone() const = 0;
};

// The factory of one reader class.
template <typename Reader> class DSPFChunkReaderFactory : public BaseDSPFChunkReaderFactory {
public:
    std::unique_ptr<DSPFBaseChunkReader> createReader() const override { return std::make_unique<Reader>(); }
    std::unique_ptr<BaseDSPFChunkReaderFactory> clone() const override
    {
        return std::make_unique<DSPFChunkReaderFactory<Reader>>(*this);
    }
};

// Which factory makes the reader of which chunk kind. As built, every kind is read by the base
// chunk reader, which reads the header and steps over the body; a caller that wants bodies read
// derives a registry and inserts its own factories in its constructor.
class DSPFChunkReaderFactoryManager {
public:
    DSPFChunkReaderFactoryManager();
    virtual ~DSPFChunkReaderFactoryManager();

    DSPFChunkReaderFactoryManager& operator=(const DSPFChunkReaderFactoryManager&) = delete;

    // A new reader for the kind, or null when no factory is registered for it.
    std::unique_ptr<DSPFBaseChunkReader> createDSPFBaseChunkReader(ChunkKinds::KindOfChunk kind) const;

protected:
    // Registers clones of the other registry's factories.
    DSPFChunkReaderFactoryManager(const DSPFChunkReaderFactoryManager& other);

    // A null factory is ignored; a factory for a kind that has one replaces it.
    void insertFactory(ChunkKinds::KindOfChunk kind, std::unique_ptr<BaseDSPFChunkReaderFactory> factory);
    const BaseDSPFChunkReaderFactory* findFactory(ChunkKinds::KindOfChunk kind) const;

private:
    std::map<ChunkKinds::KindOfChunk, std::unique_ptr<BaseDSPFChunkReaderFactory>> m_factories;
};

}  // namespace Store

#endif
