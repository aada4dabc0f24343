#ifndef MULTIPAKOUT_STDIOSTREAMBUFFER_H
#define MULTIPAKOUT_STDIOSTREAMBUFFER_H

#include <cstdio>
#include <cstring>
#include <memory>
#include <streambuf>

namespace PlugIn {

// An output stream buffer over a freshly opened C stream that it does not own, and a failed write is
// remembered. It gathers the writes in a buffer of its own and turns the stream's buffering off, so
// that a small file reaches the system in one write and a large block goes there straight from the
// caller's memory, where the stream's buffer of one disk block split every file into several writes.
class StdioStreamBuffer : public std::streambuf {
public:
    static constexpr std::streamsize bufferSize = 16 * 1024;

    // The stream must not have been written to: its buffering can only be chosen before.
    explicit StdioStreamBuffer(std::FILE* file) : m_file(file), m_buffer(new char[bufferSize])
    {
        if (m_file != nullptr) {
            std::setvbuf(m_file, nullptr, _IONBF, 0);
        }
        setp(m_buffer.get(), m_buffer.get() + bufferSize);
    }

    // Writes what is gathered and flushes the stream; false when any write or the flush failed.
    bool finish()
    {
        if (!drain() || m_file == nullptr || std::fflush(m_file) != 0 || std::ferror(m_file) != 0) {
            m_failed = true;
        }
        return !m_failed;
    }

protected:
    int_type overflow(int_type ch) override
    {
        if (!drain()) {
            return traits_type::eof();
        }
        if (traits_type::eq_int_type(ch, traits_type::eof())) {
            return traits_type::not_eof(ch);
        }
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
        return ch;
    }
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        if (count <= 0 || m_failed) {
            return 0;
        }
        if (count > epptr() - pptr()) {
            if (!drain()) {
                return 0;
            }
            if (count >= bufferSize) {
                return put(data, static_cast<size_t>(count)) ? count : 0;
            }
        }
        std::memcpy(pptr(), data, static_cast<size_t>(count));
        pbump(static_cast<int>(count));
        return count;
    }
    int sync() override { return finish() ? 0 : -1; }

private:
    bool put(const char* data, size_t count)
    {
        if (m_file == nullptr || m_failed || std::fwrite(data, 1, count, m_file) != count) {
            m_failed = true;
        }
        return !m_failed;
    }
    // Hands what is gathered to the stream; the buffer is empty afterwards either way.
    bool drain()
    {
        const size_t used = static_cast<size_t>(pptr() - pbase());
        setp(m_buffer.get(), m_buffer.get() + bufferSize);
        return used == 0 ? !m_failed : put(m_buffer.get(), used);
    }

    std::FILE* m_file;
    std::unique_ptr<char[]> m_buffer;
    bool m_failed = false;
};

}  // namespace PlugIn

#endif
