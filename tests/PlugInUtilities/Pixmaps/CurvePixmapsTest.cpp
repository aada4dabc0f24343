// Spectra and scanning-probe curves drawn as line plots: the x values and titles of each mode, the
// failures, and what each page looks like (pictures for review in the build's test-pictures folder).
#include "PlugIns/Utilities/Pixmaps/PixmapRequest.h"

#include "PlugInUtilities/Pixmaps/PrintedPlots.h"
#include "PlugIns/Utilities/Axes/AxisInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "PlugIns/Utilities/Plots/PrintedPlot.h"
#include "PlugIns/Utilities/Thumbnails/PixmapCreationException.h"
#include "Support/FakeSession.h"
#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Kestrelle::Session;
using PlugIn::AxisEntry;
using PlugIn::AxisInfo;
using PlugIn::BrickletInfo;
using PlugIn::CountedValues;
using PlugIn::PrintedPlot;

using Parameters = std::map<std::wstring, std::wstring>;

// Builds one axis entry without a session. Each parameter's text is stored as the value of a
// Session::Parameter, so numbers such as L"0.1" stay strings here and are parsed only by the code
// under test. Passing mirrored sets the descriptor's triangular flag.
AxisEntry axis(const std::wstring& name, int clocks, double start, double step, const std::wstring& unit,
               const Parameters& parameters = {}, bool mirrored = false)
{
    Session::AxisDescriptor descriptor;
    descriptor.valueCount = clocks;
    descriptor.physicalStart = start;
    descriptor.physicalIncrement = step;
    descriptor.physicalUnit = unit;
    descriptor.triangular = mirrored;
    PlugIn::AxisParameters map;
    for (const auto& parameter : parameters) {
        map[parameter.first] = Session::Parameter{2, L"", parameter.second};
    }
    return AxisEntry(name, descriptor, map);
}

CountedValues countedValues(std::vector<double> values)
{
    CountedValues counted;
    // The count has to be taken before the move on the next line; afterwards the size of the
    // source vector is no longer specified.
    counted.count = static_cast<int>(values.size());
    counted.values = std::move(values);
    return counted;
}

struct SpectrumCase {
    const char* name;
    AxisInfo axes;
    bool lineScan;
    // Serves both as the number of values fed in and as the number of points expected in the
    // curve. It need not match the clocks of the axes: the one-channel case has a single clock on
    // each axis and still draws 3 points.
    int values;
    QString xTitle;
    // Only the first and last x of the curve are compared, so a case must be chosen such that a
    // wrong start, step or factor shifts at least one end.
    double firstX;
    double lastX;
    QString yTitle;
};

// Adds the axes in the order given, so a case controls which axis comes first. The unit reappears
// in brackets in the expected y title.
AxisInfo layout(std::vector<AxisEntry> entries, const std::wstring& unit = L"cps")
{
    AxisInfo axes;
    for (AxisEntry& entry : entries) {
        axes.addAxis(std::move(entry));
    }
    axes.setChannelName(L"Counts");
    axes.setChannelUnit(unit);
    return axes;
}

// The channel cases follow x = E + f * (line constant + slope * channel), with channels counted
// from 1. In mode 0, f is T: 100 + 2 * (0.5 + 0.1 * 1) = 101.2, and channel 4 gives 101.8.
// Otherwise f is E / T: 100 / 2 = 50 gives 130 to 145, and the indexed value 4 gives f = 25, so
// 115 to 122.5. Where no such spread applies, the points lie 2e-9 apart from E - 1e-9 upwards. A
// line scan length of 0.002 becomes 2000 µm at the last point.
std::vector<SpectrumCase> spectrumCases()
{
    // Base set for the channel cases: E = 100 and T = 2 in mode 0. The sets below are copies with
    // one entry changed, so a different result can be traced to that entry.
    const Parameters peakSet = {{L"Current_Energy", L"0_P"},
                                {L"DEM_Peak_Energy.0", L"100"},
                                {L"Transmission_Mode", L"0"},
                                {L"Transmission_Value", L"2"}};
    Parameters ratio = peakSet;
    // With this selection and with the difference below, the expected x values centre on 0
    // although the peak energy of 100 is still present. Only the ratio also loses its unit, giving
    // "Intensity []".
    ratio[L"Current_Energy"] = L"0_PmBdB";
    Parameters difference = peakSet;
    difference[L"Current_Energy"] = L"0_PmB";
    Parameters divided = peakSet;
    divided[L"Transmission_Mode"] = L"1";
    // Has the transmission value under an indexed name and no mode at all, which is expected to
    // take the E / T branch just as mode 1 does.
    Parameters indexed = {
        {L"Current_Energy", L"0_P"}, {L"DEM_Peak_Energy.0", L"100"}, {L"Transmission_Value.-1", L"4"}};
    const Parameters dispersion = {{L"Dispersion_Slope", L"0.1"}, {L"Dispersion_Line_Constant", L"0.5"}};
    return {
        {"energy index", layout({axis(L"Kinetic Energy", 1, 0, 0, L"eV"), axis(L"energy_index", 3, 100, 2, L"eV")}),
         false, 3, "Kinetic Energy [eV]", 100, 104, "Intensity [cps]"},
        {"kinetic", layout({axis(L"Kinetic Energy.Region", 5, 50, 0.5, L"eV"), axis(L"energy_index", 1, 7, 7, L"eV")}),
         false, 5, "Kinetic Energy [eV]", 50, 52, "Intensity [cps]"},
        {"channel energies, mode 0: factor T",
         layout({axis(L"Channel number", 4, 0, 1, L"", dispersion), axis(L"Kinetic Energy", 1, 0, 0, L"eV", peakSet),
                 axis(L"Index", 1, 0, 1, L"")}),
         false, 4, "Kinetic Energy [eV]", 101.2, 101.8, "Intensity [cps]"},
        {"channel energies, another mode: factor E / T",
         layout({axis(L"Channel number", 4, 0, 1, L"", dispersion), axis(L"Kinetic Energy", 1, 0, 0, L"eV", divided),
                 axis(L"Index", 1, 0, 1, L"")}),
         false, 4, "Kinetic Energy [eV]", 130, 145, "Intensity [cps]"},
        {"channel energies, indexed transmission value without mode",
         layout({axis(L"Channel number", 4, 0, 1, L"", dispersion), axis(L"Kinetic Energy", 1, 0, 0, L"eV", indexed),
                 axis(L"Index", 1, 0, 1, L"")}),
         false, 4, "Kinetic Energy [eV]", 115, 122.5, "Intensity [cps]"},
        {"one channel: a vertical line at E",
         layout({axis(L"Channel number", 1, 0, 1, L"", dispersion), axis(L"Kinetic Energy", 1, 0, 0, L"eV", peakSet),
                 axis(L"Index", 1, 0, 1, L"")}),
         false, 3, "Kinetic Energy [eV]", 100 - 1e-9, 100 + 3e-9, "Intensity [cps]"},
        {"no dispersion slope",
         layout({axis(L"Channel number", 4, 0, 1, L""), axis(L"Kinetic Energy", 1, 0, 0, L"eV", peakSet),
                 axis(L"Index", 1, 0, 1, L"")}),
         false, 2, "Kinetic Energy [eV]", 100 - 1e-9, 100 + 1e-9, "Intensity [cps]"},
        {"a ratio is unitless",
         layout({axis(L"Channel number", 1, 0, 1, L""), axis(L"Kinetic Energy", 1, 0, 0, L"eV", ratio),
                 axis(L"Index", 1, 0, 1, L"")}),
         false, 2, "Kinetic Energy [eV]", -1e-9, 1e-9, "Intensity []"},
        {"the difference keeps the unit",
         layout({axis(L"Channel number", 1, 0, 1, L""), axis(L"Kinetic Energy", 1, 0, 0, L"eV", difference),
                 axis(L"Index", 1, 0, 1, L"")}),
         false, 2, "Kinetic Energy [eV]", -1e-9, 1e-9, "Intensity [cps]"},
        {"line scan", layout({axis(L"Index", 5, 0, 1, L"", {{L"Line_Scan_Length", L"0.002"}})}), true, 5,
         QString::fromWCharArray(L"Distance [\u00b5m]"), 0, 2000, "Intensity [cps]"},
        {"line scan without length", layout({axis(L"Index", 5, 0, 1, L"")}), true, 5,
         QString::fromWCharArray(L"Distance [\u00b5m]"), 0, 0, "Intensity [cps]"},
        {"point numbers", layout({axis(L"Index", 6, 0, 1, L"pt")}), false, 6, "Index [pt]", 1, 6, "Intensity [cps]"},
    };
}

// Runs each case through createSpectrumPixmap with a null session, so all input comes from the
// counted values, the bricklet info and the axes. The titles and points are then checked on the
// recorded plot rather than read from pixels.
TEST(SpectrumPixmapTest, ModesTitlesAndXValues)
{
    int number = 0;
    for (SpectrumCase& entry : spectrumCases()) {
        SCOPED_TRACE(entry.name);
        // Must exist before the drawing call to record it, and is created anew for each case, so
        // that exactly one plot is expected below.
        PrintedPlots printed;
        BrickletInfo bricklet;
        bricklet.setType(Session::BTC_ESpRegion);
        if (entry.lineScan) {
            bricklet.setMultiPointScanType(PlugIn::SupplementaryData::ScanTypeLineScan);
        }
        std::vector<double> values;
        for (int i = 0; i < entry.values; ++i) {
            // Varies between 5 and 15, which keeps the values finite and gives the picture a
            // visible curve.
            values.push_back(10.0 + 5.0 * std::sin(i));
        }
        PlugIn::PixmapRequest request;
        std::vector<QPixmap> pixmaps;
        try {
            pixmaps = request.createSpectrumPixmap(countedValues(values), &bricklet, nullptr, PlugIn::PixmapSize(),
                                                   &entry.axes);
        } catch (const Base::Exception& exception) {
            // Reports the exception's text without leaving the test; the size check that follows
            // then finds no pixmap and ends the test, so later cases do not run.
            ADD_FAILURE() << exception.getMessage().getString(false);
        }
        ASSERT_EQ(pixmaps.size(), 1u);
        EXPECT_EQ(pixmaps[0].size(), QSize(595, 419));
        ASSERT_EQ(printed.plots.size(), 1u);
        const PrintedPlot& plot = printed.plots[0];
        EXPECT_EQ(plot.xTitle, entry.xTitle);
        EXPECT_EQ(plot.yTitle, entry.yTitle);
        EXPECT_TRUE(plot.title.isEmpty());
        ASSERT_EQ(plot.curves.size(), 1u);
        ASSERT_EQ(plot.curves[0].size(), entry.values);
        // The tolerance grows with the expected value to allow for rounding: at 2000 it is 1e-9 +
        // 2e-9 = 3e-9.
        EXPECT_NEAR(plot.curves[0].first().x(), entry.firstX, 1e-9 + 1e-12 * std::fabs(entry.firstX));
        EXPECT_NEAR(plot.curves[0].last().x(), entry.lastX, 1e-9 + 1e-12 * std::fabs(entry.lastX));
        const QImage image = pixmaps[0].toImage();
        expectWhiteCorners(image);
        // Pictures are numbered by position, starting at spectrum-1, so inserting a case in the
        // middle renumbers those after it.
        GuiTest::writePicture(image, "spectrum-" + std::to_string(++number));
    }
}

TEST(SpectrumPixmapTest, TooFewValuesAndOpenCasesFail)
{
    // Qt needs an application object before a QPixmap can be created.
    GuiTest::application();
    BrickletInfo bricklet;
    AxisInfo kinetic = layout({axis(L"Kinetic Energy", 2, 1, 1, L"eV")});
    PlugIn::PixmapRequest request;
    // Too few values raise a BrickletProcException with its own message, unlike the cases further
    // down, which raise a PixmapCreationException. An exception of another type would escape this
    // handler and fail the test.
    try {
        request.createSpectrumPixmap(countedValues({1.0}), &bricklet, nullptr, PlugIn::PixmapSize(), &kinetic);
        ADD_FAILURE() << "one value drawn";
    } catch (const PlugIn::BrickletProcException& exception) {
        EXPECT_EQ(exception.getMessage(), L"Not enough data available to export object.");
    }
    // The other side of the limit: with the same axes, two values are enough for one pixmap.
    EXPECT_EQ(
        request.createSpectrumPixmap(countedValues({1.0, 2.0}), &bricklet, nullptr, PlugIn::PixmapSize(), &kinetic)
            .size(),
        1u);

    struct Failing {
        const char* name;
        AxisInfo axes;
        bool lineScan;
        std::vector<double> values;
    };
    // Gives neither a mode nor a transmission value, so the E / T branch has no usable divisor.
    const Parameters divided = {{L"Current_Energy", L"0_P"}, {L"DEM_Peak_Energy.0", L"100"}};
    // Every case supplies two values, so none fails for being too short. The infinite value uses
    // the kinetic axes that drew successfully above, which leaves the value itself as the cause;
    // with the NaN step the start is still finite and only the second x is spoilt.
    std::vector<Failing> cases = {
        {"a line scan of one clock",
         layout({axis(L"Index", 1, 0, 1, L"", {{L"Line_Scan_Length", L"1"}})}),
         true,
         {1, 2}},
        {"transmission value 0 outside mode 0",
         layout({axis(L"Channel number", 4, 0, 1, L""), axis(L"Kinetic Energy", 1, 0, 0, L"eV", divided),
                 axis(L"Index", 1, 0, 1, L"")}),
         false,
         {1, 2}},
        {"no line constant",
         layout({axis(L"Channel number", 4, 0, 1, L"", {{L"Dispersion_Slope", L"1"}}),
                 axis(L"Kinetic Energy", 1, 0, 0, L"eV", {{L"Transmission_Mode", L"0"}, {L"Transmission_Value", L"1"}}),
                 axis(L"Index", 1, 0, 1, L"")}),
         false,
         {1, 2}},
        {"an infinite value", kinetic, false, {1, INFINITY}},
        {"a NaN step", layout({axis(L"Kinetic Energy", 2, 1, NAN, L"eV")}), false, {1, 2}},
    };
    for (Failing& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new record per case keeps the line scan mark of one case from carrying over into the
        // next.
        BrickletInfo record;
        if (entry.lineScan) {
            record.setMultiPointScanType(PlugIn::SupplementaryData::ScanTypeLineScan);
        }
        EXPECT_THROW(request.createSpectrumPixmap(countedValues(entry.values), &record, nullptr, PlugIn::PixmapSize(),
                                                  &entry.axes),
                     PlugIn::PixmapCreationException);
    }
}

// A curve bricklet of the fake session: raw values taken as physical (no transfer function).
struct CurveScene {
    // Adds a bricklet with a single trigger axis V, starting at 0 with a step of 0.5, to the fake
    // session. The axis properties are set before the bricklet is added, and the axis information
    // is read last because it needs the handle that add returns.
    CurveScene(int clocks, bool mirrored, std::vector<int> contents, const std::wstring& unit = L"V",
               Session::BrickletTypeCode type = Session::BTC_SPMSpectroscopy)
    {
        FakeSession::Bricklet bricklet;
        bricklet.type = type;
        bricklet.runCycle = 3;
        bricklet.scanCycle = 1;
        bricklet.channel = L"I";
        bricklet.channelUnit = unit;
        bricklet.triggerAxis = L"V";
        bricklet.axes = FakeSession::axisChain({{L"V", clocks}});
        bricklet.axes[L"V"].physicalStart = 0.0;
        bricklet.axes[L"V"].physicalIncrement = 0.5;
        bricklet.axes[L"V"].physicalUnit = L"V";
        bricklet.axes[L"V"].triangular = mirrored;
        bricklet.contents = std::move(contents);
        info.setBricklet(session.add(bricklet));
        info.setType(type);
        // These two counts supply the "3-1" in the expected plot titles.
        info.setRunCycleCount(3);
        info.setScanCycleCount(1);
        axes = PlugIn::getAxisInfo(info.getBricklet(), &session);
    }

    // Passes empty counted values, so the curve has to come from the contents held by the session.
    // The axes member is handed over as it is now, which lets a test alter it between construction
    // and drawing.
    std::vector<QPixmap> draw()
    {
        PlugIn::PixmapRequest request;
        return request.createCurvePlotPixmap(CountedValues(), &info, &session, PlugIn::PixmapSize(), &axes);
    }

    // Declared first and therefore destroyed last, after the info that holds a handle from this
    // session.
    FakeSession session;
    BrickletInfo info;
    AxisInfo axes;
};

TEST(CurvePlotPixmapTest, MirroredAxesDecibelsAndColours)
{
    {
        PrintedPlots printed;
        CurveScene scene(8, true, {1, 2, 3, 4, 5, 6, 7, 8});
        const std::vector<QPixmap> pixmaps = scene.draw();
        ASSERT_EQ(pixmaps.size(), 1u);
        EXPECT_EQ(pixmaps[0].size(), QSize(595, 419));
        ASSERT_EQ(printed.plots.size(), 1u);
        const PrintedPlot& plot = printed.plots[0];
        ASSERT_EQ(plot.curves.size(), 2u);
        EXPECT_EQ(plot.curves[0], QPolygonF({{0, 1}, {0.5, 2}, {1, 3}, {1.5, 4}}));
        // The way back starts at the turning point, not at 0: value 5 shares x = 1.5 with value 4,
        // and value 8 ends at x = 0.
        EXPECT_EQ(plot.curves[1], QPolygonF({{1.5, 5}, {1, 6}, {0.5, 7}, {0, 8}}));
        EXPECT_EQ(plot.colours[0], QColor(Qt::green));
        EXPECT_EQ(plot.colours[1], QColor(Qt::yellow));
        EXPECT_EQ(plot.title, "I 3-1");
        EXPECT_EQ(plot.xTitle, "V [V]");
        EXPECT_EQ(plot.xLower, 0.0);
        EXPECT_EQ(plot.xUpper, 1.5);
        EXPECT_EQ(plot.yLower, 1.0);
        EXPECT_EQ(plot.yUpper, 8.0);
        expectWhiteCorners(pixmaps[0].toImage());
        GuiTest::writePicture(pixmaps[0], "curve-mirrored");
    }
    {
        // 2n + 1 clocks: n points each way, the last value not drawn.
        PrintedPlots printed;
        CurveScene scene(9, true, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        scene.draw();
        ASSERT_EQ(printed.plots.size(), 1u);
        ASSERT_EQ(printed.plots[0].curves.size(), 2u);
        EXPECT_EQ(printed.plots[0].curves[0].size(), 4);
        EXPECT_EQ(printed.plots[0].curves[1].size(), 4);
        // The ninth value is left out, so the way back still ends at x = 0 with value 8 and both
        // halves keep 4 points.
        EXPECT_EQ(printed.plots[0].curves[1].last(), QPointF(0, 8));
    }
    {
        PrintedPlots printed;
        // A unit starting with dB_ is converted to linear as 10^(value / 20): 20 becomes 10 and 40
        // becomes 100. The title then shows the plain unit V, and the y range follows the
        // converted values.
        CurveScene scene(2, false, {20, 40}, L"dB_V");
        const std::vector<QPixmap> pixmaps = scene.draw();
        ASSERT_EQ(printed.plots.size(), 1u);
        const PrintedPlot& plot = printed.plots[0];
        ASSERT_EQ(plot.curves.size(), 1u);
        EXPECT_NEAR(plot.curves[0][0].y(), 10.0, 1e-9);
        EXPECT_NEAR(plot.curves[0][1].y(), 100.0, 1e-9);
        EXPECT_EQ(plot.yTitle, "I [V]");
        EXPECT_NEAR(plot.yLower, 10.0, 1e-9);
        EXPECT_NEAR(plot.yUpper, 100.0, 1e-9);
        GuiTest::writePicture(pixmaps[0], "curve-decibels");
    }
    {
        // A phase/amplitude curve with a predecessor is cyan and dark yellow.
        PrintedPlots printed;
        CurveScene scene(4, true, {1, 2, 3, 4}, L"V", Session::BTC_PhaseAmplitudeCurve);
        FakeSession::Bricklet other;
        other.type = Session::BTC_PhaseAmplitudeCurve;
        void* predecessor = scene.session.add(other);
        // The predecessor comes first in the call. The link has to be in place before draw, since
        // the colours depend on it.
        scene.session.link(predecessor, scene.info.getBricklet());
        const std::vector<QPixmap> pixmaps = scene.draw();
        ASSERT_EQ(printed.plots.size(), 1u);
        ASSERT_EQ(printed.plots[0].colours.size(), 2u);
        EXPECT_EQ(printed.plots[0].colours[0], QColor(Qt::cyan));
        EXPECT_EQ(printed.plots[0].colours[1], QColor(Qt::darkYellow));
        GuiTest::writePicture(pixmaps[0], "curve-phase-amplitude");
    }
}

// The channel name comes from the result file: a percent sign and a digit in it are text, not a place
// for the cycle numbers.
TEST(CurvePlotPixmapTest, TheChannelNameIsTitledAsItIs)
{
    // Filling a pattern such as "%1 %2-%3" by chained QString::arg calls would go wrong here: with
    // the name "I%1" the run cycle 3 would land inside the name and give "I3 1-%3" instead of "I%1
    // 3-1".
    for (const wchar_t* channel : {L"I%1", L"I%2", L"Amplitude 100%3 %"}) {
        SCOPED_TRACE(QString::fromWCharArray(channel).toStdString());
        PrintedPlots printed;
        CurveScene scene(2, false, {1, 2});
        // Set on the axes only; the session's bricklet keeps the channel "I", so this also shows
        // that the titles take the name from the axis information.
        scene.axes.setChannelName(channel);
        scene.draw();
        ASSERT_EQ(printed.plots.size(), 1u);
        EXPECT_EQ(printed.plots[0].title, QString::fromWCharArray(channel) + " 3-1");
        EXPECT_EQ(printed.plots[0].yTitle, QString::fromWCharArray(channel) + " [V]");
    }
}

// Empty axis information has to be refused with a message even though the session is null as well.
TEST(CurvePlotPixmapTest, WithoutATriggerAxisNothingIsDrawn)
{
    GuiTest::application();
    BrickletInfo bricklet;
    AxisInfo none;
    PlugIn::PixmapRequest request;
    try {
        request.createCurvePlotPixmap(CountedValues(), &bricklet, nullptr, PlugIn::PixmapSize(), &none);
        ADD_FAILURE() << "drawn without axes";
    } catch (const Base::Exception& exception) {
        EXPECT_EQ(exception.getMessage(), L"Trigger axis is missing.");
    }
}

}  // namespace
