#include "Store/Chunkfile/ChunkHeaderInformation.h"

#include "Store/Chunkfile/ChunkClock.h"

namespace Store {

ChunkHeaderInformation::ChunkHeaderInformation(ChunkKinds::KindOfChunk kind, ChunkCreationCause::Kind cause)
    : m_chunkID(ChunkKinds::getID(kind)), m_timeStamp(getChunkClockTime()), m_reason(ChunkCreationCause::getID(cause))
{
}

}  // namespace Store
