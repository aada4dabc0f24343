/*
 * Drives the snapshot processor from written counts to the mean spectrum, the image bytes and the
 * kept rows, for plain sequences and for snapshots stitched onto one energy range. Most tests go
 * through one helper that owns the bricklet, its processed data and the processor, and may process
 * the same data more than once. Points hold negated counts, which is why expected values carry a
 * minus sign. Failures inside processing do not reach the caller: they show up in the error log
 * and as an empty result.
 */
#include "Main/Processing/ESpSnapshotBrickletDataProcessor.h"

#include "ESpFixtures.h"

#include "Support/LogCapture.h"

#include "Base/Core/Exception.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ESpFixtures;

// Takes over the base class's constructors and opens its kept rows to the tests.
struct SnapshotProcessor : Main::ESpSnapshotBrickletDataProcessor {
    using Main::ESpSnapshotBrickletDataProcessor::ESpSnapshotBrickletDataProcessor;
    using Main::ESpSnapshotBrickletDataProcessor::spectra;
};

struct SnapshotRun {
    SnapshotRun(const Written& written, bool full = true)
        : bricklet(written, Store::BrickletDescriptor::ESpSnapshotSequence), data(bricklet.data(full)),
          processor(&data)
    {
    }
    // May be called again on the same object; the reference returned is to the one `data` member,
    // so a later run overwrites what an earlier one showed.
    ProcessedBrickletData& process()
    {
        processor.processBrickletData();
        return data;
    }

    // The order of these three members matters: the data point into the bricklet and the processor
    // into the data, so they must be built in this order and destroyed in reverse. A copy of the
    // struct would leave its processor pointing at the data of the source.
    Bricklet bricklet;
    ProcessedBrickletData data;
    SnapshotProcessor processor;
};

// Each of `curves` rows repeats the counts of one snapshot.
std::vector<int32_t> rows(const std::vector<int32_t>& row, int curves)
{
    std::vector<int32_t> values;
    for (int i = 0; i < curves; ++i) {
        values.insert(values.end(), row.begin(), row.end());
    }
    return values;
}

// An empty list gives no parameters at all, so no set is written for the axis; that is a different
// case from flags that are all false.
Parameters flags(const std::vector<bool>& enabled)
{
    Parameters result;
    for (size_t i = 0; i < enabled.size(); ++i) {
        result.emplace_back(L"Enable_Channel." + std::to_wstring(i), enabled[i] ? L"true" : L"false");
    }
    return result;
}

TEST(ESpSnapshots, PlainSnapshotsGapsCorrectionsAndRepair)
{
    struct Case {
        const char* name;
        std::vector<bool> acquisitionFlags;
        std::vector<int32_t> row;
        bool full;
        int width;
        std::vector<double> mean;
    };
    // The mean keeps one point per channel even when the image is trimmed: with two enabled
    // channels of five the kept counts 200 and 100 move to the front and three zeros follow. With
    // dead time they become 200 / 0.8 = 250 and 100 / 0.9 = 111. An inner gap does not narrow the
    // row, and without full processing the disabled channel keeps its count of 10.
    const Case cases[] = {
        // Acquired from the centre out: flags (T, T, F, F, F) lie at (F, T, T, F, F), the counts
        // (100 ... 500) at (400, 200, 100, 300, 500); dead time with a limit of 1000 counts.
        {"disabled ends trimmed, no corrections", {true, true, false, false, false}, {100, 200, 300, 400, 500}, false, 2,
         {200, 100, 0, 0, 0}},
        {"disabled ends trimmed after the dead time", {true, true, false, false, false}, {100, 200, 300, 400, 500},
         true, 2, {250, 111, 0, 0, 0}},
        // Three channels: (F, T, T) lie at (T, F, T); the gap between enabled channels is repaired
        // (the dead-channel handler's 23.3, rounded) only for full processing.
        {"inner gap kept", {false, true, true}, {10, 20, 30}, false, 3, {20, 10, 30}},
        {"inner gap repaired", {false, true, true}, {10, 20, 30}, true, 3, {20, 23, 30}},
        {"four channels reversed", {}, {1, 2, 3, 4}, false, 4, {4, 3, 2, 1}},
        {"all channels disabled", {false, false, false, false}, {1, 2, 3, 4}, false, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int channels = static_cast<int>(c.row.size());
        Parameters spectroscopy;
        // Only the five-channel row gets a dead time, so the repaired gap of the three-channel row
        // is not mixed with a second correction.
        if (c.full && channels == 5) {
            spectroscopy = {{L"Dwell_Time", L"1"}, {L"Counter_Dead_Time_Sec", L"0.001"}};
        }
        // The curves are equal, so their mean is the single row and can be written down directly.
        SnapshotRun run(snapshots(channels, 1, 3, rows(c.row, 3), Sets(spectroscopy, flags(c.acquisitionFlags))),
                        c.full);
        const ProcessedBrickletData& data = run.process();
        EXPECT_EQ(data.getWidth(), c.width);
        EXPECT_EQ(data.getHeight(), 3);
        EXPECT_EQ(data.getVariant(), 0);
        std::vector<double> expected;
        for (double value : c.mean) {
            // A zero becomes -0.0 here, which still compares equal to 0.0.
            expected.push_back(-value);
        }
        EXPECT_EQ(pointYs(run.data.getPointList0()), expected);
        EXPECT_EQ(run.processor.spectra.size(), 3u);
        EXPECT_EQ(run.processor.getCurveCount(), 3);
        // Rows padded to four bytes.
        EXPECT_EQ(run.data.getImageData0().size(), c.width == 0 ? 0u : static_cast<size_t>((c.width + 3) / 4 * 4 * 3));
    }
}

TEST(ESpSnapshots, NegativeFactorGivesPositiveCounts)
{
    const std::vector<int32_t> counts = {5, 9, 2, 7, 1, 3, 8, 6, 4, 0, 2, 5};
    std::vector<int32_t> negated;
    for (int32_t value : counts) {
        negated.push_back(-value);
    }
    Written positive = snapshots(4, 1, 3, counts, {});
    Written negative = snapshots(4, 1, 3, negated, {});
    // The negative factor turns the sign of the stored counts back: a raw -5 must end up as the
    // same point and pixel as a raw 5 in the other bricklet.
    negative.spec.transferParameters = {{L"Factor", -2.0}, {L"Offset", 0.0}};
    SnapshotRun a(positive);
    SnapshotRun b(negative);
    a.process();
    b.process();
    EXPECT_EQ(a.data.getPointList0(), b.data.getPointList0());
    EXPECT_EQ(a.data.getImageData0(), b.data.getImageData0());
    EXPECT_EQ(a.data.getMinimum(), b.data.getMinimum());
    EXPECT_FALSE(a.data.getImageData0().empty());

    // The most negative count saturates.
    std::vector<int32_t> extreme = {std::numeric_limits<int32_t>::min(), 0};
    Written saturated = snapshots(2, 1, 1, extreme, {});
    saturated.spec.transferParameters = {{L"Factor", -1.0}, {L"Offset", 0.0}};
    SnapshotRun c(saturated);
    c.process();
    // The two channels are reversed, so the 0 comes first. The lowest 32-bit value, -2147483648,
    // has no positive counterpart in 32 bits; it becomes 2147483647 and is then negated for the
    // point.
    EXPECT_EQ(pointYs(c.data.getPointList0()), (std::vector<double>{0, -2147483647.0}));
}

TEST(ESpSnapshots, RunAgainHoldsOneRunsRowsAndThresholdBit)
{
    Sets sets(Parameters{}, Parameters{}, Parameters{}, {{L"Threshold_Start", L"0.1"}});
    SnapshotRun run(snapshots(2, 1, 2, {1, 2, 3, 4}, sets));
    run.process();
    const QVector<QPointF> first = run.data.getPointList0();
    run.process();
    // Rows left over from the first run would make this 4.
    EXPECT_EQ(run.processor.spectra.size(), 2u);
    EXPECT_EQ(run.data.getPointList0(), first);
    // The rows (1, 2) and (3, 4) are reversed to (2, 1) and (4, 3); their mean is (3, 2).
    EXPECT_EQ(pointYs(first), (std::vector<double>{-3, -2}));
    // The threshold parameter gives 2 after two runs as well; adding it per run would give 4,
    // toggling it 0.
    EXPECT_EQ(run.data.getVariant(), 2);
}

TEST(ESpSnapshots, TrimRows)
{
    struct Case {
        int leading;
        int valueCount;
        int trailing;
        int rowLength;
        std::vector<int32_t> expected;
    };
    // Each value equals its index, so the result shows which places survive. With 1 leading, 2
    // trailing and rows of 5, places 1 and 2 of each row stay. A short last row is cut by place,
    // not from its own end: of 7 values the last row is 5, 6 and keeps 6, of 9 values it is 5 to 8
    // and keeps 6, 7. Margins as wide as the row, a row length of 0 and no values all give an
    // empty result.
    const Case cases[] = {
        {1, 10, 2, 5, {1, 2, 6, 7}},  {1, 7, 2, 5, {1, 2, 6}},   {1, 6, 2, 5, {1, 2}},  {1, 9, 2, 5, {1, 2, 6, 7}},
        {0, 5, 0, 5, {0, 1, 2, 3, 4}}, {3, 10, 2, 5, {}},         {0, 3, 0, 0, {}},       {2, 0, 0, 4, {}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> values(static_cast<size_t>(c.valueCount));
        // The same table serves the integer and the floating-point version, which must agree.
        std::vector<double> doubles(values.size());
        for (int i = 0; i < c.valueCount; ++i) {
            values[static_cast<size_t>(i)] = i;
            doubles[static_cast<size_t>(i)] = i;
        }
        EXPECT_EQ(Main::ESpSnapshotBrickletDataProcessor::trimRows(c.leading, values, c.trailing, c.rowLength),
                  c.expected)
            << c.leading << " " << c.valueCount << " " << c.trailing << " " << c.rowLength;
        const std::vector<double> expected(c.expected.begin(), c.expected.end());
        EXPECT_EQ(Main::ESpSnapshotBrickletDataProcessor::trimRows(c.leading, doubles, c.trailing, c.rowLength),
                  expected);
    }
}

// Five channels 1 eV apart at pass energy 10, three snapshots 2 eV apart per curve, merged onto the
// range 100 ... 110.
Sets stitching()
{
    // The arguments are the sets for spectroscopy, energy axis and channel axis, in that order.
    // Dispersion factors times the pass energy give the channel offsets: -0.2 * 10 = -2 eV up to 2
    // eV, a span of 4. The transmission value has to stay last in its list, because another test
    // reaches it through back().
    return Sets({{L"Start_Energy", L"100"},
                 {L"End_Energy", L"110"},
                 {L"Detector_Energy_Range", L"4"},
                 {L"Transmission_Mode", L"0"},
                 {L"Transmission_Value", L"10"}},
                flags({true, true, true, true, true}),
                elements(L"Dispersion_Factor", {L"-0.2", L"-0.1", L"0", L"0.1", L"0.2"}) +
                    elements(L"Normalisation_Factor", {L"1", L"1", L"1", L"1", L"1"}));
}

TEST(ESpSnapshots, StitchedCurves)
{
    const std::vector<int32_t> curve = rows({10, 10, 10, 10, 10}, 3);
    // One and a half curves, then less than one.
    std::vector<int32_t> oneAndAHalf = rows(curve, 1);
    // 15 counts make a curve, so 25 counts are one curve and two of the three snapshots of the
    // next. The unfinished curve still counts as a spectrum, and the complete one before it covers
    // the whole range, so no points are missing.
    oneAndAHalf.insert(oneAndAHalf.end(), curve.begin(), curve.begin() + 10);
    SnapshotRun run(snapshots(5, 3, 2, oneAndAHalf, stitching(), 30));
    const ProcessedBrickletData& data = run.process();
    EXPECT_EQ(data.getVariant(), 1);
    EXPECT_EQ(data.getHeight(), 2);
    const int width = data.getWidth();
    EXPECT_EQ(width, 10);
    ASSERT_EQ(run.processor.spectra.size(), 2u);
    EXPECT_EQ(run.data.getPointList0().size(), width);
    EXPECT_EQ(run.data.getMissingForwardPoints(), 0);

    std::vector<int32_t> part(curve.begin(), curve.begin() + 10);
    // Two of three snapshots, 10 counts, leave the upper end of the range without data.
    SnapshotRun partial(snapshots(5, 3, 2, part, stitching(), 30));
    partial.process();
    ASSERT_EQ(partial.processor.spectra.size(), 1u);
    const int missing = partial.data.getMissingForwardPoints();
    EXPECT_GT(missing, 0);
    const std::vector<double> y = pointYs(partial.data.getPointList0());
    ASSERT_EQ(y.size(), 10u);
    // The missing points at the end repeat the last measured one: with 2 missing, points 8 and 9
    // must equal point 7.
    for (size_t i = y.size() - static_cast<size_t>(missing); i < y.size(); ++i) {
        EXPECT_EQ(y[i], y[y.size() - static_cast<size_t>(missing) - 1]) << i;
    }
}

TEST(ESpSnapshots, StitchingNeedsDispersionAndPassEnergy)
{
    Sets noDispersion = stitching();
    // Replaces the whole channel set, so the dispersion factors go while the normalisation factors
    // stay.
    noDispersion.channelAxis = elements(L"Normalisation_Factor", {L"1", L"1", L"1", L"1", L"1"});
    Sets noPassEnergy = stitching();
    noPassEnergy.spectroscopy.back().second = L"0";
    for (const Sets& sets : {noDispersion, noPassEnergy}) {
        SnapshotRun run(snapshots(5, 3, 1, rows({1, 2, 3, 4, 5}, 3), sets));
        // Capturing starts after construction, so the message found must come from processing.
        LogCapture capture;
        run.process();
        EXPECT_TRUE(anyContains(capture.getErrlogMessages(),
                                "BrickletDataProcessor: Stitching needs dispersion factors and a pass energy for >"));
        EXPECT_TRUE(run.data.getPointList0().isEmpty());
    }
}

TEST(ESpSnapshots, MissingDescriptionsAreReportedByEveryRun)
{
    struct Case {
        const char* name;
        WrittenBricklets::Spec spec;
        std::string message;
    };
    WrittenBricklets::Spec twoAxes;
    twoAxes.axes = {WrittenBricklets::Axis{L"Channel number", 2}};
    twoAxes.values = {1, 2};
    // Three axes are listed but the dimension is set to 2, so the axes are there and only the
    // dimension check can fail.
    WrittenBricklets::Spec flat = snapshots(2, 1, 1, {1, 2}, {}).spec;
    flat.dimensions = 2;
    const Case cases[] = {
        {"no curve axis", twoAxes, "BrickletDataProcessor: Axis description missing for >"},
        {"two dimensions", flat, "BrickletDataProcessor: Wrong dimension for >"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing has to start before the processor is built, because the missing axis is
        // reported by its constructor.
        LogCapture capture;
        SnapshotRun run(Written{c.spec, {}});
        const std::vector<std::string> atConstruction = capture.getErrlogMessages();
        run.process();
        run.process();
        const std::vector<std::string> logged = capture.getErrlogMessages();
        // Only lines that begin with the message count here. The missing axis is logged once, at
        // construction, and the wrong dimension once per run. The names are compared as strings,
        // not as pointers.
        EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                                [&](const std::string& line) { return line.rfind(c.message, 0) == 0; }),
                  c.name == std::string("no curve axis") ? 1 : 2);
        // Both cases log a second kind of line that wraps the message, once for each of the two
        // runs.
        EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                                [&](const std::string& line) {
                                    return line.find("Exception while processing bricklet data") != std::string::npos &&
                                        line.find(c.message) != std::string::npos;
                                }),
                  2);
        if (c.name == std::string("no curve axis")) {
            ASSERT_FALSE(atConstruction.empty());
            EXPECT_EQ(atConstruction.back(),
                      c.message + run.bricklet.file() + "< - line 59 in ESpSnapshotBrickletDataProcessor.cpp");
        }
        EXPECT_TRUE(run.data.getPointList0().isEmpty());
        EXPECT_TRUE(run.data.getImageData0().empty());
    }
}

// A curve axis of no clocks makes no image, but the mean spectrum is still a row long: a row far
// longer than the data is refused rather than allocated.
TEST(ESpSnapshots, ARowLongerThanTheDataIsRefusedWithoutCurves)
{
    // A row of 70000 channels stands against four stored counts.
    SnapshotRun run(snapshots(70000, 1, 0, {1, 2, 3, 4}, {}));
    LogCapture capture;
    run.process();
    EXPECT_TRUE(anyContains(capture.getErrlogMessages(),
                            "BrickletDataProcessor: Snapshot size does not fit the bricklet's data for >"));
    EXPECT_TRUE(run.data.getPointList0().isEmpty());
    EXPECT_TRUE(run.processor.spectra.empty());
}

TEST(ESpSnapshots, NoRowsGiveAnEmptySpectrum)
{
    SnapshotRun run(snapshots(2, 1, 2, {1, 2, 3, 4}, {}));
    // A minimum left from before must be reset to 0 when there are no rows, not kept.
    run.data.setMinimumValue(5);
    // Called directly with a count of 0, so the null pointer must not be read.
    run.processor.processData(nullptr, 0);
    EXPECT_TRUE(run.data.getPointList0().isEmpty());
    EXPECT_EQ(run.data.getMinimum(), 0);
    EXPECT_EQ(run.data.getMaximum(), 0);
    EXPECT_TRUE(run.processor.spectra.empty());
}

}  // namespace
