// The widths of set and point numbers in image file names.
#include "PlugIns/Utilities/Pixmaps/PixmapExporter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using PlugIn::PixmapExporter;

TEST(NumberWidthTest, DigitsOfTheLargestNumberBelowTheCount)
{
    struct Case {
        long long n;
        int width;
    };
    // The numbers run from 0 to n - 1: for 10 the largest is 9, one digit, for 11 it is 10, two
    // digits. Up to 1 the width is 0.
    const Case cases[] = {{-5, 0}, {0, 0},   {1, 0},   {2, 1},    {10, 1},   {11, 2},
                          {12, 2}, {100, 2}, {101, 3}, {1000, 3}, {1001, 4}, {LLONG_MAX, 19}};
    for (const Case& entry : cases) {
        EXPECT_EQ(PixmapExporter::getNumberWidth(entry.n), entry.width) << entry.n;
    }
}

TEST(NumberWidthTest, NumbersArePaddedToTheWidth)
{
    EXPECT_EQ(PixmapExporter::padNumber(1, 0), std::wstring(L"1"));
    // The width is a minimum. A longer number is never cut, as happens when ten sets are counted
    // from 1.
    EXPECT_EQ(PixmapExporter::padNumber(10, 1), std::wstring(L"10"));
    EXPECT_EQ(PixmapExporter::padNumber(1, 2), std::wstring(L"01"));
    EXPECT_EQ(PixmapExporter::padNumber(0, 2), std::wstring(L"00"));
    EXPECT_EQ(PixmapExporter::padNumber(12, 2), std::wstring(L"12"));
}

}  // namespace
