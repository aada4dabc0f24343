#include "Main/Processing/ESpSpectraBrickletDataProcessor.h"

#include "ESpFixtures.h"

#include "Support/LogCapture.h"

#include "Base/Core/Exception.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ESpFixtures;

std::vector<std::wstring> repeated(size_t count, const std::wstring& value)
{
    return std::vector<std::wstring>(count, value);
}

// A scan from `start` to `end` in steps of `step` at a pass energy, with the scan values of the
// energy axis starting at `start` as well.
Parameters scan(double start, double end, double step, const std::wstring& mode = L"0",
                const std::wstring& value = L"1")
{
    return {{L"Start_Energy", std::to_wstring(start)},
            {L"End_Energy", std::to_wstring(end)},
            {L"Step_Energy", std::to_wstring(step)},
            {L"Transmission_Mode", mode},
            {L"Transmission_Value", value}};
}

struct SpectrumRun {
    SpectrumRun(const Written& written, bool full = true)
        : bricklet(written, Store::BrickletDescriptor::ESpRegion), data(bricklet.data(full)), processor(&data)
    {
    }
    ProcessedBrickletData& process()
    {
        processor.processBrickletData();
        return data;
    }

    Bricklet bricklet;
    ProcessedBrickletData data;
    Main::ESpSpectraBrickletDataProcessor processor;
};

TEST(ESpSpectra, PointCountsAndRoundedRange)
{
    struct Case {
        double start, end, step;
        int pointCount;
        double rounded;
    };
    const Case cases[] = {{100, 110, 0.5, 21, 10}, {110, 100, 0.5, 21, 10}, {0, 10.2, 1, 12, 11}, {5, 7, 0, 0, 0}};
    for (const Case& c : cases) {
        SpectrumRun run(region(1, 2, {1, 2}, Sets(scan(c.start, c.end, c.step))));
        const Main::ESpSpectraDataProcessor dp = run.processor.prepareDataProcessor();
        EXPECT_EQ(dp.getPointCount(), c.pointCount) << c.start << " " << c.end;
        EXPECT_EQ(run.processor.getRangeRoundedToStep(), c.rounded) << c.start << " " << c.end;
        EXPECT_EQ(run.processor.getStartEnergy(), c.start);
        EXPECT_EQ(run.processor.getEndEnergy(), c.end);
    }
}

// Four channels 0.5 eV apart at a pass energy of 1, counts 1, 2, 4, 8 at every step: each count is
// shared between the two grid points around its energy, and what falls beyond the grid is lost.
TEST(ESpSpectra, FourChannelsSharedOntoTheGrid)
{
    std::vector<int32_t> counts;
    for (int step = 0; step < 4; ++step) {
        counts.insert(counts.end(), {1, 2, 4, 8});
    }
    SpectrumRun run(region(4, 4, counts,
                           Sets(scan(100, 103, 1), {}, elements(L"Dispersion_Factor", {L"0", L"0.5", L"1", L"1.5"})),
                           100));
    const ProcessedBrickletData& data = run.process();
    EXPECT_EQ(pointYs(run.data.getPointList0()), (std::vector<double>{-2, -11, -15, -15}));
    EXPECT_EQ(data.getMinimum(), -15);
    EXPECT_EQ(data.getMaximum(), -2);
    EXPECT_EQ(run.processor.getMinimumCount(), 2);
    EXPECT_EQ(run.processor.getMaximumCount(), 15);
    EXPECT_EQ(run.processor.getCountRange(), 13);
    EXPECT_EQ(run.data.getMissingForwardPoints(), 0);
}

// Constant retard ratio: the pass energy grows with the scan energy, so the second channel lands
// ever further up; at constant analyser energy it keeps its place.
TEST(ESpSpectra, RetardRatioMovesTheChannels)
{
    const std::vector<int32_t> counts = {0, 100, 0, 100, 0, 100, 0, 100};
    const Parameters dispersion = elements(L"Dispersion_Factor", {L"0", L"0.01"});
    SpectrumRun crr(region(2, 4, counts, Sets(scan(100, 103, 1, L"1", L"1"), {}, dispersion), 100));
    const std::vector<double> y = pointYs(crr.process().getPointList0());
    ASSERT_EQ(y.size(), 4u);
    const double expected[] = {0, -100, -99, -99};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(y[i], expected[i], 1e-9) << i;
    }
    SpectrumRun cae(region(2, 4, counts, Sets(scan(100, 103, 1, L"0", L"100"), {}, dispersion), 100));
    // At constant analyser energy the channel sits one step up throughout.
    EXPECT_EQ(pointYs(cae.process().getPointList0()), (std::vector<double>{0, -100, -100, -100}));
}

TEST(ESpSpectra, EventSizeAt128ChannelsAndIncompleteSteps)
{
    for (int channels : {128, 16}) {
        SCOPED_TRACE(channels);
        const int steps = 30;
        // 29 whole steps of 128 channels.
        const size_t values = channels == 128 ? 3712 : static_cast<size_t>(channels * steps);
        Parameters parameters = scan(100, 129, 1, L"0", L"10");
        parameters.emplace_back(L"Event_Size_Correction_Factor", L"2");
        SpectrumRun run(region(channels, steps, std::vector<int32_t>(values, 2),
                               Sets(parameters, {}, elements(L"Dispersion_Factor", repeated(channels, L"0"))), 100,
                               channels * steps));
        const Main::ESpSpectraDataProcessor dp = run.processor.prepareDataProcessor();
        std::vector<double> counts(values, 2.0);
        EXPECT_EQ(dp.getPointCount(), 30);
        EXPECT_EQ(dp.getCompletePointCount(counts), channels == 128 ? 29 : 30);
        const std::vector<double> y = pointYs(run.process().getPointList0());
        ASSERT_EQ(y.size(), 30u);
        // Halved at 128 channels only; the step without counts adds nothing.
        EXPECT_EQ(y.front(), channels == 128 ? -128 : -32);
        EXPECT_EQ(y.back(), channels == 128 ? 0 : -32);
        EXPECT_EQ(run.data.getMissingForwardPoints(), channels == 128 ? 1 : 0);
    }
}

TEST(ESpSpectra, DeadTimeOnlyForFullProcessing)
{
    for (bool full : {true, false}) {
        Parameters parameters = scan(100, 101, 1);
        parameters.insert(parameters.end(), {{L"Dwell_Time", L"1"}, {L"Counter_Dead_Time_Sec", L"0.001"}});
        SpectrumRun run(region(1, 2, {500, 100}, Sets(parameters, {}, {{L"Dispersion_Factor.0", L"0"}}), 100), full);
        EXPECT_EQ(pointYs(run.process().getPointList0()),
                  (full ? std::vector<double>{-1000, -111} : std::vector<double>{-500, -100}));
    }
}

TEST(ESpSpectra, StepEnergyZeroGivesNoSpectrum)
{
    SpectrumRun run(region(1, 2, {5, 6}, Sets(scan(100, 101, 0), {}, {{L"Dispersion_Factor.0", L"0"}}), 100));
    run.data.getPointList0() = {QPointF(0, -7)};
    LogCapture capture;
    const ProcessedBrickletData& data = run.process();
    EXPECT_EQ(run.data.getPointList0(), (QVector<QPointF>{QPointF(0, -7)}));
    EXPECT_EQ(data.getMinimum(), 0);
    EXPECT_EQ(data.getMaximum(), 0);
    EXPECT_TRUE(capture.getErrlogMessages().empty());
}

TEST(ESpSpectra, NormalisationFactorSpellings)
{
    struct Case {
        Parameters channelAxis;
        std::vector<double> factors;
    };
    const Case cases[] = {
        {elements(L"Normalisation_Factor", {L"2", L"3"}) + elements(L"Normalization_Factor", {L"5", L"7"}), {2, 3}},
        {elements(L"Normalization_Factor", {L"5", L"7"}), {5, 7}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        const Bricklet bricklet(region(2, 2, {1, 2, 3, 4}, Sets(scan(1, 2, 1), {}, c.channelAxis)),
                                Store::BrickletDescriptor::ESpRegion);
        ProcessedBrickletData data = bricklet.data();
        Inspected dp(&data);
        dp.readChannelParameters();
        EXPECT_EQ(dp.normalizationFactors, c.factors);
        EXPECT_EQ(dp.getStepCount(), 2);
        EXPECT_EQ(dp.getExpectedValueCount(), 4);
    }
}

TEST(ESpSpectra, ChannelListEntriesOutsideTheirListAreSkipped)
{
    const Bricklet bricklet(region(4, 2, std::vector<int32_t>(8, 1),
                                   Sets(scan(1, 2, 1),
                                        {{L"Enable_Channel.0", L"true"}, {L"Enable_Channel.1", L"false"},
                                         {L"Enable_Channel.2", L"true"}, {L"Enable_Channel.7", L"true"}},
                                        {{L"Dispersion_Factor.0", L"0.5"}, {L"Dispersion_Factor.1", L"1.5"},
                                         {L"Dispersion_Factor.3", L"2.5"}, {L"Dispersion_Factor.4", L"9"}})),
                            Store::BrickletDescriptor::ESpRegion);
    ProcessedBrickletData data = bricklet.data();
    Inspected dp(&data);
    LogCapture capture;
    dp.readChannelParameters();
    EXPECT_EQ(dp.channelFlags, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(dp.dispersionFactors, (std::vector<double>{0.5, 1.5, 0, 2.5}));
    const std::vector<std::string> traced = capture.getTraceMessages(Base::Error);
    EXPECT_TRUE(anyContains(traced, "Wrong index, corrupt data: channel enables"));
    EXPECT_TRUE(anyContains(traced, "Wrong index, corrupt data: dispersion factors"));
    EXPECT_FALSE(anyContains(traced, "Wrong index, corrupt data: normalization factors"));
}

TEST(ESpSpectra, FailuresAreReportedAndStopTheRun)
{
    struct Case {
        const char* name;
        Written written;
        const char* logged;
        const char* traced;
    };
    const Parameters four = elements(L"Dispersion_Factor", {L"0", L"0", L"0", L"0"});
    const Case cases[] = {
        {"five enable flags for four channels",
         region(4, 2, std::vector<int32_t>(8, 1),
                Sets(scan(1, 2, 1), elements(L"Enable_Channel", repeated(5, L"true")), four)),
         "Inconsistent parameter info", "Number of enable channel parameters is unequal channel count - line 101 in "},
        {"three normalisation factors for four channels",
         region(4, 2, std::vector<int32_t>(8, 1),
                Sets(scan(1, 2, 1), {}, four + elements(L"Normalisation_Factor", repeated(3, L"1")))),
         "Inconsistent parameter info", "Number of normalization parameters is unequal channel count - line 128 in "},
        {"three dispersion factors for four channels",
         region(4, 2, std::vector<int32_t>(8, 1), Sets(scan(1, 2, 1), {}, elements(L"Dispersion_Factor", repeated(3, L"0")))),
         "Inconsistent parameter info", "Number of dispersion parameters is unequal channel count - line 147 in "},
        {"no dispersion factors", region(4, 2, std::vector<int32_t>(8, 1), Sets(scan(1, 2, 1))), "Internal Error.",
         "Failed to do dispersion correction - line 56 in "},
        {"pass energy 0", region(4, 2, std::vector<int32_t>(8, 1), Sets(scan(1, 2, 1, L"0", L"0"), {}, four)),
         "Internal Error.", "Failed to do dispersion correction - line 56 in "},
        {"a channel axis without channels", region(0, 2, std::vector<int32_t>(8, 1), Sets(scan(1, 2, 1)), 0, 8),
         "Missing channel definition", "channel count = 0 - line "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumRun run(c.written);
        LogCapture capture;
        run.process();
        const std::vector<std::string> logged = capture.getErrlogMessages();
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.front(), c.logged);
        EXPECT_TRUE(anyContains(capture.getTraceMessages(Base::Error), c.traced));
        EXPECT_TRUE(run.data.getPointList0().isEmpty());
    }
}

TEST(ESpSpectra, MissingAxesAndOversizedScansAreRefused)
{
    // A scan whose energies ask for far more points than the bricklet holds values.
    SpectrumRun wide(region(1, 2, {1, 2}, Sets(scan(0, 1e6, 0.01), {}, {{L"Dispersion_Factor.0", L"0"}})));
    LogCapture capture;
    wide.process();
    EXPECT_TRUE(anyContains(capture.getErrlogMessages(), "BrickletDataProcessor: Scan size does not fit the bricklet's data "
                                                      "for >" + wide.bricklet.file() + "<"));
    EXPECT_TRUE(wide.data.getPointList0().isEmpty());
    // Beyond 32 bits.
    SpectrumRun wider(region(1, 2, {1, 2}, Sets(scan(0, 1e9, 1e-6), {}, {{L"Dispersion_Factor.0", L"0"}})));
    wider.process();
    EXPECT_TRUE(anyContains(capture.getErrlogMessages(), "BrickletDataProcessor: Invalid number of spectrum points "));

    // The channel hangs from the root axis, which has no acquisition steps.
    WrittenBricklets::Spec flat;
    flat.axes = {WrittenBricklets::Axis{L"Channel number", 2}};
    flat.values = {1, 2};
    SpectrumRun single(Written{flat, scan(1, 2, 1)});
    LogCapture second;
    single.process();
    EXPECT_TRUE(anyContains(second.getErrlogMessages(), "BrickletDataProcessor: Invalid number of acquisition steps "));
}

}  // namespace
