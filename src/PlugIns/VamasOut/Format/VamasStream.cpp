/*
 * Turns formatted VAMAS text into the bytes of the file. Doubles pass through VamasNumberPut, held
 * by the stream's locale, into CrLfStreamBuffer, which collects characters and expands line ends
 * only when drain hands them to the target. The first short write sets a lasting failure, which
 * reaches the stream state through overflow and sync, and finish reports it to the caller.
 */
#include "PlugIns/VamasOut/Format/VamasStream.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

namespace PlugIn {

CrLfStreamBuffer::CrLfStreamBuffer(std::streambuf& target, size_t bufferSize)
    : m_target(target), m_buffer(bufferSize < 16 ? 16 : bufferSize)
{
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

CrLfStreamBuffer::~CrLfStreamBuffer()
{
    // The owner flushes and checks; a destructor has nobody to report to.
    drain();
}

bool CrLfStreamBuffer::drain()
{
    // After a failure the held text is dropped, so nothing lands behind a gap in the target.
    if (m_failed) {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return false;
    }
    const char* next = pbase();
    const char* const end = pptr();
    while (next < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(next, '\n', static_cast<size_t>(end - next)));
        const char* const stop = lineEnd == nullptr ? end : lineEnd;
        const std::streamsize count = stop - next;
        if (count > 0 && m_target.sputn(next, count) != count) {
            m_failed = true;
            break;
        }
        if (lineEnd != nullptr && m_target.sputn("\r\n", 2) != 2) {
            m_failed = true;
            break;
        }
        next = lineEnd == nullptr ? end : lineEnd + 1;
    }
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return !m_failed;
}

CrLfStreamBuffer::int_type CrLfStreamBuffer::overflow(int_type ch)
{
    // A successful drain empties the buffer, so the pending character has room below; returning
    // eof makes the stream set badbit.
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

int CrLfStreamBuffer::sync()
{
    return drain() ? 0 : -1;
}

VamasNumberPut::iter_type VamasNumberPut::do_put(iter_type out, std::ios_base& stream, char, double value) const
{
    if (!std::isfinite(value)) {
        ++m_nonFinite;
        value = 1e37;
    }
    const std::streamsize precision = stream.precision();
    // "%g" with precision 0 means 1 significant digit.
    const int digits = precision <= 0 ? 1 : precision > 17 ? 17 : static_cast<int>(precision);
    char text[48];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    char* end = result.ptr;
    // The exponent gets at least three digits, as the original platform's C library wrote it.
    char* exponent = static_cast<char*>(std::memchr(text, 'e', static_cast<size_t>(end - text)));
    if (exponent != nullptr) {
        // Skips the "e" and its sign: "1e+37" has two exponent digits, so one zero goes in and
        // gives "1e+037".
        char* const firstDigit = exponent + 2;
        const ptrdiff_t exponentDigits = end - firstDigit;
        if (exponentDigits < 3) {
            const ptrdiff_t pad = 3 - exponentDigits;
            std::memmove(firstDigit + pad, firstDigit, static_cast<size_t>(exponentDigits));
            std::memset(firstDigit, '0', static_cast<size_t>(pad));
            end += pad;
        }
    }
    stream.width(0);
    return std::copy(text, end, out);
}

VamasOutputStream::VamasOutputStream(std::streambuf& target)
    : std::ostream(nullptr), m_buffer(target), m_target(target), m_numbers(new VamasNumberPut)
{
    // The locale deletes the facet with its last reference, so imbuing another locale later could
    // leave m_numbers dangling.
    imbue(std::locale(std::locale::classic(), m_numbers));
    // The base began with a null buffer, because m_buffer did not exist yet, and so with badbit
    // set; rdbuf clears it.
    rdbuf(&m_buffer);
}

VamasOutputStream::~VamasOutputStream() = default;

bool VamasOutputStream::finish()
{
    flush();
    const bool written = good();
    // pubsync stands first so that the target is flushed even after a failed write.
    return m_target.pubsync() == 0 && written;
}

}  // namespace PlugIn
