#ifndef VAMASOUT_VAMASSTREAM_H
#define VAMASOUT_VAMASSTREAM_H

// The stream that a VAMAS file is written through. Programs that read these files expect the bytes
// the format was defined with, on every platform: CR LF after every line, the last included, and
// reals in the C library's "%g" form of the original platform, with at least three exponent digits
// ("1e+037", "1.23457e+006"). Numbers never depend on the user's locale.

#include <cstddef>
#include <locale>
#include <ostream>
#include <streambuf>
#include <vector>

namespace PlugIn {

// Passes everything on to another stream buffer, each "\n" as "\r\n". Buffered: what it holds
// reaches the target on sync (flush) and when the buffer is full. A target that takes less than it
// is given makes the stream fail.
class CrLfStreamBuffer : public std::streambuf {
public:
    explicit CrLfStreamBuffer(std::streambuf& target, size_t bufferSize = 65536);
    ~CrLfStreamBuffer() override;
    CrLfStreamBuffer(const CrLfStreamBuffer&) = delete;
    CrLfStreamBuffer& operator=(const CrLfStreamBuffer&) = delete;

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    bool drain();

    std::streambuf& m_target;
    std::vector<char> m_buffer;
    bool m_failed = false;
};

// Doubles in the "%g" form with the stream's precision (six unless someone sets another), a full
// stop as decimal point and an exponent of at least three digits. A value that is not finite is
// written as the missing-value marker 1e+037 and counted, so that the writer can warn once.
class VamasNumberPut : public std::num_put<char> {
public:
    explicit VamasNumberPut(size_t refs = 0) : std::num_put<char>(refs) { }

    size_t getNonFiniteCount() const { return m_nonFinite; }

protected:
    iter_type do_put(iter_type out, std::ios_base& stream, char fill, double value) const override;

private:
    mutable size_t m_nonFinite = 0;
};

// A narrow output stream over a target buffer with both of the above, imbued with the classic locale.
// No precision, width or notation flag is set.
class VamasOutputStream : public std::ostream {
public:
    explicit VamasOutputStream(std::streambuf& target);
    ~VamasOutputStream() override;

    // Flushes into the target and the target itself; false when anything failed on the way.
    bool finish();
    // Values written as 1e+037 because they were not finite.
    size_t getNonFiniteCount() const { return m_numbers->getNonFiniteCount(); }

private:
    CrLfStreamBuffer m_buffer;
    std::streambuf& m_target;
    VamasNumberPut* m_numbers;  // owned by the imbued locale
};

}  // namespace PlugIn

#endif
