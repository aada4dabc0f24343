// The wave layout of bricklets, processed curves and snapshots over fake-session bricklets: the
// counts and scaling that the wave headers take, and the refusal of dimensions that cannot be laid out.
#include "PlugIns/IgorOut/Layout/WaveLayout.h"
#include "IgorOut/IgorOutTestSupport.h"
#include "PlugIns/IgorOut/Curves/CurveProcessors.h"
#include "PlugIns/Utilities/Curves/Curves.h"
#include "PlugIns/Utilities/ESpData/CountedValues.h"

#include "Base/Core/PackageName.h"
#include "Support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using IgorOutTests::CountingSession;
using IgorOutTests::ScopedSetting;
using PlugIn::WaveLayout;
using AxisDescriptor = Kestrelle::Session::AxisDescriptor;
using IntervalDescriptor = Kestrelle::Session::IntervalDescriptor;

// clocks counts both directions of a mirrored axis, so 400 mirrored clocks are 200 points. An
// empty next makes this the last axis of the chain.
AxisDescriptor makeAxis(int clocks, bool mirrored, const std::wstring& next = std::wstring(), double start = 0.0,
                        double increment = 1.0, const std::wstring& unit = L"m")
{
    AxisDescriptor axis;
    axis.valueCount = clocks;
    axis.triangular = mirrored;
    axis.triggerAxisName = next;
    axis.physicalStart = start;
    axis.physicalIncrement = increment;
    axis.physicalUnit = unit;
    return axis;
}

// Holds the fake session and adds bricklets to it. The returned pointer is the handle that
// WaveLayout takes and that m_session.at uses to change a bricklet afterwards. Google Test makes a
// new fixture for each test, so load counts start at zero.
class WaveLayoutTest : public testing::Test {
protected:
    // values is the number of recorded values and may be below clocks, as in a curve that was
    // stopped early. The contents are all 1, since the layout tests look at how many there are.
    void* addCurve(int clocks, bool mirrored, int values,
                   Kestrelle::Session::BrickletTypeCode type = Kestrelle::Session::BTC_SPMSpectroscopy)
    {
        FakeSession::Bricklet bricklet;
        bricklet.type = type;
        bricklet.channelGroup = L"I";
        bricklet.channelUnit = L"A";
        bricklet.triggerAxis = L"V";
        bricklet.axes[L"V"] = makeAxis(clocks, mirrored, L"", -2.0, 0.01, L"V");
        bricklet.contents.assign(static_cast<size_t>(values), 1);
        return m_session.add(bricklet);
    }

    // Takes clocks, not points: a mirrored X axis of 512 clocks has 256 points forward and 256
    // backward. The two axes have different starts and increments, so that a swap of X and Y shows
    // in the scaling.
    void* addImage(int xClocks, bool xMirrored, int yClocks, bool yMirrored, int values)
    {
        FakeSession::Bricklet bricklet;
        bricklet.type = Kestrelle::Session::BTC_2DSPM;
        bricklet.channelGroup = L"Z";
        bricklet.channelUnit = L"m";
        bricklet.triggerAxis = L"X";
        bricklet.axes[L"X"] = makeAxis(xClocks, xMirrored, L"Y", -5.0, 0.1);
        bricklet.axes[L"Y"] = makeAxis(yClocks, yMirrored, L"", 3.0, 0.2);
        bricklet.contents.assign(static_cast<size_t>(values), 7);
        return m_session.add(bricklet);
    }

    // The X axis is mirrored and V is not. The intervals say at which X and Y clocks a spectrum
    // was taken, 1-based with both ends included.
    void* addVolume(std::vector<IntervalDescriptor> xIntervals, std::vector<IntervalDescriptor> yIntervals, int values,
                    int spectroscopyClocks = 10, int xClocks = 512, int yClocks = 256)
    {
        FakeSession::Bricklet bricklet;
        bricklet.type = Kestrelle::Session::BTC_VolumeCITS;
        bricklet.channelGroup = L"I(V)";
        bricklet.channelUnit = L"A";
        bricklet.triggerAxis = L"V";
        bricklet.axes[L"V"] = makeAxis(spectroscopyClocks, false, L"X", -1.0, 0.2, L"V");
        bricklet.axes[L"X"] = makeAxis(xClocks, true, L"Y", 0.0, 1e-9);
        bricklet.axes[L"Y"] = makeAxis(yClocks, false, L"", 0.0, 1e-9);
        // An empty list leaves the table set entry out altogether, which is what the refusal cases
        // without intervals need.
        if (!xIntervals.empty()) {
            bricklet.tableSets[L"V"][L"X"] = std::move(xIntervals);
        }
        if (!yIntervals.empty()) {
            bricklet.tableSets[L"V"][L"Y"] = std::move(yIntervals);
        }
        bricklet.contents.assign(static_cast<size_t>(values), 0);
        return m_session.add(bricklet);
    }

    // Shared by the layouts of a test, so its count of outstanding loads covers all of them
    // together.
    CountingSession m_session;
};

// Follows the counts from recorded values to lines, then checks that preparing and releasing twice
// still balances the loads.
TEST_F(WaveLayoutTest, BrickletLayoutsCountPointsLinesAndCurves)
{
    struct Expected {
        const char* what;
        void* bricklet;
        int pointsPerLine, valueCount, curveCount, completeLines, forwardLines, backwardLines, forwardUpLines,
            forwardDownLines, backwardUpLines, backwardDownLines;
    };
    // An image line is complete when all its X clocks are recorded: 51200 values over 512 clocks
    // are 100 lines, each with a forward and a backward part. With Y mirrored, 12 values over 4
    // points are 3 lines, 2 in the up frame and 1 in the down frame. With 6 of 8 mirrored clocks,
    // the forward half of 4 is full and counts, while the backward half has 2 values and does not.
    // The value count of an image is one above the number recorded: 51201 for 51200.
    const Expected cases[] = {
        {"mirrored curve of 400 clocks", addCurve(400, true, 400), 200, 200, 0, 0, 0, 0, 0, 0, 0, 0},
        {"curve recorded to 120 of 200", addCurve(200, false, 120), 200, 120, 0, 0, 0, 0, 0, 0, 0, 0},
        {"full curve of 200", addCurve(200, false, 200, Kestrelle::Session::BTC_ForceCurve), 200, 200, 1, 0, 0, 0, 0, 0,
         0, 0},
        {"image 256 x 256, X mirrored, 100 lines", addImage(512, true, 256, false, 51200), 256, 51201, 0, 100, 100, 100,
         100, 0, 100, 0},
        {"image 4 x 2, Y mirrored, 3 lines", addImage(4, false, 4, true, 12), 4, 13, 0, 3, 3, 0, 2, 1, 0, 0},
        {"image 4 x 4, X mirrored, half a line", addImage(8, true, 4, false, 6), 4, 7, 0, 0, 1, 0, 1, 0, 0, 0},
    };
    for (const Expected& c : cases) {
        // Each layout takes its own load of the contents and must give it back before the next
        // case, or the expected count of one outstanding load would be off.
        WaveLayout layout(&m_session, c.bricklet);
        ASSERT_TRUE(layout.prepare()) << c.what;
        EXPECT_EQ(layout.pointsPerLine, c.pointsPerLine) << c.what;
        EXPECT_EQ(layout.valueCount, c.valueCount) << c.what;
        EXPECT_EQ(layout.curveCount, c.curveCount) << c.what;
        EXPECT_EQ(layout.completeLines, c.completeLines) << c.what;
        EXPECT_EQ(layout.forwardLines, c.forwardLines) << c.what;
        EXPECT_EQ(layout.backwardLines, c.backwardLines) << c.what;
        EXPECT_EQ(layout.forwardUpLines, c.forwardUpLines) << c.what;
        EXPECT_EQ(layout.forwardDownLines, c.forwardDownLines) << c.what;
        EXPECT_EQ(layout.backwardUpLines, c.backwardUpLines) << c.what;
        EXPECT_EQ(layout.backwardDownLines, c.backwardDownLines) << c.what;
        EXPECT_TRUE(layout.contentsLoaded);
        // A second prepare must not take a second load, which the count of 1 right after it
        // checks.
        ASSERT_TRUE(layout.prepare()) << c.what;
        EXPECT_EQ(m_session.getOutstandingLoads(), 1) << c.what;
        layout.releaseContents();
        // The second release must do nothing. The session lowers its count on each unload, so a
        // repeated unload would leave -1.
        layout.releaseContents();
        EXPECT_EQ(m_session.getOutstandingLoads(), 0) << c.what;
    }
}

// A curve takes its start and increment straight from the axis. Its range is points times
// increment, 200 * 0.01 = 2, where the 400 clocks are the two directions of 200 points.
TEST_F(WaveLayoutTest, CurveScalingAndPositions)
{
    void* bricklet = addCurve(400, true, 400, Kestrelle::Session::BTC_InterferometerCurve);
    Kestrelle::Session::SpatialInfo spatial;
    // The first coordinate is the start position and the second the end. The 9.0 entries must not
    // turn up in the layout.
    spatial.xCoordinates = {1.0, 2.0, 9.0};
    spatial.yCoordinates = {3.0, 4.0, 9.0};
    m_session.at(bricklet).spatial = spatial;
    ScopedSetting symmetric(WaveLayout::symmetricAboutZeroKey, false, true);
    WaveLayout layout(&m_session, bricklet);
    ASSERT_TRUE(layout.prepare());
    EXPECT_EQ(layout.kind, L"Interferometer Curve");
    EXPECT_EQ(layout.dimensionCount, 1);
    EXPECT_DOUBLE_EQ(layout.xStart, -2.0);  // whatever the symmetry key says
    EXPECT_DOUBLE_EQ(layout.xRange, 2.0);
    EXPECT_DOUBLE_EQ(layout.xDelta, 0.01);
    EXPECT_EQ(std::vector<double>({layout.startX, layout.startY, layout.endX, layout.endY}),
              std::vector<double>({1.0, 3.0, 2.0, 4.0}));
    layout.releaseContents();

    // With a single coordinate pair there is no second entry to read, and the end position equals
    // the start.
    m_session.at(bricklet).spatial.xCoordinates = {5.0};
    m_session.at(bricklet).spatial.yCoordinates = {6.0};
    WaveLayout single(&m_session, bricklet);
    ASSERT_TRUE(single.prepare());
    EXPECT_EQ(std::vector<double>({single.startX, single.startY, single.endX, single.endY}),
              std::vector<double>({5.0, 6.0, 5.0, 6.0}));
    single.releaseContents();
}

// The range of an image spans the steps between points, 255 * 0.1 = 25.5, but is divided by all
// 256 points for the pixel size. This differs from curves, whose delta is the axis increment
// itself.
TEST_F(WaveLayoutTest, ImageScalingStartsHalfAPixelInAndAddsTheAxisStartOnlyWhenSymmetric)
{
    void* bricklet = addImage(256, false, 256, false, 100);
    for (const bool symmetric : {true, false}) {
        // Lives for one pass of the loop and is in place before the layout is made, so each pass
        // sees its own value of the key.
        ScopedSetting setting(WaveLayout::symmetricAboutZeroKey, symmetric, true);
        WaveLayout layout(&m_session, bricklet);
        ASSERT_TRUE(layout.prepare());
        EXPECT_DOUBLE_EQ(layout.xRange, 25.5);
        EXPECT_DOUBLE_EQ(layout.xDelta, 25.5 / 256);
        // Half a pixel is about 0.0498, so xStart is about 0.0498 without the key and about
        // -4.9502 with it, where the axis start of -5 is added.
        EXPECT_DOUBLE_EQ(layout.xStart, 25.5 / 256 / 2 + (symmetric ? -5.0 : 0.0)) << symmetric;
        EXPECT_DOUBLE_EQ(layout.yDelta, 51.0 / 256);
        EXPECT_DOUBLE_EQ(layout.yStart, 51.0 / 256 / 2 + (symmetric ? 3.0 : 0.0)) << symmetric;
        layout.releaseContents();
    }
}

// Derives the grid of a volume from its intervals and the recorded part from the number of values.
TEST_F(WaveLayoutTest, VolumeGridFromTheFirstTwoIntervals)
{
    // The first X interval gives the forward points and the second the backward ones, here (128 -
    // 1) / 4 + 1 = 32 each in integer division. Y gives (256 - 1) / 8 + 1 = 32 lines. The contents
    // are 3 grid lines of 64 spectra with 10 values each.
    void* bricklet = addVolume({{1, 128, 4}, {129, 256, 4}}, {{1, 256, 8}}, 10 * 64 * 3);
    WaveLayout layout(&m_session, bricklet);
    ASSERT_TRUE(layout.prepare());
    EXPECT_EQ(layout.kind, L"VolumeCITS");
    EXPECT_EQ(layout.dimensionCount, 3);
    EXPECT_EQ(layout.gridPointsForward, 32);
    EXPECT_EQ(layout.gridPointsBackward, 32);
    EXPECT_EQ(layout.gridLinesUp, 32);
    EXPECT_EQ(layout.subGridX, 4);
    EXPECT_EQ(layout.subGridY, 8);
    EXPECT_EQ(layout.pointsPerLine, 32);
    EXPECT_EQ(layout.lineCount, 32);
    EXPECT_EQ(layout.spectroscopyPoints, 10);
    // 1920 values at 10 per spectrum are 192 curves, and 64 curves per line, forward and backward
    // together, make 3 complete lines.
    EXPECT_EQ(layout.curveCount, 192);
    EXPECT_EQ(layout.completeLines, 3);
    EXPECT_EQ(layout.forwardLines, 3);
    EXPECT_EQ(layout.backwardLines, 3);
    EXPECT_EQ(layout.planeValueCount, 60);
    // The last line reached by the step is 249, not the interval's stop of 256, because lines are
    // counted from 1 in steps of 8.
    EXPECT_EQ(layout.gridLastLine, 31 * 8 + 1);
    // One above the 1920 recorded values, as for images.
    EXPECT_EQ(layout.valueCount, 1921);
    layout.releaseContents();
    EXPECT_EQ(m_session.getOutstandingLoads(), 0);
}

// The match is exact and case-sensitive: dB_V becomes V, while dB and db_V keep their unit even
// with the key set. The deLogarithm flag goes with the change of unit, so the two must agree.
TEST_F(WaveLayoutTest, DecibelUnitsBecomeVoltsOnlyWithTheKeySet)
{
    struct Case {
        const wchar_t* unit;
        bool key;
        const wchar_t* expectedUnit;
        bool deLogarithm;
    };
    const Case cases[] = {
        {L"dB_V", true, L"V", true},     {L"dB_V", false, L"dB_V", false}, {L"dB", true, L"dB", false},
        {L"db_V", true, L"db_V", false}, {L"V", true, L"V", false},
    };
    void* bricklet = addCurve(10, false, 10);
    for (const Case& c : cases) {
        ScopedSetting setting(WaveLayout::deLogKey, c.key, true);
        // The same bricklet serves all cases, so its unit is replaced before the layout is made
        // and prepared.
        m_session.at(bricklet).channelUnit = c.unit;
        WaveLayout layout(&m_session, bricklet);
        ASSERT_TRUE(layout.prepare());
        EXPECT_EQ(layout.channelUnit, c.expectedUnit) << c.unit << " " << c.key;
        EXPECT_EQ(layout.deLogarithm, c.deLogarithm) << c.unit << " " << c.key;
        layout.releaseContents();
    }
}

// Dimensions the rules would divide by zero, or waves beyond the headers' 32-bit counts: refused,
// with the load still given back by the owner.
TEST_F(WaveLayoutTest, DimensionsThatCannotBeLaidOutAreRefused)
{
    const int big = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        void* bricklet;
    };
    // The first two are refused for their type, as their dimensions equal those of a good curve.
    // The others fail on their numbers: one mirrored clock halves to 0 points, 65536 * 65536 is
    // 2^32 and exceeds a 32-bit count, a step of 0 or below gives no usable number of grid points,
    // and an interval from 129 to 1 holds none.
    const Case cases[] = {
        {"path spectroscopy", addCurve(10, false, 10, Kestrelle::Session::BTC_PathSpectroscopy)},
        {"ESp region as a bricklet", addCurve(10, false, 10, Kestrelle::Session::BTC_ESpRegion)},
        {"curve without clocks", addCurve(0, false, 10)},
        {"mirrored curve of one clock", addCurve(1, true, 1)},
        {"curve of 2^31 - 1 clocks", addCurve(big, false, 3)},
        {"image without lines", addImage(16, false, 0, false, 10)},
        {"image without points", addImage(0, false, 16, false, 10)},
        {"image beyond 32-bit counts", addImage(65536, false, 65536, false, 10)},
        {"volume without X intervals", addVolume({}, {{1, 256, 8}}, 100)},
        {"volume without Y intervals", addVolume({{1, 128, 4}}, {}, 100)},
        {"volume with step 0", addVolume({{1, 128, 0}}, {{1, 256, 8}}, 100)},
        {"volume with a negative step", addVolume({{1, 128, 4}}, {{1, 256, -8}}, 100)},
        {"volume with first after last", addVolume({{129, 1, 4}}, {{1, 256, 8}}, 100)},
        {"volume without spectroscopy clocks", addVolume({{1, 128, 4}}, {{1, 256, 8}}, 100, 0)},
        {"volume of 2^31 - 1 points per line", addVolume({{1, big, 1}}, {{1, 256, 8}}, 100)},
    };
    for (const Case& c : cases) {
        WaveLayout layout(&m_session, c.bricklet);
        EXPECT_FALSE(layout.prepare()) << c.what;
        // Called after a refusal as well, since the owner need not know whether prepare had
        // already loaded. The count must be 0 either way: a kept load would leave 1 and an unload
        // without a load would leave -1.
        layout.releaseContents();
        EXPECT_EQ(m_session.getOutstandingLoads(), 0) << c.what;
    }
}

// Values the session may hand over from a damaged file give IEEE values, never a crash.
TEST_F(WaveLayoutTest, NonFiniteIncrementsGiveNonFiniteScaling)
{
    // The layout is still accepted: prepare refuses on counts, not on the scaling, and the bad
    // numbers pass through the arithmetic into the header values.
    void* bricklet = addImage(16, true, 8, false, 40);
    m_session.at(bricklet).axes[L"X"].physicalIncrement = std::numeric_limits<double>::quiet_NaN();
    // The axis start enters yStart only with the symmetry key on. This test does not set the key,
    // so the infinite result relies on the value in force without a setting.
    m_session.at(bricklet).axes[L"Y"].physicalStart = std::numeric_limits<double>::infinity();
    WaveLayout layout(&m_session, bricklet);
    ASSERT_TRUE(layout.prepare());
    EXPECT_TRUE(std::isnan(layout.xDelta));
    EXPECT_TRUE(std::isinf(layout.yStart));
    layout.releaseContents();
}

// Codes run from 1 to 4, where backward adds 1 and down adds 2.
TEST_F(WaveLayoutTest, SelectDirectionTakesTheFrameCounts)
{
    // No bricklet is needed, because prepare is not called and the line counts are set by hand.
    // The four counts differ, so that picking the wrong one shows.
    WaveLayout layout(&m_session, nullptr);
    layout.forwardUpLines = 10;
    layout.backwardUpLines = 9;
    layout.forwardDownLines = 4;
    layout.backwardDownLines = 3;
    layout.lineCount = 12;
    struct Case {
        bool forward, up;
        int code;
        const wchar_t* text;
        int recorded;
    };
    const Case cases[] = {
        {true, true, 1, L"forward up", 10},
        {false, true, 2, L"backward up", 9},
        {true, false, 3, L"forward down", 4},
        {false, false, 4, L"backward down", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout.selectDirection(c.forward, c.up), c.code);
        EXPECT_EQ(layout.direction.text, c.text);
        EXPECT_EQ(layout.direction.recordedLines, c.recorded) << c.code;
        EXPECT_EQ(layout.direction.configuredLines, 12);
        // Missing lines are the configured ones less the recorded ones: 12 - 10 = 2 for forward
        // up.
        EXPECT_EQ(layout.direction.missingLines, 12 - c.recorded);
        EXPECT_EQ(layout.direction.forward, c.forward);
        EXPECT_EQ(layout.direction.up, c.up);
    }
    // Code 0 lies outside the four codes and so marks a direction that was not selected yet, even
    // though its flags already read forward and up.
    const PlugIn::ScanDirection initial;
    EXPECT_EQ(initial.code, 0);
    EXPECT_TRUE(initial.text.empty());
    EXPECT_TRUE(initial.forward && initial.up);
}

// Adds bricklets of snapshot sequences to the fixture. Their values do not come from the bricklet
// contents but are handed to the layout by a rule before prepare.
class SnapshotLayoutTest : public WaveLayoutTest {
protected:
    // Detector channels along "Channel", energies along "Energy", snapshots along "Snapshot".
    void* addSnapshots(int energies, int snapshots)
    {
        // The trigger chain runs from Channel over Energy to Snapshot. No contents are set, and
        // the units none and -- stand for unspecified ones, which the test of the unit defaults
        // relies on.
        FakeSession::Bricklet bricklet;
        bricklet.type = Kestrelle::Session::BTC_ESpSnapshotSequence;
        bricklet.channelGroup = L"Counts";
        bricklet.channelUnit = L"none";
        bricklet.triggerAxis = L"Channel";
        bricklet.axes[L"Channel"] = makeAxis(10, false, L"Energy", 0.0, 1.0, L"none");
        bricklet.axes[L"Energy"] = makeAxis(energies, false, L"Snapshot", 0.0, 1.0, L"--");
        bricklet.axes[L"Snapshot"] = makeAxis(snapshots, false, L"", 0.0, 1.0, L"s");
        return m_session.add(bricklet);
    }

    // Sets the count as well as the size, which marks all the values as valid. The values
    // themselves do not matter to the layout.
    static PlugIn::CountedValues values(int count)
    {
        PlugIn::CountedValues result(static_cast<size_t>(count));
        result.count = count;
        return result;
    }
};

// The energy of channel n is the scan energy plus (0.01 * n - 0.5) times the pass energy, with
// channels counted from 1. At pass energy 20, channel 1 gives 100 - 0.49 * 20 = 90.2 and channel
// 10 gives 100 - 0.4 * 20 = 92. In the retard ratio mode the pass energy is the scan energy over
// the ratio, 100 / 4 = 25.
TEST_F(SnapshotLayoutTest, EnergiesOfOneEnergySnapshotsComeFromTheDispersionLine)
{
    struct Case {
        const char* what;
        int mode;
        double passOrRatio;
        double first, last;
    };
    // Scan energy 100, slope 0.01 and line constant -0.5 per pass energy, 10 channels.
    const Case cases[] = {
        {"CAE, pass energy 20", 0, 20.0, 90.2, 92.0},
        {"CRR, retard ratio 4", 1, 4.0, 100.0 - 0.49 * 25.0, 100.0 - 0.4 * 25.0},
    };
    // One energy step is what makes the dispersion line apply; with several, the scan range is
    // used instead.
    void* bricklet = addSnapshots(1, 3);
    for (const Case& c : cases) {
        Base::ESpESCAScanParameters parameters;
        parameters._caeCrrMode = c.mode;
        parameters._caeCrrValue = c.passOrRatio;
        parameters._centreEnergy = 100.0;
        parameters._numChannels = 10;
        WaveLayout layout(&m_session, bricklet);
        // The rule and the flag below must both be set before prepare, which works out the layout
        // from them.
        layout.applySnapshotRule(parameters, values(30), 0.01, -0.5);
        layout.isSnapshotSpectrum = true;
        ASSERT_TRUE(layout.prepare()) << c.what;
        EXPECT_EQ(layout.dimensionCount, 2);
        EXPECT_EQ(layout.pointsPerLine, 10);
        EXPECT_EQ(layout.lineCount, 3);
        EXPECT_EQ(layout.forwardUpLines, 3);
        // Snapshots have no extra value in the count, unlike images: 10 channels times 3 snapshots
        // are 30.
        EXPECT_EQ(layout.valueCount, 30);
        EXPECT_NEAR(layout.xStart, c.first, 1e-12) << c.what;
        // The first and last channel lie on the ends of the range, so 10 points have 9 steps: 1.8
        // / 9 = 0.2 for the first case.
        EXPECT_NEAR(layout.xDelta, (c.last - c.first) / 9, 1e-12) << c.what;
        EXPECT_NEAR(layout.xRange, c.last - c.first, 1e-12) << c.what;
        EXPECT_DOUBLE_EQ(layout.yDelta, 1.0);
        // The snapshot axis counts in steps of 1 from 0, so 3 snapshots span 2.
        EXPECT_DOUBLE_EQ(layout.yRange, 2.0);
        EXPECT_DOUBLE_EQ(layout.yStart, 0.0);
    }
}

// With more than one energy, xStart is the start energy and the points are spread evenly up to the
// end energy. The slope and the line constant passed in have no part in the expected numbers.
TEST_F(SnapshotLayoutTest, SnapshotsAtSeveralEnergiesSpanTheScanRange)
{
    void* bricklet = addSnapshots(5, 4);
    Base::ESpESCAScanParameters parameters;
    parameters._startEnergy = 280.0;
    parameters._endEnergy = 290.0;
    WaveLayout layout(&m_session, bricklet);
    layout.applySnapshotRule(parameters, values(24), 0.01, -0.5);
    layout.isSnapshotSpectrum = true;
    ASSERT_TRUE(layout.prepare());
    // The points per line come from the number of values, not from the 5 clocks of the energy
    // axis.
    EXPECT_EQ(layout.pointsPerLine, 6);  // 24 values over 4 snapshots
    EXPECT_EQ(layout.lineCount, 4);
    EXPECT_DOUBLE_EQ(layout.xStart, 280.0);
    // 6 points have 5 steps between 280 and 290, so each is 2 wide.
    EXPECT_DOUBLE_EQ(layout.xDelta, 2.0);
    EXPECT_DOUBLE_EQ(layout.yRange, 3.0);
}

// The step is the range divided by points - 1, so a single point would divide by zero.
TEST_F(SnapshotLayoutTest, ASnapshotOfOnePointPerLineIsRefused)
{
    Base::ESpESCAScanParameters parameters;
    parameters._numChannels = 1;
    WaveLayout layout(&m_session, addSnapshots(1, 3));
    layout.applySnapshotRule(parameters, values(3), 0.01, -0.5);
    layout.isSnapshotSpectrum = true;
    EXPECT_FALSE(layout.prepare());

    // Zero channels leave no points to share the values among, and must be refused as well.
    parameters._numChannels = 0;
    WaveLayout empty(&m_session, addSnapshots(1, 3));
    empty.applySnapshotRule(parameters, values(3), 0.01, -0.5);
    empty.isSnapshotSpectrum = true;
    EXPECT_FALSE(empty.prepare());
}

// The units none and -- are replaced by defaults, whereas the s of the snapshot axis is kept. Each
// replacement is traced as a warning.
TEST_F(SnapshotLayoutTest, UnitDefaultsNameTheChannelAndTheAxesInTheTrace)
{
    LogCapture log;
    // Must come before prepare, because the messages are written while the layout is worked out.
    log.setLevel(Base::Trace, getPackageName(), Base::Warning);
    Base::ESpESCAScanParameters parameters;
    parameters._numChannels = 10;
    WaveLayout layout(&m_session, addSnapshots(1, 3));
    layout.applySnapshotRule(parameters, values(30), 0.01, -0.5);
    layout.isSnapshotSpectrum = true;
    ASSERT_TRUE(layout.prepare());
    EXPECT_EQ(layout.channelUnit, L"cts");
    EXPECT_EQ(layout.xAxis.physicalUnit, L"eV");
    EXPECT_EQ(layout.yAxis.physicalUnit, L"Index");
    EXPECT_EQ(layout.spectroscopyAxis.physicalUnit, L"s");
    // ElementsAre demands exactly these messages in this order, so an additional one for the
    // snapshot axis, whose unit is given, would fail the test.
    EXPECT_THAT(log.getTraceMessages(Base::Warning),
                testing::ElementsAre("setting unspecified unit for channel >Counts< to >cts<.",
                                     "setting unspecified physical unit for axis >Channel< to >eV<.",
                                     "setting unspecified physical unit for axis >Energy< to >Index<."));
}

// Joins two sections of 100 and 50 points into one wave of 150. The start and increment are those
// of the first section's axis, and the range is 150 * 0.01 = 1.5.
TEST_F(WaveLayoutTest, ProcessedCurvesAreScaledWithTheFirstSectionsAxis)
{
    void* first = addCurve(100, false, 100, Kestrelle::Session::BTC_SignalOverTime);
    void* second = addCurve(50, false, 50, Kestrelle::Session::BTC_SignalOverTime);
    PlugIn::BrickletInfo records[2];
    records[0].setBricklet(first);
    records[1].setBricklet(second);
    // The constructor builds the curve from the first record and appends the second. The curve
    // takes pointers to the records, so they are declared before it and outlive it.
    struct Curve : PlugIn::SignalOverTimeCurve {
        Curve(PlugIn::BrickletInfo* a, PlugIn::BrickletInfo* b) : SignalOverTimeCurve(a) { append(b); }
    } curve(&records[0], &records[1]);
    PlugIn::SOTCurveProcessor processor(&m_session, &curve);
    // Has to run before the layout is made, since the layout reads the processor's results.
    processor.process();
    WaveLayout layout(&m_session, first, processor);
    ASSERT_TRUE(layout.prepare());
    EXPECT_EQ(layout.kind, L"SOT");
    EXPECT_TRUE(layout.isSotConcatenation);
    EXPECT_EQ(layout.pointsPerLine, 150);
    EXPECT_EQ(layout.valueCount, 150);
    // The raw count of a processed curve is one below its number of values.
    EXPECT_EQ(layout.rawCount, 149);
    EXPECT_EQ(layout.curveCount, 1);
    // The layout points into the processor's own data and holds no copy, so the processor must
    // outlive the layout.
    EXPECT_EQ(layout.processedData, processor.getData().data());
    EXPECT_DOUBLE_EQ(layout.xStart, -2.0);
    EXPECT_DOUBLE_EQ(layout.xDelta, 0.01);
    EXPECT_DOUBLE_EQ(layout.xRange, 1.5);
    // Processed data need no load by the layout, so there is nothing to release; the count of 0
    // below also shows that the processor gave back its own loads.
    EXPECT_FALSE(layout.contentsLoaded);
    EXPECT_EQ(m_session.getOutstandingLoads(), 0);
}

// The text is made from the session's records alone, without a call of prepare.
TEST_F(WaveLayoutTest, CreatorInfoNamesExperimentProjectUserProgramAndTime)
{
    void* bricklet = addCurve(10, false, 10);
    FakeSession::Bricklet& entry = m_session.at(bricklet);
    entry.experiment.experimentName = L"Topo";
    entry.experiment.projectName = L"Surface";
    entry.metaData.fileAccountName = L"anna";
    entry.metaData.fileCreatorName = L"Quorvex";
    entry.metaData.fileCreatorVersion = L"3.1";
    // The fields follow struct tm: years count from 1900, so 124 is 2024, and months from 0, so 2
    // is March.
    entry.creationTime.tm_year = 124;
    entry.creationTime.tm_mon = 2;
    entry.creationTime.tm_mday = 5;
    entry.creationTime.tm_hour = 14;
    entry.creationTime.tm_min = 3;
    entry.creationTime.tm_sec = 7;
    EXPECT_EQ(WaveLayout(&m_session, bricklet).makeCreatorInfo(),
              L"Experiment 'Topo' (Project 'Surface') executed by user 'anna' (Quorvex version 3.1) on "
              L"05-Mar-2024 14:03:07");
    // Without a session there is nothing to ask, and the text is empty.
    EXPECT_EQ(WaveLayout(nullptr, bricklet).makeCreatorInfo(), L"");
}

// A region spectrum is scaled from the scan's start and step energy, whatever its trigger axis says,
// and gets the unit defaults.
TEST_F(SnapshotLayoutTest, RegionSpectraAreScaledFromTheScanEnergies)
{
    void* bricklet = addSnapshots(1, 1);
    Base::ESpESCAScanParameters parameters;
    parameters._startEnergy = 280.0;
    parameters._stepEnergy = 0.05;
    // Has room for 8 values of which 5 are marked valid. The layout must follow the count, so the
    // wave has 5 points and a range of 5 * 0.05 = 0.25.
    PlugIn::CountedValues spectrum = values(8);
    spectrum.count = 5;  // the valid values only
    WaveLayout layout(&m_session, bricklet);
    layout.applyRegionRule(parameters, spectrum);
    layout.isRegionSpectrum = true;
    ASSERT_TRUE(layout.prepare());
    EXPECT_EQ(layout.kind, L"ESP");
    EXPECT_EQ(layout.dimensionCount, 1);
    EXPECT_EQ(layout.pointsPerLine, 5);
    EXPECT_EQ(layout.valueCount, 5);
    EXPECT_EQ(layout.rawCount, 4);
    EXPECT_DOUBLE_EQ(layout.xStart, 280.0);
    EXPECT_DOUBLE_EQ(layout.xDelta, 0.05);
    EXPECT_DOUBLE_EQ(layout.xRange, 0.25);
    EXPECT_EQ(layout.xAxis.physicalUnit, L"eV");
    EXPECT_EQ(layout.channelUnit, L"cts");
    EXPECT_FALSE(layout.contentsLoaded);

    // The sweep processor marks no count: its whole spectrum is the wave.
    WaveLayout whole(&m_session, bricklet);
    // Without a marked count the size is taken: 8 points and a range of 8 * 0.05 = 0.4.
    whole.applyRegionRule(parameters, PlugIn::CountedValues(8));
    whole.isRegionSpectrum = true;
    ASSERT_TRUE(whole.prepare());
    EXPECT_EQ(whole.pointsPerLine, 8);
    EXPECT_EQ(whole.valueCount, 8);
    EXPECT_DOUBLE_EQ(whole.xRange, 0.4);

    // A spectrum with neither a count nor any values has no points and is refused.
    WaveLayout empty(&m_session, bricklet);
    empty.applyRegionRule(parameters, PlugIn::CountedValues());
    empty.isRegionSpectrum = true;
    EXPECT_FALSE(empty.prepare());
}

// Averages two spectra point by point. The result has as many values as one spectrum, in contrast
// to the joined signal-over-time sections, whose lengths add up.
TEST_F(WaveLayoutTest, AveragedSpectraKeepTheFirstSpectrumsAxis)
{
    void* first = addCurve(4, false, 4);
    void* second = addCurve(4, false, 4);
    // The second spectrum lies 2 above the first at each point, so the means are 1 above the
    // first: (1 + 3) / 2 = 2 up to (4 + 6) / 2 = 5.
    m_session.at(first).contents = {1, 2, 3, 4};
    m_session.at(second).contents = {3, 4, 5, 6};
    PlugIn::BrickletInfo records[2];
    records[0].setBricklet(first);
    records[1].setBricklet(second);
    struct Curve : PlugIn::SPSCurve {
        Curve(PlugIn::BrickletInfo* a, PlugIn::BrickletInfo* b) : SPSCurve(a) { append(b); }
    } curve(&records[0], &records[1]);
    PlugIn::SPSSpectraProcessor processor(&m_session, &curve);
    processor.process();
    WaveLayout layout(&m_session, first, processor);
    ASSERT_TRUE(layout.prepare());
    EXPECT_EQ(layout.kind, L"SPS");
    EXPECT_TRUE(layout.isSpsAverage);
    EXPECT_EQ(layout.valueCount, 4);
    // The processed data are a plain pointer with a count, so they are copied into a vector to be
    // compared as a whole.
    EXPECT_EQ(std::vector<double>(layout.processedData, layout.processedData + layout.processedCount),
              std::vector<double>({2.0, 3.0, 4.0, 5.0}));
    EXPECT_DOUBLE_EQ(layout.xDelta, 0.01);
    EXPECT_EQ(m_session.getOutstandingLoads(), 0);
}

}  // namespace
