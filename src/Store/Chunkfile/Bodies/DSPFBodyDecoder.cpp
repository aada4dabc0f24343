/*
 * Walks through one chunk body field by field, taking fields from the file's buffer while the
 * whole rest of the body lies there and asking the file otherwise. Both ways share one read
 * position: while the cursor is set, the file still stands at the window's start, so settle must
 * run before the file reads or reports a position. Strings, values, signatures and arrays read by
 * the file set m_mayOpen again, which lets the next number try a new window.
 */
#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"

#include "Base/Values/Value.h"
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Model/ResultLog.h"

#include <algorithm>

namespace Store {

// A negative length counts as 0, which puts the limit at the current position.
DSPFBodyDecoder::DSPFBodyDecoder(DSPFResultInFile& file, int64_t bodyLength)
    : m_file(file), m_limit(file, file.whereAmI() + std::max<int64_t>(bodyLength, 0)),
      m_reversed(!DSPFResultFile::m_endiOk)
{
}

DSPFBodyDecoder::~DSPFBodyDecoder()
{
    // Runs before m_limit is destroyed, so the file catches up with the cursor while the body's
    // limit still holds.
    settle();
}

bool DSPFBodyDecoder::openWindow()
{
    if (!m_mayOpen) {
        return false;
    }
    // All or nothing: the window spans the entire rest, so its end is also the body's end and
    // getRemaining can use it.
    const int64_t left = m_file.getBytesLeft();
    const char* bytes = m_file.peekBytesInPlace(left);
    if (bytes == nullptr) {
        m_mayOpen = false;
        return false;
    }
    m_windowStart = bytes;
    m_cursor = bytes;
    m_windowEnd = bytes + left;
    return true;
}

// Harmless to repeat, since a null cursor means the file's position is already current. Pointers
// from before this call must not be used afterwards.
void DSPFBodyDecoder::settle()
{
    if (m_cursor == nullptr) {
        return;
    }
    m_file.skipPeekedBytes(m_cursor - m_windowStart);
    m_windowStart = m_cursor = m_windowEnd = nullptr;
}

template <typename T> bool DSPFBodyDecoder::takeFromWindow(T& value, bool step)
{
    if ((m_cursor == nullptr && !openWindow()) || m_windowEnd - m_cursor < static_cast<std::ptrdiff_t>(sizeof(T))) {
        return false;
    }
    takeNumber(value, step);
    return true;
}

template <typename T> bool DSPFBodyDecoder::readNumberOtherwise(T& value, bool step)
{
    if (takeFromWindow(value, step)) {
        return true;
    }
    // A window too short for this number may still be open, and the file has to continue from the
    // cursor, not from the window's start.
    settle();
    if constexpr (std::is_same_v<T, int32_t>) {
        return step ? m_file.readInt32(value) : m_file.readInt32NoStep(value);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return step ? m_file.readInt64(value) : m_file.readInt64NoStep(value);
    } else {
        return step ? m_file.readDouble(value) : m_file.readDoubleNoStep(value);
    }
}

// The header's inline readNumber calls this template from other source files, which link only
// against the instantiations made here.
template bool DSPFBodyDecoder::readNumberOtherwise(int32_t&, bool);
template bool DSPFBodyDecoder::readNumberOtherwise(int64_t&, bool);
template bool DSPFBodyDecoder::readNumberOtherwise(double&, bool);

bool DSPFBodyDecoder::readString(Base::String& text)
{
    // A text of plain units that the rest of the body holds is taken where it lies; anything else
    // the file reads from its count on, as ever.
    int32_t count = 0;
    // The count is only peeked, so the fallback can read the field from its start. Dividing the
    // space avoids overflow in doubling the count: with 14 bytes left at most (14 - 4) / 2 = 5
    // units fit, and a count of 3 moves the cursor by 10.
    if (takeFromWindow(count, false) && count >= 0 && count <= (m_windowEnd - m_cursor - 4) / 2 &&
        (count == 0 || DSPFResultInFile::takePlainText(m_cursor + 4, count, text))) {
        m_cursor += 4 + 2 * static_cast<std::ptrdiff_t>(count);
        return true;
    }
    settle();
    m_mayOpen = true;
    return m_file.readString(text);
}

bool DSPFBodyDecoder::readValue(std::unique_ptr<Base::Value>& value, int64_t* encodedLength)
{
    settle();
    m_mayOpen = true;
    // Correct only after settle.
    const int64_t start = encodedLength != nullptr ? m_file.whereAmI() : 0;
    bool ok = false;
    value = m_file.readValue(ok);
    if (!ok || value == nullptr) {
        value.reset();
        return false;
    }
    if (encodedLength != nullptr) {
        *encodedLength = m_file.whereAmI() - start;
    }
    return true;
}

bool DSPFBodyDecoder::readSignature()
{
    // Read as the file reads a signature, without making the placeholder object nobody looks at.
    // One that the rest of the body holds is passed over where it lies.
    int32_t count = 0;
    // This count is in bytes, not in two-byte units as in readString.
    if (takeFromWindow(count, false) && count >= 0 && count <= m_windowEnd - m_cursor - 4) {
        m_cursor += 4 + static_cast<std::ptrdiff_t>(count);
        return true;
    }
    settle();
    m_mayOpen = true;
    std::string content;
    return m_file.readArray(content);
}

bool DSPFBodyDecoder::readCount(int32_t& count, int64_t minEntryBytes)
{
    if (!readInt32(count)) {
        return false;
    }
    const int64_t left = getRemaining();
    // The product is formed in 64 bits so a huge count cannot wrap. Ten entries of 8 bytes need
    // 80, so 79 left fails.
    if (count < 0 || static_cast<int64_t>(count) * minEntryBytes > left) {
        settle();
        STORE_RESULT_ERRLOG(Base::Error,
                            L"Count " << count << L" at position " << m_file.whereAmI() - 4
                                      << L" does not fit into the " << left
                                      << L" bytes left of the chunk body in file >" << m_file.getName() << L"<");
        return false;
    }
    return true;
}

// A different identifier is consumed as well and still returns true.
bool DSPFBodyDecoder::readPartIdentifier(int32_t expected, bool& present)
{
    present = false;
    if (getRemaining() < 4) {
        return true;
    }
    int32_t identifier = 0;
    if (!readInt32(identifier)) {
        return false;
    }
    present = identifier == expected;
    return true;
}

bool DSPFBodyDecoder::readInt32Items(int32_t* items, int32_t count)
{
    // Checked for the whole list first, so a short body fails with no item read.
    if (count < 0 || !hasRemaining(4 * static_cast<int64_t>(count))) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (!readInt32(items[i])) {
            return false;
        }
    }
    return true;
}

bool DSPFBodyDecoder::readInt32Array(int32_t* items, int32_t count)
{
    const int64_t bytes = 4 * static_cast<int64_t>(count);
    if (count < 0 || bytes > getRemaining()) {
        return false;
    }
    settle();
    m_mayOpen = true;
    int n = static_cast<int>(bytes);
    if (!m_file.readArray(reinterpret_cast<char*>(items), n)) {
        return false;
    }
    // A stored count that differs leaves the position inside the array: the read has failed.
    if (n != bytes) {
        return false;
    }
    if (!DSPFResultFile::m_endiOk) {
        for (int32_t i = 0; i < count; ++i) {
            // Unsigned, so the right shifts bring in zeros: 0x11223344 becomes 0x44332211.
            const uint32_t bits = static_cast<uint32_t>(items[i]);
            items[i] =
                static_cast<int32_t>((bits >> 24) | ((bits >> 8) & 0xFF00) | ((bits << 8) & 0xFF0000) | (bits << 24));
        }
    }
    return true;
}

bool DSPFBodyDecoder::skip(int64_t bytes)
{
    if (bytes < 0 || bytes > getRemaining()) {
        return false;
    }
    if (m_cursor != nullptr) {
        m_cursor += bytes;
        return true;
    }
    m_mayOpen = true;
    return bytes == 0 || m_file.step(bytes);
}

const Base::String& DSPFBodyDecoder::getFileName() const
{
    return m_file.getName();
}

Base::String DSPFBodyDecoder::getMagicWord() const
{
    return m_file.getMagicWord();
}

}  // namespace Store
