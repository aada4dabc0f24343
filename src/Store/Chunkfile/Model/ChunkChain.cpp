/*
 * Passes both kind and cause to BaseChunk, so a derived class cannot choose another cause at
 * construction.
 */
#include "Store/Chunkfile/Model/ChunkChain.h"

namespace Store {

ChunkChain::ChunkChain() : BaseChunk(ChunkKinds::chnk_Chain, ChunkCreationCause::cause_Mandatory)
{
}

ChunkChain::ChunkChain(const ChunkChain& other) = default;
ChunkChain& ChunkChain::operator=(const ChunkChain& other) = default;
ChunkChain::~ChunkChain() = default;

}  // namespace Store
