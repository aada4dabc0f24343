#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"

#include "Base/Values/Value.h"
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Model/ResultLog.h"

#include <algorithm>

namespace Store {

DSPFBodyDecoder::DSPFBodyDecoder(DSPFResultInFile& file, int64_t bodyLength)
    : m_file(file), m_limit(file, file.whereAmI() + std::max<int64_t>(bodyLength, 0))
{
}

bool DSPFBodyDecoder::readInt32(int32_t& value)
{
    return m_file.readInt32(value);
}

bool DSPFBodyDecoder::readInt64(int64_t& value)
{
    return m_file.readInt64(value);
}

bool DSPFBodyDecoder::readDouble(double& value)
{
    return m_file.readDouble(value);
}

bool DSPFBodyDecoder::readString(Base::String& text)
{
    return m_file.readString(text);
}

bool DSPFBodyDecoder::readValue(std::unique_ptr<Base::Value>& value, int64_t* encodedLength)
{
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
    std::string content;
    return m_file.readArray(content);
}

bool DSPFBodyDecoder::readCount(int32_t& count, int64_t minEntryBytes)
{
    if (!readInt32(count)) {
        return false;
    }
    const int64_t left = getRemaining();
    if (count < 0 || static_cast<int64_t>(count) * minEntryBytes > left) {
        STORE_RESULT_ERRLOG(Base::Error,
                            L"Count " << count << L" at position " << m_file.whereAmI() - 4
                                      << L" does not fit into the " << left
                                      << L" bytes left of the chunk body in file >" << m_file.getName() << L"<");
        return false;
    }
    return true;
}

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

bool DSPFBodyDecoder::peekInt32(int32_t& value)
{
    return m_file.readInt32NoStep(value);
}

bool DSPFBodyDecoder::readInt32Items(int32_t* items, int32_t count)
{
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
    return bytes == 0 || m_file.step(bytes);
}

int64_t DSPFBodyDecoder::getRemaining()
{
    return m_file.getBytesLeft();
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
