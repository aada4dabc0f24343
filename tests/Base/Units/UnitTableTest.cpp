/*
 * Holds the full expected table of units and compares it with what UnitManager returns for each
 * key. Further tests use the same units to check lookup, comparison, and the building of unit sets
 * from comma-separated key lists. The sets are kept in ascending order of factor, and the choice
 * of a preferred unit for a value rests on that order. The exception texts are checked last.
 */
#include "Base/Units/Unit.h"
#include "Base/Units/UnitExceptions.h"
#include "Base/Units/UnitManager.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

using Base::String;
using Base::Unit;
using Base::UnitManager;
using Base::UnitType;

// The micro sign occurs in symbols only, as the matching keys use a plain u. The degree sign below
// is also part of keys.
const String MU(L"\u00B5");
const String DEG(L"\u00B0");

// The factor is the size of the unit in the base unit of its type: 0.001 for mm, so a base value
// divided by it gives millimetres.
struct KeyRow {
    String key;
    String symbol;
    double factor;
    UnitType type;
};

// The whole table in registration order.
std::vector<KeyRow> goldenTable()
{
    std::vector<KeyRow> rows;
    // Adds the units of one type in the order listed, so the type is written once per group.
    auto add = [&rows](UnitType type, std::initializer_list<std::tuple<String, String, double>> units) {
        for (const auto& u : units) {
            rows.push_back({std::get<0>(u), std::get<1>(u), std::get<2>(u), type});
        }
    };
    // This type is added in two places, here and at the end, because the rows follow the order of
    // registration.
    add(UnitType::None, {{L"_", L"", 1}});
    add(UnitType::Meter,
        {{L"Meter", L"m", 1},
         {L"m", L"m", 1},
         {L"cm", L"cm", 0.01},
         {L"mm", L"mm", 0.001},
         {L"um", MU + L"m", 1e-6},
         {L"nm", L"nm", 1e-9},
         {L"Angstrom", L"\u00C5", 1e-10},
         {L"pm", L"pm", 1e-12}});
    add(UnitType::MeterPerSecond,
        {{L"MeterPerSecond", L"m/s", 1},
         {L"m/s", L"m/s", 1},
         {L"mm/s", L"mm/s", 0.001},
         {L"um/s", MU + L"m/s", 1e-6},
         {L"nm/s", L"nm/s", 1e-9},
         {L"pm/s", L"pm/s", 1e-12}});
    add(UnitType::Second,
        {{L"Second", L"s", 1},
         {L"s", L"s", 1},
         {L"ms", L"ms", 0.001},
         {L"us", MU + L"s", 1e-6},
         {L"ns", L"ns", 1e-9},
         {L"ps", L"ps", 1e-12}});
    add(UnitType::Ampere,
        {{L"Ampere", L"A", 1},
         {L"A", L"A", 1},
         {L"mA", L"mA", 0.001},
         {L"uA", MU + L"A", 1e-6},
         {L"nA", L"nA", 1e-9},
         {L"pA", L"pA", 1e-12}});
    // Rates such as 1/s and 1/ms share this type with the frequencies, so they can be compared
    // with them and shown in Hz, kHz or MHz.
    add(UnitType::Hertz,
        {{L"Hertz", L"Hz", 1},
         {L"Hz", L"Hz", 1},
         {L"kHz", L"kHz", 1000},
         {L"MHz", L"MHz", 1e6},
         {L"GHz", L"GHz", 1e9},
         {L"mHz", L"mHz", 0.001},
         {L"1/s", L"1/s", 1},
         {L"1/ms", L"1/ms", 1000},
         {L"OnePerSecond", L"1/s", 1}});
    add(UnitType::Volt,
        {{L"Volt", L"V", 1}, {L"V", L"V", 1}, {L"kV", L"kV", 1000}, {L"mV", L"mV", 0.001}, {L"uV", MU + L"V", 1e-6}});
    add(UnitType::VoltPerSecond, {{L"VoltagePerSecond", L"V/s", 1}, {L"V/s", L"V/s", 1}, {L"mV/s", L"mV/s", 0.001}});
    add(UnitType::ElectronVolt,
        {{L"ElectronVolt", L"eV", 1}, {L"eV", L"eV", 1}, {L"keV", L"keV", 1000}, {L"MeV", L"MeV", 1e6}});
    add(UnitType::Newton,
        {{L"Newton", L"N", 1}, {L"N", L"N", 1}, {L"mN", L"mN", 0.001}, {L"uN", MU + L"N", 1e-6}, {L"nN", L"nN", 1e-9}});
    add(UnitType::NewtonPerMeter, {{L"NewtonPerMeter", L"N/m", 1}, {L"N/m", L"N/m", 1}, {L"mN/m", L"mN/m", 0.001}});
    add(UnitType::MeterPerVolt,
        {{L"MeterPerVolt", L"m/V", 1},
         {L"m/V", L"m/V", 1},
         {L"mm/V", L"mm/V", 0.001},
         {L"um/V", MU + L"m/V", 1e-6},
         {L"nm/V", L"nm/V", 1e-9},
         {L"pm/V", L"pm/V", 1e-12}});
    add(UnitType::NewtonPerVolt,
        {{L"NewtonPerVolt", L"N/V", 1},
         {L"N/V", L"N/V", 1},
         {L"mN/V", L"mN/V", 0.001},
         {L"uN/V", MU + L"N/V", 1e-6},
         {L"nN/V", L"nN/V", 1e-9},
         {L"pN/V", L"pN/V", 1e-12}});
    add(UnitType::Watt, {{L"Watt", L"W", 1}, {L"W", L"W", 1}, {L"mW", L"mW", 0.001}, {L"kW", L"kW", 1000}});
    // Three keys lead to the same symbol and factor, yet each must have its own unit.
    add(UnitType::Degree, {{L"Degree", DEG, 1}, {L"deg", DEG, 1}, {DEG, DEG, 1}});
    add(UnitType::DegreePerHertz, {{L"deg/Hz", DEG + L"/Hz", 1}, {DEG + L"/Hz", DEG + L"/Hz", 1}});
    add(UnitType::Count,
        {{L"Count", L"cts", 1},
         {L"cts", L"cts", 1},
         {L"kcts", L"kcts", 1000},
         {L"Mcts", L"Mcts", 1e6},
         {L"Gcts", L"Gcts", 1e9}});
    add(UnitType::CountPerSecond,
        {{L"CountPerSecond", L"cts/s", 1},
         {L"cts/s", L"cts/s", 1},
         {L"kcts/s", L"kcts/s", 1000},
         {L"Mcts/s", L"Mcts/s", 1e6},
         {L"Gcts/s", L"Gcts/s", 1e9}});
    add(UnitType::Decibel, {{L"decibel", L"dB", 1}, {L"dB", L"dB", 1}});
    add(UnitType::Percent, {{L"Percent", L"%", 1}, {L"percent", L"%", 1}, {L"%", L"%", 1}});
    add(UnitType::Kelvin, {{L"Kelvin", L"K", 1}, {L"K", L"K", 1}, {L"mK", L"mK", 0.001}});
    // The key "--" has an empty symbol like "_" at the top, but it is a separate entry, used as
    // the fallback for unknown keys.
    add(UnitType::None, {{L"ArbitraryUnit", L"a.u.", 1}, {L"a.u.", L"a.u.", 1}, {L"--", L"", 1}});
    return rows;
}

TEST(UnitTableTest, EveryKeyHasItsOwnUnitWithSymbolFactorAndType)
{
    UnitManager& manager = UnitManager::getInstance();
    const std::vector<KeyRow> table = goldenTable();
    ASSERT_EQ(table.size(), 98u);

    // Collecting addresses proves that keys with equal contents, such as m and Meter, do not share
    // one unit.
    std::set<const Unit*> distinct;
    for (const KeyRow& row : table) {
        SCOPED_TRACE(row.key.getString(false));
        const Unit& unit = manager.getUnit(row.key);
        EXPECT_EQ(unit.symbol, row.symbol);
        // The factors are compared exactly, without tolerance, so a table entry computed with a
        // rounding error would fail.
        EXPECT_EQ(unit.factor, row.factor);
        EXPECT_EQ(unit.type, row.type);
        distinct.insert(&unit);
    }
    EXPECT_EQ(distinct.size(), 98u);

    std::vector<String> expectedKeys;
    for (const KeyRow& row : table) {
        expectedKeys.push_back(row.key);
    }
    // getKeys returns sorted keys, not the order of registration. Characters compare by code, so
    // "%" comes first, and the keys with the degree sign, which lies above ASCII, come last.
    std::sort(expectedKeys.begin(), expectedKeys.end());
    const std::vector<String> keys = manager.getKeys();
    EXPECT_EQ(keys, expectedKeys);
    ASSERT_EQ(keys.size(), 98u);
    EXPECT_EQ(keys.front(), L"%");
    EXPECT_EQ(keys.back(), DEG + L"/Hz");
}

TEST(UnitTableTest, KeysAreExactAndCaseSensitive)
{
    UnitManager& manager = UnitManager::getInstance();
    // Two of these, the micro sign with m and the ring A, are symbols of existing units but not
    // keys. The others show that blanks are not trimmed and case is not ignored.
    for (const wchar_t* missing : {L"", L"\u00B5m", L"PERCENT", L"MM", L" mm", L"mm ", L"\u00C5"}) {
        EXPECT_THROW(manager.getUnit(missing), Base::UnitNotFoundException) << String(missing).getString(false);
    }
    // Both keys exist and differ just in case, so a lookup that ignored case would merge them.
    EXPECT_NE(&manager.getUnit(L"Percent"), &manager.getUnit(L"percent"));

    EXPECT_EQ(thrownMessage<Base::Exception>([&] { manager.getUnit(L"xyz"); }), L"A unit is not available.");
}

TEST(UnitTableTest, LookupRecordsTheKey)
{
    UnitManager& manager = UnitManager::getInstance();
    // A unit knows the key it was found by, which its symbol cannot tell: Angstrom has a different
    // symbol.
    EXPECT_EQ(manager.getUnit(L"mm").getLookupKey(), L"mm");
    EXPECT_EQ(manager.getUnit(L"Angstrom").getLookupKey(), L"Angstrom");
    EXPECT_EQ(manager.getUnit(L"pA").getLookupKey(), L"pA");
}

TEST(UnitTableTest, UnitsCompareByFactorWithinOneType)
{
    UnitManager& manager = UnitManager::getInstance();
    // The order follows the factor, 1e-9 before 1e-3. Equal factors are not less in either
    // direction, as Meter and m show.
    EXPECT_TRUE(manager.getUnit(L"nm") < manager.getUnit(L"mm"));
    EXPECT_FALSE(manager.getUnit(L"mm") < manager.getUnit(L"nm"));
    EXPECT_FALSE(manager.getUnit(L"Meter") < manager.getUnit(L"m"));
    // Factors of different types have no common base, so the comparison throws instead of giving
    // an answer. The cast to void marks the unused result as intended.
    EXPECT_THROW((void)(manager.getUnit(L"m") < manager.getUnit(L"V")), Base::InvalidUnitTypeException);

    EXPECT_TRUE(manager.getUnit(L"Meter") == manager.getUnit(L"m"));
    EXPECT_TRUE(manager.getUnit(L"1/s") == manager.getUnit(L"OnePerSecond"));
    // Equal symbols of different factors still compare equal; different types do not.
    EXPECT_TRUE(manager.getUnit(L"1/ms") == manager.getUnit(L"1/ms"));
    // These two agree in type and factor, so it is the symbol that makes them unequal.
    EXPECT_FALSE(manager.getUnit(L"_") == manager.getUnit(L"a.u."));
    EXPECT_FALSE(manager.getUnit(L"mm") == manager.getUnit(L"m"));
}

// Keeps the order of iteration, so a comparison with a list checks the order of the set as well as
// its contents.
std::vector<String> symbolsOf(const Base::UnitSet& set)
{
    std::vector<String> symbols;
    for (const Base::UnitHolder& holder : set) {
        symbols.push_back(holder.getUnit().symbol);
    }
    return symbols;
}

TEST(UnitTableTest, SetsAreBuiltFromKeyListsInAscendingFactor)
{
    using V = std::vector<String>;
    // The unknown key xx is dropped without an error, and nm (1e-9) moves ahead of mm (1e-3)
    // whatever the order in the list.
    EXPECT_EQ(symbolsOf(Base::UnitSet(L"mm,xx,nm")), (V{L"nm", L"mm"}));
    EXPECT_EQ(symbolsOf(Base::UnitSet(L"uA,mA,nA")), (V{L"nA", MU + L"A", L"mA"}));
    // Empty parts between commas are skipped.
    EXPECT_EQ(symbolsOf(Base::UnitSet(L",,m/s,,mm/s,")), (V{L"mm/s", L"m/s"}));
    // Both keys have factor 1, and a set keeps one unit per factor.
    EXPECT_EQ(symbolsOf(Base::UnitSet(L"deg/Hz," + DEG + L"/Hz")), (V{DEG + L"/Hz"}));
    EXPECT_TRUE(Base::UnitSet(L"").empty());
    // The list is split at commas without trimming, so " mm" with its blank is unknown as well and
    // nothing remains.
    EXPECT_TRUE(Base::UnitSet(L"xx, mm").empty());
    // A set made without a list is not empty: it holds the unit of "_", whose symbol is the empty
    // text. An empty list gives a set with no units.
    EXPECT_EQ(symbolsOf(Base::UnitSet()), (V{L""}));
    EXPECT_EQ(&Base::UnitSet().begin()->getUnit(), &UnitManager::getInstance().getUnit(L"_"));

    // The later of two keys with equal factors stays.
    const Base::UnitSet same(L"Meter,m");
    ASSERT_EQ(same.size(), 1u);
    // The address is needed here because Meter and m compare equal, which would hide which of them
    // was kept.
    EXPECT_EQ(&same.begin()->getUnit(), &UnitManager::getInstance().getUnit(L"m"));

    // Sorting needs comparable factors, so one list cannot mix types.
    EXPECT_THROW(Base::UnitSet(L"mm,V"), Base::InvalidUnitTypeException);
}

TEST(UnitTableTest, PreferredUnitOfASetIsTheLargestNotAboveTheMagnitude)
{
    const Base::UnitSet meter(L"mm,um,nm");
    const Base::UnitSet ampere(L"uA,mA,nA");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The set member is a reference, so meter and ampere must be declared first and outlive the
    // table. The magnitude decides: -0.002 gives mm like 0.002. 2.5e-7 is below 1e-6 and so falls
    // to nm, while exactly 1e-6 already gets the micrometre. Values below the smallest unit, zero
    // and not-a-number end up with the smallest one.
    const struct {
        const Base::UnitSet& set;
        double value;
        const wchar_t* symbol;
    } cases[] = {
        {meter, 0.0015, L"mm"}, {meter, -0.002, L"mm"}, {meter, 0.001, L"mm"},      {meter, 2.5e-7, L"nm"},
        {meter, 5e-10, L"nm"},  {meter, 3, L"mm"},      {meter, 1e-6, L"\u00B5m"},  {meter, 0, L"nm"},
        {meter, nan, L"nm"},    {meter, -inf, L"mm"},   {ampere, 5e-6, L"\u00B5A"}, {ampere, 1, L"mA"},
        {ampere, 1e-12, L"nA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.set.getPreferredUnit(c.value).symbol, c.symbol) << c.value;
    }
}

TEST(UnitTableTest, AnEmptySetRefusesToChoose)
{
    // With no units there is not even a smallest one to fall back to, so the choice throws.
    EXPECT_EQ(thrownMessage<Base::InvalidUnitSetException>([&] { Base::UnitSet(L"").getPreferredUnit(1.0); }),
              L"Invalid unit set attempt.");
}

TEST(UnitTableTest, ExceptionsCarryTheirFixedMessages)
{
    // The exceptions are built without arguments and not thrown, so the text comes from the type
    // alone.
    EXPECT_EQ(Base::UnitSetNotFoundException().getMessage(), L"A unit hint is not available.");
    EXPECT_EQ(Base::InvalidUnitTypeException().getMessage(), L"The unit type is not correct.");
    EXPECT_EQ(Base::InvalidQuanitityException().getMessage(), L"A quantity or a method call on a quantity is invalid.");
    EXPECT_EQ(Base::NoSuchQuantitiyException().getMessage(), L"A requested quantity is not available.");
    EXPECT_EQ(Base::InvalidQuantityRangeException().getMessage(),
              L"Invalid quantity range: The minimum is not smaller than the maximum.");
}

}  // namespace
