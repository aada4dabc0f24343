/*
 * Collects output in a 64 KiB memory block and passes it to a POSIX descriptor when the block is
 * full, on a flush or on close. Every path to the disk runs through writeAll, which records the
 * first failure in a flag that only a new open clears, so a later close still reports it.
 */
#include "PlugIns/VamasOut/Exporters/OutputFileBuffer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PlugIn {

namespace {
constexpr size_t outputFileBufferSize = 1 << 16;
}

OutputFileBuffer::OutputFileBuffer() : m_buffer(outputFileBufferSize)
{
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

OutputFileBuffer::~OutputFileBuffer()
{
    close();
}

bool OutputFileBuffer::open(const std::string& path)
{
    close();
    m_failed = false;
    // Without O_CREAT a missing file makes the open fail instead of being created. O_NOFOLLOW
    // refuses a link only as the last part of the path.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return false;
    }
    // The check asks the open descriptor, not the path, so it judges the very object that will be
    // written.
    struct stat facts { };
    if (::fstat(descriptor, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        ::close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    // Drops characters that were put while no file was open.
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return true;
}

bool OutputFileBuffer::close()
{
    if (m_descriptor < 0) {
        return !m_failed;
    }
    const bool drained = drain();
    const bool closed = ::close(m_descriptor) == 0;
    // Marks the file as closed even when ::close failed, so that the destructor does not close the
    // same number again.
    m_descriptor = -1;
    m_failed = m_failed || !drained || !closed;
    return !m_failed;
}

bool OutputFileBuffer::writeAll(const char* data, size_t size)
{
    if (m_descriptor < 0 || m_failed) {
        m_failed = true;
        return false;
    }
    while (size > 0) {
        const ssize_t written = ::write(m_descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_failed = true;
            return false;
        }
        // A write may take only part of the data: with 40 of 100 bytes taken, the loop goes on
        // with the remaining 60.
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool OutputFileBuffer::drain()
{
    const size_t held = static_cast<size_t>(pptr() - pbase());
    // Only the pointers go back to the start; the held bytes stay in place for the write below.
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return held == 0 ? !m_failed : writeAll(m_buffer.data(), held);
}

OutputFileBuffer::int_type OutputFileBuffer::overflow(int_type ch)
{
    if (!drain()) {
        return traits_type::eof();
    }
    // An eof argument asks for a flush alone; not_eof turns it into a value that callers read as
    // success.
    if (traits_type::eq_int_type(ch, traits_type::eof())) {
        return traits_type::not_eof(ch);
    }
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

std::streamsize OutputFileBuffer::xsputn(const char* data, std::streamsize count)
{
    if (count <= 0) {
        return 0;
    }
    const size_t size = static_cast<size_t>(count);
    if (size <= static_cast<size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), data, size);
        pbump(static_cast<int>(count));
        return count;
    }
    // Larger than the room left: what is held goes first, then the block, straight when it is large.
    if (!drain()) {
        return 0;
    }
    // With 100 bytes held, a block of 70000 goes straight to the file after them, while one of
    // 65500 is copied into the emptied buffer.
    if (size < m_buffer.size()) {
        std::memcpy(pptr(), data, size);
        pbump(static_cast<int>(count));
        return count;
    }
    return writeAll(data, size) ? count : 0;
}

int OutputFileBuffer::sync()
{
    return drain() ? 0 : -1;
}

}  // namespace PlugIn
