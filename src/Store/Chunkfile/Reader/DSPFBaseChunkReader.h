#ifndef STORE_DSPFBASECHUNKREADER_H
#define STORE_DSPFBASECHUNKREADER_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Codes/ChunkCreationCause.h"
#include "Store/Chunkfile/Codes/ChunkKinds.h"

namespace Store {

class DSPFResultInFile;

// Reads one chunk from the read position of an open result file: the 16-byte header, then the body.
// This class understands no body and steps over it; a reader of a kind overrides readBody. A
// reader that is also a BaseChunk (the result store's chunk classes) takes the time stamp and
// cause of the header it reads.
//
// readChunk hands the body to readBody with the body's end set as the file's read limit, so the
// body reader cannot read into the next chunk; after a body read successfully the position is
// behind the chunk, whatever the body reader left unread.
class DSPFBaseChunkReader {
public:
    // How much of a chunk to read. HeaderOnly steps over the body, whatever the reader's class; the
    // other levels are handed to readBody: Body reads the body but leaves bricklet data on disk,
    // BodyAndData reads that too.
    enum enDetailLevel : int { HeaderOnly = 0, Body = 1, BodyAndData = 2 };

    DSPFBaseChunkReader();
    virtual ~DSPFBaseChunkReader();

    // Reads the chunk id, the body length, the 32-bit time stamp and the creation cause, stopping
    // at the first that cannot be read. An id of no kind reads as chnk_Unknown.
    virtual bool readHeader(DSPFResultInFile& file, ChunkKinds::KindOfChunk& kind, int& length, int& timeStamp,
                            ChunkCreationCause::Kind& cause);
    // Steps over the body; a negative length fails.
    virtual bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level);
    // Header, then body; each failure is logged as a warning that names the header's values.
    virtual bool readChunk(DSPFResultInFile& file, enDetailLevel level);

    // 16.
    int getHeaderLength() const;

    // The time stamp of a chunk header as local time, "%d-%b-%Y %H:%M:%S" in the C locale, or
    // "<invalid timestamp>" for a negative one or one the system cannot convert.
    static Base::String getTimeStampText(int timeStamp);

protected:
    // Hands the header's time stamp and cause to the chunk this reader is (when it is one). A chunk
    // class read very often overrides it with the direct call, sparing the cross cast.
    virtual void takeHeaderInformation(int64_t timeStamp, ChunkCreationCause::Kind cause);
};

}  // namespace Store

#endif
