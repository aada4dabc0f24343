#include "Base/ESpectroscopy/DispersionCorrector.h"
#include "Base/ESpectroscopy/AlgorithmExceptions.h"
#include "Base/ESpectroscopy/CurveMerger.h"

#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <type_traits>

namespace {

using Base::CurveMerger;
using Base::DispersionCorrector;

static_assert(!std::is_copy_constructible<DispersionCorrector>::value &&
                  !std::is_copy_assignable<DispersionCorrector>::value,
              "a corrector owns its implementation and must not share it");
static_assert(std::is_base_of<Base::Exception, Base::DispersionCorrectorException>::value, "");

const double STALE = -1.0;  // what the caller's output held before

// One detector scan: raw readouts, the caller's output and the record pointing at both.
struct Scan {
    std::vector<double> input, output, dispersion;
    DispersionCorrector::InputData record;

    Scan(std::vector<double> counts, std::vector<double> factors, int readouts, int points)
    {
        input = std::move(counts);
        dispersion = std::move(factors);
        output.assign(points * dispersion.size(), STALE);
        record.inputData = &input;
        record.outputData = &output;
        record.dispersionFactors = &dispersion;
        record.channelCount = static_cast<int32_t>(dispersion.size());
        record.readoutCount = readouts;
        record.pointCount = points;
        record.outputStartEnergy = 100.0;
        record.scanStartEnergy = 100.0;
        record.energyStep = 1.0;
        record.caeCrrValue = 1.0;
    }
};

TEST(DispersionCorrectorTest, RefusesUnusableRecords)
{
    const std::vector<std::function<void(Scan&)>> breakages = {
        [](Scan& s) { s.record.inputData = nullptr; },
        [](Scan& s) { s.input.pop_back(); },
        [](Scan& s) { s.record.outputData = nullptr; },
        [](Scan& s) { s.record.dispersionFactors = nullptr; },
        [](Scan& s) {
            s.record.channelCount = 0;
            s.input.clear();
        },
        [](Scan& s) {
            s.record.channelCount = -2;
            s.record.readoutCount = -3;
        },
        [](Scan& s) { s.dispersion.pop_back(); },
        [](Scan& s) { s.output.pop_back(); },
        [](Scan& s) { s.record.pointCount = -1; },
        [](Scan& s) { s.record.energyStep = 0.0; },
        [](Scan& s) { s.record.energyStep = std::nan(""); },
        [](Scan& s) { s.record.caeCrrValue = 0.0; },
        [](Scan& s) { s.record.caeCrrValue = -50.0; },
        [](Scan& s) { s.record.caeCrrValue = std::nan(""); },
        // A readout count whose product with the channel count wraps in 32 bits.
        [](Scan& s) {
            s.record.channelCount = 65536;
            s.record.readoutCount = 65536;
            s.input.clear();
        },
    };
    for (std::size_t i = 0; i < breakages.size(); ++i) {
        Scan scan({1, 2, 3, 4, 5, 6}, {0.0, 0.5}, 3, 4);
        breakages[i](scan);
        const std::vector<double> before = scan.output;
        DispersionCorrector corrector(scan.record);
        EXPECT_EQ(thrownMessage<Base::DispersionCorrectorException>([&] { corrector.process(-1); }), L"Internal Error.")
            << "breakage " << i;
        EXPECT_EQ(scan.output, before) << "breakage " << i;
    }
}

TEST(DispersionCorrectorTest, RefusesReadoutsOutOfOrder)
{
    Scan scan({1, 2, 3, 4, 5, 6}, {0.0, 0.5}, 3, 4);
    DispersionCorrector corrector(scan.record);
    EXPECT_EQ(thrownMessage<Base::DispersionCorrectorException>([&] { corrector.process(0); }), L"Internal Error.");
    corrector.preProcess();
    for (int32_t readout : {3, -2, 1000}) {
        EXPECT_EQ(thrownMessage<Base::DispersionCorrectorException>([&] { corrector.process(readout); }),
                  L"Internal Error.");
    }
}

TEST(DispersionCorrectorTest, SharesCountsBetweenNeighbouringPoints)
{
    // One channel without dispersion on a grid 100..104 eV; readout 0 holds 10 counts, readout
    // 1 (one eV later) none and only advances the scan.
    const struct {
        double scanStart;
        std::vector<double> expected;
    } cases[] = {
        {102.0, {0, 0, 10, 0, STALE}},  // on a grid point: all of it there
        {102.25, {0, 0, 7.5, 2.5, STALE}},
        {99.5, {5, STALE, STALE, STALE, STALE}},  // half a step below point 0: half of it
        {99.0, {0, STALE, STALE, STALE, STALE}},  // a whole step below: nothing
        {98.5, {STALE, STALE, STALE, STALE, STALE}},
        {104.5, {0, 0, 0, 0, 5}},  // half a step above the last point: half of it
        {105.0, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Scan scan({10, 0}, {0.0}, 2, 5);
        scan.record.scanStartEnergy = c.scanStart;
        DispersionCorrector corrector(scan.record);
        EXPECT_EQ(corrector.process(-1), 0);
        EXPECT_EQ(scan.output, c.expected) << c.scanStart;
    }
}

// A grid without points takes nothing, also from readouts at the edges where a point would share a
// count with its neighbour outside the grid.
TEST(DispersionCorrectorTest, AGridWithoutPointsTakesNothing)
{
    for (const double scanStart : {99.5, 100.0, 100.5, 101.0}) {
        Scan scan({10, 20}, {0.0}, 2, 0);
        scan.record.scanStartEnergy = scanStart;
        DispersionCorrector corrector(scan.record);
        EXPECT_EQ(corrector.process(-1), 0) << scanStart;
        EXPECT_TRUE(scan.output.empty());
    }
}

TEST(DispersionCorrectorTest, HandsOutPointsOnceEveryChannelHasPassed)
{
    // Ascending: the lowest channel decides.
    {
        Scan scan({1, 2, 3, 4, 5, 6}, {-1.0, 1.0}, 3, 6);
        scan.record.scanStartEnergy = 101.0;
        DispersionCorrector corrector(scan.record);
        corrector.preProcess();
        EXPECT_EQ(corrector.process(0), 1);  // channels at 100 and 102
        EXPECT_EQ(corrector.process(1), 1);
        EXPECT_EQ(corrector.process(2), 1);
        EXPECT_EQ(scan.output[6], STALE);
    }
    // Descending: the highest channel decides.
    {
        Scan scan({1, 2, 3, 4}, {-1.0, 1.0}, 2, 5);
        scan.record.outputStartEnergy = 104.0;
        scan.record.energyStep = -1.0;
        scan.record.scanStartEnergy = 103.5;
        DispersionCorrector corrector(scan.record);
        corrector.preProcess();
        EXPECT_EQ(corrector.process(0), 0);  // channels at 102.5 and 104.5: 104.5 has not passed 104
        EXPECT_EQ(corrector.process(1), 1);
        EXPECT_EQ(scan.output[0], 0.0);
        EXPECT_EQ(scan.output[1], 0.5 * 2 + 0.5 * 4);
        EXPECT_EQ(scan.output[2], STALE);
    }
}

TEST(DispersionCorrectorTest, PassEnergyFollowsTheAnalyserMode)
{
    // Retard ratio 2 and work function 4: at 104 eV the pass energy is 50, so a factor of 0.02
    // puts the channel one eV higher, on point 5.
    Scan crr({10}, {0.02}, 1, 8);
    crr.record.scanStartEnergy = 104.0;
    crr.record.crrMode = true;
    crr.record.caeCrrValue = 2.0;
    crr.record.workFunction = 4.0;
    DispersionCorrector(crr.record).process(-1);
    EXPECT_EQ(crr.output[4], 0.0);
    EXPECT_EQ(crr.output[5], 10.0);

    // The same value as a pass energy of 2 eV moves the channel by 0.04 eV only.
    Scan cae({10}, {0.02}, 1, 8);
    cae.record.scanStartEnergy = 104.0;
    cae.record.caeCrrValue = 2.0;
    cae.record.workFunction = 4.0;
    DispersionCorrector(cae.record).process(-1);
    EXPECT_NEAR(cae.output[4], 9.6, 1e-9);
    EXPECT_EQ(cae.output[5], STALE);
}

TEST(DispersionCorrectorTest, MatchesHatFunctionReference)
{
    // Independent formulation: a count at grid position x adds max(0, 1 - |x - k|) of itself to
    // point k; a point is out once the last readout's lowest channel has reached it.
    std::mt19937 random(13);
    std::uniform_real_distribution<double> counts(0.0, 1000.0);
    const int channels = 8, readouts = 200, points = 150;
    std::vector<double> factors;
    for (int q = 0; q < channels; ++q) {
        factors.push_back(-0.3 + 0.6 * q / (channels - 1) + 0.01 * std::sin(q));
    }
    std::vector<double> input(channels * readouts);
    for (double& v : input) {
        v = counts(random);
    }
    Scan scan(input, factors, readouts, points);
    scan.record.outputStartEnergy = 96.0;
    scan.record.scanStartEnergy = 95.0;
    scan.record.energyStep = 0.1;
    scan.record.caeCrrValue = 5.0;
    DispersionCorrector(scan.record).process(-1);

    std::vector<double> expected(points * channels, 0.0);
    for (int a = 0; a < readouts; ++a) {
        const double scanEnergy = 95.0 + a * 0.1;
        for (int q = 0; q < channels; ++q) {
            const double x = (scanEnergy + 5.0 * factors[q] - 96.0) / 0.1;
            for (int k = std::max(0, static_cast<int>(std::floor(x)));
                 k <= std::min(points - 1, static_cast<int>(std::ceil(x))); ++k) {
                expected[k * channels + q] += std::max(0.0, 1.0 - std::fabs(x - k)) * input[a * channels + q];
            }
        }
    }
    for (int k = 0; k < points; ++k) {
        for (int q = 0; q < channels; ++q) {
            const double e = expected[k * channels + q];
            EXPECT_NEAR(scan.output[k * channels + q], e, 1e-9 * (1.0 + e)) << "point " << k << " channel " << q;
        }
    }
}

CurveMerger::InputData mergerRecord(const std::vector<double>& input, std::vector<double>& output, int channels)
{
    CurveMerger::InputData record;
    record.inputData = &input;
    record.outputData = &output;
    record.channelCount = channels;
    record.outputStartEnergy = 100.0;
    record.scanStartEnergy = 103.0;
    record.energyStep = 0.5;
    record.caeCrrValue = 1.0;
    record.readyMarginFactor = 1.0;
    record.pointCount = static_cast<int32_t>(output.size());
    return record;
}

TEST(CurveMergerTest, MergesAllPoints)
{
    const std::vector<double> input = {1, 2, 3, 4};
    std::vector<double> output(2, STALE);
    EXPECT_TRUE(CurveMerger(mergerRecord(input, output, 2)).process(-1));
    EXPECT_EQ(output, (std::vector<double>{3, 7}));

    // A point count beyond what the containers hold merges only what is there.
    std::vector<double> shortOutput(1, STALE);
    CurveMerger::InputData record = mergerRecord(input, shortOutput, 2);
    record.pointCount = 1000;
    EXPECT_TRUE(CurveMerger(record).process(-1));
    EXPECT_EQ(shortOutput, (std::vector<double>{3}));
}

TEST(CurveMergerTest, MergesPointsAsTheScanPassesThem)
{
    std::vector<double> input(2 * 20);
    for (std::size_t i = 0; i < input.size(); ++i) {
        input[i] = static_cast<double>(i);
    }
    std::vector<double> output(20, STALE);
    CurveMerger merger(mergerRecord(input, output, 2));

    // Readout 0 at 103 eV with a margin of 1 eV: points up to 102 eV (index 4) are complete.
    merger.process(0);
    EXPECT_EQ(output[4], 8.0 + 9.0);
    EXPECT_EQ(output[5], STALE);

    // Merged points are never merged again.
    input[0] = 1000.0;
    merger.process(1);
    EXPECT_EQ(output[0], 1.0);
    EXPECT_EQ(output[5], 10.0 + 11.0);
    EXPECT_EQ(output[6], STALE);

    // Ready points beyond the output or the input are left alone.
    merger.process(100);
    EXPECT_EQ(output[6], STALE);

    // Not ready yet: 100.5 eV less the margin lies below the first point.
    std::vector<double> early(20, STALE);
    CurveMerger::InputData record = mergerRecord(input, early, 2);
    record.scanStartEnergy = 100.5;
    CurveMerger(record).process(0);
    EXPECT_EQ(early, std::vector<double>(20, STALE));
}

TEST(CurveMergerTest, ReadyIndexFollowsModeAndDirection)
{
    std::vector<double> input(2 * 20, 1.0);
    // Retard ratio 2, work function 4: pass energy 50 at 104 eV, margin 50 * 0.02 = 1 eV.
    {
        std::vector<double> output(20, STALE);
        CurveMerger::InputData record = mergerRecord(input, output, 2);
        record.scanStartEnergy = 104.0;
        record.crrMode = true;
        record.caeCrrValue = 2.0;
        record.workFunction = 4.0;
        record.readyMarginFactor = 0.02;
        CurveMerger(record).process(0);
        EXPECT_EQ(output[6], 2.0);
        EXPECT_EQ(output[7], STALE);
    }
    // Descending from 110 eV: at 106 eV plus the margin, points down to 107 eV are complete.
    {
        std::vector<double> output(20, STALE);
        CurveMerger::InputData record = mergerRecord(input, output, 2);
        record.outputStartEnergy = 110.0;
        record.scanStartEnergy = 106.0;
        record.energyStep = -0.5;
        CurveMerger(record).process(0);
        EXPECT_EQ(output[6], 2.0);
        EXPECT_EQ(output[7], STALE);
    }
}

TEST(CurveMergerTest, ZeroDivisorsRaiseTheDivideByZeroException)
{
    const std::vector<double> input(4, 1.0);
    std::vector<double> output(2, STALE);
    CurveMerger::InputData crr = mergerRecord(input, output, 2);
    crr.crrMode = true;
    crr.caeCrrValue = 0.0;
    EXPECT_EQ(thrownMessage<Base::MathException>([&] { CurveMerger(crr).process(0); }), L"Floating divide by zero");
    CurveMerger::InputData flat = mergerRecord(input, output, 2);
    flat.energyStep = 0.0;
    flat.outputStartEnergy = 110.0;  // a zero step counts as descending: 110 lies beyond 103 + 1
    EXPECT_EQ(thrownMessage<Base::MathException>([&] { CurveMerger(flat).process(0); }), L"Floating divide by zero");
    // Nothing to divide when the record has no channels or containers.
    CurveMerger::InputData empty = mergerRecord(input, output, 0);
    EXPECT_TRUE(CurveMerger(empty).process(-1));
    EXPECT_TRUE(CurveMerger(empty).process(3));
    EXPECT_EQ(output, std::vector<double>(2, STALE));
}

}  // namespace
