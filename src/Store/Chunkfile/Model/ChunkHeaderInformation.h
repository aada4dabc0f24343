#ifndef STORE_CHUNKHEADERINFORMATION_H
#define STORE_CHUNKHEADERINFORMATION_H

#include "Store/Chunkfile/Codes/ChunkCreationCause.h"
#include "Store/Chunkfile/Codes/ChunkKinds.h"

#include <cstdint>

namespace Store {

// The in-memory chunk header. In the file the header is four Int32: chunk id, body length, the low
// 32 bits of the time stamp and the creation cause; the length belongs to the writer, not here.
class ChunkHeaderInformation {
public:
    // Time stamp: now, in seconds since 1970-01-01 00:00 UTC.
    ChunkHeaderInformation(ChunkKinds::KindOfChunk kind, ChunkCreationCause::Kind cause);

    int getChunkID() const { return m_chunkID; }
    int64_t getTimeStamp() const { return m_timeStamp; }
    int getReason() const { return m_reason; }

    void setTimestamp(int64_t timeStamp) { m_timeStamp = timeStamp; }
    void setReason(ChunkCreationCause::Kind cause) { m_reason = ChunkCreationCause::getID(cause); }

private:
    // The two ints side by side: every chunk in memory holds a header.
    int m_chunkID;
    int m_reason;
    int64_t m_timeStamp;
};

// Every chunk has one; nothing of it is written or read.
class ChunkFooterInformation { };

}  // namespace Store

#endif
