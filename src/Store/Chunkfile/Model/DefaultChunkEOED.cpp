#include "Store/Chunkfile/Model/DefaultChunkEOED.h"

namespace Store {

DefaultChunkEOED::DefaultChunkEOED() : ChunkEOED(ChunkCreationCause::cause_Mandatory)
{
}

DefaultChunkEOED::~DefaultChunkEOED() = default;

}  // namespace Store
