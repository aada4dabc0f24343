#include "Store/Chunkfile/Output/DSPFResultOutFile.h"

#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/Model/ResultLog.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Markup/Core/StoreException.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <unistd.h>

namespace Store {

ResultFileCreationException::ResultFileCreationException(const Base::String& path)
    : ResultStoreException(L"Unable to create result file >" + path + L"<")
{
}

DSPFResultOutFile::DSPFResultOutFile(const Base::String& path, uint64_t maximumLength)
    : DSPFResultFile(path), m_maximumLength(maximumLength), m_closed(false)
{
    STORE_RESULT_TRACE(Base::Info, L"DSPFResultOutFile::DSPFResultOutFile(" << path << L")");
    m_stream.open(path.getString(false), std::ios::binary | std::ios::out | std::ios::trunc);
    if (!m_stream.is_open()) {
        throw ResultFileCreationException(path);
    }
    writeFileHeader();
}

DSPFResultOutFile::~DSPFResultOutFile()
{
    STORE_RESULT_TRACE(Base::Info, L"DSPFResultOutFile::~DSPFResultOutFile(" << m_name << L")");
    close();
}

bool DSPFResultOutFile::refuseClosed(const wchar_t* operation)
{
    if (!m_closed) {
        return false;
    }
    STORE_RESULT_ERRLOG(Base::Error, L"Can't " << operation << L" closed file >" << m_name << L"<");
    return true;
}

bool DSPFResultOutFile::writeBytes(const void* data, size_t count)
{
    if (count > 0) {
        m_stream.write(static_cast<const char*>(data), static_cast<std::streamsize>(count));
    }
    return isHealthy();
}

bool DSPFResultOutFile::writeEncoded(const DSPFBodyEncoder& encoder)
{
    if (refuseClosed(L"write to")) {
        return false;
    }
    return writeBytes(encoder.getBytes().data(), encoder.getSize());
}

bool DSPFResultOutFile::writeEncoded(const DSPFBodyEncoder& encoder, const void* tail, size_t count)
{
    if (refuseClosed(L"write to")) {
        return false;
    }
    return writeBytes(encoder.getBytes().data(), encoder.getSize()) && writeBytes(tail, count);
}

bool DSPFResultOutFile::writeInt32(int value)
{
    DSPFBodyEncoder encoder;
    encoder.writeInt32(value);
    return writeEncoded(encoder);
}

bool DSPFResultOutFile::writeInt64(int64_t value)
{
    DSPFBodyEncoder encoder;
    encoder.writeInt64(value);
    return writeEncoded(encoder);
}

bool DSPFResultOutFile::writeDouble(double value)
{
    DSPFBodyEncoder encoder;
    encoder.writeDouble(value);
    return writeEncoded(encoder);
}

bool DSPFResultOutFile::writeString(const Base::String& text)
{
    DSPFBodyEncoder encoder;
    encoder.writeString(text);
    return writeEncoded(encoder);
}

bool DSPFResultOutFile::writeValue(const Base::Value& value)
{
    DSPFBodyEncoder encoder;
    encoder.writeValue(value);
    return writeEncoded(encoder);
}

bool DSPFResultOutFile::writeValue(const Base::Value* value)
{
    if (m_closed) {
        STORE_RESULT_ERRLOG(Base::Error, L"Can't write to a closed file: " << m_name);
        return false;
    }
    DSPFBodyEncoder encoder;
    encoder.writeValue(value);
    return writeEncoded(encoder);
}

bool DSPFResultOutFile::writeArray(const char* data, int n, bool withCount)
{
    if (refuseClosed(L"write to")) {
        return false;
    }
    if (n < 0) {
        return true;
    }
    DSPFBodyEncoder encoder;
    if (withCount) {
        encoder.writeInt32(n);
    }
    encoder.writeBytes(data, static_cast<size_t>(n));
    return writeEncoded(encoder);
}

bool DSPFResultOutFile::writeSignature(const Signature& signature)
{
    DSPFBodyEncoder encoder;
    encoder.writeSignature(signature);
    return writeEncoded(encoder);
}

void DSPFResultOutFile::writeFileHeader()
{
    if (m_closed) {
        return;
    }
    m_stream.write(getDSPFHeader(), getDSPFHeaderLength());
    m_stream.flush();
    isHealthy();
}

bool DSPFResultOutFile::isHealthy()
{
    if (m_stream.good()) {
        return true;
    }
    const int error = errno;
    throw StoreException(L"Error writing to file >" + m_name + L"<: " + Base::String(std::to_wstring(error)) + L" (" +
                         Base::String(std::strerror(error), false) + L")");
}

bool DSPFResultOutFile::flush()
{
    if (refuseClosed(L"flush")) {
        return false;
    }
    m_stream.flush();
    isHealthy();
    STORE_RESULT_TRACE(Base::Info,
                       L"DSPFResultOutFile: " << m_name << L" flushed at " << static_cast<int64_t>(m_stream.tellp()));
    return true;
}

bool DSPFResultOutFile::close()
{
    if (!m_closed) {
        m_closed = true;
        m_stream.close();
    }
    return true;
}

uint64_t DSPFResultOutFile::getLength()
{
    if (m_closed) {
        return 0;
    }
    const std::streamoff position = m_stream.tellp();
    return static_cast<uint64_t>(position < 0 ? 0 : position);
}

bool DSPFResultOutFile::cutAndClose(uint64_t length)
{
    // What the stream still holds may fail to reach the file once more; it is cut off anyway.
    m_stream.clear();
    m_stream.close();
    m_closed = true;
    return ::truncate(m_name.getString(false).c_str(), static_cast<off_t>(length)) == 0;
}

uint64_t DSPFResultOutFile::getRemainingLength()
{
    if (m_closed) {
        return 0;
    }
    const std::streamoff position = m_stream.tellp();
    return m_maximumLength - static_cast<uint64_t>(position < 0 ? 0 : position);
}

}  // namespace Store
