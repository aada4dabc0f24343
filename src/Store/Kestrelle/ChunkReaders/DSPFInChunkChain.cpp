#include "Store/Kestrelle/ChunkReaders/DSPFInChunkChain.h"

#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"

namespace Store {

DSPFInChunkChain::DSPFInChunkChain() = default;

DSPFInChunkChain::~DSPFInChunkChain() = default;

bool DSPFInChunkChain::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    return readLayoutBody<ChainBodyLayout>(file, length, level, m_body);
}

}  // namespace Store
