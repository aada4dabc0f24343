#ifndef STORE_DSPFBASECHUNKWRITER_H
#define STORE_DSPFBASECHUNKWRITER_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Queue/BaseChunkWriter.h"

#include <cstdint>

namespace Store {

class ChunkFormatDescription;
class DSPFBodyEncoder;
class DSPFResultOutFile;

// Writes a chunk into a result file. The body is encoded in full before the chunk's first byte is
// written, and header and body then go to the file in one write: a chunk that cannot be encoded
// (its writer throws) or a file that refuses the write leaves no part of the chunk behind.
//
// A writer for one chunk kind provides getBodyLength, the exact number of bytes its encodeBody
// appends, and encodeBody itself; what has to happen once the chunk is in the file (announcing a
// bricklet) goes into writeBody.
class DSPFBaseChunkWriter : public BaseChunkWriter {
public:
    // The file is not owned. The format description is the registry's for the chunk's kind.
    DSPFBaseChunkWriter(BaseChunk* chunk, bool ownsChunk, DSPFResultOutFile* file);

    // Encodes the body and writes the chunk header and the body. False when the file refuses the
    // write ("Result writer is unable to write to stream" in the error log); throws what the body's
    // encoding throws, before anything is written, and StoreException when the file's stream fails.
    bool writeHeader() override;
    // Flushes the file.
    bool writeFooter() override;
    // The body went out with the header; nothing is left to write.
    bool writeBody() override;
    ~DSPFBaseChunkWriter() override;

    // Throws ResultStoreException for a body that does not fit the chunk length field.
    virtual int getBodyLength() = 0;

    // The sections of the kind's format description as text.
    Base::String getHeaderFormat() const;
    Base::String getBodyFormat() const;
    Base::String getFooterFormat() const;

    DSPFResultOutFile* getResultOutFile() const { return m_file; }
    void setResultOutFile(DSPFResultOutFile* file) { m_file = file; }

protected:
    // Appends exactly getBodyLength() bytes, or throws.
    virtual void encodeBody(DSPFBodyEncoder& encoder) = 0;
    // A length summed in 64 bits, checked against the range of the chunk length field.
    int toBodyLength(int64_t length) const;
    // Called by encodeBody for the last bytes of the body when the chunk holds them ready as they
    // are to be stored (a bricklet's items): they then go to the file behind the encoded bytes in the
    // same write, uncopied. They count towards the body length and stay valid until writeHeader
    // returns.
    void setBodyTail(const void* bytes, size_t count);

private:
    DSPFResultOutFile* m_file;
    const ChunkFormatDescription* m_format;
    const void* m_tail = nullptr;
    size_t m_tailSize = 0;
};

}  // namespace Store

#endif
