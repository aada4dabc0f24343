/*
 * Checks the conversion between int and text, which reads as much of a number as the text begins
 * with and writes plain digits in any locale.
 */
#include "Base/Numeric/IntConverter.h"

#include <gtest/gtest.h>

#include <locale>

using Base::IntConverter;
using Base::String;

TEST(IntConverterTest, ReadsTheLeadingNumberOrZero)
{
    // Leading blanks and a sign directly before the digits are accepted, and reading stops at the
    // first other character, so "1,000" gives 1. A value just outside the int range gives 0, not
    // the nearest limit.
    const struct {
        const wchar_t* text;
        int value;
    } cases[] = {
        {L"12abc", 12},
        {L"abc", 0},
        {L"", 0},
        {L"  +7", 7},
        {L"\t-42 rest", -42},
        {L"2147483647", 2147483647},
        {L"2147483648", 0},
        {L"-2147483648", -2147483647 - 1},
        {L"-2147483649", 0},
        {L"1,000", 1},
        {L"- 5", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntConverter(String(c.text)).toInt(), c.value) << c.text;
    }
    IntConverter converter(5);
    converter.setInt(L"x");
    EXPECT_EQ(static_cast<int>(converter), 0);
}

TEST(IntConverterTest, WritesPlainDecimalText)
{
    // A grouping locale must not leak into the text.
    struct Grouping : std::numpunct<wchar_t> {
        // Groups of three digits would turn 1234567 into 1,234,567.
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale takes ownership of the facet. The previous global locale is put back at the end,
    // since later tests in the process share it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    EXPECT_EQ(IntConverter(-5).toString(), L"-5");
    EXPECT_EQ(IntConverter(1234567).toString(), L"1234567");
    EXPECT_EQ(static_cast<String>(IntConverter(-2147483647 - 1)), L"-2147483648");
    EXPECT_EQ(IntConverter(String(L"1234567")).toInt(), 1234567);
    std::locale::global(previous);
}
