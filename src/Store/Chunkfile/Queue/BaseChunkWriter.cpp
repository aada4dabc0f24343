#include "Store/Chunkfile/Queue/BaseChunkWriter.h"

#include "Store/Chunkfile/Model/BaseChunk.h"
#include "Store/Chunkfile/Model/ResultLog.h"

namespace Store {

BaseChunkWriter::BaseChunkWriter(BaseChunk* chunk, bool ownsChunk)
    : m_chunk(chunk), m_ownedChunk(ownsChunk ? chunk : nullptr)
{
    if (chunk != nullptr) {
        STORE_RESULT_TRACE(
            Base::Info, L"BaseChunkWriter::BaseChunkWriter( " << ChunkKinds::getName(chunk->getKindOfChunk()) << L" )");
    } else {
        STORE_RESULT_TRACE(Base::Info, L"BaseChunkWriter::BaseChunkWriter()");
    }
}

BaseChunkWriter::~BaseChunkWriter()
{
    STORE_RESULT_TRACE(Base::Info, L"BaseChunkWriter::~BaseChunkWriter()");
    m_ownedChunk.reset();
    m_chunk = nullptr;
}

void BaseChunkWriter::adoptChunk(std::unique_ptr<BaseChunk> chunk)
{
    if (chunk.get() != m_chunk) {
        return;
    }
    if (m_ownedChunk) {
        // Owned already: the one owner stays.
        static_cast<void>(chunk.release());
        return;
    }
    m_ownedChunk = std::move(chunk);
}

bool BaseChunkWriter::writeChunk()
{
    STORE_RESULT_TRACE(Base::Info, L"BaseChunkWriter::writeChunk()");
    return writeHeader() && writeBody() && writeFooter();
}

}  // namespace Store
