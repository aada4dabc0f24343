/*
 * Marks the end by its kind alone; with no pure virtuals here, the protected constructor is what
 * demands a derived class.
 */
#include "Store/Chunkfile/Model/ChunkEOED.h"

namespace Store {

ChunkEOED::ChunkEOED(ChunkCreationCause::Kind cause) : BaseChunk(ChunkKinds::chnk_EOED, cause)
{
}

ChunkEOED::ChunkEOED(const ChunkEOED& other) = default;
ChunkEOED& ChunkEOED::operator=(const ChunkEOED& other) = default;
ChunkEOED::~ChunkEOED() = default;

}  // namespace Store
