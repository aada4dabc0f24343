/*
 * Drives the static scan() and readLeadingInteger() of MarkerTextScanner over tables of wide texts
 * and checks both the number of fields assigned and the contents of the targets. Targets are
 * mostly preset to a sentinel, so a conversion that fails but still writes is caught as well as a
 * wrong count. The numeric tables come first, then the matching of literals, the length limit and
 * the refused formats. The double checks depend on the process locale, which one test switches and
 * puts back, and on the C library as the reference for rounding.
 */
#include "Store/Kestrelle/Markers/MarkerTextScanner.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

using Store::MarkerTextScanner;

namespace {

// No table row expects -777 as a value that was read, so finding it afterwards proves that the
// target was left alone.
const int32_t untouched32 = -777;
const int64_t untouched64 = -777;
const double untouchedDouble = -777.0;

// One row is one call with a single conversion. The value is held in 64 bits so that rows for
// either width fit in the same table.
struct IntegerCase {
    const wchar_t* format;
    const wchar_t* text;
    int assigned;
    int64_t value;  // when assigned
};

// One Int32 and one Int64 conversion per row, so that range limits of both are shown.
const IntegerCase integerCases[] = {
    {L"%d", L"42", 1, 42},
    {L"%d", L"  \t-12x", 1, -12},
    {L"%d", L"+7", 1, 7},
    {L"%d", L"-2147483648", 1, INT32_MIN},
    {L"%d", L"2147483647", 1, INT32_MAX},
    {L"%d", L"2147483648", 0, 0},
    {L"%d", L"-2147483649", 0, 0},
    {L"%d", L"99999999999999999999999", 0, 0},
    {L"%d", L"x1", 0, 0},
    {L"%d", L"-", 0, 0},
    {L"%d", L"", 0, 0},
    {L"%d", L"0x10", 1, 0},
    {L"%I64d", L"9223372036854775807", 1, INT64_MAX},
    {L"%I64d", L"-9223372036854775808", 1, INT64_MIN},
    {L"%I64d", L"9223372036854775808", 0, 0},
    {L"%I64x", L"1a2b", 1, 0x1a2b},
    {L"%I64x", L"0x1A2B", 1, 0x1a2b},
    {L"%I64x", L"  0X00ff", 1, 0xff},
    {L"%I64x", L"ffffffffffffffff", 1, -1},
    {L"%I64x", L"-1", 1, -1},
    {L"%I64x", L"+10", 1, 16},
    {L"%I64x", L"10000000000000000", 0, 0},
    {L"%I64x", L"0x", 0, 0},
    {L"%I64x", L"g", 0, 0},
    {L"%I64x", L"500200049-3", 1, 0x500200049},
};

TEST(MarkerTextScannerTest, ReadsIntegersInTheirTypesRange)
{
    for (const IntegerCase& c : integerCases) {
        SCOPED_TRACE(std::wstring(c.format) + L" on \"" + c.text + L"\"");
        const std::wstring text(c.text);
        // The format picks the width of the target: "%d" rows get an int32_t, all other rows an
        // int64_t. A row with a further format would land in the 64-bit branch, so a new target
        // type needs a branch of its own.
        if (std::wstring(c.format) == L"%d") {
            int32_t value = untouched32;
            EXPECT_EQ(MarkerTextScanner::scan(text.data(), text.size(), c.format, {&value}), c.assigned);
            // On failure the sentinel must survive. "2147483648" is one above INT32_MAX, so the
            // count is 0 and the target still holds -777, neither a wrapped nor a clamped number.
            EXPECT_EQ(value, c.assigned == 1 ? c.value : untouched32);
        } else {
            int64_t value = untouched64;
            EXPECT_EQ(MarkerTextScanner::scan(text.data(), text.size(), c.format, {&value}), c.assigned);
            EXPECT_EQ(value, c.assigned == 1 ? c.value : untouched64);
        }
    }
}

// The value counts only when assigned is 1; rows with 0 are checked against the sentinel instead.
struct DoubleCase {
    const wchar_t* text;
    int assigned;
    double value;
};

const double inf = std::numeric_limits<double>::infinity();

// Too small and too large are treated differently: "1e-400" assigns 0.0, while "1e999" assigns
// nothing. "1,5" reads as 1.0 because the scan ends at the comma, even where the locale uses a
// comma as its decimal sign.
const DoubleCase doubleCases[] = {
    {L"1.5e-9", 1, 1.5e-9},
    {L"  -2E3;", 1, -2000.0},
    {L".5", 1, 0.5},
    {L"5.", 1, 5.0},
    {L"+0", 1, 0.0},
    {L"0x1p3", 1, 8.0},
    {L"0x1.8", 1, 1.5},
    {L"inf", 1, inf},
    {L"-Infinity", 1, -inf},
    {L"INFx", 1, inf},
    {L"1e-400", 1, 0.0},
    {L"1,5", 1, 1.0},
    // Cut short or out of range: no value.
    {L"1e", 0, 0},
    {L"1e+", 0, 0},
    {L"infin", 0, 0},
    {L"nan(", 0, 0},
    {L".", 0, 0},
    {L"-", 0, 0},
    {L"0x", 0, 0},
    {L"1e999", 0, 0},
    {L"-1e999", 0, 0},
    {L"x", 0, 0},
    {L"", 0, 0},
};

TEST(MarkerTextScannerTest, ReadsDoublesInCLocaleNotation)
{
    // A decimal comma in the program's locale must not change what is read.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale call may overwrite the buffer it returned.
    const std::string saved = previous == nullptr ? "C" : previous;
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const DoubleCase& c : doubleCases) {
        SCOPED_TRACE(c.text);
        double value = untouchedDouble;
        // EXPECT rather than ASSERT, here and below: a failed ASSERT would return before the old
        // locale is restored and so affect later tests.
        EXPECT_EQ(MarkerTextScanner::scan(std::wstring(c.text), L"%le", {&value}), c.assigned);
        EXPECT_EQ(value, c.assigned == 1 ? c.value : untouchedDouble);
    }
    // NaN is unequal to itself, so it cannot be a row in the table with its EXPECT_EQ and is
    // checked with isnan.
    double nan = 0.0;
    EXPECT_EQ(MarkerTextScanner::scan(std::wstring(L"nan(abc)"), L"%le", {&nan}), 1);
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(MarkerTextScanner::scan(std::wstring(L"-NaN"), L"%le", {&nan}), 1);
    EXPECT_TRUE(std::isnan(nan));
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Decimal texts whose nearest double is hard to find: halfway cases, long mantissas, the edges of
// the normal and subnormal ranges. Each must read as the C library reads it in the "C" locale.
const char* const hardDecimals[] = {
    "0.1",
    "2.5e-9",
    "9007199254740993",
    "9007199254740992.9999999999999999999",
    "1.00000000000000011102230246251565404236316680908203125",
    "1.00000000000000011102230246251565404236316680908203124",
    "2.2250738585072011e-308",
    "2.2250738585072012e-308",
    "4.9406564584124654e-324",
    "2.4703282292062328e-324",
    "2.4703282292062327e-324",
    "1.7976931348623157e308",
    "1.7976931348623158e308",
    "-0",
    "+123456789012345678901234567890e-30",
    "0.000000000000000000000000000000000000000001e42",
    "123.456e-7",
};

TEST(MarkerTextScannerTest, DecimalDoublesReadExactlyAsTheCLibraryReadsThem)
{
    const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    ASSERT_NE(classic, static_cast<locale_t>(0));
    for (const char* text : hardDecimals) {
        SCOPED_TRACE(text);
        // The reference is computed at run time, not written down. For example, 9007199254740993
        // lies halfway between two doubles and rounds to the even one, 9007199254740992.
        const double expected = ::strtod_l(text, nullptr, classic);
        // Widening character by character is enough because the texts are plain ASCII.
        const std::wstring wide(text, text + std::strlen(text));
        double value = untouchedDouble;
        ASSERT_EQ(MarkerTextScanner::scan(wide, L"%le", {&value}, classic), 1);
        // The bytes are compared because == holds for 0.0 and -0.0 alike, and the "-0" row has to
        // keep its sign.
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << value << " against " << expected;
        // In a marker's field, behind a literal and before the next.
        value = untouchedDouble;
        ASSERT_EQ(MarkerTextScanner::scan(L"x" + wide + L";", L"x%le;", {&value}), 1);
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0);
    }
    ::freelocale(classic);
}

// The expected targets are given even for fields that are not reached, where they are the
// sentinel.
struct FormatCase {
    const wchar_t* text;
    int assigned;
    int32_t first;
    int32_t second;
};

// "a%d,%d%%b": literals match exactly; "%%" skips blanks like every conversion; fields before the
// first mismatch keep their values.
const FormatCase formatCases[] = {
    {L"a1,2%b", 2, 1, 2},
    {L"a 1, 2 %b", 2, 1, 2},
    {L"a1,2%", 2, 1, 2},
    {L"a1,2", 2, 1, 2},
    {L"a1;2%b", 1, 1, untouched32},
    {L"a1,x", 1, 1, untouched32},
    {L"A1,2%b", 0, untouched32, untouched32},
    {L" a1,2", 0, untouched32, untouched32},
    {L"a", 0, untouched32, untouched32},
};

TEST(MarkerTextScannerTest, StopsAtTheFirstMismatchKeepingEarlierFields)
{
    for (const FormatCase& c : formatCases) {
        SCOPED_TRACE(c.text);
        int32_t first = untouched32;
        int32_t second = untouched32;
        // In "a1,x" the 'a', the 1 and the comma match, then the second %d fails on 'x': the
        // result is 1 and second is untouched. "a1,2" still gives 2 although nothing is left for
        // "%%", since only stored fields are counted. " a1,2" gives 0 because a literal does not
        // skip leading blanks.
        EXPECT_EQ(MarkerTextScanner::scan(std::wstring(c.text), L"a%d,%d%%b", {&first, &second}), c.assigned);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
    // A blank in the format matches any run of white space, none included.
    int32_t value = 0;
    EXPECT_EQ(MarkerTextScanner::scan(std::wstring(L"x\t\n 5"), L"x %d", {&value}), 1);
    EXPECT_EQ(MarkerTextScanner::scan(std::wstring(L"x5"), L"x %d", {&value}), 1);
}

TEST(MarkerTextScannerTest, NeverReadsPastTheGivenLength)
{
    // The characters behind the length would complete the number.
    const wchar_t text[] = L"12345";
    int32_t value = 0;
    // Two characters of "12345" give 12; reading on to the terminator would give 12345.
    EXPECT_EQ(MarkerTextScanner::scan(text, 2, L"%d", {&value}), 1);
    EXPECT_EQ(value, 12);
    double number = 0.0;
    const wchar_t exponent[] = L"1e5";
    // With length 2 the text is "1e", an exponent without digits, so nothing is assigned. Length 0
    // behaves like an empty text.
    EXPECT_EQ(MarkerTextScanner::scan(exponent, 2, L"%le", {&number}), 0);
    EXPECT_EQ(MarkerTextScanner::scan(exponent, 0, L"%le", {&number}), 0);
}

TEST(MarkerTextScannerTest, RefusesFormatsAndTargetsItDoesNotKnow)
{
    int32_t value = 0;
    double number = 0.0;
    // Three kinds of misuse: a conversion that is not supported, a target whose type does not fit
    // the conversion, and fewer targets than conversions. Each throws instead of returning a
    // smaller count, so a caller can tell a wrong call from text that does not match.
    EXPECT_THROW(MarkerTextScanner::scan(std::wstring(L"1"), L"%x", {&value}), std::invalid_argument);
    EXPECT_THROW(MarkerTextScanner::scan(std::wstring(L"1"), L"%le", {&value}), std::invalid_argument);
    EXPECT_THROW(MarkerTextScanner::scan(std::wstring(L"1 2"), L"%le %le", {&number}), std::invalid_argument);
}

TEST(MarkerTextScannerTest, LeadingIntegersReadLikeACConversion)
{
    EXPECT_EQ(MarkerTextScanner::readLeadingInteger(L"  -42abc", INT32_MIN, INT32_MAX), -42);
    EXPECT_EQ(MarkerTextScanner::readLeadingInteger(L"abc", INT32_MIN, INT32_MAX), 0);
    EXPECT_EQ(MarkerTextScanner::readLeadingInteger(L"", INT32_MIN, INT32_MAX), 0);
    // The limits are passed in, and a number outside them gives 0, just like text without digits.
    // A result of 0 therefore does not tell whether a number was read. The same text fits the
    // 64-bit limits in the next check.
    EXPECT_EQ(MarkerTextScanner::readLeadingInteger(L"2147483648", INT32_MIN, INT32_MAX), 0);
    EXPECT_EQ(MarkerTextScanner::readLeadingInteger(L"2147483648", INT64_MIN, INT64_MAX), 2147483648LL);
}

}  // namespace
