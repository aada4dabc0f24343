#include "Base/Smoothing/MCDCalibrator.h"

#include "Base/Smoothing/CurveShiftFit.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Base::MCDCalibrator;
using Base::MCDCalibratorException;
using MatchPairs = std::vector<std::pair<double, double>>;

// Interleaves channel rows point by point, as the detector delivers them.
std::vector<double> interleave(const std::vector<std::vector<double>>& rows)
{
    std::vector<double> out;
    for (std::size_t p = 0; p < rows[0].size(); ++p) {
        for (const auto& row : rows) {
            out.push_back(row[p]);
        }
    }
    return out;
}

std::vector<double> gaussianRow(std::size_t points, double centre, double width, double base = 5.0)
{
    std::vector<double> row(points);
    for (std::size_t p = 0; p < points; ++p) {
        const double d = (static_cast<double>(p) - centre) / width;
        row[p] = base + 100.0 * std::exp(-0.5 * d * d);
    }
    return row;
}

struct Calibration {
    MCDCalibrator::InputData in;
    std::vector<double> input;
    std::vector<double> output;
    MatchPairs match;

    explicit Calibration(const std::vector<std::vector<double>>& rows)
    {
        input = interleave(rows);
        output.assign(rows.size(), -1.0);
        in.inputData = &input;
        in.outputData = &output;
        in.matchInfo = &match;
        in.stepSize = 0.5;
        in.scale = 0.25;
        in.offset = 10.0;
        in.smoothHalfWidth = 2;
        in.smoothOrder = 2;
        in.minPointCount = 0;
        in.startFactor = 0.5;
    }
};

TEST(MCDCalibratorChecks, RefuseBadRecordsAndLeaveTheOutputsAlone)
{
    struct Case {
        const char* name;
        std::function<void(Calibration&)> change;
        const wchar_t* message;
    };
    const std::vector<Case> cases = {
        {"no input", [](Calibration& c) { c.in.inputData = nullptr; }, L"No input data has been provided."},
        {"no output", [](Calibration& c) { c.in.outputData = nullptr; }, L"No output data container has been provided"},
        {"empty output", [](Calibration& c) { c.output.clear(); },
         L"The output data container size is 0. Please resize it to the number of channels"},
        {"two points", [](Calibration& c) { c.input.resize(5); },
         L"With less than 3 measurement points the algorithm cannot work properly."},
        {"null channel = count", [](Calibration& c) { c.in.nullChannelIndex = 2; },
         L"The null channel index is invalid."},
        {"null channel -1", [](Calibration& c) { c.in.nullChannelIndex = -1; }, L"The null channel index is invalid."},
        {"null channel -2", [](Calibration& c) { c.in.nullChannelIndex = -2; }, L"The null channel index is invalid."},
        {"scale 0", [](Calibration& c) { c.in.scale = 0.0; }, L"The scale must not be zero."},
        {"resampled too long", [](Calibration& c) { c.in.minPointCount = std::numeric_limits<int>::max(); },
         L"The measurement is too large."},
        {"smoothing order 0", [](Calibration& c) { c.in.smoothOrder = 0; },
         L"Internal Computation Error: Insufficient Data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calibration calibration({{1, 2, 3, 4}, {4, 3, 2, 1}});
        c.change(calibration);
        const std::vector<double> outputBefore = calibration.output;
        MCDCalibrator calibrator(calibration.in);
        EXPECT_EQ(thrownMessage<MCDCalibratorException>([&] { calibrator.process(); }), c.message);
        EXPECT_EQ(calibration.output, outputBefore);
        EXPECT_TRUE(calibration.match.empty());
    }
}

TEST(MCDCalibratorChecks, AcceptThreePointsAndIgnoreARemainder)
{
    Calibration calibration({{1, 5, 1}, {1, 5, 1}});
    calibration.input.push_back(99.0);  // 7 values for 2 channels: 3 points
    calibration.in.smoothHalfWidth = 1;
    calibration.in.smoothOrder = 1;
    MCDCalibrator(calibration.in).process();
    EXPECT_EQ(calibration.output, (std::vector<double>{10.0, 10.0}));
    // The merit fit refuses a scale below 0.01 by itself, without an exception.
    calibration.in.method = 1;
    calibration.in.scale = 0.0;
    MCDCalibrator(calibration.in).process();
    EXPECT_EQ(calibration.output, (std::vector<double>{10.0, 10.0}));
}

TEST(MCDCalibratorCorrelation, RecoversKnownChannelShifts)
{
    // Channel c's peak lies shifts[c] points after channel 1's (the null channel).
    const std::vector<double> shifts = {3, 0, -5, 7, 0};
    std::vector<std::vector<double>> rows;
    for (double s : shifts) {
        rows.push_back(gaussianRow(64, 30.0 + s, 3.0));
    }
    rows[4].assign(64, 7.0);  // flat: normalised to zeros
    for (bool smoothChannels : {false, true}) {
        Calibration calibration(rows);
        calibration.in.nullChannelIndex = 1;
        calibration.in.smoothChannels = smoothChannels;
        MCDCalibrator(calibration.in).process();
        ASSERT_EQ(calibration.output.size(), 5u);
        for (std::size_t c = 0; c < 4; ++c) {
            // Features at higher indices give negative results: -shift * step / scale + offset.
            EXPECT_DOUBLE_EQ(calibration.output[c], -shifts[c] * 0.5 / 0.25 + 10.0) << c << " " << smoothChannels;
        }
        EXPECT_EQ(calibration.output[1], 10.0);
        EXPECT_EQ(calibration.output[4], 10.0);
        ASSERT_EQ(calibration.match.size(), 5u);
        EXPECT_EQ(calibration.match[1], std::make_pair(0.0, 0.0));
        EXPECT_EQ(calibration.match[4], std::make_pair(0.0, 0.0));
        for (std::size_t c : {0u, 2u, 3u}) {
            EXPECT_GT(calibration.match[c].first, calibration.match[c].second) << c;
        }
    }
}

TEST(MCDCalibratorCorrelation, ResamplesShortChannelsSoThatTheStepStaysWhole)
{
    // One old point is 3 new ones when 4 points go to 10, 4 new ones when they go to 13:
    // either way the shift of one point is one old step.
    const std::vector<std::vector<double>> rows = {{0, 1, 0, 0}, {0, 0, 1, 0}};
    for (int minPointCount : {10, 11}) {
        Calibration calibration(rows);
        calibration.in.minPointCount = minPointCount;
        calibration.in.smoothHalfWidth = 1;
        calibration.in.smoothOrder = 1;
        MCDCalibrator(calibration.in).process();
        EXPECT_DOUBLE_EQ(calibration.output[1], -0.5 / 0.25 + 10.0) << minPointCount;
        EXPECT_EQ(calibration.output[0], 10.0);
    }
}

TEST(MCDCalibratorCorrelation, KeepsRowsUnsmoothedWhenTheirSmoothingFails)
{
    // Rows of 6 points are shorter than the 7-point smoothing window, the correlation (padded
    // to 8) is not: the outcome is that of no row smoothing at all.
    const std::vector<std::vector<double>> rows = {{0, 1, 4, 1, 0, 0}, {0, 0, 1, 4, 1, 0}};
    std::vector<double> results[2];
    for (bool smoothChannels : {false, true}) {
        Calibration calibration(rows);
        calibration.in.smoothChannels = smoothChannels;
        calibration.in.smoothHalfWidth = 3;
        calibration.in.smoothOrder = 4;
        MCDCalibrator(calibration.in).process();
        results[smoothChannels ? 1 : 0] = calibration.output;
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[0][0], 10.0);
}

// The merit fit: curves on an axis of `points` samples `step` apart, each a broad peak
// displaced by the given amount along the axis.
std::vector<std::vector<double>> displacedRows(const std::vector<double>& displacements, std::size_t points,
                                               double step)
{
    std::vector<std::vector<double>> rows;
    for (double d : displacements) {
        rows.push_back(gaussianRow(points, points / 2.0 + d / step, points / 8.0));
    }
    return rows;
}

TEST(MCDCalibratorFit, RecoversKnownChannelShifts)
{
    const std::vector<double> displacements = {0.0, 0.012, -0.02, 0.0};
    Calibration calibration(displacedRows(displacements, 200, 0.001));
    calibration.in.method = 1;
    calibration.in.stepSize = 0.001;
    calibration.in.scale = 1.0;
    calibration.in.startFactor = 0.5;
    calibration.in.shiftCount = 7;  // never used: the fit chooses its own count
    calibration.in.nullChannelIndex = 0;
    MCDCalibrator(calibration.in).process();
    EXPECT_EQ(calibration.output[0], 10.0);
    EXPECT_NEAR(calibration.output[1], 10.0 - 0.012, 0.00021);
    EXPECT_NEAR(calibration.output[2], 10.0 + 0.02, 0.00021);
    // A channel identical to the reference matches exactly at shift 0.
    EXPECT_EQ(calibration.output[3], 10.0);
    EXPECT_EQ(calibration.match[3].first, std::numeric_limits<double>::max());
    EXPECT_EQ(calibration.match[0], std::make_pair(0.0, 0.0));
    for (std::size_t c = 1; c < 4; ++c) {
        EXPECT_GT(calibration.match[c].first, calibration.match[c].second) << c;
        EXPECT_GE(calibration.match[c].second, 0.0) << c;
    }

    // The same in units of a scale: results are displacements divided by it.
    calibration.in.scale = 2.0;
    calibration.in.startFactor = 0.25;
    MCDCalibrator(calibration.in).process();
    EXPECT_NEAR(calibration.output[1], 10.0 - 0.006, 0.00021);
    EXPECT_NEAR(calibration.output[2], 10.0 + 0.01, 0.00021);
}

TEST(MCDCalibratorFit, SearchesAroundTheChannelEstimateOnA128ChannelDetector)
{
    // With 128 channels the 100 trial shifts lie from base - 0.01 to base + 0.0098, where
    // base = (c - 63) * -0.001129; a displacement beyond them ends at the last trial.
    const int channels = 128;
    std::vector<double> expected(channels, 0.0);
    std::vector<double> displacements(channels, 0.0);
    for (int c = 0; c < channels; ++c) {
        const double base = (c - 63.0) * -0.001129;
        const double offsetFromBase = c % 3 == 0 ? 0.002 : (c % 3 == 1 ? -0.004 : 0.015);
        displacements[static_cast<std::size_t>(c)] = -(base + offsetFromBase);
        expected[static_cast<std::size_t>(c)] = base + std::min(offsetFromBase, 0.0098);
    }
    displacements[63] = 0.0;
    Calibration calibration(displacedRows(displacements, 160, 0.001));
    calibration.in.method = 1;
    calibration.in.stepSize = 0.001;
    calibration.in.scale = 1.0;
    calibration.in.startFactor = 0.5;
    calibration.in.nullChannelIndex = 63;
    MCDCalibrator(calibration.in).process();
    for (int c = 0; c < channels; ++c) {
        if (c == 63) {
            EXPECT_EQ(calibration.output[63], 10.0);
            continue;
        }
        EXPECT_NEAR(calibration.output[static_cast<std::size_t>(c)], 10.0 + expected[static_cast<std::size_t>(c)],
                    0.00021)
            << "channel " << c;
    }
}

TEST(MCDCalibratorFit, RefusedDataLeaveTheOffsetAndZeroPairs)
{
    for (int variant = 0; variant < 3; ++variant) {
        Calibration calibration(displacedRows({0.0, 0.01, 0.02}, 100, 0.001));
        calibration.in.method = 1;
        calibration.in.stepSize = 0.001;
        calibration.in.scale = 1.0;
        calibration.in.startFactor = 0.5;
        if (variant == 0) {
            calibration.in.scale = 0.005;
        } else if (variant == 1) {
            calibration.in.startFactor = 1.5;
        } else {
            calibration.input.resize(3 * 3);  // 3 samples per curve: too few to fit
        }
        MCDCalibrator(calibration.in).process();
        EXPECT_EQ(calibration.output, (std::vector<double>{10.0, 10.0, 10.0})) << variant;
        EXPECT_EQ(calibration.match, MatchPairs(3, std::make_pair(0.0, 0.0))) << variant;
    }
}

TEST(MCDCalibrator, CopiesWorkOnTheirOwnAndRepeatCallsStartAfresh)
{
    Calibration calibration({gaussianRow(32, 10.0, 2.0), gaussianRow(32, 12.0, 2.0)});
    std::vector<double> first;
    {
        auto original = std::make_unique<MCDCalibrator>(calibration.in);
        MCDCalibrator copy(*original);
        MCDCalibrator assigned(calibration.in);
        assigned = *original;
        original->process();
        first = calibration.output;
        original.reset();
        calibration.output.assign(2, 0.0);
        copy.process();
        EXPECT_EQ(calibration.output, first);
        calibration.output.assign(2, 0.0);
        assigned.process();
        assigned.process();
        EXPECT_EQ(calibration.output, first);
    }
    EXPECT_DOUBLE_EQ(first[1], -2 * 0.5 / 0.25 + 10.0);
}

TEST(CurveShiftFit, ChecksItsLimits)
{
    struct Case {
        const char* name;
        std::function<void(Base::ShiftFitData&, std::vector<double>&)> change;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"defaults", [](Base::ShiftFitData&, std::vector<double>&) {}, true},
        {"start factor 0.01", [](Base::ShiftFitData& d, std::vector<double>&) { d.startFactor = 0.01; }, true},
        {"start factor 0.0099", [](Base::ShiftFitData& d, std::vector<double>&) { d.startFactor = 0.0099; }, false},
        {"start factor 1", [](Base::ShiftFitData& d, std::vector<double>&) { d.startFactor = 1.0; }, true},
        {"scale 10000", [](Base::ShiftFitData& d, std::vector<double>&) { d.scale = 10000.0; }, true},
        {"scale 10000.5", [](Base::ShiftFitData& d, std::vector<double>&) { d.scale = 10000.5; }, false},
        {"scale NaN",
         [](Base::ShiftFitData& d, std::vector<double>&) { d.scale = std::numeric_limits<double>::quiet_NaN(); },
         false},
        {"3 samples", [](Base::ShiftFitData& d, std::vector<double>&) { d.channel->values.resize(3); }, false},
        {"no reference", [](Base::ShiftFitData& d, std::vector<double>&) { d.reference = nullptr; }, false},
        {"merit curve of the wrong size",
         [](Base::ShiftFitData& d, std::vector<double>& v) {
             v.resize(999);
             d.meritCurve = &v;
         },
         false},
        {"smoothing request of the wrong size",
         [](Base::ShiftFitData& d, std::vector<double>& v) {
             v.resize(10);
             d.smoothingRequest = &v;
         },
         false},
    };
    for (const Case& c : cases) {
        Base::SampledCurve reference(gaussianRow(50, 25.0, 5.0), 0.5, 0.549, 0.001);
        Base::SampledCurve channel = reference;
        Base::ShiftFitData data;
        data.reference = &reference;
        data.channel = &channel;
        data.startFactor = 0.5;
        data.scale = 1.0;
        std::vector<double> extra;
        c.change(data, extra);
        data.shift = 7.0;
        Base::CurveShiftFit fit(&data);
        EXPECT_EQ(fit.run(3, 1), c.valid) << c.name;
        EXPECT_EQ(data.shiftCount, 1000) << c.name;
        if (!c.valid) {
            EXPECT_EQ(data.shift, 7.0) << c.name;
        }
    }
}

TEST(CurveShiftFit, WritesTheMeritCurveAndSmoothsOnRequest)
{
    Base::SampledCurve reference(gaussianRow(50, 25.0, 5.0), 0.5, 0.549, 0.001);
    Base::SampledCurve channel = reference;
    std::vector<double> meritCurve(100, -1.0);
    std::vector<double> request(100, 0.0);
    Base::ShiftFitData data;
    data.reference = &reference;
    data.channel = &channel;
    data.startFactor = 0.5;
    data.scale = 1.0;
    data.smoothPast = 2;
    data.smoothFuture = 2;
    data.smoothOrder = 2;
    data.meritCurve = &meritCurve;
    data.smoothingRequest = &request;
    const std::vector<double> before = reference.values;
    ASSERT_TRUE(Base::CurveShiftFit(&data).run(128, 63));
    EXPECT_EQ(meritCurve.size(), 100u);
    EXPECT_EQ(data.bestMerit, *std::max_element(meritCurve.begin(), meritCurve.end()));
    EXPECT_EQ(data.worstMerit, *std::min_element(meritCurve.begin(), meritCurve.end()));
    EXPECT_EQ(data.shift, 0.0);
    EXPECT_NE(reference.values, before);  // smoothed in place
    EXPECT_EQ(request, std::vector<double>(100, 0.0));
}

}  // namespace
