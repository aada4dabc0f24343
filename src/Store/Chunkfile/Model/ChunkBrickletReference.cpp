/*
 * Tags a bricklet reference with its chunk kind; the class has no fields, so its copy operations
 * carry over just the BaseChunk part, outbox name included.
 */
#include "Store/Chunkfile/Model/ChunkBrickletReference.h"

namespace Store {

ChunkBrickletReference::ChunkBrickletReference(ChunkCreationCause::Kind cause)
    : BaseChunk(ChunkKinds::chnk_BrickletReference, cause)
{
}

ChunkBrickletReference::ChunkBrickletReference(const ChunkBrickletReference& other) = default;
ChunkBrickletReference& ChunkBrickletReference::operator=(const ChunkBrickletReference& other) = default;
ChunkBrickletReference::~ChunkBrickletReference() = default;

}  // namespace Store
