#include "Store/Chunkfile/ChunkHeaderInformation.h"

#include <ctime>

namespace Store {

ChunkHeaderInformation::ChunkHeaderInformation(ChunkKinds::KindOfChunk kind, ChunkCreationCause::Kind cause)
    : m_chunkID(ChunkKinds::getID(kind)), m_timeStamp(static_cast<int64_t>(std::time(nullptr))),
      m_reason(ChunkCreationCause::getID(cause))
{
}

}  // namespace Store
