#ifndef STORE_DSPFBODYDECODER_H
#define STORE_DSPFBODYDECODER_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Base {
class Value;
}

namespace Store {

// Reads the fields of one chunk body from a result file, never beyond the body's declared length.
// Every read fails, without touching the file, when its field would pass the body's end, and every
// count is checked against the bytes that are left before anything is allocated for it; so a
// hostile length or count gives a failed read at once.
class DSPFBodyDecoder {
public:
    // The body starts at the file's read position; its end becomes the file's read limit while the
    // decoder lives (a limit that is already set is never widened).
    DSPFBodyDecoder(DSPFResultInFile& file, int64_t bodyLength);

    DSPFBodyDecoder(const DSPFBodyDecoder&) = delete;
    DSPFBodyDecoder& operator=(const DSPFBodyDecoder&) = delete;

    bool readInt32(int32_t& value);
    bool readInt64(int64_t& value);
    bool readDouble(double& value);
    // The text ends at its first zero code unit, as the file's String reads do.
    bool readString(Base::String& text);
    // An unknown Value identifier fails the read. The encoded length is the number of bytes the
    // Value took.
    bool readValue(std::unique_ptr<Base::Value>& value, int64_t* encodedLength = nullptr);
    // Read and dropped: no reader looks into a signature.
    bool readSignature();
    // A count of list entries that take at least minEntryBytes each; negative counts and counts
    // whose entries cannot fit into what is left fail.
    bool readCount(int32_t& count, int64_t minEntryBytes);
    // Reads a part identifier. present tells whether it is the expected one; fewer than 4 bytes left
    // mean that the part, and every part after it, is absent, and nothing is read.
    bool readPartIdentifier(int32_t expected, bool& present);
    // The next Int32, without moving on.
    bool peekInt32(int32_t& value);
    // Count Int32, one after the other.
    bool readInt32Items(int32_t* items, int32_t count);
    // An Array field of count Int32 (its stored byte count must be 4 x count), straight into the
    // caller's items.
    bool readInt32Array(int32_t* items, int32_t count);
    bool skip(int64_t bytes);

    int64_t getRemaining();
    bool hasRemaining(int64_t bytes) { return bytes >= 0 && bytes <= getRemaining(); }
    // The file's full name, for messages.
    const Base::String& getFileName() const;
    // The 12 characters of the file's header; the structure level decides how some values read.
    Base::String getMagicWord() const;

private:
    DSPFResultInFile& m_file;
    DSPFResultInFile::ReadLimit m_limit;
};

// Decodes one body of a layout's kind (see SmallBodyLayouts.h) from the file's read position: what
// a chunk reader's readBody does.
template <typename Layout>
bool decodeBody(DSPFResultInFile& file, int length, int detailLevel, typename Layout::Body& body)
{
    if (length < 0) {
        return false;
    }
    DSPFBodyDecoder decoder(file, length);
    return Layout::decode(decoder, body, detailLevel);
}

}  // namespace Store

#endif
