/*
 * Checks the in-place repair of disabled detector channels in data that holds whole readouts one
 * after another, each as long as the enable list. Fixed cases pin the ramp formula, and random
 * readouts are compared with referenceRepair, a separate implementation of the same rule. The last
 * test checks that data of a wrong size is refused before anything is written.
 */
#include "Base/ESpectroscopy/DeadChannelHandler.h"

#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Written from the repair rule: per readout, zero outside the enabled range; in a gap between
// enabled channels i and j the channel i + k (0 < k < j - i) becomes a + k * (b - a) / (j - i + 1).
std::vector<double> referenceRepair(const std::vector<bool>& enables, std::vector<double> data)
{
    const std::size_t n = enables.size();
    // Needs a non-empty enable list and whole readouts: with n = 0 the loop would not advance, and
    // a partial readout would be read past its end.
    for (std::size_t start = 0; start < data.size(); start += n) {
        double* r = &data[start];
        int previousEnabled = -1;
        std::vector<double> original(r, r + n);
        for (std::size_t ch = 0; ch < n; ++ch) {
            if (!enables[ch]) {
                continue;
            }
            // previousEnabled is -1 until an enabled channel is met. Without the first check,
            // channel 1 would see a distance of 2, take it for a gap and read index -1.
            if (previousEnabled >= 0 && ch - previousEnabled > 1) {
                const double a = original[previousEnabled];
                const double b = original[ch];
                const int d = static_cast<int>(ch) - previousEnabled;
                for (int k = 1; k < d; ++k) {
                    // With a = 0, b = 8 and d = 3 the step is 8 / 4 = 2, so the gap gets 2 and 4,
                    // and the last jump to b is twice as large.
                    r[previousEnabled + k] = a + k * ((b - a) / (d + 1));
                }
            }
            previousEnabled = static_cast<int>(ch);
        }
        // Channels before the first enabled one have no left neighbour and become zero; with none
        // enabled, this clears the whole readout.
        bool seenEnabled = false;
        for (std::size_t ch = 0; ch < n; ++ch) {
            seenEnabled = seenEnabled || enables[ch];
            if (!seenEnabled) {
                r[ch] = 0.0;
            }
        }
        // The index is unsigned, so it is tested before it is decremented and the loop ends after
        // channel 0.
        for (std::size_t ch = n; ch-- > 0;) {
            if (enables[ch]) {
                break;
            }
            r[ch] = 0.0;
        }
    }
    return data;
}

TEST(DeadChannelHandlerTest, RepairsGapsWithTheShortRamp)
{
    const struct {
        std::vector<bool> enables;
        std::vector<double> data;
        std::vector<double> expected;
    } cases[] = {
        {{true, false, true}, {1, 5, 4}, {1, 2, 4}},
        // a + (b - a) / 3, not the midpoint: the divisor is the distance plus one.
        {{true, false, true}, {0, 9, 6}, {0, 2, 6}},
        {{true, false, false, true}, {0, 9, 9, 8}, {0, 2, 4, 8}},
        {{false, true, true, false}, {7, 1, 2, 7}, {0, 1, 2, 0}},
        {{false, false, false}, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}},
        // Two readouts: each is repaired on its own, no ramp reaches across.
        {{true, false, true}, {1, 5, 4, 10, 0, 40}, {1, 2, 4, 10, 20, 40}},
        {{false, true, false, true, false}, {9, 3, 9, 6, 9, 9, 0, 9, 3, 9}, {0, 3, 4, 6, 0, 0, 0, 1, 3, 0}},
        {{true}, {}, {}},
    };
    // One handler serves all cases, so nothing from a call with another channel count may
    // influence the next.
    Base::DeadChannelHandler handler;
    for (const auto& c : cases) {
        std::vector<double> data = c.data;
        handler.process(c.enables, data);
        // Exact comparison works because the ramp steps are whole numbers, such as 30 / 3 = 10
        // between 10 and 40.
        EXPECT_EQ(data, c.expected);
    }
}

TEST(DeadChannelHandlerTest, MatchesReferenceOnRandomReadouts)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-100.0, 1000.0);
    Base::DeadChannelHandler handler;
    for (int trial = 0; trial < 200; ++trial) {
        const std::size_t channels = 1 + random() % 20;
        std::vector<bool> enables(channels);
        for (std::size_t i = 0; i < channels; ++i) {
            enables[i] = random() % 3 != 0;
        }
        std::vector<double> data(channels * (1 + random() % 4));
        for (double& v : data) {
            v = value(random);
        }
        // Must come before process, which overwrites data; referenceRepair works on its own copy.
        const std::vector<double> expected = referenceRepair(enables, data);
        handler.process(enables, data);
        ASSERT_EQ(data.size(), expected.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            // The tolerance grows with the value, about 1e-6 at 1000, and stays at 1e-9 near zero.
            EXPECT_NEAR(data[i], expected[i], 1e-9 * (1.0 + std::fabs(expected[i])))
                << "trial " << trial << " at " << i;
        }
    }
}

TEST(DeadChannelHandlerTest, RefusesDataThatIsNotWholeReadouts)
{
    Base::DeadChannelHandler handler;
    // Five values with four channels leave a remainder of one.
    const std::vector<double> original = {1, 2, 3, 4, 5};
    std::vector<double> data = original;
    EXPECT_EQ(thrownMessage<Base::Exception>([&] {
                  handler.process({true, false, true, true}, data);
              }),
              L"Data size is incorrect. ");
    EXPECT_EQ(data, original);
    // An empty enable list would make the channel count a divisor of zero.
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { handler.process({}, data); }), L"Invalid channel count. ");
    EXPECT_EQ(data, original);
}

}  // namespace
