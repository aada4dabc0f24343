/*
 * Sets the kind for parameter changes; the constructor is public, yet the pure virtual getters
 * keep the class abstract.
 */
#include "Store/Chunkfile/Model/ChunkEEParamMod.h"

namespace Store {

ChunkEEParamMod::ChunkEEParamMod(ChunkCreationCause::Kind cause) : BaseChunk(ChunkKinds::chnk_EEParamMod, cause)
{
}

ChunkEEParamMod::ChunkEEParamMod(const ChunkEEParamMod& other) = default;
ChunkEEParamMod& ChunkEEParamMod::operator=(const ChunkEEParamMod& other) = default;
ChunkEEParamMod::~ChunkEEParamMod() = default;

}  // namespace Store
