/*
 * Checks how lists of value ranges store, merge, remove and copy their ranges, mainly through the
 * index list that an EnumRangeList derives from them. Ranges go in through addRange or addIndex
 * and come out either as a flat list of ints or, through rangesOf, as the stored pairs. The pairs
 * matter because two lists can cover the same indexes with different ranges. Further tests cover
 * independent copies and the refusal of ranges that are not Integer.
 */
#include "Base/Values/Double.h"
#include "Base/Values/EnumRangeList.h"
#include "Base/Values/Integer.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Base::EnumRangeList;
using Base::Integer;

// Gives the expected values a vector type inside the assertion macros, where a bare braced list
// would not compile.
std::vector<int> indexes(std::initializer_list<int> values)
{
    return std::vector<int>(values);
}

// The ranges of a list as pairs of ints, in stored order.
std::vector<std::pair<int, int>> rangesOf(const Base::RangeList& list)
{
    std::vector<std::pair<int, int>> ranges;
    for (const Base::ValuePair& range : list) {
        ranges.emplace_back(range.getFirst().toInt(), range.getSecond().toInt());
    }
    return ranges;
}

TEST(EnumRangeListTest, IndexesOfTheRanges)
{
    EnumRangeList list;
    EXPECT_EQ(list.getType(), L"Integer");
    EXPECT_TRUE(list.getIndexList().empty());
    list.addRange(3u, 7u);
    EXPECT_EQ(list.getIndexList(), indexes({3, 4, 5, 6, 7}));
    // Bounds given in descending order select the same indexes as 3 to 7.
    EnumRangeList reversed;
    reversed.addRange(7u, 3u);
    EXPECT_EQ(reversed.getIndexList(), indexes({3, 4, 5, 6, 7}));

    // Removing an index takes away a range that consists of just that index, as with 4 further
    // down; it does not split 3 to 7.
    list.removeIndex(5);
    EXPECT_EQ(list.getIndexList(), indexes({3, 4, 5, 6, 7})) << "an index inside a wider range stays";
    EXPECT_TRUE(list.removeRange(7u, 3u));
    EXPECT_TRUE(list.getIndexList().empty());

    list.addIndex(4);
    EXPECT_EQ(list.getIndexList(), indexes({4}));
    list.removeIndex(4);
    EXPECT_TRUE(list.empty());

    list.addRange(1u, 2u);
    // The bounds must match a stored range: 1 to 3 is not stored, so nothing is removed and 1 to 2
    // stays.
    EXPECT_FALSE(list.removeRange(1u, 3u));
    EXPECT_EQ(list.getIndexList(), indexes({1, 2}));

    // With INT_MAX as upper bound, a loop that steps past the last index before testing it would
    // overflow.
    EnumRangeList top;
    top.addRange(static_cast<unsigned>(INT_MAX) - 1, static_cast<unsigned>(INT_MAX));
    EXPECT_EQ(top.getIndexList(), indexes({INT_MAX - 1, INT_MAX}));
}

TEST(EnumRangeListTest, MergingFollowsTheStoredOrder)
{
    // A new range merges when it partly overlaps a stored one or encloses it. It is stored
    // separately when it lies inside a stored range, equals it or merely touches it at one end. In
    // the fourth row 3 to 11 first absorbs 5 to 10, then joins 0 to 4 and becomes 0 to 11.
    const struct {
        std::vector<std::pair<unsigned, unsigned>> existing;
        std::pair<unsigned, unsigned> added;
        std::vector<std::pair<int, int>> expected;
    } rows[] = {
        {{{5, 10}}, {3, 7}, {{3, 10}}},
        {{{5, 10}}, {7, 12}, {{5, 12}}},
        {{{5, 10}, {12, 14}}, {1, 20}, {{1, 20}}},
        {{{5, 10}, {0, 4}}, {3, 11}, {{0, 11}}},
        {{{5, 10}}, {6, 8}, {{5, 10}, {6, 8}}},
        {{{5, 10}}, {5, 10}, {{5, 10}, {5, 10}}},
        {{{0, 5}}, {5, 10}, {{0, 5}, {5, 10}}},
        {{{5, 10}}, {5, 8}, {{5, 10}, {5, 8}}},
    };
    for (const auto& row : rows) {
        EnumRangeList list;
        for (const auto& range : row.existing) {
            list.addRange(range.first, range.second);
        }
        list.addRange(row.added.first, row.added.second);
        EXPECT_EQ(rangesOf(list), row.expected) << row.added.first << "," << row.added.second;
    }
    EnumRangeList list;
    list.addRange(0u, 2u);
    list.addRange(1u, 3u);
    EXPECT_EQ(list.getIndexList(), indexes({0, 1, 2, 3}));
}

TEST(EnumRangeListTest, ClonesAreIndependentEnumerationLists)
{
    EnumRangeList list;
    list.addRange(0u, 2u);
    list.addIndex(9);
    const std::unique_ptr<Base::RangeList> clone = list.clone();
    // The clone arrives as a RangeList pointer, so the cast proves that the derived kind survived
    // cloning.
    const auto* asEnum = dynamic_cast<const EnumRangeList*>(clone.get());
    ASSERT_NE(asEnum, nullptr);
    list.addRange(4u, 5u);
    EXPECT_EQ(asEnum->getIndexList(), indexes({0, 1, 2, 9}));
    EnumRangeList copy(list);
    list.removeIndex(9);
    // Indexes follow the order in which ranges were added and are not sorted, hence 9 before 4 and
    // 5.
    EXPECT_EQ(copy.getIndexList(), indexes({0, 1, 2, 9, 4, 5}));
    copy = list;
    EXPECT_EQ(copy.getIndexList(), indexes({0, 1, 2, 4, 5}));
}

TEST(EnumRangeListTest, RefusesOtherKindsAndListsOfOtherTypes)
{
    EnumRangeList list;
    list.addIndex(1);
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { list.addRange(Base::Double(1), Base::Double(2)); }),
              L"Unable to add different value types");
    EXPECT_EQ(list.getIndexList(), indexes({1}));

    Base::RangeList doubles;
    doubles.addRange(Base::Double(0.5), Base::Double(1.5));
    EXPECT_EQ(doubles.getType(), L"Double");
    EXPECT_THROW(Base::RangeList().addRange(Integer(1), Base::Double(2)), Base::Exception);
    EXPECT_THROW(list.setRangeList(doubles), Base::Exception);
    // The refused list also cost the old content: index 1, added above, is gone after the
    // exception.
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(thrownMessage<Base::Exception>([&] {
                  Base::RangeList typed;
                  typed.addRange(Base::Double(0.5), Base::Double(1.5));
                  // An index list needs Integer ranges.
                  EnumRangeList enums;
                  // Assigning through the base reference bypasses the type check of EnumRangeList,
                  // so the Double ranges get in and getIndexList has to refuse them.
                  static_cast<Base::RangeList&>(enums) = typed;
                  enums.getIndexList();
              }),
              L"Unable to create an index list.");
}

}  // namespace
