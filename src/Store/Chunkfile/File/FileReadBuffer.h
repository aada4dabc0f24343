#ifndef STORE_FILEREADBUFFER_H
#define STORE_FILEREADBUFFER_H

#include <cstdint>
#include <cstring>
#include <memory>
#include <streambuf>
#include <string>

namespace Store {

class FolderHandle;

// The stream buffer under a result file's input stream: positioned reads of a file opened for
// reading only, so that another process may go on writing it. A file of at most 64 KiB when it was
// opened is read whole at its first read. In a larger one, a seek that stays within the bytes
// already read costs nothing; after a seek elsewhere the next read fetches a small block, and the
// blocks grow while the reading goes on in order, so both a walk over chunk headers and a read
// through whole bodies cost few system calls.
class FileReadBuffer : public std::streambuf {
public:
    FileReadBuffer();
    ~FileReadBuffer() override;

    FileReadBuffer(const FileReadBuffer&) = delete;
    FileReadBuffer& operator=(const FileReadBuffer&) = delete;

    enum OpenResult { Opened, NotRegular, Failed };

    // The path is UTF-8.
    bool open(const std::string& path);
    // Opens only a regular file: anything else (a FIFO would block, a device never end) gives NotRegular,
    // and the file is not read; so does a path that stat would not find as a regular file. A regular file
    // that cannot be opened gives Failed.
    OpenResult openRegularFile(const std::string& path);
    // The same for the file of that name (UTF-8, no folder part) in the open folder.
    OpenResult openRegularFile(const FolderHandle& folder, const std::string& name);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // The file's size as the system reports it now; -1 when it cannot tell.
    int64_t getFileSize() const;
    // The file's size and last write time (seconds since the epoch) when it was opened.
    int64_t getOpenedFileSize() const { return m_openedSize; }
    int64_t getOpenedWriteTime() const { return m_openedWriteTime; }

    // The read position, as a seek by 0 from the current position would give it.
    int64_t getReadPosition() const { return getPosition(); }
    // Where the next k bytes lie when they are already in the buffer, or null (the caller then reads
    // through the stream); valid until the buffer is filled again. The field reads of a body take
    // this path, which has none of a stream read's bookkeeping.
    const char* getBuffered(size_t k) const { return static_cast<size_t>(egptr() - gptr()) < k ? nullptr : gptr(); }
    // Moves on by k bytes that getBuffered found.
    void skipBuffered(size_t k) { gbump(static_cast<int>(k)); }

protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode mode) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override;

private:
    int64_t getPosition() const { return m_bufferStart + (gptr() - eback()); }
    void moveTo(int64_t position);
    // openRegularFile for a path within the open folder, or for a whole path with AT_FDCWD.
    OpenResult openRegularFileAt(int folder, const std::string& path);
    // Takes the open file: its size, and a buffer to fit.
    OpenResult adopt(int fd, bool regularOnly);
    void releaseBuffer();

    int m_fd;
    // File offset of the first byte of the buffer.
    int64_t m_bufferStart;
    // Sized to the file when it is opened (at most one large block), grown when the file turns out to
    // be larger, and never cleared: only the bytes a read brought in are looked at. A closed file hands
    // it to the next file its thread opens, so that a chain reader reads its many small data files
    // without allocating a buffer for each.
    std::unique_ptr<char[]> m_buffer;
    size_t m_capacity;
    size_t m_blockSize;
    // The last read filled the whole buffer: the next one gets a larger buffer, if it may.
    bool m_filled;
    int64_t m_openedSize;
    int64_t m_openedWriteTime;
};

}  // namespace Store

#endif
