/*
 * Passes the kind Marker to BaseChunk; the text is not held here, so these copies leave it out.
 */
#include "Store/Chunkfile/Model/ChunkMarker.h"

namespace Store {

ChunkMarker::ChunkMarker(ChunkCreationCause::Kind cause) : BaseChunk(ChunkKinds::chnk_Marker, cause)
{
}

ChunkMarker::ChunkMarker(const ChunkMarker& other) = default;
ChunkMarker& ChunkMarker::operator=(const ChunkMarker& other) = default;
ChunkMarker::~ChunkMarker() = default;

}  // namespace Store
