// The building blocks of the curve text files: number forms, the digit rule, label lines, the
// two-column table and its X values, value texts read as numbers and the snapshot block order.
#include "PlugIns/CurveTextOut/Text/CurveText.h"
#include "PlugIns/CurveTextOut/PlugIn/CurveTextOut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace PlugIn;

constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(CurveTextNumbers, EachFormWritesTheCLocaleWithThreeExponentDigits)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    // The second argument is the number of decimals, and with 0 the point disappears too.
    // Exponents have a sign and at least three digits. formatDefault keeps six significant digits,
    // so 1234567 becomes 1.23457e+006 while 123456 stays plain, and it changes to an exponent
    // between 0.0001 and 1e-5. A negative zero keeps its sign, and values that are not finite are
    // written as words without digits.
    const Case cases[] = {
        {formatScientific(15.0, 2), "1.50e+001"},
        {formatScientific(-0.002, 4), "-2.0000e-003"},
        {formatScientific(7.0, 0), "7e+000"},
        {formatScientific(0.5, 0), "5e-001"},
        {formatScientific(-1e-300, 1), "-1.0e-300"},
        {formatScientific(std::nan(""), 3), "nan"},
        {formatScientific(infinity, 3), "inf"},
        {formatScientific(-infinity, 3), "-inf"},
        {formatScientific(-0.0, 1), "-0.0e+000"},
        {formatDefault(280.0), "280"},
        {formatDefault(300.0), "300"},
        {formatDefault(0.1), "0.1"},
        {formatDefault(1e-5), "1e-005"},
        {formatDefault(1234567.0), "1.23457e+006"},
        {formatDefault(123456.0), "123456"},
        {formatDefault(0.0001), "0.0001"},
        {formatFixed(280.0, 3), "280.000"},
        {formatFixed(-0.0, 4), "-0.0000"},
        {formatFixed(1e7, 4), "10000000.0000"},
        {formatFixed(std::nan(""), 4), "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(CurveTextNumbers, TheDigitRuleCountsPlacesOfStartAndRange)
{
    struct Case {
        double start;
        double range;
        int expected;
    };
    // Start and range both contribute: 1e12 with no range gives 13 for its thirteen places, and a
    // range of 0.5 beside a start that is not a number gives 4. A whole range such as 100 counts
    // its 3 places, whereas 12.5 gives 2 places and the 3 extra ones of the last argument. The
    // result stops at 17, the number of significant digits that identifies a double.
    const Case cases[] = {
        {0.0, 100.0, 3},
        {0.0, 12.5, 5},
        {0.0, 0.05, 5},
        {0.0, 0.0, 0},
        {1500.0, 0.25, 8},
        {0.0, -12.5, 5},
        {0.0, 1.0, 1},
        // Exact powers of ten, as the formula gives them in doubles.
        {0.0, 10.0, 2},
        {0.0, 1000.0, 4},
        {0.0, 0.1, 4},
        {0.0, 0.001, 6},
        // Beyond 32-bit integers, and inputs that are not numbers.
        {1e12, 0.0, 13},
        {0.0, 1e308, 17},
        {1e308, 0.5, 17},
        {std::nan(""), 0.5, 4},
        {infinity, 0.0, 0},
        {0.0, -infinity, 0},
        {0.0, 1e-300, 17},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(computeDigits(c.start, c.range, 3), c.expected) << c.start << " " << c.range;
    }
    // The last argument is the number of extra digits for a range with a fraction: 0.05 gives 5
    // with three of them and 2 with none.
    EXPECT_EQ(computeDigits(0.0, 0.05, 0), 2);
}

TEST(CurveTextLines, LabelsArePaddedToThirtyFourCharacters)
{
    std::string text;
    // The title is padded to 34 characters like a label, 12 + 22 here, and is followed by a line
    // holding just "# ". A label with an empty value keeps its padding, so such a line ends in
    // blanks.
    appendTitleBlock(text, "# Curve Data");
    appendLabelLine(text, "# Sample", "Cu(111)");
    appendLabelLine(text, "# Parameter mode", "");
    EXPECT_EQ(text,
              "# Curve Data" + std::string(22, ' ') + "\n# \n# Sample" + std::string(26, ' ') + "Cu(111)\n" +
                  "# Parameter mode" + std::string(18, ' ') + "\n");
    std::string aligned;
    // A text longer than its field is written whole and not cut. The default puts the text at the
    // right end of the field; the last argument set to true puts it at the left.
    appendAligned(aligned, "longer than its field", 5);
    appendAligned(aligned, "ab", 4);
    appendAligned(aligned, "cd", 4, true);
    EXPECT_EQ(aligned, "longer than its field  abcd  ");
}

TEST(CurveTextTable, ColumnsAreAsWideAsTitleOrNumbers)
{
    // Three values 0.0, 0.5, 1.0 over an axis from 0 s, step 0.5 s: one digit for X, one for Y.
    const CurveTable table("X-axis value", "I(V)", 4, computeDigits(0.0, 1.0, 3), computeDigits(0.0, 1.0, 3));
    std::string text;
    table.appendHead(text);
    // The third argument is the number of values after which the axis turns. It is 0 here, and
    // advance() is called with 1 and up, so the axis runs straight on.
    CurveXAxis x(0.0, 0.5, 0);
    const double values[] = {0.0, 0.5, 1.0};
    for (int k = 0; k < 3; ++k) {
        table.appendRow(text, x.getValue(), values[k]);
        // advance() takes the number of rows written so far, hence k + 1 after row k.
        x.advance(k + 1);
    }
    const std::string gap(13, ' ');
    // X: the title's 12 characters; Y: one digit plus 8, the length of "-1.0e+000".
    EXPECT_EQ(text,
              "# X-axis value" + gap + "     I(V)\n# ------------" + gap + "---------\n" + "      0.0e+000" + gap +
                  " 0.0e+000\n" + "      5.0e-001" + gap + " 5.0e-001\n" + "      1.0e+000" + gap + " 1.0e+000\n");

    // Equal extremes: no digits, and no point in the numbers.
    const CurveTable flat("t", "y", 1, 0, computeDigits(0.0, 0.0, 3));
    // The title "y" is shorter than the numbers, so the width is the digits plus 8, here 0 + 8.
    EXPECT_EQ(flat.getYWidth(), 8u);
    std::string row;
    flat.appendRow(row, 7.0, 0.5);
    EXPECT_EQ(row, "    7e+000" + gap + "  5e-001\n");
}

TEST(CurveTextTable, AMirroredAxisTurnsAfterHalfItsClocksByAddition)
{
    struct Case {
        int clocks;
        double start;
        double step;
        std::vector<double> expected;
    };
    // Half the clocks is an integer division. With 6 the third advance turns the step without
    // moving, which repeats the 2. With 5 the turn comes after two values, so the way back is
    // longer and ends one step below the start. With 1 the half is 0 and no turn happens.
    const Case cases[] = {
        {6, 0.0, 1.0, {0, 1, 2, 2, 1, 0}},
        {5, 0.0, 1.0, {0, 1, 1, 0, -1}},
        {1, 3.0, 1.0, {3}},
        {4, -1.0, 0.5, {-1.0, -0.5, -0.5, -1.0}},
    };
    for (const Case& c : cases) {
        CurveXAxis x(c.start, c.step, c.clocks / 2);
        std::vector<double> values;
        for (int k = 0; k < c.clocks; ++k) {
            values.push_back(x.getValue());
            x.advance(k + 1);
        }
        EXPECT_EQ(values, c.expected) << c.clocks;
    }
    // Accumulated: ten steps of 0.1 are not exactly 1.
    CurveXAxis x(0.0, 0.1, 0);
    for (int k = 1; k <= 10; ++k) {
        x.advance(k);
    }
    // The same ten additions are repeated so that the comparison can be exact; the result is just
    // below 1.
    double sum = 0.0;
    for (int k = 0; k < 10; ++k) {
        sum += 0.1;
    }
    EXPECT_EQ(x.getValue(), sum);
    EXPECT_NE(x.getValue(), 1.0);
}

TEST(CurveTextValues, ValueTextsReadAsTheirLeadingNumber)
{
    struct Case {
        std::wstring text;
        double expected;
    };
    // Leading blanks are skipped and reading stops at the first character that does not continue
    // the number, so "1e" is 1 and a text without a number is 0. Overflow gives an infinity with
    // the sign of the text, underflow gives 0. The long texts check that the exponent is not
    // judged alone: 1 with 400 zeros and e-9 is still 1e391, and the small one with e+9 is about
    // 1e-392.
    const Case cases[] = {
        {L"1.5e-3 V", 0.0015},
        {L"abc", 0.0},
        {L"", 0.0},
        {L" 42x", 42.0},
        {L".5", 0.5},
        {L"-2.", -2.0},
        {L"1e", 1.0},
        {L"-", 0.0},
        {L"+3", 3.0},
        {L"1e999", infinity},
        {L"-1e999", -infinity},
        {L"1e-999", 0.0},
        // Beyond a double's range without an exponent, or against its sign.
        {L"1" + std::wstring(400, L'0'), infinity},
        {L"-1" + std::wstring(400, L'0') + L" V", -infinity},
        {L"1" + std::wstring(400, L'0') + L"e-9", infinity},
        {L"0." + std::wstring(400, L'0') + L"1", 0.0},
        {L"0." + std::wstring(400, L'0') + L"1e+9", 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readLeadingNumber(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
    }
    struct IntegerCase {
        std::wstring text;
        bool fits;
        long long expected;
    };
    // A text without digits counts as fitting and reads as 0, and a fraction is cut off. Twenty
    // nines exceed a long long, which is the one case here that is reported as not fitting.
    const IntegerCase integers[] = {
        {L"7", true, 7},
        {L"2abc", true, 2},
        {L"abc", true, 0},
        {L"", true, 0},
        {L"-3", true, -3},
        {L"2.9", true, 2},
        {L"99999999999999999999", false, 0},
    };
    for (const IntegerCase& c : integers) {
        // The start value of -1 is expected by no case, so an expected 0 must really have been
        // written by the call.
        long long value = -1;
        EXPECT_EQ(readLeadingInteger(c.text, value), c.fits);
        if (c.fits) {
            EXPECT_EQ(value, c.expected);
        }
    }
}

TEST(CurveTextValues, SnapshotBlocksStandInReverseOrderOfAcquisition)
{
    struct Case {
        std::vector<double> values;
        long long blocks;
        std::vector<double> expected;
    };
    // The block length is the integer quotient of values and blocks, and blocks are taken from the
    // end. Seven values in 3 blocks give length 2: 6 7, then 4 5, then 2 3; the first value drops
    // out and the place left over becomes 0. With more blocks than values the length is 0 and all
    // places become 0. A count of 0 leaves the values as they are.
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6}, 3, {5, 6, 3, 4, 1, 2}},
        {{1, 2, 3, 4, 5, 6, 7}, 3, {6, 7, 4, 5, 2, 3, 0}},
        {{1, 2, 3}, 1, {1, 2, 3}},
        {{1, 2, 3}, 0, {1, 2, 3}},
        {{1, 2}, 3, {0, 0}},
        {{}, 4, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> values = c.values;
        reverseSnapshotBlocks(values, c.blocks);
        EXPECT_EQ(values, c.expected);
    }
    EXPECT_DOUBLE_EQ(convertFromDecibelVolt(20.0), 10.0);
    EXPECT_DOUBLE_EQ(convertFromDecibelVolt(-40.0), 0.01);
}

}  // namespace
