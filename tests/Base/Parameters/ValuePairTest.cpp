/*
 * Checks how pairs of values behave as ranges and how lists of such pairs store, find, remove and
 * copy them. The helper range() builds an integer pair, and rangesOf() turns a list back into
 * plain int pairs so that its contents can be compared in one step. Refusals are checked by the
 * text of the exception that the call raises.
 */
#include "Base/Values/ValuePair.h"
#include "Base/Values/Double.h"
#include "Base/Values/EnumRangeList.h"
#include "Base/Values/Integer.h"
#include "Base/Values/RangeList.h"

#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Base::Integer;
using Base::ValuePair;

ValuePair range(int first, int second)
{
    return ValuePair(Integer(first), Integer(second));
}

std::vector<std::pair<int, int>> rangesOf(const Base::RangeList& list)
{
    std::vector<std::pair<int, int>> ranges;
    for (const ValuePair& entry : list) {
        ranges.emplace_back(entry.getFirst().toInt(), entry.getSecond().toInt());
    }
    return ranges;
}

TEST(ValuePairTest, ComparesRangesByStrictEnclosure)
{
    // One range is greater than another only if it reaches beyond it at both ends: 2..8 is greater
    // than 4..6, but not than 2..5, which shares its lower end. Ranges that merely overlap or
    // share one end are neither equal nor unequal, so != is not the negation of ==.
    const struct {
        ValuePair a;
        ValuePair b;
        bool equal, greater, less, greaterEqual, lessEqual, unequal;
    } rows[] = {
        {range(2, 8), range(4, 6), false, true, false, true, false, true},
        {range(4, 6), range(2, 8), false, false, true, false, true, true},
        {range(2, 8), range(5, 10), false, false, false, false, false, false},
        {range(2, 8), range(2, 8), true, false, false, true, true, false},
        {range(2, 8), range(2, 5), false, false, false, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.a.getFirst().toString().getString(false) + "," + row.b.getFirst().toString().getString(false));
        EXPECT_EQ(row.a == row.b, row.equal);
        EXPECT_EQ(row.a > row.b, row.greater);
        EXPECT_EQ(row.a < row.b, row.less);
        EXPECT_EQ(row.a >= row.b, row.greaterEqual);
        EXPECT_EQ(row.a <= row.b, row.lessEqual);
        EXPECT_EQ(row.a != row.b, row.unequal);
    }
}

TEST(ValuePairTest, ClassifiesHowAnotherRangeLiesAgainstThisOne)
{
    const ValuePair existing = range(2, 8);
    // The result describes the argument as seen from 2..8. An identical range counts as lying
    // inside, 0..5 crosses the lower end, and 0..10 encloses. Sharing a single end is not an
    // intersection, so 2..5 gives NoIntersection although it lies within 2..8.
    const struct {
        int first, second;
        ValuePair::CheckResults expected;
    } rows[] = {
        {4, 6, ValuePair::LiesInside},       {2, 8, ValuePair::LiesInside},        {0, 10, ValuePair::Encloses},
        {0, 5, ValuePair::OverlapsLowerEnd}, {5, 10, ValuePair::OverlapsUpperEnd}, {8, 12, ValuePair::NoIntersection},
        {2, 5, ValuePair::NoIntersection},   {0, 2, ValuePair::NoIntersection},    {9, 12, ValuePair::NoIntersection},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(existing.checkIntersections(range(row.first, row.second)), row.expected)
            << row.first << "," << row.second;
    }
}

TEST(ValuePairTest, HoldsOneKindOnly)
{
    ValuePair pair;
    pair.setFirst(Integer(1));
    EXPECT_EQ(thrownMessage([&] { pair.setSecond(Base::Double(2.0)); }), L"Unable to add different value types");
    // The refused second value must leave the first in place and the second side empty, so that an
    // Integer can still complete the pair.
    EXPECT_EQ(pair.getFirst().toInt(), 1);
    EXPECT_EQ(thrownMessage([&] { pair.getSecond(); }), L"The value pair has no second value");
    pair.setSecond(Integer(3));
    EXPECT_EQ(pair.getType(), L"Integer");
}

TEST(ValuePairTest, EmptySidesAreCopiedButNeverRead)
{
    ValuePair half;
    // Only the second side is filled. Copying and assigning must carry the gap along, and the
    // assignment must also drop the first value 1 that the target held before.
    half.setSecond(Integer(4));
    const ValuePair copy(half);
    ValuePair assigned = range(1, 2);
    assigned = half;
    EXPECT_EQ(copy.getSecond().toInt(), 4);
    EXPECT_EQ(thrownMessage([&] { assigned.getFirst(); }), L"The value pair has no first value");
    // Comparing, classifying, adding to a list and setting from a pair each need the first value,
    // so each is expected to raise the same exception.
    EXPECT_EQ(thrownMessage([&] { (void)(copy == range(1, 4)); }), L"The value pair has no first value");
    EXPECT_EQ(thrownMessage([&] { range(1, 4).checkIntersections(copy); }), L"The value pair has no first value");
    EXPECT_EQ(thrownMessage([&] { Base::RangeList().addRange(copy); }), L"The value pair has no first value");
    EXPECT_EQ(thrownMessage([&] { ValuePair().setPair(copy); }), L"The value pair has no first value");
}

TEST(RangeListTest, OrdersTypesAndRemovesRanges)
{
    Base::RangeList list;
    // The ends are given in reverse and stored in ascending order, as 1..5.
    list.addRange(Integer(5), Integer(1));
    EXPECT_EQ(list.getType(), L"Integer");
    EXPECT_EQ(rangesOf(list), (std::vector<std::pair<int, int>>{{1, 5}}));
    list.addRange(Integer(7), Integer(9));
    // A second value of another kind is left to the pair, which refuses it as well.
    for (const auto& [first, second] : {std::pair<Base::Value*, Base::Value*>{new Base::Double(1.0), new Integer(2)},
                                        {new Integer(1), new Base::Double(2.0)}}) {
        // The pointers in the loop's list are raw, so ownership is taken here before the call that
        // throws.
        const std::unique_ptr<Base::Value> a(first), b(second);
        EXPECT_EQ(thrownMessage([&] { list.addRange(*a, *b); }), L"Unable to add different value types");
    }
    EXPECT_EQ(list.size(), 2u);

    // Removal needs both ends to match: 2..3 and 1..4 lie within 1..5 but leave it untouched. Ends
    // given in reverse, as 5 and 1 below, still match.
    EXPECT_FALSE(list.removeRange(Integer(2), Integer(3)));
    EXPECT_FALSE(list.removeRange(range(1, 4)));
    EXPECT_TRUE(list.removeRange(Integer(5), Integer(1)));
    EXPECT_TRUE(list.removeRange(range(7, 9)));
    EXPECT_TRUE(list.empty());
    // The list is empty by now, yet a Double is still refused, so removing the last range does not
    // open the list to another kind.
    EXPECT_EQ(thrownMessage([&] { list.removeRange(Base::Double(1.0), Base::Double(2.0)); }),
              L"Unable to add different value types");
}

TEST(RangeListTest, FindsTheLastEqualRangeAndChecksIndexes)
{
    Base::RangeList list;
    list.addRange(range(5, 10));
    list.addRange(range(0, 2));
    list.addRange(range(5, 10));
    const Base::RangeList& view = list;
    // The range 5..10 is stored at positions 0 and 2, and the later one must be found.
    EXPECT_EQ(view.find(range(5, 10)) - view.begin(), 2);
    EXPECT_EQ(view.find(range(5, 9)), view.end());
    EXPECT_EQ(list.at(1).getSecond().toInt(), 2);
    EXPECT_THROW(list.at(3), std::out_of_range);
    EXPECT_THROW(list.at(-1), std::out_of_range);
    EXPECT_EQ(view.rbegin()->getFirst().toInt(), 5);
}

TEST(RangeListTest, ClonesArePlainListsWithTheSameRanges)
{
    Base::EnumRangeList enums;
    enums.addRange(0u, 5u);
    enums.addRange(8u, 9u);
    const Base::RangeList& asList = enums;
    // Copying through the base reference drops the derived type, so the clone must be a plain
    // RangeList that still holds both ranges.
    const std::unique_ptr<Base::RangeList> plain = Base::RangeList(asList).clone();
    EXPECT_EQ(dynamic_cast<Base::EnumRangeList*>(plain.get()), nullptr);
    EXPECT_EQ(plain->getType(), L"Integer");
    EXPECT_EQ(rangesOf(*plain), (std::vector<std::pair<int, int>>{{0, 5}, {8, 9}}));
    Base::RangeList self = *plain;
    // Setting a list from itself must not empty it before the ranges are read.
    self.setRangeList(self);
    EXPECT_EQ(self.size(), 2u);
}

}  // namespace
