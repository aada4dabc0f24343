/*
 * Hands the kind and the caller's cause to BaseChunk, whose header takes its time stamp from the
 * chunk clock.
 */
#include "Store/Chunkfile/Model/ChunkEEParams.h"

namespace Store {

ChunkEEParams::ChunkEEParams(ChunkCreationCause::Kind cause) : BaseChunk(ChunkKinds::chnk_EEParams, cause)
{
}

ChunkEEParams::ChunkEEParams(const ChunkEEParams& other) = default;
ChunkEEParams& ChunkEEParams::operator=(const ChunkEEParams& other) = default;
ChunkEEParams::~ChunkEEParams() = default;

}  // namespace Store
