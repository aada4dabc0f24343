/*
 * Fixes the kind to Meta; BaseChunk stamps the header, while the file's creation time comes from
 * derived classes.
 */
#include "Store/Chunkfile/Model/ChunkMeta.h"

namespace Store {

ChunkMeta::ChunkMeta(ChunkCreationCause::Kind cause) : BaseChunk(ChunkKinds::chnk_Meta, cause)
{
}

ChunkMeta::ChunkMeta(const ChunkMeta& other) = default;
ChunkMeta& ChunkMeta::operator=(const ChunkMeta& other) = default;
ChunkMeta::~ChunkMeta() = default;

}  // namespace Store
