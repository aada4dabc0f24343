/*
 * Checks a value paired with a unit, and a range made of two such pairs. The tests fix two
 * different texts for a quantity: toString shows the stored number, while the stream operator
 * shows the number divided by the unit's factor. They also cover a quantity without a unit,
 * overflow, and the different rules behind equality and order. The package names are checked at
 * the end.
 */
#include "Base/Units/Quantity.h"
#include "Base/Core/PackageName.h"
#include "Base/Units/UnitExceptions.h"
#include "Base/Units/UnitManager.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

namespace {

using Base::Quantity;
using Base::QuantityRange;

// A new stream for each call keeps formatting flags set by one test out of the text of another.
std::wstring printed(const Base::Monitorable& object)
{
    std::wostringstream stream;
    stream << object;
    return stream.str();
}

TEST(QuantityTest, KeyedQuantityTextsAndValueInUnit)
{
    const Quantity q(2.5, L"mm");
    EXPECT_TRUE(q.isValid());
    EXPECT_EQ(static_cast<double>(q), 2.5);
    EXPECT_EQ(q.toString(), L"2.5 mm");
    // The stored 2.5 is divided by the factor of mm: 2.5 / 0.001 = 2500.
    EXPECT_DOUBLE_EQ(q.getValueInUnit(), 2500.0);
    // Printing goes through the value in unit, so it differs from toString.
    EXPECT_EQ(printed(q), L"2500 mm");

    std::wostringstream formatted;
    // Manipulators set on the stream reach the number, so formatting is left to the caller.
    formatted << std::fixed << std::setprecision(2) << q;
    EXPECT_EQ(formatted.str(), L"2500.00 mm");

    // An unknown key falls back to the unit of "--". Its symbol is empty, but the blank before it
    // stays, hence "1 " in the text.
    const Quantity unknown(1, L"xyz");
    EXPECT_TRUE(unknown.isValid());
    EXPECT_EQ(unknown.toString(), L"1 ");
    EXPECT_EQ(unknown, Quantity(1, &Base::UnitManager::getInstance().getUnit(L"--")));

    EXPECT_EQ(Quantity(1.5, &Base::UnitManager::getInstance().getUnit(L"um")).toString(), L"1.5 \u00B5m");
    EXPECT_EQ(Quantity(1234567.0, L"K").toString(), L"1.23457e+06 K");
}

TEST(QuantityTest, QuantityWithoutUnit)
{
    const Quantity q;
    EXPECT_FALSE(q.isValid());
    EXPECT_EQ(q.toString(), L"0");
    // Without a unit there is no factor, so the stream prints the stored value with a marker.
    // Asking for the value in unit throws instead.
    EXPECT_EQ(printed(q), L"0 (NULL)");
    EXPECT_EQ(printed(Quantity(-1.5, nullptr)), L"-1.5 (NULL)");
    EXPECT_EQ(thrownMessage<Base::InvalidQuanitityException>([&] { q.getValueInUnit(); }),
              L"A quantity or a method call on a quantity is invalid.");
}

TEST(QuantityTest, OverflowingValueInUnitIsInvalid)
{
    // 1e308 / 1e-12 would be 1e320, beyond a double. In the range below, the lower end has no unit
    // and can be printed, so the exception comes from the upper end.
    const Quantity huge(1e308, L"pm");
    EXPECT_THROW(huge.getValueInUnit(), Base::InvalidQuanitityException);
    std::wostringstream stream;
    EXPECT_THROW(stream << huge, Base::InvalidQuanitityException);
    EXPECT_THROW(stream << QuantityRange(Quantity(), huge), Base::InvalidQuanitityException);
}

TEST(QuantityTest, KeyAloneGivesZeroInThatUnit)
{
    EXPECT_EQ(Quantity(Base::String(L"mm")), Quantity(0, L"mm"));
    EXPECT_EQ(Quantity(Base::String(L"mm")).toString(), L"0 mm");
    EXPECT_EQ(Quantity(Base::String(L"xyz")), Quantity(0, L"--"));
}

TEST(QuantityTest, EqualityComparesValuesAndUnitsOrdersByValueOnly)
{
    const Quantity none1(1, nullptr);
    // Units are compared by content, so the keys Meter and m match. A missing unit equals only
    // another missing unit, and the values must match as well.
    const struct {
        Quantity a;
        Quantity b;
        bool equal;
    } cases[] = {
        {Quantity(1, L"Meter"), Quantity(1, L"m"), true},
        {Quantity(1, L"1/s"), Quantity(1, L"OnePerSecond"), true},
        {Quantity(1, L"m"), Quantity(2, L"m"), false},
        {Quantity(1, L"m"), Quantity(1, L"mm"), false},
        {Quantity(1, L"m"), none1, false},
        {none1, Quantity(1, L"m"), false},
        {none1, Quantity(1, nullptr), true},
        {none1, Quantity(), false},
        {Quantity(0, L"--"), Quantity(0, L"_"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.toString().getString(false) << " vs " << c.b.toString().getString(false);
    }
    // The numbers are compared without regard to factors, so 1 kV is below 2 mV. As a result, 1 m
    // and 1 mm are neither equal nor ordered.
    EXPECT_TRUE(Quantity(1, L"kV") < Quantity(2, L"mV"));
    EXPECT_FALSE(Quantity(2, L"mV") < Quantity(1, L"kV"));
    EXPECT_TRUE(Quantity(1, nullptr) < Quantity(2, L"m"));
}

TEST(QuantityTest, Ranges)
{
    const Quantity one(1, L"mm");
    const Quantity two(2, L"mm");
    EXPECT_TRUE(QuantityRange(one, one).isValid());
    EXPECT_TRUE(QuantityRange(one, two).isValid());
    EXPECT_FALSE(QuantityRange(two, one).isValid());
    // Validity follows the same order by number: the lower value may equal the upper one but not
    // exceed it.
    EXPECT_TRUE(QuantityRange(Quantity(1, L"kV"), Quantity(2, L"mV")).isValid());

    EXPECT_EQ(printed(QuantityRange()), L"[0 (NULL), 0 (NULL)]");
    EXPECT_EQ(printed(QuantityRange(one, two)), L"[1000 mm, 2000 mm]");

    EXPECT_TRUE(QuantityRange(one, two) == QuantityRange(Quantity(1, L"mm"), Quantity(2, L"mm")));
    EXPECT_FALSE(QuantityRange(one, two) == QuantityRange(one, one));
    EXPECT_FALSE(QuantityRange(one, two) == QuantityRange(Quantity(1, L"m"), two));
    EXPECT_TRUE(QuantityRange() == QuantityRange(Quantity(), Quantity()));
}

TEST(QuantityTest, PackageNames)
{
    const Base::String& first = ::getPackageName();
    EXPECT_EQ(first, L"No package");
    // Equal addresses show that repeated calls hand out one lasting object, so callers may keep
    // the reference.
    EXPECT_EQ(&first, &::getPackageName());
    EXPECT_EQ(Base::getPackageName(), L"Base");
}

}  // namespace
