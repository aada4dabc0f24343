/*
 * Fixes the kind to CCS and leaves the descriptions to derived classes, which must copy them
 * themselves.
 */
#include "Store/Chunkfile/Model/ChunkCCS.h"

namespace Store {

ChunkCCS::ChunkCCS(ChunkCreationCause::Kind cause) : BaseChunk(ChunkKinds::chnk_CCS, cause)
{
}

ChunkCCS::ChunkCCS(const ChunkCCS& other) = default;
ChunkCCS& ChunkCCS::operator=(const ChunkCCS& other) = default;
ChunkCCS::~ChunkCCS() = default;

}  // namespace Store
