/*
 * Fixes the kind to Incident; the cause passed on is that of the chunk's creation, not of the
 * incident.
 */
#include "Store/Chunkfile/Model/ChunkIncident.h"

namespace Store {

ChunkIncident::ChunkIncident(ChunkCreationCause::Kind cause) : BaseChunk(ChunkKinds::chnk_Incident, cause)
{
}

ChunkIncident::ChunkIncident(const ChunkIncident& other) = default;
ChunkIncident& ChunkIncident::operator=(const ChunkIncident& other) = default;
ChunkIncident::~ChunkIncident() = default;

}  // namespace Store
