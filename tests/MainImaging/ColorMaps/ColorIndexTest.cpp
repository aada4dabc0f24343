/*
 * Tests how integer image values become 8-bit colour indices: a value range is chosen, mapped
 * linearly onto the levels and written out in padded rows. The range comes either from the
 * extremes, narrowed by a percentage, or from cutting a share of the ordered values at both ends;
 * values equal to a marker can be kept out of it. The cut is checked on small worked cases and
 * against a plain sort of larger random data.
 */
#include "Main/Imaging/ColorMaps/ColorMapConversion.h"
#include "Main/Imaging/ColorMaps/ImageRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace {

TEST(RangeNarrowing, CutsRoundedPercentAtBothEnds)
{
    struct Case {
        int32_t low, high;
        double percent;
        int32_t wantedLow, wantedHigh;
    };
    // The cut is the rounded percentage of the width: 9 * 5 % = 0.45 gives 0, and 200 * 5 % gives
    // 10. For the whole int range, 4294967295 * 5 % = 214748364.75 gives 214748365 at each end.
    const Case cases[] = {
        {0, 100, 5, 5, 95},
        {0, 9, 5, 0, 9},
        {-100, 100, 5, -90, 90},
        // The whole int range: the width is taken in double, nothing overflows.
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 5, -1932735283, 1932735282},
    };
    for (const Case& c : cases) {
        int32_t low = c.low, high = c.high;
        Main::shrinkRangeByPercent(low, high, c.percent);
        EXPECT_EQ(low, c.wantedLow) << c.low << ".." << c.high;
        EXPECT_EQ(high, c.wantedHigh) << c.low << ".." << c.high;
    }
}

TEST(ColorMapConversion, MapsRangeOntoLevelsAndClamps)
{
    ColorMapConversion conversion(256);
    // 256 levels over this range make one level per unit, so an index is the rounded and clamped
    // value.
    conversion.setRange(0, 255);
    struct Case {
        double value;
        int index;
    };
    // NaN gets index 0. Values such as 1e300 do not fit an int, so they must be clamped as
    // doubles; converting them first would be undefined.
    const Case cases[] = {{0, 0},       {255, 255},        {-7, 0},     {300, 255},  {127.4, 127},
                          {127.5, 128}, {std::nan(""), 0}, {-1e300, 0}, {1e300, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(conversion.toColorIndex(c.value), c.index) << c.value;
    }
}

TEST(ColorMapConversion, DegenerateRanges)
{
    ColorMapConversion zero(256);
    zero.setRange(0.0, 0.0);
    EXPECT_EQ(zero.getFactor(), 1.0);
    EXPECT_EQ(zero.getOffset(), -255.0);

    // A range without width cannot be divided by. With both ends at 50 it is taken as 0 to 50, so
    // 50 * 5.1 = 255. With both at 0 that would again divide by zero, hence the fixed values
    // above.
    ColorMapConversion flat(256);
    flat.setRange(50.0, 50.0);
    EXPECT_DOUBLE_EQ(flat.getFactor(), 255.0 / 50.0);
    EXPECT_EQ(flat.getOffset(), 0.0);
    EXPECT_EQ(flat.toColorIndex(50.0), 255);

    // Before setRange the minimum lies above the maximum, so the range is empty.
    ColorMapConversion fresh(256);
    EXPECT_EQ(fresh.getMinimum(), 1e300);
    EXPECT_EQ(fresh.getMaximum(), -1e300);
}

TEST(ColorIndexImage, RowsArePaddedToFourBytesWith255)
{
    std::vector<unsigned char> image;
    const std::vector<int32_t> values = {0, 10, 20, 30, 40, 50};
    Main::convertToColorIndices(3, 2, values, image, false, false, 0.0);
    // Rows of three pixels take four bytes, so column 2 of row 1 is at 1 * 4 + 2 = 6, and bytes 3
    // and 7 are padding.
    ASSERT_EQ(image.size(), 8u);
    EXPECT_EQ(image[3], 255);
    EXPECT_EQ(image[7], 255);
    // Narrowed full range 3 .. 47 (5 % of 50 at each end, rounded).
    EXPECT_EQ(image[0], 0);
    EXPECT_EQ(image[6], 255);

    std::vector<unsigned char> untouched = {1, 2, 3};
    // Without values the output keeps its size and content.
    Main::convertToColorIndices(3, 2, {}, untouched, false, false, 0.0);
    EXPECT_EQ(untouched, (std::vector<unsigned char>{1, 2, 3}));
}

TEST(ColorIndexImage, MarkedPixelsAloneGetIndexZero)
{
    // Two missing pixels (the marker is the smallest value) and a value just above that maps to 0.
    const std::vector<int32_t> values = {-1, -1, 0, 1000, 500, 250, 750, 999};
    for (bool percentile : {false, true}) {
        std::vector<unsigned char> image;
        Main::convertToColorIndices(4, 2, values, image, true, percentile, 0.5);
        ASSERT_EQ(image.size(), 8u);
        // Rows of four pixels need no padding, so this counts pixels alone. With marking on, index
        // 0 is kept for the marker, which is why the value 0, the lowest of the others, gets 1.
        EXPECT_EQ(std::count(image.begin(), image.end(), 0), 2);
        EXPECT_EQ(image[0], 0);
        EXPECT_EQ(image[1], 0);
        EXPECT_EQ(image[2], 1) << "a value at the bottom of the range is not shown as missing";
    }
}

TEST(PercentileRange, CutsTheConfiguredShareOfValues)
{
    std::vector<int32_t> values(1000);
    // The values run from -300 to 699 and are shuffled because their order must not matter. 0.5 %
    // of 1000 cuts 5 at each end.
    std::iota(values.begin(), values.end(), -300);
    std::shuffle(values.begin(), values.end(), std::mt19937(7));
    int32_t low = 0, high = 0;
    // The default setting: 0.5 %.
    Main::computePercentileRange(low, high, values, false, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(low, -300 + 5);
    EXPECT_EQ(high, 699 - 5);
}

TEST(PercentileRange, CutIsLimitedAndMarkerLeftOut)
{
    struct Case {
        std::vector<int32_t> values;
        bool markMissing;
        int32_t marker;
        double percentile;
        int32_t wantedLow, wantedHigh;
    };
    // Occurs in no case, so a call that leaves its outputs alone can be told from one that writes
    // them.
    const int32_t unchanged = 12345;
    const Case cases[] = {
        // 10 values at 60 %: 6 would pass the middle; the cut stops at (n - 1) / 2 = 4.
        {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, false, 0, 60, 4, 5},
        {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, false, 0, 100, 4, 5},
        {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, false, 0, 10, 1, 8},
        // A cut below one value, a negative and a non-finite setting leave the range.
        {{9, 8, 7}, false, 0, 10, unchanged, unchanged},
        {{9, 8, 7}, false, 0, -50, unchanged, unchanged},
        {{9, 8, 7}, false, 0, std::nan(""), unchanged, unchanged},
        // The marker values do not count.
        {{-1, -1, -1, -1, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true, -1, 10, 1, 8},
        {{-1, -1}, true, -1, 50, unchanged, unchanged},
    };
    // In the longer marker case ten values remain, and 10 % cuts one at each end, giving 1 and 8.
    // If the five markers counted, the low end would be -1.
    for (const Case& c : cases) {
        int32_t low = unchanged, high = unchanged;
        Main::computePercentileRange(low, high, c.values, c.markMissing, c.marker, c.percentile);
        EXPECT_EQ(low, c.wantedLow) << c.percentile;
        EXPECT_EQ(high, c.wantedHigh) << c.percentile;
        EXPECT_LE(low, high);
    }
}

}  // namespace

namespace {

// The cut ends as sorting the kept values gives them, over wide, narrow, repeated and extreme values.
TEST(PercentileRange, SameValuesAsSorting)
{
    std::mt19937 random(99);
    std::uniform_int_distribution<int32_t> wide(std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max());
    std::uniform_int_distribution<int32_t> narrow(-3, 3);
    for (int round = 0; round < 24; ++round) {
        std::vector<int32_t> values(static_cast<size_t>(1000 + 997 * round));
        for (int32_t& value : values) {
            // Four kinds of input take turns: the full int range, seven distinct values, seven
            // clusters a million apart, and a mix with about one in seven at the smallest int.
            switch (round % 4) {
            case 0: value = wide(random); break;
            case 1: value = narrow(random); break;
            case 2: value = narrow(random) * 1000000 + narrow(random); break;
            default: value = random() % 7 == 0 ? std::numeric_limits<int32_t>::min() : wide(random) / 2;
            }
        }
        // Turns of 3 against the 4 kinds pair each kind with and without marking within 12 rounds;
        // 24 rounds do so twice, at different sizes.
        const bool markMissing = round % 3 == 0;
        const int32_t marker = *std::min_element(values.begin(), values.end());
        const double percentile = round % 2 == 0 ? 0.5 : 7.5;
        std::vector<int32_t> kept;
        for (int32_t value : values) {
            if (!markMissing || value != marker) {
                kept.push_back(value);
            }
        }
        std::sort(kept.begin(), kept.end());
        int32_t low = 0, high = 0;
        Main::computePercentileRange(low, high, values, markMissing, marker, percentile);
        // Has to come before the arithmetic below, where size() - 1 would wrap around for an empty
        // list.
        if (kept.empty()) {
            continue;
        }
        // In round 1, 1997 values at 7.5 % give floor(149.775) = 149, so the ends are kept[149]
        // and kept[1847]. With a cut of 0 the outputs are left as they were, and there is nothing
        // to compare.
        const size_t d =
            std::min(static_cast<size_t>(std::floor(kept.size() * percentile / 100.0)), (kept.size() - 1) / 2);
        if (d == 0) {
            continue;
        }
        EXPECT_EQ(low, kept[d]) << round;
        EXPECT_EQ(high, kept[kept.size() - 1 - d]) << round;
    }
}

}  // namespace

namespace {

// A levelled image: nearly all values in a narrow band, a few spikes far off, so that the band's
// values crowd together; also a cut so wide that both ends fall among the same crowded values.
TEST(PercentileRange, SameValuesAsSortingForCrowdedValues)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> band(-1500, 1500);
    std::vector<int32_t> values(200000);
    for (int32_t& value : values) {
        const uint32_t pick = random() % 1000;
        // About 200 spikes fall on either side, fewer than the roughly 1000 values that a 0.5 %
        // cut removes, so the ends land in the band with its 3001 possible values.
        value = pick == 0 ? 2000000000 : (pick == 1 ? -2000000000 : band(random));
    }
    // The one value equal to the marker, as the spikes go down to -2000000000 only.
    values[17] = std::numeric_limits<int32_t>::min();
    for (bool markMissing : {false, true}) {
        const int32_t marker = std::numeric_limits<int32_t>::min();
        std::vector<int32_t> kept;
        for (int32_t value : values) {
            if (!markMissing || value != marker) {
                kept.push_back(value);
            }
        }
        std::sort(kept.begin(), kept.end());
        for (double percentile : {0.5, 10.0, 45.0}) {
            // At 45 % of 200000 the ends are kept[90000] and kept[109999]. The limit at the middle
            // plays no part, as the percentages stay below 50.
            const size_t d = static_cast<size_t>(std::floor(kept.size() * percentile / 100.0));
            int32_t low = 0, high = 0;
            Main::computePercentileRange(low, high, values, markMissing, marker, percentile);
            EXPECT_EQ(low, kept[d]) << percentile << ' ' << markMissing;
            EXPECT_EQ(high, kept[kept.size() - 1 - d]) << percentile << ' ' << markMissing;

            // The colour indices use the same range.
            std::vector<unsigned char> image;
            // The width of 400 is a multiple of four, so there is no padding and a pixel has the
            // same index in image and values.
            Main::convertToColorIndices(400, 500, values, image, markMissing, true, percentile);
            ColorMapConversion conversion(256);
            conversion.setRange(kept[d], kept[kept.size() - 1 - d]);
            EXPECT_EQ(image[1], conversion.toColorIndex(values[1])) << percentile;
            EXPECT_EQ(image[17], markMissing ? 0 : conversion.toColorIndex(values[17])) << percentile;
        }
    }
}

}  // namespace
