// Number texts of the wave notes and curve text files: the C locale and three exponent digits,
// whatever locale the process runs in.
#include "PlugIns/IgorOut/Curves/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

using PlugIn::NumberStyle;

struct NumberCase {
    double value;
    NumberStyle style;
    int precision;
    const char* text;
};

TEST(NumberText, WritesThePrintfFormsWithThreeExponentDigits)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const NumberCase cases[] = {
        {15.0, NumberStyle::Scientific, 2, "1.50e+001"},
        {-0.002, NumberStyle::Scientific, 4, "-2.0000e-003"},
        {7.0, NumberStyle::Scientific, 0, "7e+000"},
        {0.5, NumberStyle::Scientific, 0, "5e-001"},
        {1e-300, NumberStyle::Scientific, 1, "1.0e-300"},
        {280.0, NumberStyle::General, 6, "280"},
        {300.0, NumberStyle::General, 6, "300"},
        {0.1, NumberStyle::General, 6, "0.1"},
        {1e-5, NumberStyle::General, 6, "1e-005"},
        {1234567.0, NumberStyle::General, 6, "1.23457e+006"},
        {1.7976931348623157e308, NumberStyle::General, 6, "1.79769e+308"},
        {280.0, NumberStyle::Fixed, 3, "280.000"},
        {-0.0, NumberStyle::General, 6, "-0"},
        {-0.0, NumberStyle::Fixed, 1, "-0.0"},
        {std::nan(""), NumberStyle::Scientific, 3, "nan"},
        {-std::nan(""), NumberStyle::General, 6, "nan"},
        {infinity, NumberStyle::Fixed, 3, "inf"},
        {-infinity, NumberStyle::Scientific, 3, "-inf"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(PlugIn::formatNumber(c.value, c.style, c.precision), c.text) << c.text;
}

TEST(NumberText, IgnoresTheProcessLocale)
{
    // A locale with a decimal comma, where the machine has one; the C library's printf would follow it.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE");
    EXPECT_EQ(PlugIn::formatNumber(2.5, NumberStyle::Fixed, 2), "2.50");
    EXPECT_EQ(PlugIn::formatNumber(2.5e10, NumberStyle::General, 6), "2.5e+010");
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!german)
        GTEST_SKIP() << "no German locale here; the C locale was checked";
}

TEST(NumberText, AppendsAndBoundsThePrecision)
{
    std::string text = "x=";
    PlugIn::appendNumber(text, 1.0, NumberStyle::Fixed, 1000);
    EXPECT_EQ(text.substr(0, 4), "x=1.");
    EXPECT_EQ(text.size(), 2u + 2u + 40u);
    EXPECT_EQ(PlugIn::formatNumber(1e308, NumberStyle::Fixed, 40).size(), 309u + 1u + 40u);
    EXPECT_EQ(PlugIn::formatNumber(12.0, NumberStyle::General, 0), "1e+001");
}

}  // namespace
