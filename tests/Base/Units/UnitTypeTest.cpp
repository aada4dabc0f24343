/*
 * Pins the mapping between unit types, their fixed numbers, their display texts and the texts they
 * are read from. One table drives the main test, which takes each row through the converter in
 * both directions: type to name and symbol, and accepted text back to type. The remaining tests
 * cover what a table of valid rows can't show: near misses in matching, the exact character codes
 * of the degree sign, and the answers for texts and numbers outside the table. The converter is
 * const throughout and keeps nothing between calls that the tests rely on.
 */
#include "Base/Units/UnitType.h"

#include <gtest/gtest.h>

namespace {

using Base::UnitType;

// One expected unit. The number is held apart from the enumerator so that reordering the
// enumeration fails the test instead of silently shifting the values.
struct TypeRow {
    int value;
    UnitType type;
    const wchar_t* name;
    const wchar_t* symbol;
    std::vector<const wchar_t*> accepted;
};

// Builds the table on the first call and hands out the same object afterwards, so rows can be held
// by reference while looping.
const std::vector<TypeRow>& typeRows()
{
    static const std::vector<TypeRow> rows = {
        {0, UnitType::ArbitraryUnit, L"a.u.", L"a.u.", {L"arbitrary", L"a.u."}},
        {1, UnitType::Ampere, L"Ampere", L"A", {L"ampere", L"a"}},
        {2, UnitType::Count, L"Count", L"cts", {L"count", L"cnt", L"counts", L"cts"}},
        {3, UnitType::CountPerSecond, L"Count/second", L"cts/s", {L"counts/second", L"cts/s"}},
        {4, UnitType::Decibel, L"Decibel", L"dB", {L"decibel", L"db"}},
        {5, UnitType::Degree, L"Degree", L"\u00B0", {L"degree", L"deg", L"\u00B0"}},
        {6, UnitType::DegreePerHertz, L"Degree/Hertz", L"\u00B0Hz", {L"degree/hertz", L"deg/hertz", L"\u00B0Hz"}},
        {7, UnitType::ElectronVolt, L"ElectronVolt", L"eV", {L"electronvolt", L"ev"}},
        {8, UnitType::Hertz, L"Hertz", L"Hz", {L"hertz", L"hz"}},
        {9, UnitType::Kelvin, L"Kelvin", L"K", {L"kelvin", L"k"}},
        {10, UnitType::Meter, L"Meter", L"m", {L"meter", L"m"}},
        {11, UnitType::MeterPerSecond, L"Meter/second", L"m/s", {L"meter/second", L"m/s"}},
        {12, UnitType::MeterPerVolt, L"Meter/Volt", L"m/V", {L"meter/volt", L"m/V"}},
        {13, UnitType::Newton, L"Newton", L"N", {L"newton", L"n"}},
        {14, UnitType::NewtonPerMeter, L"Newton/meter", L"N/m", {L"newton/meter", L"n/m"}},
        {15, UnitType::NewtonPerVolt, L"Newton/Volt", L"N/V", {L"newton/volt", L"n/v"}},
        {16, UnitType::Percent, L"Percent", L"%", {L"percent", L"%"}},
        {17, UnitType::Second, L"Second", L"s", {L"seconds", L"second", L"s"}},
        {18, UnitType::Volt, L"Volt", L"V", {L"volt", L"v"}},
        {19, UnitType::VoltPerSecond, L"Volt/second", L"V/s", {L"volt/second", L"v/s"}},
        {20, UnitType::Watt, L"Watt", L"W", {L"watt", L"w"}},
        {21, UnitType::None, L"--", L"", {L"--", L""}},
    };
    return rows;
}

Base::String upper(const wchar_t* text)
{
    return Base::String(text).toUpper();
}

TEST(UnitTypeTest, EveryTypeHasItsValueNameSymbolAndAcceptedTexts)
{
    const Base::UnitTypeConverter converter;
    // Numbers 0 to 21 give 22 rows. A new unit type needs a row here and a new count, and the
    // out-of-range value 22 used further down has to move up with it.
    ASSERT_EQ(typeRows().size(), 22u);
    for (const TypeRow& row : typeRows()) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(static_cast<int>(row.type), row.value);
        EXPECT_EQ(converter.getUnitName(row.type), row.name);
        EXPECT_EQ(converter.getUnitSymbol(row.type), row.symbol);
        for (const wchar_t* text : row.accepted) {
            EXPECT_EQ(converter.getUnitType(text), row.type) << Base::String(text).getString(false);
            EXPECT_EQ(converter.getUnitType(upper(text)), row.type) << upper(text).getString(false);
        }
    }
}

TEST(UnitTypeTest, MatchingIgnoresCaseButNothingElse)
{
    const Base::UnitTypeConverter converter;
    // Near misses show that the whole text must match. "M/V" is metre per volt, but "MV" without
    // the slash is unknown, because prefixes such as mega are not understood. A leading blank, a
    // plural "meters" or the mixed form "deg/Hz" also give None, although "deg/hertz" is accepted.
    const struct {
        const wchar_t* text;
        UnitType expected;
    } cases[] = {
        {L"CTS/S", UnitType::CountPerSecond},
        {L"Cts/s", UnitType::CountPerSecond},
        {L"M", UnitType::Meter},
        {L"MV", UnitType::None},
        {L"M/V", UnitType::MeterPerVolt},
        {L"\u00B0hZ", UnitType::DegreePerHertz},
        {L"\u00B0", UnitType::Degree},
        {L"A", UnitType::Ampere},
        {L"K", UnitType::Kelvin},
        {L"nm", UnitType::None},
        {L" m", UnitType::None},
        {L"meters", UnitType::None},
        {L"deg/Hz", UnitType::None},
        {L"Volt/Second", UnitType::VoltPerSecond},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(converter.getUnitType(c.text), c.expected) << Base::String(c.text).getString(false);
    }
}

TEST(UnitTypeTest, SymbolsUseTheRightCodePoints)
{
    const Base::UnitTypeConverter converter;
    EXPECT_EQ(converter.getUnitSymbol(UnitType::Degree), std::wstring(1, wchar_t(0xB0)));
    const Base::String perHertz = converter.getUnitSymbol(UnitType::DegreePerHertz);
    // Stops the test here on a wrong length, since the next line indexes into the text.
    ASSERT_EQ(perHertz.size(), 3u);
    EXPECT_EQ(perHertz[0], wchar_t(0xB0));
    // The narrow form is UTF-8: code point B0 becomes the two bytes C2 B0. The escape ends before
    // the H because H is not a hexadecimal digit.
    EXPECT_EQ(perHertz.getString(false), "\xC2\xB0Hz");
}

TEST(UnitTypeTest, UnknownTextsAndValuesFallBackToNone)
{
    const Base::UnitTypeConverter converter;
    // Given a text, the call looks up the type first and then its symbol, so the unknown "nm" ends
    // as the empty symbol of None.
    EXPECT_EQ(converter.getUnitSymbol(Base::String(L"Volt/Second")), L"V/s");
    EXPECT_EQ(converter.getUnitSymbol(Base::String(L"nm")), L"");
    EXPECT_EQ(converter.getUnitName(static_cast<UnitType>(22)), L"None");
    EXPECT_EQ(converter.getUnitName(static_cast<UnitType>(-1)), L"None");
    EXPECT_EQ(converter.getUnitSymbol(static_cast<UnitType>(22)), L"");
    EXPECT_EQ(converter.getUnitSymbol(static_cast<UnitType>(-1)), L"");
    // None is a regular table entry named "--", whereas a number outside the table is named
    // "None". Their symbols are both empty, so the name alone tells them apart.
    EXPECT_EQ(converter.getUnitName(UnitType::None), L"--");
}

}  // namespace
