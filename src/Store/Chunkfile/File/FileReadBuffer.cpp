#include "Store/Chunkfile/File/FileReadBuffer.h"

#include "Store/Chunkfile/File/FolderHandle.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Store {

namespace {

const size_t smallBlock = 512;
const size_t largeBlock = 64 * 1024;

// The buffer of the file that its thread closed last, for the next file the thread opens.
struct SpareBuffer {
    std::unique_ptr<char[]> data;
    size_t capacity = 0;
};

thread_local SpareBuffer spareBuffer;

// `folder` is an open folder for a name within it, or AT_FDCWD for a whole path.
int openReadOnly(int folder, const std::string& path, int flags)
{
    int fd;
    do {
        fd = ::openat(folder, path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

FileReadBuffer::FileReadBuffer()
    : m_fd(-1), m_bufferStart(0), m_capacity(0), m_blockSize(smallBlock), m_filled(false), m_openedSize(0),
      m_openedWriteTime(0)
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
    const int fd = openReadOnly(AT_FDCWD, path, 0);
    const bool opened = fd >= 0 && adopt(fd, false) == Opened;
    moveTo(0);
    return opened;
}

FileReadBuffer::OpenResult FileReadBuffer::openRegularFile(const std::string& path)
{
    return openRegularFileAt(AT_FDCWD, path);
}

FileReadBuffer::OpenResult FileReadBuffer::openRegularFile(const FolderHandle& folder, const std::string& name)
{
    return openRegularFileAt(folder.getDescriptor(), name);
}

FileReadBuffer::OpenResult FileReadBuffer::openRegularFileAt(int folder, const std::string& path)
{
    close();
    // Non-blocking, so that a FIFO cannot hold the open; it makes no difference to a regular file's reads.
    const int fd = openReadOnly(folder, path, O_NONBLOCK);
    OpenResult result;
    if (fd >= 0) {
        result = adopt(fd, true);
    } else {
        // Only a failure to open a regular file is one; for anything else the file is just not there.
        struct stat status { };
        result = ::fstatat(folder, path.c_str(), &status, 0) == 0 && S_ISREG(status.st_mode) ? Failed : NotRegular;
    }
    moveTo(0);
    return result;
}

FileReadBuffer::OpenResult FileReadBuffer::adopt(int fd, bool regularOnly)
{
    struct stat status { };
    const bool known = ::fstat(fd, &status) == 0;
    if (regularOnly && !(known && S_ISREG(status.st_mode))) {
        ::close(fd);
        return known ? NotRegular : Failed;
    }
    m_fd = fd;
    m_openedSize = known ? static_cast<int64_t>(status.st_size) : -1;
    m_openedWriteTime = known ? static_cast<int64_t>(status.st_mtim.tv_sec) : 0;
    // Fits the file as it is now; one that grows while it is read gets a larger one (see underflow).
    const size_t wanted = known ? static_cast<size_t>(std::min<int64_t>(
                                      std::max<int64_t>(m_openedSize, static_cast<int64_t>(smallBlock)), largeBlock))
                                : largeBlock;
    if (m_capacity < wanted) {
        if (spareBuffer.capacity >= wanted) {
            m_buffer = std::move(spareBuffer.data);
            m_capacity = spareBuffer.capacity;
            spareBuffer.capacity = 0;
        } else {
            m_buffer.reset(new char[wanted]);
            m_capacity = wanted;
        }
    }
    return Opened;
}

void FileReadBuffer::releaseBuffer()
{
    if (m_buffer && m_capacity > spareBuffer.capacity) {
        spareBuffer.data = std::move(m_buffer);
        spareBuffer.capacity = m_capacity;
    }
    m_buffer.reset();
    m_capacity = 0;
}

void FileReadBuffer::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    releaseBuffer();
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
    setg(m_buffer.get(), m_buffer.get(), m_buffer.get());
    m_blockSize = smallBlock;
    m_filled = false;
}

FileReadBuffer::int_type FileReadBuffer::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (m_fd < 0) {
        return traits_type::eof();
    }
    if (m_blockSize > m_capacity && m_filled && m_capacity < largeBlock) {
        // The file has grown beyond the size it had when opened. Nothing in the buffer is needed any more.
        const size_t grown = std::min(std::max(m_capacity * 2, m_blockSize), largeBlock);
        m_buffer.reset(new char[grown]);
        m_capacity = grown;
    }
    const int64_t position = getPosition();
    // A file that fitted the buffer when it was opened is read whole at its first read: a chain
    // reader steps back and forth among its chunks (peeks, shared bodies, resumes), and each step
    // out of a partly read buffer would cost a read of its own. Past that end, it is read on in
    // blocks as a larger file is.
    const bool whole = m_openedSize > 0 && static_cast<uint64_t>(m_openedSize) <= m_capacity && position < m_openedSize;
    const int64_t start = whole ? 0 : position;
    const size_t block = whole ? m_capacity : std::min(m_blockSize, m_capacity);
    ssize_t count;
    do {
        count = ::pread(m_fd, m_buffer.get(), block, static_cast<off_t>(start));
    } while (count < 0 && errno == EINTR);
    if (count <= position - start) {
        // Nothing at the position (the file may have shrunk since it was opened).
        m_bufferStart = position;
        setg(m_buffer.get(), m_buffer.get(), m_buffer.get());
        m_filled = false;
        return traits_type::eof();
    }
    m_bufferStart = start;
    setg(m_buffer.get(), m_buffer.get() + (position - start), m_buffer.get() + count);
    m_filled = static_cast<size_t>(count) == m_capacity;
    // Reading on in order: fetch more at once next time.
    m_blockSize = std::min(m_blockSize * 2, largeBlock);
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
