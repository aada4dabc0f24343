#ifndef MULTIPAKOUT_STDIOSTREAMBUFFER_H
#define MULTIPAKOUT_STDIOSTREAMBUFFER_H

#include <cstdio>
#include <streambuf>

namespace PlugIn {

// An output stream buffer over an open C stream that it does not own: every write goes to the stream,
// and a failed one is remembered. The stream's own buffer does the buffering.
class StdioStreamBuffer : public std::streambuf {
public:
    explicit StdioStreamBuffer(std::FILE* file) : m_file(file) { }

    // Flushes the stream; false when any write or the flush failed.
    bool finish()
    {
        if (m_file == nullptr || std::fflush(m_file) != 0 || std::ferror(m_file) != 0) {
            m_failed = true;
        }
        return !m_failed;
    }

protected:
    int_type overflow(int_type ch) override
    {
        if (traits_type::eq_int_type(ch, traits_type::eof())) {
            return traits_type::not_eof(ch);
        }
        const char c = traits_type::to_char_type(ch);
        return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
    }
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        if (m_file == nullptr || m_failed || count <= 0) {
            m_failed = m_failed || m_file == nullptr;
            return 0;
        }
        const size_t written = std::fwrite(data, 1, static_cast<size_t>(count), m_file);
        if (written != static_cast<size_t>(count)) {
            m_failed = true;
        }
        return static_cast<std::streamsize>(written);
    }
    int sync() override { return finish() ? 0 : -1; }

private:
    std::FILE* m_file;
    bool m_failed = false;
};

}  // namespace PlugIn

#endif
