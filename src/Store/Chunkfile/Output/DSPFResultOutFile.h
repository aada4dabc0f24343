#ifndef STORE_DSPFRESULTOUTFILE_H
#define STORE_DSPFRESULTOUTFILE_H

#include "Store/Chunkfile/File/DSPFResultFile.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

namespace Base {
class Value;
}

namespace Store {

class DSPFBodyEncoder;
class Signature;

// A result file that cannot be created; its message is "Unable to create result file >path<".
class ResultFileCreationException : public ResultStoreException {
public:
    explicit ResultFileCreationException(const Base::String& path);
};

// One result file opened for writing. The constructor creates the file and writes its 12-byte
// header; the typed writes append fields in the encodings of DSPFBodyEncoder. Every write either
// succeeds or throws StoreException naming the system's error; a write to a closed file is refused
// with false and an error-log line.
class DSPFResultOutFile : public DSPFResultFile {
public:
    // Throws ResultFileCreationException "Unable to create result file >path<" when the file cannot
    // be created (the folder must exist), StoreException when its header cannot be written. An
    // existing file is emptied.
    DSPFResultOutFile(const Base::String& path, uint64_t maximumLength);
    ~DSPFResultOutFile() override;

    bool writeInt32(int value);
    bool writeInt64(int64_t value);
    bool writeDouble(double value);
    bool writeString(const Base::String& text);
    bool writeValue(const Base::Value& value);
    // A missing value is the text value "not defined".
    bool writeValue(const Base::Value* value);
    // Nothing for a negative n; with the count, the Int32 n before the bytes.
    bool writeArray(const char* data, int n, bool withCount);
    bool writeSignature(const Signature& signature);
    // What an encoder holds, in one write: a chunk goes out whole or not at all.
    bool writeEncoded(const DSPFBodyEncoder& encoder);

    // Throws StoreException when what was written cannot reach the file.
    bool flush();
    // Always true, also when the file is closed already.
    bool close();
    bool isClosed() const { return m_closed; }

    // The maximum length less the current length, as a 64-bit two's-complement difference: read as
    // signed it is negative once the file has grown past its maximum. 0 for a closed file.
    uint64_t getRemainingLength();
    uint64_t getMaximumLength() const { return m_maximumLength; }
    // The bytes written so far, the header included.
    uint64_t getLength();
    // After a failed write: cuts the file back to the given length, so that no part of a chunk is
    // left behind, and closes it. False when the file could not be cut.
    bool cutAndClose(uint64_t length);
    // The encoded bytes, then count bytes from tail, as one write: a large tail goes to the file
    // together with what is buffered, without being copied.
    bool writeEncoded(const DSPFBodyEncoder& encoder, const void* tail, size_t count);
    std::ostream& getStream() { return m_stream; }

protected:
    void writeFileHeader();
    // True while the stream is good; otherwise throws StoreException with the system's error.
    bool isHealthy();

private:
    bool refuseClosed(const wchar_t* operation);
    bool writeBytes(const void* data, size_t count);

    uint64_t m_maximumLength;
    bool m_closed;
    std::ofstream m_stream;
};

}  // namespace Store

#endif
