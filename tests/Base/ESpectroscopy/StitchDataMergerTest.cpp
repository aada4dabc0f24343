#include "Base/ESpectroscopy/StitchDataMerger.h"

#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using Base::StitchDataMerger;

double expectedWeighting(int channel)
{
    return 1.0 - 0.9 * std::pow(std::fabs((channel - 64) / 64.0), 3);
}

// 128 channels, dispersion -g per unit pass energy, pass energy 1 and detector width 127: one
// eV per channel, the last channel lowest. With the grid starting at the last channel's
// energy, an intermediate block completes nothing, so the output keeps raw weighted sums.
TEST(StitchDataMergerTest, ChannelWeightingsAreCentredOnChannel64)
{
    const int channels = 128;
    std::vector<double> dispersion(channels);
    for (int g = 0; g < channels; ++g) {
        dispersion[g] = -g;
    }
    StitchDataMerger merger(std::vector<bool>(channels, true), 127.0, 873.0, 1000.0, 1.0, 1.0,
                            std::vector<double>(channels, 1.0), dispersion);
    std::vector<double> input(channels, 0.0);
    const int probed[] = {0, 32, 64, 96, 127};
    for (int c : probed) {
        input[c] = 1.0;
    }
    std::vector<double> output(140, 0.0);
    merger.process(&input, &output, false);
    EXPECT_EQ(merger.getStartIndexOfCompletelyProcessedData(), 0u);
    EXPECT_EQ(merger.getEndIndexOfCompletelyProcessedData(), 0u);

    // Channel g sits on point 127 - g, where its Gaussian is exactly 1.
    EXPECT_DOUBLE_EQ(output[127 - 0], 0.1);
    EXPECT_DOUBLE_EQ(output[127 - 32], 0.8875);
    EXPECT_DOUBLE_EQ(output[127 - 64], 1.0);
    EXPECT_DOUBLE_EQ(output[127 - 96], 0.8875);
    EXPECT_DOUBLE_EQ(output[127 - 127], 1.0 - 0.9 * std::pow(63.0 / 64.0, 3));
    EXPECT_DOUBLE_EQ(output[127 - 127], expectedWeighting(127));
}

// Written from the merging rule: each channel's count is spread over the points from three
// spacings below (inclusive) to three spacings above (exclusive) with weight
// exp(-(dE / (spacing / 3.33))^2) times the channel weighting, and every point of a single
// last block is divided by its weight sum.
struct StitchSetup {
    std::vector<bool> enables;
    double width, outputStart, scanStart, step, passEnergy;
    std::vector<double> normalisation, dispersion;
};

std::vector<double> referenceStitch(const StitchSetup& s, const std::vector<double>& input, std::size_t outputSize)
{
    const std::size_t n = s.enables.size();
    const double spacing = s.width / (n - 1.0);
    std::size_t first = 0;
    while (!s.enables[first]) {
        ++first;
    }
    std::size_t last = n - 1;
    while (!s.enables[last]) {
        --last;
    }
    std::vector<double> sums(outputSize, 0.0), weights(outputSize, 0.0);
    double scan = s.scanStart;
    for (std::size_t r = 0; r < input.size() / n; ++r) {
        for (std::size_t l = 0; l < n; ++l) {
            // The straight line through the outermost enabled channels' factors.
            const double t = (static_cast<double>(l) - first) / (static_cast<double>(last) - first);
            const double factor = s.dispersion[first] + t * (s.dispersion[last] - s.dispersion[first]);
            const double energy = s.passEnergy * factor + scan;
            std::vector<std::size_t> window;
            for (std::size_t m = 0; m < outputSize; ++m) {
                const double pointEnergy = s.outputStart + m * spacing;
                if (energy - pointEnergy <= 3 * spacing && pointEnergy - energy < 3 * spacing) {
                    window.push_back(m);
                }
            }
            if (window.size() < 2) {
                continue;
            }
            const double channelWeight = s.enables[l] ? expectedWeighting(static_cast<int>(l)) : 0.0;
            for (std::size_t m : window) {
                const double z = (s.outputStart + m * spacing - energy) * 3.33 / spacing;
                const double w = std::exp(-z * z) * channelWeight;
                weights[m] += w;
                sums[m] += w * input[r * n + l] * s.normalisation[l];
            }
        }
        scan += s.step;
    }
    for (std::size_t m = 0; m < outputSize; ++m) {
        if (weights[m] != 0.0) {
            sums[m] /= weights[m];
        }
    }
    return sums;
}

TEST(StitchDataMergerTest, MatchesReferenceForSnapshotBlock)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> counts(0.0, 5000.0);
    StitchSetup s;
    const std::size_t channels = 16;
    s.enables = std::vector<bool>(channels, true);
    s.enables[0] = s.enables[5] = s.enables[15] = false;
    s.width = 2.0;
    s.outputStart = 98.0;
    s.scanStart = 100.0;
    s.step = 0.35;
    s.passEnergy = 20.0;
    for (std::size_t i = 0; i < channels; ++i) {
        s.normalisation.push_back(0.8 + 0.03 * i);
        // Not a straight line: only the outermost enabled channels' factors count.
        s.dispersion.push_back(-0.05 + 0.0067 * i + 0.0004 * std::sin(i * 1.7));
    }
    const std::size_t readouts = 12;
    std::vector<double> input(readouts * channels);
    for (double& v : input) {
        v = counts(random);
    }
    input[5] = 1e9;  // a disabled channel's count must not show anywhere

    const std::size_t size = 60;
    std::vector<double> output(size, 0.0);
    StitchDataMerger merger(s.enables, s.width, s.outputStart, s.scanStart, s.step, s.passEnergy, s.normalisation,
                            s.dispersion);
    merger.process(&input, &output, true);

    const std::vector<double> expected = referenceStitch(s, input, size);
    EXPECT_EQ(merger.getEndIndexOfCompletelyProcessedData(), size);
    for (std::size_t m = 0; m < size; ++m) {
        EXPECT_NEAR(output[m], expected[m], 1e-9 * (1.0 + std::fabs(expected[m]))) << "point " << m;
    }
    int covered = 0;
    for (double v : output) {
        covered += v > 0.0 ? 1 : 0;
        EXPECT_LT(v, 1e6);
    }
    EXPECT_GT(covered, 20);
}

TEST(StitchDataMergerTest, FlatInputGivesFlatSpectrum)
{
    // A weighted mean of equal counts is that count, whatever the weights.
    const std::size_t channels = 128;
    std::vector<double> dispersion(channels);
    for (std::size_t g = 0; g < channels; ++g) {
        dispersion[g] = -0.04 + 0.08 * g / 127.0;
    }
    const double width = 0.08 * 10.0;
    StitchDataMerger merger(std::vector<bool>(channels, true), width, 99.0, 100.0, 0.05, 10.0,
                            std::vector<double>(channels, 1.0), dispersion);
    std::vector<double> input(40 * channels, 42.0);
    std::vector<double> output(StitchDataMerger::getOutputBufferSize(10.0, 99.0, 104.0, -0.04, 0.04, channels), 0.0);
    merger.process(&input, &output, true);
    for (std::size_t m = 0; m < output.size(); ++m) {
        if (output[m] != 0.0) {
            EXPECT_NEAR(output[m], 42.0, 1e-9) << m;
        }
    }
}

// Four channels one eV apart, highest first, on a grid of 1 eV from 0: the last channel of a
// readout at scan energy E sits at E, so its window starts three points lower.
StitchDataMerger makeLadderMerger(double step)
{
    return StitchDataMerger({true, true, true, true}, 3.0, 0.0, 5.0, step, 1.0, {1, 1, 1, 1}, {3, 2, 1, 0});
}

TEST(StitchDataMergerTest, CompletedRangesFollowTheBlocks)
{
    StitchDataMerger merger = makeLadderMerger(3.0);
    const std::vector<double> readout = {1, 2, 3, 4};
    std::vector<double> output(20, 0.0);

    merger.process(&readout, &output, false);  // last window starts at point 2
    EXPECT_EQ(merger.getStartIndexOfCompletelyProcessedData(), 0u);
    EXPECT_EQ(merger.getEndIndexOfCompletelyProcessedData(), 3u);

    merger.process(&readout, &output, false);  // scan at 8: window starts at point 5
    EXPECT_EQ(merger.getStartIndexOfCompletelyProcessedData(), 3u);
    EXPECT_EQ(merger.getEndIndexOfCompletelyProcessedData(), 6u);

    merger.process(&readout, &output, true);  // window does not cover the output
    EXPECT_EQ(merger.getStartIndexOfCompletelyProcessedData(), 6u);
    EXPECT_EQ(merger.getEndIndexOfCompletelyProcessedData(), 20u);

    // The last block rewound the scan: the next pass starts at 5 eV again.
    const std::vector<double> before = output;
    const std::vector<double> marker = {0, 0, 0, 1000};
    merger.process(&marker, &output, false);
    EXPECT_GT(output[5], before[5]);
}

TEST(StitchDataMergerTest, CompletedEndOnlyGrows)
{
    StitchDataMerger merger = makeLadderMerger(1.0);
    const std::vector<double> readout = {1, 2, 3, 4};
    std::vector<double> output(20, 0.0);
    merger.process(&readout, &output, false);  // window from point 2: [0, 3)
    merger.process(&readout, &output, false);  // window from point 3, the completed end: nothing new
    EXPECT_EQ(merger.getStartIndexOfCompletelyProcessedData(), 3u);
    EXPECT_EQ(merger.getEndIndexOfCompletelyProcessedData(), 3u);
    merger.process(&readout, &output, false);  // window from point 4: [3, 5)
    EXPECT_EQ(merger.getStartIndexOfCompletelyProcessedData(), 3u);
    EXPECT_EQ(merger.getEndIndexOfCompletelyProcessedData(), 5u);
}

TEST(StitchDataMergerTest, EdgeWindows)
{
    // A one-point output is never accumulated; the last block completes it unchanged.
    {
        StitchDataMerger merger = makeLadderMerger(1.0);
        std::vector<double> output = {7.0};
        const std::vector<double> readout = {1, 2, 3, 4};
        merger.process(&readout, &output, true);
        EXPECT_EQ(merger.getStartIndexOfCompletelyProcessedData(), 0u);
        EXPECT_EQ(merger.getEndIndexOfCompletelyProcessedData(), 1u);
        EXPECT_EQ(output[0], 7.0);
    }
    // Channels more than three spacings beyond the grid's clamped end add nothing.
    {
        StitchDataMerger merger({true, true, true, true}, 3.0, 0.0, 50.0, 1.0, 1.0, {1, 1, 1, 1}, {3, 2, 1, 0});
        std::vector<double> output(10, 0.0);
        const std::vector<double> readout = {1, 2, 3, 4};
        merger.process(&readout, &output, true);
        EXPECT_EQ(output, std::vector<double>(10, 0.0));
    }
    // A window includes the point exactly three spacings below its channel, not the one above.
    {
        StitchDataMerger merger({true, true}, 1.0, 0.0, 10.0, 1.0, 1.0, {1, 1}, {0, 0});
        std::vector<double> output(20, 0.0);
        const std::vector<double> readout = {1, 0};
        merger.process(&readout, &output, false);
        EXPECT_GT(output[7], 0.0);
        EXPECT_EQ(output[6], 0.0);
        EXPECT_GT(output[12], 0.0);
        EXPECT_EQ(output[13], 0.0);
    }
}

TEST(StitchDataMergerTest, RefusedCallsLeaveEverythingUnchanged)
{
    const std::vector<double> readout = {1, 2, 3, 4};
    const std::vector<double> oddInput = {1, 2, 3};
    StitchDataMerger merger = makeLadderMerger(1.0);
    std::vector<double> output(20, 0.0);
    std::vector<double> other(21, 0.0);
    std::vector<double> empty;
    merger.process(&readout, &output, false);
    const std::vector<double> afterFirst = output;

    const std::vector<std::pair<const std::vector<double>*, std::vector<double>*>> refused = {
        {nullptr, &output}, {&oddInput, &output}, {&readout, nullptr}, {&readout, &empty}, {&readout, &other}};
    for (const auto& call : refused) {
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { merger.process(call.first, call.second, false); }),
                  L"Internal error. ");
    }
    EXPECT_EQ(output, afterFirst);
    EXPECT_EQ(other, std::vector<double>(21, 0.0));

    // The refused calls did not advance the scan: the next block matches a fresh merger's second block.
    StitchDataMerger fresh = makeLadderMerger(1.0);
    std::vector<double> freshOutput(20, 0.0);
    fresh.process(&readout, &freshOutput, false);
    fresh.process(&readout, &freshOutput, true);
    merger.process(&readout, &output, true);
    EXPECT_EQ(output, freshOutput);

    // After a reset another output size is fine.
    merger.doResetWork();
    merger.process(&readout, &other, true);
    EXPECT_EQ(merger.getEndIndexOfCompletelyProcessedData(), 21u);
}

TEST(StitchDataMergerTest, DescendingScanNeedsResetBetweenBlocks)
{
    StitchDataMerger merger = makeLadderMerger(-1.0);
    const std::vector<double> readout = {1, 2, 3, 4};
    std::vector<double> output(20, 0.0);
    merger.process(&readout, &output, false);
    const std::vector<double> before = output;
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { merger.process(&readout, &output, false); }), L"Internal error. ");
    EXPECT_EQ(output, before);
}

TEST(StitchDataMergerTest, ConstructionNeedsFactorsAndTwoEnabledChannels)
{
    const std::vector<double> ones = {1, 1, 1};
    const struct {
        std::vector<bool> enables;
        std::vector<double> dispersion;
        double width;
    } refused[] = {
        {{true, true, true}, {}, 2.0},
        {{true, true, true}, {0.1, 0.2}, 2.0},
        {{false, true, false}, {0.1, 0.2, 0.3}, 2.0},  // the ramp would divide by zero
        {{false, false, false}, {0.1, 0.2, 0.3}, 2.0},  // no channel to draw the ramp through
        {{true, true, true}, {0.1, 0.2, 0.3}, 0.0},  // zero channel spacing
        {{true, true, true}, {0.1, 0.2, 0.3}, std::nan("")},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(thrownMessage<Base::Exception>(
                      [&] { StitchDataMerger(c.enables, c.width, 0.0, 0.0, 1.0, 1.0, ones, c.dispersion); }),
                  L"Internal error. ");
    }
    // Normalisation factors of the wrong count are refused by the first block.
    StitchDataMerger merger({true, true, true}, 2.0, 0.0, 0.0, 1.0, 1.0, {1.0}, {0.1, 0.2, 0.3});
    std::vector<double> in = {1, 2, 3}, out(5, 0.0);
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { merger.process(&in, &out, true); }), L"Internal error. ");
    EXPECT_EQ(out, std::vector<double>(5, 0.0));
}

TEST(StitchDataMergerTest, OutputBufferSize)
{
    // One eV channel spacing over 10 eV: 10 points, one short of the 11 grid energies; kept
    // because every stitched spectrum has this length.
    EXPECT_EQ(StitchDataMerger::getOutputBufferSize(10.0, 100.0, 110.0, -0.5, 0.5, 11), 10u);
    EXPECT_EQ(StitchDataMerger::getOutputBufferSize(10.0, 100.0, 110.5, -0.5, 0.5, 11), 11u);
    EXPECT_EQ(StitchDataMerger::getOutputBufferSize(10.0, 100.0, 100.0, -0.5, 0.5, 11), 0u);
    EXPECT_EQ(StitchDataMerger::getOutputBufferSize(20.0, 300.0, 400.0, -0.04, 0.04, 129), 8000u);

    const struct {
        double passEnergy, start, end, minDispersion, maxDispersion;
        uint32_t channels;
    } refused[] = {
        {10.0, 100.0, 110.0, -0.5, 0.5, 0},  {10.0, 100.0, 110.0, -0.5, 0.5, 1},
        {10.0, 110.0, 100.0, -0.5, 0.5, 11},  // would wrap to four billion points
        {10.0, 100.0, 110.0, 0.5, 0.5, 11},  {0.0, 100.0, 110.0, -0.5, 0.5, 11},
        {1.0, 0.0, 1e9, -0.5, 0.5, 11},      {std::nan(""), 100.0, 110.0, -0.5, 0.5, 11},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(thrownMessage<Base::Exception>([&] {
                      StitchDataMerger::getOutputBufferSize(c.passEnergy, c.start, c.end, c.minDispersion,
                                                            c.maxDispersion, c.channels);
                  }),
                  L"Internal error. ");
    }
}

}  // namespace
