#include "Base/Numeric/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale>
#include <random>
#include <sstream>
#include <string>

using Base::String;

namespace {

std::wstring generatedText(std::mt19937& generator)
{
    const std::wstring alphabet = L"0123456789.eE+- x\t";
    std::wstring text;
    for (unsigned length = generator() % 10; length > 0; --length) {
        text += alphabet[generator() % alphabet.size()];
    }
    return text;
}

template <typename T> bool streamRead(const std::wstring& text, T& value)
{
    std::wistringstream stream(text);
    stream.imbue(std::locale::classic());
    return static_cast<bool>(stream >> value);
}

}  // namespace

// The readers stand in for the classic wide stream, whose results they must give for every
// text. One difference is intended: a stream refuses a number whose exponent has no digits
// ("3e", "2.5E+"), while the readers take the number in front of it, as for any other rest.
TEST(NumberTextTest, ReadsLikeTheClassicStream)
{
    std::mt19937 generator(4711);
    for (int round = 0; round < 20000; ++round) {
        const std::wstring text = generatedText(generator);

        int streamInt = 0;
        const bool streamIntRead = streamRead(text, streamInt);
        int32_t readInt = -7;
        ASSERT_EQ(streamIntRead, Base::readLeadingInt(String(text), readInt)) << text;
        if (streamIntRead) {
            ASSERT_EQ(streamInt, readInt) << text;
        } else {
            ASSERT_EQ(-7, readInt) << text;
        }

        double streamDouble = 0.0;
        const bool streamDoubleRead = streamRead(text, streamDouble);
        double readDouble = -7.0;
        const bool read = Base::readLeadingDouble(String(text), readDouble);
        if (!streamDoubleRead && read && text.find_first_of(L"eE") != std::wstring::npos) {
            continue;
        }
        ASSERT_EQ(streamDoubleRead, read) << text;
        if (streamDoubleRead) {
            ASSERT_EQ(streamDouble, readDouble) << text;
        } else {
            ASSERT_EQ(-7.0, readDouble) << text;
        }
    }
}

TEST(NumberTextTest, LimitsOfTheRanges)
{
    const struct {
        const wchar_t* text;
        bool intRead;
        int32_t intValue;
        bool doubleRead;
        double doubleValue;
    } cases[] = {
        {L"2147483647", true, 2147483647, true, 2147483647.0},
        {L"2147483648", false, 0, true, 2147483648.0},
        {L"-2147483648", true, INT32_MIN, true, -2147483648.0},
        {L"-2147483649", false, 0, true, -2147483649.0},
        {L"000000000000000000000000000000000000000012", true, 12, true, 12.0},
        {L"1e400", true, 1, false, 0.0},  // overflow is refused
        {L"1e-400", true, 1, true, 0.0},  // underflow reads as zero
        {L"4.9406564584124654e-324", true, 4, true, 4.9406564584124654e-324},
        {L"nan", false, 0, false, 0.0},
        {L"inf", false, 0, false, 0.0},
        {L"-.5x", false, 0, true, -0.5},
        {L"+-1", false, 0, false, 0.0},
        {L"", false, 0, false, 0.0},
    };
    for (const auto& c : cases) {
        int32_t intValue = 0;
        EXPECT_EQ(c.intRead, Base::readLeadingInt(String(c.text), intValue)) << c.text;
        EXPECT_EQ(c.intValue, intValue) << c.text;
        double doubleValue = 0.0;
        EXPECT_EQ(c.doubleRead, Base::readLeadingDouble(String(c.text), doubleValue)) << c.text;
        EXPECT_EQ(c.doubleValue, doubleValue) << c.text;
    }
    // A long run of digits is read whole, not cut at a buffer's end.
    const std::wstring longNumber = L"1" + std::wstring(300, L'0') + L"e-300";
    double value = 0.0;
    EXPECT_TRUE(Base::readLeadingDouble(String(longNumber), value));
    EXPECT_EQ(1.0, value);
}

// Over random bit patterns (NaN, infinities and subnormals among them) and every precision
// the writers use, the text is the one the classic wide stream writes.
TEST(NumberTextTest, FormatsLikeTheClassicStream)
{
    std::mt19937_64 generator(815);
    for (int round = 0; round < 20000; ++round) {
        const uint64_t bits = generator();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        if (round % 3 == 0) {
            value = std::ldexp(static_cast<double>(generator() % 100000), static_cast<int>(generator() % 60) - 40);
        }
        const int digits = static_cast<int>(generator() % 21);
        std::wostringstream stream;
        stream.imbue(std::locale::classic());
        stream.precision(digits);
        stream << value;
        ASSERT_EQ(stream.str(), static_cast<const std::wstring&>(Base::formatDouble(value, digits)))
            << "precision " << digits;
    }
}
