// The stream a VAMAS file is written through: CR LF line ends and the "%g" form of reals with
// three-digit exponents, whatever the locale.
#include "PlugIns/VamasOut/Format/VamasStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using PlugIn::CrLfStreamBuffer;
using PlugIn::VamasOutputStream;

// Each call has its own target and stream, so no state carries over from one value to the next.
// finish() runs before the target is read, so the result is what has reached the target by then.
std::string writtenNumber(double value)
{
    std::stringbuf target;
    VamasOutputStream stream(target);
    stream << value;
    EXPECT_TRUE(stream.finish());
    return target.str();
}

// The C library's "%.6g" with the exponent widened to three digits.
std::string expectedNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    std::string result = text;
    const size_t e = result.find('e');
    // e + 2 steps over the 'e' and the sign, which "%g" writes with every exponent, so size() - (e
    // + 2) is the number of exponent digits. For "1e+37" that is 5 - 3 = 2, and one '0' goes in at
    // index 3 to give "1e+037". "1e+100" already has three digits and stays as it is.
    if (e != std::string::npos && result.size() - (e + 2) < 3) {
        result.insert(e + 2, 3 - (result.size() - (e + 2)), '0');
    }
    return result;
}

TEST(VamasNumberTest, RealsHaveTheGeneralFormWithThreeExponentDigits)
{
    // Many values sit on the edges of the general form with six significant digits: 123456 is
    // still written out, 999999.5 rounds up to 1000000 and so takes an exponent, and 0.0001 is the
    // smallest power of ten without one.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1e37, "1e+037"},
        {1234567.0, "1.23457e+006"},
        {0.025, "0.025"},
        {0.0, "0"},
        {-0.0, "-0"},
        {-1.5, "-1.5"},
        {100.0, "100"},
        {123456.0, "123456"},
        {999999.5, "1e+006"},
        {0.0001, "0.0001"},
        {0.00001234, "1.234e-005"},
        {1e100, "1e+100"},
        {-2.5e-300, "-2.5e-300"},
        {1486.6, "1486.6"},
        {1.0 / 3.0, "0.333333"},
        {std::numeric_limits<double>::max(), "1.79769e+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94066e-324"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(writtenNumber(entry.value), entry.text);
    }
}

TEST(VamasNumberTest, AgreesWithTheCLibraryOverAllMagnitudes)
{
    // The fixed seed gives the same sequence on each run, so a failing value comes up again.
    std::mt19937_64 random(62);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    // At the low end the products reach the subnormal range and may become zero. At the high end
    // they stay within 10 * 1e300 = 1e301, below the largest double, so no infinity turns up, for
    // which the C library's text would differ from the stream's.
    std::uniform_int_distribution<int> exponent(-320, 300);
    for (int i = 0; i < 20000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        // An ASSERT ends the loop at the first mismatch instead of reporting up to 20000 of them.
        ASSERT_EQ(writtenNumber(value), expectedNumber(value)) << value;
    }
}

TEST(VamasNumberTest, NonFiniteValuesBecomeTheMissingValueMarkerAndAreCounted)
{
    std::stringbuf target;
    VamasOutputStream stream(target);
    // NaN and both infinities give the same positive text, so the sign of the negative one is
    // dropped. The finite 2.0 must leave the count at three.
    stream << std::nan("") << ' ' << std::numeric_limits<double>::infinity() << ' '
           << -std::numeric_limits<double>::infinity() << ' ' << 2.0;
    ASSERT_TRUE(stream.finish());
    EXPECT_EQ(target.str(), "1e+037 1e+037 1e+037 2");
    EXPECT_EQ(stream.getNonFiniteCount(), 3u);
}

TEST(VamasNumberTest, TheGlobalLocaleDoesNotReachTheNumbers)
{
    // A locale whose numbers group digits and use a decimal comma, as a German desktop's do.
    struct CommaNumbers : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        // The string holds group sizes as character values: "\3" is the byte 3, not the digit '3',
        // and its last entry repeats. This locale would write 1234567 as "1.234.567".
        std::string do_grouping() const override { return "\3"; }
    };
    // Streams take the global locale when they are constructed, so it has to be set before the
    // ones below are made. The locale object owns the facet and deletes it.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    // Both texts are finished before the old locale returns, and the check comes after that. The
    // lambda is there for the unsigned integer: writtenNumber() would turn it into a double and
    // write "1.23457e+006".
    const std::string written = writtenNumber(1234.5) + " " + [] {
        std::stringbuf target;
        VamasOutputStream stream(target);
        stream << 1234567u;
        stream.finish();
        return target.str();
    }();
    std::locale::global(saved);
    EXPECT_EQ(written, "1234.5 1234567");
}

// Takes the first `capacity` bytes, then refuses everything: a disk that fills up.
class FillingBuffer : public std::streambuf {
public:
    explicit FillingBuffer(size_t capacity) : m_capacity(capacity) { }
    const std::string& getContent() const { return m_content; }
    int getSyncs() const { return m_syncs; }

protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        const size_t room = m_capacity - m_content.size();
        // A short count is how a stream buffer reports refused bytes: with a capacity of 7 and 5
        // bytes held, a block of 4 is cut to 2 and 2 is returned. The content never exceeds the
        // capacity, so the subtraction for the room cannot wrap.
        const size_t taken = std::min(room, static_cast<size_t>(count));
        m_content.append(data, taken);
        return static_cast<std::streamsize>(taken);
    }
    int_type overflow(int_type ch) override
    {
        // An eof argument carries no character to store, and returning eof would mean failure, so
        // another value goes back.
        if (traits_type::eq_int_type(ch, traits_type::eof())) {
            return traits_type::not_eof(ch);
        }
        const char c = traits_type::to_char_type(ch);
        return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
    }
    // Succeeds even when the buffer is full, so a failure of the stream has to come from the
    // refused bytes.
    int sync() override
    {
        ++m_syncs;
        return 0;
    }

private:
    size_t m_capacity;
    std::string m_content;
    int m_syncs = 0;
};

TEST(CrLfStreamBufferTest, EveryLineFeedBecomesCarriageReturnLineFeed)
{
    const struct {
        const char* name;
        std::string text;
        size_t bufferSize;
    } cases[] = {
        {"plain lines", "a\nbb\n\nccc", 65536},
        {"line end at the end", "a\n", 65536},
        {"only line ends", "\n\n\n", 16},
        {"a carriage return stays", "a\r\nb", 65536},
        {"lines across small buffers", std::string(1000, 'x') + "\n" + std::string(15, 'y') + "\n\n", 16},
        {"no line end", std::string(100, 'z'), 16},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::stringbuf target;
        std::string expected;
        for (const char c : entry.text) {
            // The character before a line feed plays no part: "a\r\nb" must become "a\r\r\nb".
            expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        {
            // The stream keeps a pointer to the buffer, so the buffer is declared first and
            // outlives it. Both are gone before the target is compared.
            CrLfStreamBuffer buffer(target, entry.bufferSize);
            std::ostream stream(&buffer);
            // Part written a character at a time, part as one block.
            const size_t half = entry.text.size() / 2;
            for (size_t i = 0; i < half; ++i) {
                stream.put(entry.text[i]);
            }
            stream.write(entry.text.data() + half, static_cast<std::streamsize>(entry.text.size() - half));
            stream.flush();
            EXPECT_TRUE(stream.good());
        }
        EXPECT_EQ(target.str(), expected);
    }
}

TEST(CrLfStreamBufferTest, ATargetThatRefusesBytesFailsTheStream)
{
    // One line is five bytes, "1.5" and CR LF, so the loop offers 5000. A capacity of 8 ends just
    // before a CR, and 4999 lacks only the very last LF.
    for (const size_t capacity : {size_t(0), size_t(1), size_t(7), size_t(8), size_t(4999)}) {
        SCOPED_TRACE(capacity);
        FillingBuffer target(capacity);
        VamasOutputStream stream(target);
        for (int i = 0; i < 1000; ++i) {
            stream << 1.5 << '\n';
        }
        EXPECT_FALSE(stream.finish());
        EXPECT_EQ(target.getContent().size(), capacity);
    }
    // Room for everything: the same writes succeed and the target is synchronised.
    FillingBuffer roomy(size_t(1) << 20);
    VamasOutputStream stream(roomy);
    stream << 1.5 << '\n';
    EXPECT_TRUE(stream.finish());
    EXPECT_EQ(roomy.getContent(), "1.5\r\n");
    EXPECT_EQ(roomy.getSyncs(), 1);
}

}  // namespace
