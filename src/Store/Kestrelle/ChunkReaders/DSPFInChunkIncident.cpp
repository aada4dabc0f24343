/*
 * Fills the incident record from the file by way of IncidentBodyLayout; readBody passes on the
 * decoder's verdict, and a negative length gives false.
 */
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkIncident.h"

#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"

namespace Store {

DSPFInChunkIncident::DSPFInChunkIncident() : ChunkIncident(ChunkCreationCause::cause_UserInitiated)
{
}

DSPFInChunkIncident::~DSPFInChunkIncident() = default;

bool DSPFInChunkIncident::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    return readLayoutBody<IncidentBodyLayout>(file, length, level, m_body);
}

}  // namespace Store
