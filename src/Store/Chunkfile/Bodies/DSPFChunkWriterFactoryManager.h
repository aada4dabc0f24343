#ifndef STORE_DSPFCHUNKWRITERFACTORYMANAGER_H
#define STORE_DSPFCHUNKWRITERFACTORYMANAGER_H

#include "Store/Chunkfile/Codes/ChunkKinds.h"
#include "Store/Chunkfile/Model/BaseChunk.h"
#include "Store/Chunkfile/Writing/DSPFBaseChunkWriter.h"

#include <map>
#include <memory>

namespace Store {

class DSPFResultOutFile;

// Makes the writer of one chunk kind. The writer borrows the chunk; the factory manager hands
// an owned chunk over to the writer afterwards.
class BaseDSPFChunkWriterFactory {
public:
    virtual ~BaseDSPFChunkWriterFactory();
    // Empty when the chunk is not of the factory's chunk class.
    virtual std::unique_ptr<DSPFBaseChunkWriter> createWriter(BaseChunk& chunk, DSPFResultOutFile* file) const = 0;
};

// The factory of the writer class Writer for chunks of the class Chunk.
template <typename Chunk, typename Writer> class DSPFChunkWriterFactory : public BaseDSPFChunkWriterFactory {
public:
    std::unique_ptr<DSPFBaseChunkWriter> createWriter(BaseChunk& chunk, DSPFResultOutFile* file) const override
    {
        if (Chunk* typed = dynamic_cast<Chunk*>(&chunk)) {
            return std::make_unique<Writer>(typed, false, file);
        }
        return nullptr;
    }
};

// The one place where chunk kinds meet writer classes: a factory per kind that has a body writer.
class DSPFChunkWriterFactoryManager {
public:
    DSPFChunkWriterFactoryManager();
    ~DSPFChunkWriterFactoryManager();

    DSPFChunkWriterFactoryManager(const DSPFChunkWriterFactoryManager&) = delete;
    DSPFChunkWriterFactoryManager& operator=(const DSPFChunkWriterFactoryManager&) = delete;

    // A kind that has a factory gets the new one in its place (traced). An empty one is ignored.
    void addFactory(ChunkKinds::KindOfChunk kind, std::unique_ptr<BaseDSPFChunkWriterFactory> factory);
    // The writer for the chunk's kind; empty when no factory serves the kind (the chunk is then left
    // alone) or the chunk is not of the kind's class (an owned chunk is then deleted). With
    // ownsChunk the chunk has been handed over: as with the form below, but a kind without a
    // factory leaves it to the caller.
    std::unique_ptr<DSPFBaseChunkWriter> createWriter(BaseChunk& chunk, bool ownsChunk, DSPFResultOutFile* file) const;
    // The writer for a chunk it takes over: the writer owns the chunk, and without a writer the chunk
    // is deleted.
    std::unique_ptr<DSPFBaseChunkWriter> createWriter(std::unique_ptr<BaseChunk> chunk, DSPFResultOutFile* file) const;

private:
    std::map<ChunkKinds::KindOfChunk, std::unique_ptr<BaseDSPFChunkWriterFactory>> m_factories;
};

}  // namespace Store

#endif
