/*
 * Fixes the kind to FileSeq; the number is left to derived classes, so these copies do not include
 * it.
 */
#include "Store/Chunkfile/Model/ChunkFileSeq.h"

namespace Store {

ChunkFileSeq::ChunkFileSeq(ChunkCreationCause::Kind cause) : BaseChunk(ChunkKinds::chnk_FileSeq, cause)
{
}

ChunkFileSeq::ChunkFileSeq(const ChunkFileSeq& other) = default;
ChunkFileSeq& ChunkFileSeq::operator=(const ChunkFileSeq& other) = default;
ChunkFileSeq::~ChunkFileSeq() = default;

}  // namespace Store
