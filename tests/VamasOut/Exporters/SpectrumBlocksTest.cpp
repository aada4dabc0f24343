// The energy axis of a snapshot block, the refusal of stitched layouts that give no point count, and
// the ordinate ranges that a block with transmission values states.
#include "PlugIns/VamasOut/Exporters/SpectrumBlocks.h"
#include "PlugIns/Utilities/ESpProcessing/ChannelCorrections.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Texts = std::vector<std::pair<std::wstring, std::wstring>>;

// Builds an axis with a point count and named parameters. The values are texts, as the expected
// energies below are derived from strings such as "390". If a name is given twice, the later text
// replaces the earlier one.
PlugIn::AxisEntry axisOf(const std::wstring& name, int points, const Texts& parameters = {})
{
    Kestrelle::Session::AxisDescriptor descriptor;
    descriptor.valueCount = points;
    PlugIn::AxisParameters map;
    for (const auto& parameter : parameters) {
        map[parameter.first] = Kestrelle::Session::Parameter{2, L"eV", parameter.second};
    }
    return PlugIn::AxisEntry(name, descriptor, map);
}

// Takes the axes by value so that they can be moved into the layout; the callers' shared axes,
// such as plainChannels, are copied into the list and stay usable for the next case.
PlugIn::AxisInfo layoutOf(std::vector<PlugIn::AxisEntry> axes)
{
    PlugIn::AxisInfo layout;
    for (PlugIn::AxisEntry& axis : axes) {
        layout.addAxis(std::move(axis));
    }
    return layout;
}

TEST(SnapshotEnergyAxisTest, TheAxisComesFromTheStitchingTheChannelAxisOrTheDispersionLine)
{
    struct Case {
        const char* name;
        PlugIn::AxisInfo layout;
        int mode;
        double caeCrrValue;
        int channels;
        double offset;
        double slope;
        // Number of points after stitching; 0 stands for a snapshot that is not stitched, which
        // sends the function on to the channel axis or the dispersion line.
        int stitched;
        double start;
        double increment;
        double first;  // of the copy's scan energies
        double last;
    };
    // No energies on this axis, so it cannot supply the scale itself. Together with the one-point
    // energy index below it leads to the dispersion line.
    const PlugIn::AxisEntry plainChannels = axisOf(L"Channel number", 8);
    const PlugIn::AxisEntry oneStep = axisOf(L"Energy_Index", 1);
    // Stitching divides the range by N, not N - 1: (404 - 396) / 16 = 0.5. A channel axis with
    // both energies uses N - 1: (411 - 390) / 7 = 3; with a single point it is widened by 0.001 to
    // each side, though the scan energies stay 100. Otherwise channel 1 lies at 400 + 20 * (-0.2 +
    // 0.05) = 397 with a step of 20 * 0.05 = 1. In mode 1 the pass energy is 400 / 4 = 100, hence
    // 385 and a step of 5.
    const std::vector<Case> cases = {
        {"stitched: start energy and the range over N", layoutOf({plainChannels, axisOf(L"Energy_Index", 5)}), 0, 20, 8,
         -0.2, 0.05, 16, 396, 0.5, 396, 404},
        {"channel axis of one point",
         layoutOf({axisOf(L"Channel number", 1, {{L"Start_Energy", L"100"}, {L"End_Energy", L"100"}}), oneStep}), 0, 20,
         1, 0, 0, 0, 99.999, 0.002, 100, 100},
        {"channel axis of eight points",
         layoutOf({axisOf(L"Channel number", 8, {{L"Start_Energy", L"390"}, {L"End_Energy", L"411"}}), oneStep}), 0, 20,
         8, 0, 0, 0, 390, 3, 390, 411},
        {"channel axis with one energy only: the dispersion line",
         layoutOf({axisOf(L"Channel number", 8, {{L"Start_Energy", L"390"}}), oneStep}), 0, 20, 8, -0.2, 0.05, 0, 397,
         1, 397, 404},
        {"rising dispersion line, channel 1 first", layoutOf({plainChannels, oneStep}), 0, 20, 8, -0.2, 0.05, 0, 397, 1,
         397, 404},
        {"falling dispersion line, negative increment", layoutOf({plainChannels, oneStep}), 0, 20, 8, 0.25, -0.05, 0,
         404, -1, 404, 397},
        {"retard ratio: pass energy is the centre over the ratio", layoutOf({plainChannels, oneStep}), 1, 4, 8, -0.2,
         0.05, 0, 385, 5, 385, 420},
        {"one channel: the centre energy, no step", layoutOf({axisOf(L"Channel number", 1), oneStep}), 0, 20, 1, -0.2,
         0.05, 0, 400, 0, 400, 400},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Base::ESpESCAScanParameters parameters;
        parameters._caeCrrMode = test.mode;
        // The meaning depends on the mode set above: the pass energy itself in mode 0, the retard
        // ratio in mode 1.
        parameters._caeCrrValue = test.caeCrrValue;
        parameters._centreEnergy = 400;
        parameters._startEnergy = 396;
        parameters._endEnergy = 404;
        parameters._numChannels = test.channels;
        // Values that no case expects, so a scan energy left unset in the returned copy is
        // noticed.
        parameters._scanStartEnergy = -1;
        parameters._scanEndEnergy = -1;
        PlugIn::ChannelCorrections setup;
        setup._dispersionLineConstant = test.offset;
        setup._dispersionSlope = test.slope;
        const PlugIn::SnapshotEnergyAxis axis =
            PlugIn::makeSnapshotEnergyAxis(parameters, test.layout, setup, test.stitched);
        EXPECT_NEAR(axis.start, test.start, 1e-9);
        EXPECT_NEAR(axis.increment, test.increment, 1e-9);
        EXPECT_NEAR(axis.parameters._scanStartEnergy, test.first, 1e-9);
        EXPECT_NEAR(axis.parameters._scanEndEnergy, test.last, 1e-9);
        // The returned parameters differ from the input in their scan energies, but the centre
        // energy must come through unchanged.
        EXPECT_EQ(axis.parameters._centreEnergy, 400);
    }
}

TEST(StitchedPointCountTest, LayoutsThatGiveNoPointCountAreRefused)
{
    // The range is 108 - 100 = 8 and the pass energy 10. Neighbouring factors in `spread` differ
    // by 0.05, which makes 0.5 per channel and so 8 / 0.5 = 16 points.
    const Texts complete = {{L"Start_Energy", L"100"}, {L"End_Energy", L"108"}, {L"Transmission_Value", L"10"}};
    // Copies the complete set without one parameter, so each refusal can be traced to that single
    // missing name.
    const auto without = [&](const std::wstring& name) {
        Texts texts;
        for (const auto& text : complete) {
            if (text.first != name) {
                texts.push_back(text);
            }
        }
        return texts;
    };
    const std::vector<double> spread = {-0.2, -0.15, -0.1, -0.05, 0, 0.05, 0.1, 0.15};
    struct Case {
        const char* name;
        PlugIn::AxisInfo layout;
        std::vector<double> factors;
        // Three outcomes: a positive count for a stitched layout, 0 for one that is simply not
        // stitched, and -1 here for an exception.
        int points;  // -1: refused
        std::wstring message;
    };
    const PlugIn::AxisEntry channels = axisOf(L"Channel number", 8);
    // Stitching needs a channel axis and more than one energy step; without them the answer is 0
    // and no parameter is looked at. Once it applies, gaps are errors. The count is rounded and
    // must be positive: a range of 0.2 gives floor(0.2 / 0.5 + 0.5) = 0, and a falling range gives
    // floor(-16 + 0.5) = -16. The one-channel case keeps eight factors, so it is the axis that
    // decides.
    const std::vector<Case> cases = {
        {"complete: floor(8 / 0.5 + 0.5)", layoutOf({channels, axisOf(L"Energy_Index", 5, complete)}), spread, 16, L""},
        {"one energy step: not stitched", layoutOf({channels, axisOf(L"Energy_Index", 1)}), spread, 0, L""},
        {"no energy-index axis: not stitched", layoutOf({channels}), spread, 0, L""},
        {"no channel axis: not stitched", layoutOf({axisOf(L"Energy_Index", 5, complete)}), spread, 0, L""},
        {"no start energy", layoutOf({channels, axisOf(L"Energy_Index", 5, without(L"Start_Energy"))}), spread, -1,
         L"Cannot stitch the snapshots: the parameter 'Start_Energy' is missing."},
        {"no end energy", layoutOf({channels, axisOf(L"Energy_Index", 5, without(L"End_Energy"))}), spread, -1,
         L"Cannot stitch the snapshots: the parameter 'End_Energy' is missing."},
        {"no pass energy", layoutOf({channels, axisOf(L"Energy_Index", 5, without(L"Transmission_Value"))}), spread, -1,
         L"Cannot stitch the snapshots: the parameter 'Transmission_Value' is missing."},
        {"equal dispersion factors", layoutOf({channels, axisOf(L"Energy_Index", 5, complete)}),
         std::vector<double>(8, 0.1), -1, L"Cannot stitch the snapshots: the dispersion factors are all equal."},
        {"no dispersion factors",
         layoutOf({channels, axisOf(L"Energy_Index", 5, complete)}),
         {},
         -1,
         L"Cannot stitch the snapshots: the dispersion factors are all equal."},
        {"one channel", layoutOf({axisOf(L"Channel number", 1), axisOf(L"Energy_Index", 5, complete)}), spread, -1,
         L"Cannot stitch the snapshots: fewer than two detector channels."},
        {"an empty range gives no point",
         layoutOf({channels,
                   axisOf(L"Energy_Index", 5,
                          {{L"Start_Energy", L"100"}, {L"End_Energy", L"100.2"}, {L"Transmission_Value", L"10"}})}),
         spread, -1, L"Cannot stitch the snapshots: invalid number of points."},
        {"a falling range gives no point",
         layoutOf({channels,
                   axisOf(L"Energy_Index", 5,
                          {{L"Start_Energy", L"108"}, {L"End_Energy", L"100"}, {L"Transmission_Value", L"10"}})}),
         spread, -1, L"Cannot stitch the snapshots: invalid number of points."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PlugIn::ChannelCorrections setup;
        setup._dispersionFactors = test.factors;
        // Covers 0 as well: an unstitched layout must return normally, and its log output is not
        // examined.
        if (test.points >= 0) {
            EXPECT_EQ(PlugIn::getStitchedPointCount(test.layout, setup, "SnapshotExporter"), test.points);
            continue;
        }
        // Created for the refused cases only and before the call, so that the trace written while
        // the exception is raised falls into the capture.
        LogCapture capture;
        EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>(
                      [&] { PlugIn::getStitchedPointCount(test.layout, setup, "SnapshotExporter"); }),
                  test.message);
        const std::vector<std::string> traced = LogTexts::traced(capture);
        // Ends the test if nothing was traced, as front() on an empty vector is undefined. The
        // first entry must carry the name passed as third argument, which tells a reader of the
        // log which exporter refused the layout.
        ASSERT_FALSE(traced.empty());
        EXPECT_THAT(traced.front(), testing::HasSubstr(" in SnapshotExporter"));
    }
}

// The ranges stand in the file before the values, and a reader scales by them: they must enclose the
// values as written, where a value that is not finite is the marker 1e+037.
TEST(BlockOrdinatesTest, StatedRangesEncloseTheValuesAsWritten)
{
    using PlugIn::VamasFormat;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const double marker = VamasFormat::missingValue;
    struct Case {
        const char* name;
        std::vector<double> intensities;
        double step;  // of the kinetic energies the transmission is computed at
        Base::XYPair intensityRange;
        std::vector<double> transmissions;  // as written; empty: not compared
    };
    // A value that is not finite counts as the marker, so it raises the upper end and leaves the
    // lower end alone: NaN, 5, 3 gives 3 to the marker. Standing first, a NaN would spoil a range
    // that starts from its first value, because comparisons with NaN are false. Without values,
    // both ends are the marker.
    const std::vector<Case> cases = {
        {"finite values", {3, 5, 4}, 1.0, Base::XYPair(3, 5), {}},
        {"a value that is no number first", {nan, 5, 3}, 1.0, Base::XYPair(3, marker), {}},
        {"an infinite value last", {5, 3, infinity}, 1.0, Base::XYPair(3, marker), {}},
        // 100 + 0 * inf is no number; at the infinite energies the transmission is 0.
        {"transmission no number first", {1, 2, 3}, infinity, Base::XYPair(1, 3), {marker, 0, 0}},
        {"no values", {}, 1.0, Base::XYPair(marker, marker), {}},
    };
    const PlugIn::AxisInfo layout = layoutOf({axisOf(L"Kinetic Energy", 3)});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Base::ESpESCAScanParameters parameters;
        // Switches on the transmission values, which makes the block carry a second ordinate next
        // to the intensity.
        parameters._useIntensityCoefficients = true;
        parameters._intensityCoefficientA = 20;
        parameters._intensityCoefficientB = 0.5;
        parameters._caeCrrMode = 0;
        parameters._caeCrrValue = 20;
        parameters._startEnergy = 100;
        parameters._stepEnergy = test.step;
        VamasFormat::Block block(VamasFormat::Norm, VamasFormat::Regular);
        // For the case without values data() may be null, so the count of 0 has to keep the
        // function from reading through it.
        PlugIn::setBlockOrdinates(block, test.intensities.data(), test.intensities.size(), parameters, layout);
        ASSERT_EQ(block.ordinateRanges.size(), 2u);
        // Two ordinates per point, interleaved: intensities at even and transmissions at odd
        // indexes, so three intensities give six values. The index modulo 2 below therefore also
        // picks the range that belongs to a value.
        ASSERT_EQ(block.ordinateValues.size(), 2 * test.intensities.size());
        EXPECT_EQ(block.ordinateRanges[0].getX(), test.intensityRange.getX());
        EXPECT_EQ(block.ordinateRanges[0].getY(), test.intensityRange.getY());
        std::vector<double> written;
        for (size_t i = 0; i < block.ordinateValues.size(); ++i) {
            // The block may still hold values that are not finite, so the test makes the same
            // replacement as the written file before it compares.
            const double value = std::isfinite(block.ordinateValues[i]) ? block.ordinateValues[i] : marker;
            const Base::XYPair& range = block.ordinateRanges[i % 2];
            // Also catches a NaN as a range end, since a comparison with NaN fails in both
            // directions.
            EXPECT_LE(range.getX(), value) << i;
            EXPECT_GE(range.getY(), value) << i;
            if (i % 2 == 1) {
                written.push_back(value);
            }
        }
        if (!test.transmissions.empty()) {
            // Compared exactly; this is possible because NaN was replaced by the finite marker,
            // whereas NaN is not even equal to itself.
            EXPECT_EQ(written, test.transmissions);
        }
    }
}

}  // namespace
