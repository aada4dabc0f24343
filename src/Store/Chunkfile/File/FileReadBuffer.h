#ifndef STORE_FILEREADBUFFER_H
#define STORE_FILEREADBUFFER_H

#include <cstdint>
#include <cstring>
#include <streambuf>
#include <string>
#include <vector>

namespace Store {

// The stream buffer under a result file's input stream: positioned reads of a file opened for
// reading only, so that another process may go on writing it. A seek that stays within the bytes
// already read costs nothing; after a seek elsewhere the next read fetches a small block, and the
// blocks grow while the reading goes on in order, so both a walk over chunk headers and a read
// through whole bodies cost few system calls.
class FileReadBuffer : public std::streambuf {
public:
    FileReadBuffer();
    ~FileReadBuffer() override;

    FileReadBuffer(const FileReadBuffer&) = delete;
    FileReadBuffer& operator=(const FileReadBuffer&) = delete;

    // The path is UTF-8.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // The file's size as the system reports it now; -1 when it cannot tell.
    int64_t getFileSize() const;

    // The read position, as a seek by 0 from the current position would give it.
    int64_t getReadPosition() const { return getPosition(); }
    // Copies k bytes when they are already in the buffer and moves on; otherwise copies nothing
    // and gives false (the caller then reads through the stream). The field reads of a body take
    // this path, which has none of a stream read's bookkeeping.
    bool takeBuffered(void* target, size_t k)
    {
        if (static_cast<size_t>(egptr() - gptr()) < k) {
            return false;
        }
        if (k > 0) {
            std::memcpy(target, gptr(), k);
        }
        gbump(static_cast<int>(k));
        return true;
    }

protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode mode) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override;

private:
    int64_t getPosition() const { return m_bufferStart + (gptr() - eback()); }
    void moveTo(int64_t position);

    int m_fd;
    // File offset of the first byte of the buffer.
    int64_t m_bufferStart;
    // Made when a file is first opened.
    std::vector<char> m_buffer;
    size_t m_blockSize;
};

}  // namespace Store

#endif
