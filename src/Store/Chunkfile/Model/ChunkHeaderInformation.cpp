/*
 * Turns kind and cause into their ids and asks the chunk clock for the time, so a fixed clock
 * gives repeatable headers.
 */
#include "Store/Chunkfile/Model/ChunkHeaderInformation.h"

#include "Store/Chunkfile/Model/ChunkClock.h"

namespace Store {

ChunkHeaderInformation::ChunkHeaderInformation(ChunkKinds::KindOfChunk kind, ChunkCreationCause::Kind cause)
    : m_chunkID(ChunkKinds::getID(kind)), m_reason(ChunkCreationCause::getID(cause)), m_timeStamp(getChunkClockTime())
{
}

}  // namespace Store
