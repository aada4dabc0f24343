/*
 * Pins down how an axis description turns a raw unit, offset and length into a readable label.
 * Most tests are tables: a row builds a description, normalizeUnit or applySiPrefix rescales it,
 * and the resulting unit and numbers are compared with the row. The remaining tests cover the
 * title text, equality and copying, and extreme input such as NaN, infinity and very long units.
 */
#include "Main/Preview/AxisDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

using Gui::AxisDescription;

// Takes the offset before the length, while the constructor wants the length first. Name Z and
// size 256 are fixed here because the normalisation test checks that both survive.
AxisDescription described(const Base::String& unit, double offset, double length)
{
    return AxisDescription(L"Z", unit, 256, length, offset, false);
}

// Narrow UTF-8 text lets a failed comparison print the unit readably.
std::string utf8(const Base::String& text)
{
    return QString::fromStdWString(text).toStdString();
}

TEST(AxisDescriptionTest, NormalisationChoosesTheSymbolAndPrefixThatSuitTheRange)
{
    struct Case {
        const wchar_t* unit;
        double offset;
        double length;
        const wchar_t* expectedUnit;
        double expectedOffset;
        double expectedLength;
    };
    // The spelling of a unit decides whether it is scaled: "deg" and "s" keep their numbers, while
    // "degree" and "seconds" take a prefix. Decibel units and the already prefixed mV stay as they
    // are, and an unknown unit such as "furlong" becomes empty with its values untouched.
    const Case cases[] = {
        {L"m", 0.0, 5e-9, L"nm", 0.0, 5.0},
        {L"V", 0.0, 0.0, L"pV", 0.0, 0.0},
        {L"A", 0.0, 5e-5, L"\u00B5A", 0.0, 50.0},
        {L"m", -0.0, 0.0, L"pm", 0.0, 0.0},
        {L"dBm", -3.0, 7e-3, L"dBm", -3.0, 7e-3},
        {L"dB", 0.0, 5000.0, L"dB", 0.0, 5000.0},
        {L"cts", 0.0, 20000.0, L"kcts", 0.0, 20.0},
        {L"cts/s", 0.0, 5e6, L"kcts/s", 0.0, 5000.0},
        {L"cts/s", 2e6, 5e6, L"Mcts/s", 2.0, 5.0},
        {L"deg", 0.0, 0.05, L"\u00B0", 0.0, 0.05},
        {L"deg", 0.0, 5000.0, L"\u00B0", 0.0, 5000.0},
        {L"degree", 0.0, 0.05, L"m\u00B0", 0.0, 50.0},
        {L"s", 0.0, 1e-6, L"s", 0.0, 1e-6},
        {L"s", 1e9, 1e9, L"s", 1e9, 1e9},
        {L"seconds", 0.0, 1e-6, L"\u00B5s", 0.0, 1.0},
        {L"eV", 0.0, 1500.0, L"eV", 0.0, 1500.0},
        {L"mV", 0.0, 0.05, L"mV", 0.0, 0.05},
        {L"mV", 2000.0, 5000.0, L"mV", 2000.0, 5000.0},
        {L"m", -2000.0, 2500.0, L"km", -2.0, 2.5},
        {L"Hz", 2e9, 1e9, L"GHz", 2.0, 1.0},
        {L"meter", 0.5, 2.0, L"m", 0.5, 2.0},
        {L"furlong", 0.0, 5e-9, L"", 0.0, 5e-9},
        {L"", 0.0, 5e-9, L"", 0.0, 5e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.unit) + " " + std::to_string(c.offset) + " " + std::to_string(c.length));
        AxisDescription description = described(c.unit, c.offset, c.length);
        description.normalizeUnit();
        EXPECT_EQ(utf8(description.getUnit()), utf8(c.expectedUnit));
        EXPECT_NEAR(description.getOffset(), c.expectedOffset, 1e-12);
        // The tolerance grows with lengths above 1: an expected 5000 allows 5e-9, whereas 0.05
        // allows 1e-12.
        EXPECT_NEAR(description.getLength(), c.expectedLength, 1e-12 * std::max(1.0, c.expectedLength));
        EXPECT_EQ(description.getName(), L"Z");
        EXPECT_EQ(description.getSize(), 256);
    }
}

TEST(AxisDescriptionTest, RescaledEndsSnapToANearbyIntegerOnly)
{
    // 2000.0000004 m becomes 2.0000000004 km, which is 2; the length of 2.5 km is no integer.
    AxisDescription description = described(L"m", 2000.0000004, 2500.0);
    description.normalizeUnit();
    EXPECT_EQ(description.getUnit(), L"km");
    // Exact equality is intended, since a tolerance would also accept the unsnapped 2.0000000004.
    // Together the cases place the snapping limit between 4e-10, which snaps, and 1e-5, which does
    // not.
    EXPECT_EQ(description.getOffset(), 2.0);
    EXPECT_NEAR(description.getLength(), 2.5, 1e-9);
    EXPECT_NE(description.getLength(), 2.0);
    EXPECT_NE(description.getLength(), 3.0);

    // Just beyond the tolerance the value stays as it is.
    AxisDescription far = described(L"m", 2000.01, 2500.0);
    far.normalizeUnit();
    EXPECT_NEAR(far.getOffset(), 2.00001, 1e-12);

    // Just below an integer snaps up to it.
    AxisDescription up = described(L"m", 6999.9999999, 1000.0);
    up.normalizeUnit();
    EXPECT_EQ(up.getOffset(), 7.0);
}

TEST(AxisDescriptionTest, PrefixRulesAreStrictBelowAndInclusiveAbove)
{
    struct Case {
        double a;
        double b;
        const wchar_t* prefix;
        double divisor;
    };
    // Below 1 the larger magnitude decides: 1e-10 with 0 already leaves p for n. M and G need both
    // magnitudes to reach the limit, so 1e6 with 999999 gets only k. For k the mean counts: 1e-12
    // and 1999 average about 999.5 and stay unscaled, while 2000 brings the mean to 1000.
    const Case cases[] = {
        {0.0, 0.0, L"p", 1e-12},
        {9.9e-11, -9.9e-11, L"p", 1e-12},
        {1e-10, 1e-10, L"n", 1e-9},
        {1e-10, 0.0, L"n", 1e-9},
        {1e-7, 1e-7, L"\u00B5", 1e-6},
        {1e-4, 0.0, L"m", 1e-3},
        {0.1, 0.0, L"", 1.0},
        {0.5, 999.0, L"", 1.0},
        {1000.0, 1000.0, L"k", 1000.0},
        {-1000.0, 1000.0, L"k", 1000.0},
        {999.999, 1000.0, L"", 1.0},
        {1e6, 1e6, L"M", 1e6},
        {1e6, 999999.0, L"k", 1000.0},
        {1e9, -1e9, L"G", 1e9},
        // One end small, one large: no rule of both ends applies, only the mean of the magnitudes.
        {1e-12, 1999.0, L"", 1.0},
        {1e-12, 2000.0, L"k", 1000.0},
        {-5e-5, 1e9, L"k", 1000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        double a = c.a;
        double b = c.b;
        // Both numbers are rescaled in place through the pointers, so the row is copied first and
        // its originals serve for the expected quotients.
        const Base::String unit = AxisDescription::applySiPrefix(L"m", &a, &b);
        EXPECT_EQ(utf8(unit), utf8(Base::String(c.prefix) + L"m"));
        EXPECT_DOUBLE_EQ(a, c.a / c.divisor);
        EXPECT_DOUBLE_EQ(b, c.b / c.divisor);
    }

    // The micro sign is the one character U+00B5, not the Greek mu.
    double a = 5e-6;
    double b = 0.0;
    const Base::String micro = AxisDescription::applySiPrefix(L"", &a, &b);
    // With an empty unit the result is the bare prefix. The size is asserted first because
    // indexing an empty string would prove nothing.
    ASSERT_EQ(micro.size(), 1u);
    EXPECT_EQ(micro[0], static_cast<wchar_t>(0x00B5));

    // A null pointer for one end means no prefix is chosen and the unit comes back unchanged.
    EXPECT_EQ(AxisDescription::applySiPrefix(L"m", nullptr, &b), L"m");
}

TEST(AxisDescriptionTest, TitleShowsTheUnitInBracketsUnlessThereIsNone)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* unit;
        const char* title;
    };
    // One single space counts as no unit, but two spaces are shown in brackets like any other
    // text.
    const Case cases[] = {
        {L"Z", L"nm", "Z [nm]"},
        {L"Z", L"", "Z"},
        {L"Z", L" ", "Z"},
        {L"Z", L"  ", "Z [  ]"},
        {L"", L"", ""},
        {L"I(V)", L"\u00B5A", "I(V) [\u00B5A]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AxisDescription(c.name, c.unit, 1, 1.0, 0.0, false).getTitle().toStdString(), c.title);
    }
}

TEST(AxisDescriptionTest, EqualityComparesEveryFieldButTheTraceDirection)
{
    const AxisDescription base(L"X", L"nm", 100, 5.0, 1.0, false);
    EXPECT_TRUE(base == AxisDescription(L"X", L"nm", 100, 5.0, 1.0, true));
    EXPECT_FALSE(base != AxisDescription(L"X", L"nm", 100, 5.0, 1.0, true));
    // Each entry departs from base in one field only, so a field dropped from the comparison makes
    // its own entry fail. The differences of 1e-7 show that numbers are compared without a
    // tolerance.
    const AxisDescription different[] = {
        AxisDescription(L"Y", L"nm", 100, 5.0, 1.0, false),
        AxisDescription(L"X", L"pm", 100, 5.0, 1.0, false),
        AxisDescription(L"X", L"nm", 101, 5.0, 1.0, false),
        AxisDescription(L"X", L"nm", 100, 5.0000001, 1.0, false),
        AxisDescription(L"X", L"nm", 100, 5.0, 1.0000001, false),
    };
    for (const AxisDescription& other : different) {
        EXPECT_FALSE(base == other) << other.getTitle().toStdString();
        EXPECT_TRUE(base != other);
    }

    // Starting from an unequal description makes the later equality evidence that the assignment
    // replaced the name.
    AxisDescription copy = different[0];
    copy = base;
    EXPECT_TRUE(copy == base);
    EXPECT_EQ(AxisDescription(base).isTraceRev(), false);
}

TEST(AxisDescriptionTest, HostileValuesNormaliseWithoutFailing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Base::String longUnit(10000, L'x');
    struct Case {
        Base::String unit;
        double offset;
        double length;
    };
    // The magnitudes of 1e308 and 1e308 add up to more than a double can hold, and denorm_min is
    // the smallest positive double, so these rows reach both ends of the number range.
    const Case cases[] = {
        {L"m", nan, 5.0}, {L"m", 0.0, nan}, {L"m", inf, 1.0}, {L"m", -inf, inf}, {L"m", 1e308, 1e308},
        {L"m", -1e308, 1e308}, {L"V", std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min()}, {longUnit, 1.0, 1.0}, {L"dB" + longUnit, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        AxisDescription description = described(c.unit, c.offset, c.length);
        description.normalizeUnit();
        // The title is discarded; building it from a 10000-character unit just has to complete.
        description.getTitle();
        // A value that was not a number never turns into one by snapping.
        if (std::isnan(c.offset)) {
            // NaN is unequal even to itself, so isnan is needed here in place of an equality
            // check.
            EXPECT_TRUE(std::isnan(description.getOffset()));
        }
        if (std::isnan(c.length)) {
            EXPECT_TRUE(std::isnan(description.getLength()));
        }
    }
    // A unit that merely begins with dB is kept whole, however long its tail, instead of being
    // emptied like an unknown one.
    AxisDescription decibels = described(L"dB" + longUnit, 1.0, 1.0);
    decibels.normalizeUnit();
    EXPECT_EQ(decibels.getUnit(), L"dB" + longUnit);
}

}  // namespace
