#include "Store/Chunkfile/File/FileReadBuffer.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Store {

namespace {

const size_t smallBlock = 512;
const size_t largeBlock = 64 * 1024;

}  // namespace

FileReadBuffer::FileReadBuffer() : m_fd(-1), m_bufferStart(0), m_blockSize(smallBlock)
{
    setg(nullptr, nullptr, nullptr);
}

FileReadBuffer::~FileReadBuffer()
{
    close();
}

bool FileReadBuffer::open(const std::string& path)
{
    close();
    do {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd >= 0) {
        m_buffer.resize(largeBlock);
    }
    moveTo(0);
    return m_fd >= 0;
}

void FileReadBuffer::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    moveTo(0);
}

int64_t FileReadBuffer::getFileSize() const
{
    struct stat status { };
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0) {
        return -1;
    }
    return static_cast<int64_t>(status.st_size);
}

void FileReadBuffer::moveTo(int64_t position)
{
    m_bufferStart = position;
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
    m_blockSize = smallBlock;
}

FileReadBuffer::int_type FileReadBuffer::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (m_fd < 0) {
        return traits_type::eof();
    }
    const int64_t position = getPosition();
    ssize_t count;
    do {
        count = ::pread(m_fd, m_buffer.data(), m_blockSize, static_cast<off_t>(position));
    } while (count < 0 && errno == EINTR);
    m_bufferStart = position;
    if (count <= 0) {
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
        return traits_type::eof();
    }
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + count);
    // Reading on in order: fetch more at once next time.
    m_blockSize = std::min(m_blockSize * 2, m_buffer.size());
    return traits_type::to_int_type(*gptr());
}

FileReadBuffer::pos_type FileReadBuffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                 std::ios_base::openmode mode)
{
    if ((mode & std::ios_base::in) == 0 || m_fd < 0) {
        return pos_type(off_type(-1));
    }
    int64_t base = 0;
    if (direction == std::ios_base::cur) {
        base = getPosition();
    } else if (direction == std::ios_base::end) {
        base = getFileSize();
        if (base < 0) {
            return pos_type(off_type(-1));
        }
    }
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0) {
        return pos_type(off_type(-1));
    }
    const int64_t target = base + offset;
    if (target >= m_bufferStart && target <= m_bufferStart + (egptr() - eback())) {
        setg(eback(), eback() + (target - m_bufferStart), egptr());
    } else {
        moveTo(target);
    }
    return pos_type(off_type(target));
}

FileReadBuffer::pos_type FileReadBuffer::seekpos(pos_type position, std::ios_base::openmode mode)
{
    return seekoff(off_type(position), std::ios_base::beg, mode);
}

}  // namespace Store
