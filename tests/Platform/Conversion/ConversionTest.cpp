/*
 * Calls the text, number and environment conversions with fixed input and checks both the returned
 * count and the buffer. A null buffer with size 0 asks for the room needed; a call with a real
 * buffer then converts. The counts differ: mbtowchar, atowchar, wchartoa, mbtowchar2 and
 * wchar2tomb include the terminating null, wchar2tonative and wchar4towchar2 leave it out.
 */
#include "Platform/Conversion/Conversion.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

TEST(ConversionTest, SizingProtocol)
{
    EXPECT_EQ(mbtowchar("abc", nullptr, 0), 4u);
    wchar_t out[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_EQ(mbtowchar("abc", out, 4), 4u);
    EXPECT_EQ(std::wstring(out), L"abc");
    // Zero cannot be mistaken for a length, because even empty text counts 1 for its null.
    EXPECT_EQ(mbtowchar("abc", out, 3), 0u);  // too small
    EXPECT_EQ(mbtowchar("", nullptr, 0), 1u);
}

TEST(ConversionTest, Windows1252MapsEveryByte)
{
    // Every byte widens and narrows back to itself.
    for (int b = 1; b < 256; ++b) {
        const char in[2] = {static_cast<char>(b), 0};
        wchar_t wide[2];
        ASSERT_EQ(atowchar(in, wide, 2), 2u);
        char back[2];
        ASSERT_EQ(wchartoa(wide, back, 2), 2u);
        EXPECT_EQ(static_cast<unsigned char>(back[0]), b) << b;
    }
    const struct {
        unsigned char byte;
        wchar_t code;
    } table[] = {{0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x92, 0x2019},
                 {0x99, 0x2122}, {0x9F, 0x0178}, {0xA4, 0x00A4}, {0xE9, 0x00E9}};
    for (const auto& t : table) {
        const char in[2] = {static_cast<char>(t.byte), 0};
        wchar_t wide[2];
        atowchar(in, wide, 2);
        EXPECT_EQ(wide[0], t.code) << int(t.byte);
    }
    char narrow[4];
    EXPECT_EQ(wchartoa(L"\u4E2D\u0100", narrow, 4), 3u);
    EXPECT_EQ(std::string(narrow), "??");
}

TEST(ConversionTest, Utf8InvalidInputBecomesReplacement)
{
    // The literals are split because a hex escape takes in all hex digits after it: written in one
    // piece, \xFF and b would read as \xFFb.
    wchar_t out[8];
    ASSERT_EQ(mbtowchar("a\xFF"
                        "b\xC3",
                        out, 8),
              5u);
    EXPECT_EQ(std::wstring(out), L"a\uFFFDb\uFFFD");
    ASSERT_EQ(mbtowchar("\xE0\x80\x80", out, 8), 4u);  // overlong
    EXPECT_EQ(std::wstring(out), L"\uFFFD\uFFFD\uFFFD");
}

TEST(ConversionTest, Utf16Functions)
{
    unsigned short units[8];
    ASSERT_EQ(mbtowchar2("\xF0\x9F\x98\x80"
                         "a",
                         units, 8),
              4u);
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give 0xD800 + 0x3D = 0xD83D; its
    // lower ten, 0x200, give 0xDC00 + 0x200 = 0xDE00.
    EXPECT_EQ(units[0], 0xD83D);
    EXPECT_EQ(units[1], 0xDE00);
    char narrow[8];
    ASSERT_EQ(wchar2tomb(units, narrow, 8), 6u);
    EXPECT_EQ(std::string(narrow),
              "\xF0\x9F\x98\x80"
              "a");
    EXPECT_EQ(wchar2tonative(units, nullptr, 0), 2u);
    wchar_t native[3];
    EXPECT_EQ(wchar2tonative(units, native, 3), 2u);
    EXPECT_EQ(std::wstring(native), L"\U0001F600a");
    unsigned short back[4];
    EXPECT_EQ(wchar4towchar2(native, back, 4), 3u);
    EXPECT_EQ(back[0], 0xD83D);
    EXPECT_EQ(back[3], 0);
}

TEST(ConversionTest, CaseAndCopy)
{
    wchar_t text[] = {L'a', 0, L'b', 0};
    // The count decides, not the null: 0 changes nothing, and 3 reaches the b behind the embedded
    // null.
    pwcsupr(text, 0);
    EXPECT_EQ(text[0], L'a');
    pwcsupr(text, 3);
    EXPECT_EQ(text[0], L'A');
    EXPECT_EQ(text[2], L'B');
    wchar_t copy[4];
    pwcsncpy(copy, L"xyz", 2);
    EXPECT_EQ(std::wstring(copy), L"xy");
}

TEST(ConversionTest, Numbers)
{
    // The wide version stops at the limits of 32 bits, while the narrow one below returns the full
    // value.
    EXPECT_EQ(pwtoi64(L"3000000000"), 2147483647);
    EXPECT_EQ(pwtoi64(L"-3000000000"), -2147483647 - 1);
    EXPECT_EQ(atoi64("3000000000"), 3000000000LL);
    EXPECT_EQ(atoi64("  -12abc"), -12);
    EXPECT_EQ(atoi64("abc"), 0);
    EXPECT_EQ(pwtoi(L" 42x"), 42);
    char buffer[30];
    i64toa(INT64_MIN, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), "-9223372036854775808");
    EXPECT_EQ(std::string(buffer).size(), 20u);
}

TEST(ConversionTest, EnvironmentQuery)
{
    ::unsetenv("KESTRELLE_NOT_SET");
    unsigned required = 99;
    EXPECT_EQ(pwgetenv(&required, nullptr, 0, L"KESTRELLE_NOT_SET"), 0);
    EXPECT_EQ(required, 0u);

    ::setenv("KESTRELLE_SET", "value\xC3\xA4", 1);
    EXPECT_EQ(pwgetenv(&required, nullptr, 0, L"KESTRELLE_SET"), 0);
    // Five letters, one wide character for the two UTF-8 bytes, and the null make 7; a buffer of 3
    // gives ERANGE.
    EXPECT_EQ(required, 7u);
    wchar_t small[3];
    EXPECT_EQ(pwgetenv(&required, small, 3, L"KESTRELLE_SET"), ERANGE);
    wchar_t value[7];
    EXPECT_EQ(pwgetenv(&required, value, 7, L"KESTRELLE_SET"), 0);
    EXPECT_EQ(std::wstring(value), L"value\u00E4");
}
