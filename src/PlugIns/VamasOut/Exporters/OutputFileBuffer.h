#ifndef VAMASOUT_OUTPUTFILEBUFFER_H
#define VAMASOUT_OUTPUTFILEBUFFER_H

#include <streambuf>
#include <string>
#include <vector>

namespace PlugIn {

// A buffered binary output stream buffer over a file that it opens for writing. It opens only a
// regular file that exists, and never through a link: the exporter reopens the file that the session
// has just created, and a link put in its place meanwhile must not send the data elsewhere.
class OutputFileBuffer : public std::streambuf {
public:
    OutputFileBuffer();
    ~OutputFileBuffer() override;
    OutputFileBuffer(const OutputFileBuffer&) = delete;
    OutputFileBuffer& operator=(const OutputFileBuffer&) = delete;

    // The path as the system takes it (UTF-8). Truncates the file. False when it cannot be opened.
    bool open(const std::string& path);
    bool isOpen() const { return m_descriptor >= 0; }
    // Writes what is held and closes; false when a write or the close failed.
    bool close();

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;

private:
    bool writeAll(const char* data, size_t size);
    bool drain();

    int m_descriptor = -1;
    std::vector<char> m_buffer;
    bool m_failed = false;
};

}  // namespace PlugIn

#endif
