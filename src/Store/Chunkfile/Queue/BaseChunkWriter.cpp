#include "Store/Chunkfile/Queue/BaseChunkWriter.h"

#include "Store/Chunkfile/Model/BaseChunk.h"
#include "Store/Chunkfile/Model/ResultLog.h"

namespace Store {

BaseChunkWriter::BaseChunkWriter(BaseChunk* chunk, bool ownsChunk) : m_chunk(chunk), m_ownsChunk(ownsChunk)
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
    if (m_ownsChunk) {
        delete m_chunk;
    }
    m_chunk = nullptr;
}

bool BaseChunkWriter::writeChunk()
{
    STORE_RESULT_TRACE(Base::Info, L"BaseChunkWriter::writeChunk()");
    return writeHeader() && writeBody() && writeFooter();
}

}  // namespace Store
