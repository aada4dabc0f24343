// The detector's received channel order put into position order, for the element kinds the
// previewers and the plug-ins reorder.
#include "Main/Imaging/Channels/ChannelOrder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// In the odd cases the first received channel belongs in the middle and the next ones alternate to
// its left and right: of abcde, a takes position 2, b 1, c 3, d 0 and e 4, giving dbace. Four
// channels are expected in plain reverse.
TEST(ChannelOrderTest, ReceivedOrderBecomesPositionOrder)
{
    struct Case {
        std::string received;
        std::string positions;
    };
    const std::vector<Case> cases = {
        {"", ""},         {"a", "a"},         {"ab", "ba"},           {"abc", "bac"},
        {"abcd", "dcba"}, {"abcde", "dbace"}, {"abcdefg", "fdbaceg"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.received);
        std::vector<char> values(test.received.begin(), test.received.end());
        reorderFromCentre(values);
        EXPECT_EQ(std::string(values.begin(), values.end()), test.positions);
    }
}

TEST(ChannelOrderTest, EveryPositionIsTakenOnceForDoublesIntsAndFlags)
{
    // A position map that is not a permutation would lose a channel and duplicate another.
    for (size_t n = 1; n <= 129; ++n) {
        // Each channel holds its own number, so after the reordering a value names the channel at
        // that position, and getCentreOrderPosition must lead from the channel back to the
        // position.
        std::vector<int> received(n);
        std::iota(received.begin(), received.end(), 0);
        reorderFromCentre(received);
        std::vector<bool> seen(n, false);
        for (size_t position = 0; position < n; ++position) {
            // Ends the test before a number out of range is used as an index into seen.
            ASSERT_LT(static_cast<size_t>(received[position]), n);
            EXPECT_FALSE(seen[static_cast<size_t>(received[position])]) << n;
            seen[static_cast<size_t>(received[position])] = true;
            EXPECT_EQ(getCentreOrderPosition(static_cast<size_t>(received[position]), n), position);
        }
    }
    std::vector<double> doubles = {0.5, -0.7, 1.5};
    reorderFromCentre(doubles);
    EXPECT_THAT(doubles, ElementsAre(-0.7, 0.5, 1.5));
    // std::vector<bool> packs its elements and hands out proxy objects instead of references, so
    // it is checked separately.
    std::vector<bool> flags = {true, false, false, true, false};
    reorderFromCentre(flags);
    EXPECT_THAT(flags, ElementsAreArray({true, false, true, false, false}));
}

}  // namespace
