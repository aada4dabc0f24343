#ifndef STORE_DSPFBODYDECODER_H
#define STORE_DSPFBODYDECODER_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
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
    // Leaves the file's read position behind the last field read.
    ~DSPFBodyDecoder();

    DSPFBodyDecoder(const DSPFBodyDecoder&) = delete;
    DSPFBodyDecoder& operator=(const DSPFBodyDecoder&) = delete;

    bool readInt32(int32_t& value) { return readNumber(value, true); }
    bool readInt64(int64_t& value) { return readNumber(value, true); }
    bool readDouble(double& value) { return readNumber(value, true); }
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
    bool peekInt32(int32_t& value) { return readNumber(value, false); }
    // Count Int32, one after the other.
    bool readInt32Items(int32_t* items, int32_t count);
    // An Array field of count Int32 (its stored byte count must be 4 x count), straight into the
    // caller's items.
    bool readInt32Array(int32_t* items, int32_t count);
    bool skip(int64_t bytes);

    int64_t getRemaining()
    {
        return m_cursor != nullptr ? static_cast<int64_t>(m_windowEnd - m_cursor) : m_file.getBytesLeft();
    }
    bool hasRemaining(int64_t bytes) { return bytes >= 0 && bytes <= getRemaining(); }
    // The file's full name, for messages.
    const Base::String& getFileName() const;
    // The 12 characters of the file's header; the structure level decides how some values read.
    Base::String getMagicWord() const;

private:
    // While the rest of the body lies in the file's buffer (or mapping), its fields are taken from
    // there through a cursor of the decoder's own: a number then costs a copy instead of the file's
    // checks of its stream, buffer and limit. The cursor's bytes are handed back to the file before
    // anything else reads it (settle), and a field that the rest cannot hold is read by the file,
    // which refuses and logs it as ever.
    template <typename T> bool readNumber(T& value, bool step)
    {
        if (m_cursor != nullptr && m_windowEnd - m_cursor >= static_cast<std::ptrdiff_t>(sizeof(T))) {
            takeNumber(value, step);
            return true;
        }
        return readNumberOtherwise(value, step);
    }
    // Copies the number at the cursor, which holds it.
    template <typename T> void takeNumber(T& value, bool step);
    // Opens the cursor on the rest of the body and takes the number there, or has the file read it.
    template <typename T> bool readNumberOtherwise(T& value, bool step);
    // False, with nothing read, when the number does not lie in the cursor's bytes.
    template <typename T> bool takeFromWindow(T& value, bool step);
    // Whether the cursor holds the rest of the body now.
    bool openWindow();
    void settle();

    DSPFResultInFile& m_file;
    DSPFResultInFile::ReadLimit m_limit;
    const char* m_windowStart = nullptr;
    const char* m_cursor = nullptr;
    const char* m_windowEnd = nullptr;
    // Integers are stored in the other byte order than the host's.
    const bool m_reversed;
    // False after the rest was found not to lie in the buffer, until the file has read a field other
    // than a number (which may have filled the buffer anew): a body larger than the buffer is then
    // read field by field as before, without a look for each.
    bool m_mayOpen = true;
};

template <typename T> inline void DSPFBodyDecoder::takeNumber(T& value, bool step)
{
    // As the file reads them: doubles as they stand, integers in the host's order.
    if constexpr (std::is_same_v<T, double>) {
        std::memcpy(&value, m_cursor, sizeof(T));
    } else {
        DSPFResultInFile::takeInteger<sizeof(T)>(m_cursor, &value, m_reversed);
    }
    if (step) {
        m_cursor += sizeof(T);
    }
}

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
