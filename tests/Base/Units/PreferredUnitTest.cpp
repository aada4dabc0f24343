/*
 * Checks how UnitManager moves a value from the unit of a given key to the unit best suited for
 * display, and how it writes the result. A value is first scaled to the base unit of its type,
 * then a unit is picked from that type's preferred set, and the scaled number is put into text.
 * Tables of inputs and expected results cover this path, with separate tests for unknown keys,
 * overflow, exponents, prefixes and the process locale.
 */
#include "Base/Core/Exception.h"
#include "Base/Units/UnitExceptions.h"
#include "Base/Units/UnitManager.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

namespace {

using Base::String;
using Base::UnitManager;

// The value is given in the unit of key. With decimalPoint set, a whole number gets a trailing
// ".0". The quantity text joins the other two with a blank, which is left out when the unit text
// is empty.
struct FormatRow {
    double value;
    const wchar_t* key;
    bool decimalPoint;
    const wchar_t* valueText;
    const wchar_t* unitText;
    const wchar_t* quantityText;
};

// For 2500 nm the base value is 2.5e-6 m, the largest preferred unit not above it is the
// micrometre, and the text is 2.5. Numbers keep six significant digits, so 1234567 K becomes
// 1.23457 e6. Rounding comes after the choice of unit: 999.9999 mV prints as 1000 mV and does not
// move up to V. An unknown key such as foo is itself shown as the unit.
const FormatRow formatRows[] = {
    {0.0015, L"m", false, L"1.5", L"mm", L"1.5 mm"},
    {0.001, L"m", false, L"1", L"mm", L"1 mm"},
    {1, L"Meter", false, L"1000", L"mm", L"1000 mm"},
    {2500, L"nm", false, L"2.5", L"\u00B5m", L"2.5 \u00B5m"},
    {0.002, L"mm", false, L"2", L"\u00B5m", L"2 \u00B5m"},
    {-0.0015, L"m", false, L"-1.5", L"mm", L"-1.5 mm"},
    {0, L"m", false, L"0", L"nm", L"0 nm"},
    {0, L"m", true, L"0.0", L"nm", L"0.0 nm"},
    {1e-17, L"m", false, L"0", L"nm", L"0 nm"},
    {-0.0, L"V", false, L"0", L"V", L"0 V"},
    {3, L"V", true, L"3.0", L"V", L"3.0 V"},
    {123.456789, L"V", false, L"123.457", L"V", L"123.457 V"},
    {999.9999, L"mV", false, L"1000", L"mV", L"1000 mV"},
    {5e-12, L"A", false, L"0.005", L"nA", L"0.005 nA"},
    {0.5, L"N/m", false, L"500", L"mN/m", L"500 mN/m"},
    {0.75, L"W", false, L"750", L"mW", L"750 mW"},
    {2e9, L"Hz", false, L"2000", L"MHz", L"2000 MHz"},
    {2e12, L"Hz", false, L"2 e6", L"MHz", L"2 e6 MHz"},
    {0.0001, L"s", true, L"100.0", L"\u00B5s", L"100.0 \u00B5s"},
    {1234567, L"K", false, L"1.23457 e6", L"K", L"1.23457 e6 K"},
    {5e-5, L"K", true, L"5.0 e-5", L"K", L"5.0 e-5 K"},
    {7, L"foo", false, L"7", L"foo", L"7 foo"},
    {3, L"a.u.", false, L"3", L"a.u.", L"3 a.u."},
    // Beyond the documented rows: exponent forms, negative zero and tiny negative values of
    // types without a set (the sign goes only from a written zero), not-a-number (counts as
    // zero), the empty key and the zero units of the count types.
    {-2.5e-7, L"K", false, L"-2.5 e-7", L"K", L"-2.5 e-7 K"},
    {1.5e100, L"V", true, L"1.5 e97", L"kV", L"1.5 e97 kV"},
    {1e-100, L"K", true, L"1.0 e-100", L"K", L"1.0 e-100 K"},
    {-0.0, L"K", false, L"0", L"K", L"0 K"},
    {-1e-20, L"mK", true, L"-1.0 e-20", L"mK", L"-1.0 e-20 mK"},
    {-1e-20, L"nope", false, L"-1 e-20", L"nope", L"-1 e-20 nope"},
    {std::numeric_limits<double>::quiet_NaN(), L"m", false, L"0", L"nm", L"0 nm"},
    {7, L"", false, L"7", L"", L"7"},
    {0, L"kcts", false, L"0", L"cts", L"0 cts"},
    {0, L"Mcts/s", false, L"0", L"cts/s", L"0 cts/s"},
    {0, L"Gcts", true, L"0.0", L"cts", L"0.0 cts"},
};

TEST(PreferredUnitTest, FormattingTable)
{
    const UnitManager& manager = UnitManager::getInstance();
    for (const FormatRow& row : formatRows) {
        // std::to_string writes six decimals, so 1e-17 shows as 0.000000 in the trace; the key
        // helps to find such a row.
        SCOPED_TRACE(String(row.key).getString(false) + " " + std::to_string(row.value));
        EXPECT_EQ(manager.getPreferredValueString(row.value, row.key, row.decimalPoint), row.valueText);
        EXPECT_EQ(manager.getPreferredUnitString(row.value, row.key), row.unitText);
        EXPECT_EQ(manager.getPreferredQuantityString(row.value, row.key, row.decimalPoint), row.quantityText);
    }
}

TEST(PreferredUnitTest, IntegerOverloadsNeverAddADecimalPoint)
{
    const UnitManager& manager = UnitManager::getInstance();
    // An int value takes no decimal-point flag and prints without ".0", also after scaling:
    // 3000000 Hz becomes 3 MHz.
    EXPECT_EQ(manager.getPreferredValueString(42, String(L"mV")), L"42");
    EXPECT_EQ(manager.getPreferredQuantityString(42, String(L"mV")), L"42 mV");
    EXPECT_EQ(manager.getPreferredQuantityString(0, String(L"m")), L"0 nm");
    EXPECT_EQ(manager.getPreferredQuantityString(3000000, String(L"Hz")), L"3 MHz");
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit in
    // an int. Its magnitude must survive the conversion without overflow.
    EXPECT_EQ(manager.getPreferredQuantityString(-2147483647 - 1, String(L"K")), L"-2.14748 e9 K");
}

// Each type's preferred set and zero unit, seen through the unit the values end up in.
TEST(PreferredUnitTest, EveryTypeChoosesFromItsOwnSet)
{
    const UnitManager& manager = UnitManager::getInstance();
    // Values are in the unit of key, and the expected units are named by key, hence um with a
    // plain u. Zero has a unit of its own: 1e-12 m/s falls to the smallest unit, nm/s, but 0 stays
    // in m/s. A set may leave out units that exist, so 1e-6 N goes to nN although uN is a known
    // key. Kelvin has no scaling here: 5e6 mK stays in mK.
    const struct {
        const wchar_t* key;
        std::vector<std::pair<double, const wchar_t*>> valueToUnit;
    } cases[] = {
        {L"Meter", {{0, L"nm"}, {1e-12, L"nm"}, {1e-6, L"um"}, {1e3, L"mm"}}},
        {L"m/s", {{0, L"m/s"}, {1e-12, L"nm/s"}, {2e-6, L"um/s"}, {0.5, L"mm/s"}, {5, L"m/s"}}},
        {L"s", {{0, L"s"}, {1e-9, L"us"}, {0.01, L"ms"}, {60, L"s"}}},
        {L"A", {{0, L"nA"}, {1e-9, L"nA"}, {1e-5, L"uA"}, {2, L"mA"}}},
        {L"Hz", {{0, L"Hz"}, {0.5, L"Hz"}, {1500, L"kHz"}, {1e9, L"MHz"}}},
        {L"1/ms", {{0, L"Hz"}, {1, L"kHz"}, {2000, L"MHz"}}},
        {L"V", {{0, L"V"}, {1e-6, L"mV"}, {1, L"V"}, {1e4, L"kV"}}},
        {L"V/s", {{0, L"V/s"}, {0.2, L"mV/s"}, {2, L"V/s"}}},
        {L"eV", {{0, L"eV"}, {0.1, L"eV"}, {1486.6, L"keV"}, {2e6, L"MeV"}}},
        {L"N", {{0, L"nN"}, {1e-10, L"nN"}, {1e-6, L"nN"}, {0.01, L"mN"}, {10, L"N"}}},
        {L"N/m", {{0, L"N/m"}, {0.01, L"mN/m"}, {3, L"N/m"}}},
        {L"m/V", {{0, L"nm/V"}, {1e-8, L"nm/V"}, {1e-5, L"um/V"}, {0.01, L"mm/V"}, {2, L"m/V"}}},
        {L"N/V", {{0, L"N/V"}, {1e-9, L"nN/V"}, {1e-6, L"uN/V"}, {0.1, L"mN/V"}, {1, L"N/V"}}},
        {L"W", {{0, L"W"}, {0.5, L"mW"}, {5, L"W"}, {5000, L"kW"}}},
        {L"deg", {{0, L"\u00B0"}, {0.5, L"\u00B0"}, {720, L"\u00B0"}}},
        {L"deg/Hz", {{0, L"\u00B0/Hz"}, {3, L"\u00B0/Hz"}}},
        {L"Count", {{0, L"cts"}, {0.5, L"cts"}, {5000, L"kcts"}, {5e9, L"Mcts"}}},
        {L"Gcts/s", {{0, L"cts/s"}, {1e-7, L"cts/s"}, {2e-3, L"Mcts/s"}}},
        {L"decibel", {{0, L"dB"}, {-3, L"dB"}}},
        {L"percent", {{0, L"%"}, {50, L"%"}}},
        {L"mK", {{0, L"mK"}, {5e6, L"mK"}}},
        {L"ArbitraryUnit", {{0, L"--"}, {3, L"--"}}},
        {L"_", {{0, L"--"}, {3, L"--"}}},
    };
    for (const auto& c : cases) {
        for (const auto& expected : c.valueToUnit) {
            SCOPED_TRACE(String(c.key).getString(false) + " " + std::to_string(expected.first));
            // Addresses are compared because different keys can have units with the same symbol
            // and factor, such as m and Meter, and the test must tell which one was picked.
            EXPECT_EQ(&manager.getPreferredUnit(expected.first, c.key), &manager.getUnit(expected.second));
        }
    }
}

TEST(PreferredUnitTest, PreferredUnitAndValue)
{
    const UnitManager& manager = UnitManager::getInstance();
    // An unknown key does not throw here. It yields the unit of key "--" with factor 1 and an
    // empty symbol, so the caller's key can be seen only in the string functions.
    const Base::Unit& fallback = manager.getPreferredUnit(7, L"foo");
    EXPECT_EQ(&fallback, &manager.getUnit(L"--"));
    EXPECT_EQ(fallback.factor, 1.0);
    EXPECT_EQ(fallback.symbol, L"");
    EXPECT_EQ(manager.getPreferredUnit(0.0015, L"m").factor, 0.001);

    EXPECT_EQ(manager.getPreferredValue(0.0015, L"m"), 1.5);
    EXPECT_EQ(manager.getPreferredValue(5, L"K"), 5.0);
    // Factor 1 leaves the value of an unknown key unchanged.
    EXPECT_EQ(manager.getPreferredValue(-7.25, L"nope"), -7.25);
    EXPECT_EQ(manager.getPreferredValue(-1e-17, L"V"), 0.0);
    // -0.0 equals 0.0 in a comparison, so the check above would also pass with a negative zero;
    // the sign bit has to be tested separately.
    EXPECT_FALSE(std::signbit(manager.getPreferredValue(-1e-17, L"V")));
}

TEST(PreferredUnitTest, QuantityInputUsesItsUnitsSymbolAsKey)
{
    const UnitManager& manager = UnitManager::getInstance();
    // The symbol nm is also a key, so the quantity is converted: 2500 nm becomes 2.5 in
    // micrometres.
    EXPECT_EQ(manager.getPreferredQuantity(Base::Quantity(2500, L"nm")).toString(), L"2.5 \u00B5m");
    // The symbol "µm" is no key: the value stays as it is, in the unit of key "--".
    const Base::Quantity micro = manager.getPreferredQuantity(Base::Quantity(2500, L"um"));
    EXPECT_EQ(static_cast<double>(micro), 2500.0);
    EXPECT_EQ(micro, Base::Quantity(2500, L"--"));
    // A quantity without a unit has no symbol to look up, so the call throws instead of falling
    // back to "--".
    EXPECT_THROW(manager.getPreferredQuantity(Base::Quantity()), Base::InvalidQuanitityException);
}

TEST(PreferredUnitTest, OverflowOfTheConversionIsAMathError)
{
    const UnitManager& manager = UnitManager::getInstance();
    // Either step of the conversion can overflow a double, whose limit is about 1.8e308. 1e300 GHz
    // already does so in the base unit, at 1e309 Hz. 1e307 m fits there but would be 1e310 mm. By
    // contrast 1e299 GHz passes, as 1e308 Hz and then 1e302 MHz.
    for (const auto& c : {std::make_pair(1e300, L"GHz"), std::make_pair(-1e306, L"kcts"), std::make_pair(1e307, L"m"),
                          std::make_pair(1.7e308, L"Meter")}) {
        EXPECT_EQ(
            thrownMessage<Base::MathException>([&] { manager.getPreferredValueString(c.first, c.second, false); }),
            L"Floating point overflow");
    }
    // Non-overflowing extremes and values that are already infinite pass through.
    EXPECT_EQ(manager.getPreferredQuantityString(1e299, L"GHz", false), L"1 e302 MHz");
    // Kelvin values are not scaled, so even a number close to the limit cannot overflow.
    EXPECT_EQ(manager.getPreferredQuantityString(1.7e308, L"K", false), L"1.7 e308 K");
    // Infinity is above every factor, so the largest unit of the voltage set is chosen.
    EXPECT_EQ(manager.getPreferredQuantityString(std::numeric_limits<double>::infinity(), L"V", false), L"inf kV");
}

TEST(PreferredUnitTest, UnitExponent3)
{
    // The result is the decimal exponent of the magnitude, rounded down to a multiple of three.
    // For 0.0015 the exponent is -3 and stays; 1e-10 goes down to -12, and 0.5, with exponent -1,
    // to -3. Zero has no logarithm and is defined as 0. The last two values probe the largest and
    // smallest exponents of a double.
    const struct {
        double value;
        int expected;
    } cases[] = {{0, 0},       {-0.0, 0}, {1500, 3}, {999, 0},    {1000, 3},    {0.5, -3},     {0.0015, -3},
                 {1e-10, -12}, {-2e7, 6}, {1, 0},    {0.001, -3}, {1e308, 306}, {5e-324, -324}};
    for (const auto& c : cases) {
        EXPECT_EQ(UnitManager::unitExponent3(c.value), c.expected) << c.value;
    }
    // Neither value has a decimal exponent, so this function throws, although the formatting
    // functions accept both.
    for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { UnitManager::unitExponent3(bad); }),
                  L"Invalid floating point operation");
    }
}

TEST(PreferredUnitTest, UnitPrefixCoversPowersFromMinus24To24)
{
    // Powers absent from this map must give an empty text and not the nearest prefix. The loop
    // therefore runs over the gaps, such as 4 or -11, and a few steps past both ends.
    const std::map<int, const wchar_t*> named = {
        {-24, L"y"}, {-21, L"z"}, {-18, L"a"}, {-15, L"f"}, {-12, L"p"}, {-10, L"A"}, {-9, L"n"},
        {-6, L"u"},  {-3, L"m"},  {-2, L"c"},  {-1, L"d"},  {1, L"da"},  {2, L"h"},   {3, L"k"},
        {6, L"M"},   {9, L"G"},   {12, L"T"},  {15, L"P"},  {18, L"E"},  {21, L"Z"},  {24, L"Y"}};
    for (int power = -30; power <= 30; ++power) {
        const auto it = named.find(power);
        EXPECT_EQ(UnitManager::unitPrefix(power), it == named.end() ? L"" : it->second) << power;
    }
    // A range check has to come before arithmetic on the power, since an offset or negation could
    // overflow at the ends of int.
    EXPECT_EQ(UnitManager::unitPrefix(std::numeric_limits<int>::min()), L"");
    EXPECT_EQ(UnitManager::unitPrefix(std::numeric_limits<int>::max()), L"");
}

// A desktop locale with a decimal comma and digit grouping must not leak into the texts.
struct CommaPunct : std::numpunct<wchar_t> {
    wchar_t do_decimal_point() const override { return L','; }
    wchar_t do_thousands_sep() const override { return L'.'; }
    // The string holds one char of value 3, meaning groups of three digits. A stream with this
    // facet would write 1234.5 as 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};

TEST(PreferredUnitTest, TextsIgnoreTheProcessLocale)
{
    // Streams created from here on take the new global locale, which is how a comma could get into
    // the texts. The locale owns the facet and deletes it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    const UnitManager& manager = UnitManager::getInstance();
    EXPECT_EQ(manager.getPreferredQuantityString(0.0015, L"m", true), L"1.5 mm");
    EXPECT_EQ(manager.getPreferredQuantityString(1234567, L"K"), L"1.23457 e6 K");
    EXPECT_EQ(Base::Quantity(1234.5, L"mm").toString(), L"1234.5 mm");
    // The checks above use EXPECT, which carries on after a failure, so this line is still
    // reached. An ASSERT would return early and leave the comma locale to later tests.
    std::locale::global(previous);
}

}  // namespace
