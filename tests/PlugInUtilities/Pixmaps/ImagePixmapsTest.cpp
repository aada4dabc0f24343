// Scanning-probe, electron-spectroscopy and 2D ESp images in their plots: page sizes and the
// canvas' aspect, titles and ranges as the plot held them, the failures, and pictures for review.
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

#include <QWidget>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using Kestrelle::Session;
using PlugIn::AxisEntry;
using PlugIn::AxisInfo;
using PlugIn::BrickletInfo;
using PlugIn::CountedValues;
using PlugIn::PrintedPlot;

using Parameters = std::map<std::wstring, std::wstring>;

// Builds one axis entry by hand, without a session. clocks is the number of points, so the axis
// spans (clocks - 1) steps: 11 clocks at 5e-5 m cover 5e-4 m. Each parameter differs from the
// others only in its name and text. The unit is always metres, also on axes such as energy_index,
// where the cases expect titles in eV or mV all the same.
AxisEntry imageAxis(const std::wstring& name, int clocks, double start, double step, const Parameters& parameters = {})
{
    Session::AxisDescriptor descriptor;
    descriptor.valueCount = clocks;
    descriptor.physicalStart = start;
    descriptor.physicalIncrement = step;
    descriptor.physicalUnit = L"m";
    PlugIn::AxisParameters map;
    for (const auto& parameter : parameters) {
        map[parameter.first] = Session::Parameter{2, L"", parameter.second};
    }
    return AxisEntry(name, descriptor, map);
}

// The entries become the layout's axes in the order given. The list is taken by value so that each
// entry can be moved out of it.
AxisInfo imageLayout(std::vector<AxisEntry> entries)
{
    AxisInfo axes;
    for (AxisEntry& entry : entries) {
        axes.addAxis(std::move(entry));
    }
    axes.setChannelName(L"Counts");
    return axes;
}

// The output is the page shrunk along one side; the canvas has the image's aspect within a pixel. The
// direction images have the aspect of the physical extent, (points - 1) x step on each axis.
void expectFramedLayout(const QPixmap& pixmap, const PrintedPlot& plot, const QSize& page, const QSize& extent)
{
    // The direction image has the extent's aspect, to its pixel.
    EXPECT_NEAR(double(plot.image.height()) / plot.image.width(), double(extent.height()) / extent.width(), 0.01);
    const QSize image = plot.image;
    // What the creator returned must be the plot as it was printed, not a copy scaled afterwards.
    EXPECT_EQ(pixmap.size(), plot.size);
    EXPECT_LE(pixmap.width(), page.width());
    EXPECT_LE(pixmap.height(), page.height());
    // One side has to reach the page exactly. Without this a plot drawn far too small would still
    // pass the two upper limits above.
    EXPECT_TRUE(pixmap.width() == page.width() || pixmap.height() == page.height())
        << pixmap.width() << "x" << pixmap.height();
    // The canvas width is a floating-point number and the product is formed from the left, so
    // nothing is cut off by an integer division. A canvas 400 wide with an image of 510 x 254 has
    // to be about 199.2 high. The tolerance is one pixel, plus a little for rounding when the
    // difference is exactly one.
    const double expectedHeight = plot.canvas.width() * image.height() / image.width();
    EXPECT_NEAR(plot.canvas.height(), expectedHeight, 1.0 + 1e-9);
    expectWhiteCorners(pixmap.toImage());
}

// A 2D SPM bricklet of the fake session with axes X and Y in metres.
struct SpmScene {
    // x and y are clocks, counting both directions of a mirrored axis. The bricklet goes into the
    // fake session first and the axes are then read back from it, so they come from the session
    // like those of a stored file. With withY false the bricklet keeps its Y axis and only the
    // layout handed to the creator lacks it.
    SpmScene(int x, int y, bool mirroredX, bool mirroredY, double step, bool withY = true)
    {
        FakeSession::Bricklet bricklet;
        bricklet.type = Session::BTC_2DSPM;
        bricklet.runCycle = 3;
        bricklet.scanCycle = 1;
        bricklet.channel = L"Z";
        bricklet.triggerAxis = L"X";
        bricklet.axes = FakeSession::axisChain({{L"X", x}, {L"Y", y}});
        for (const wchar_t* name : {L"X", L"Y"}) {
            bricklet.axes[name].physicalIncrement = step;
            bricklet.axes[name].physicalUnit = L"m";
        }
        // A triangular axis holds the way forth and the way back: 512 clocks are 256 points in
        // each direction.
        bricklet.axes[L"X"].triangular = mirroredX;
        bricklet.axes[L"Y"].triangular = mirroredY;
        // The values lie row by row with X running fastest. With x = 8, index 13 is column 5 of
        // row 1: (35 + 3) % 50 = 38, plus 40 because column 5 lies right of the middle, gives 78.
        // The step in the middle makes a mirrored or turned picture easy to spot.
        for (int i = 0; i < x * y; ++i) {
            const int column = i % x;
            const int row = i / x;
            bricklet.contents.push_back((column * 7 + row * 3) % 50 + (column > x / 2 ? 40 : 0));
        }
        // The record refers to the bricklet by what add() returned, so the bricklet has to be in
        // the session before the axes can be asked for.
        info.setBricklet(session.add(bricklet));
        info.setType(Session::BTC_2DSPM);
        info.setRunCycleCount(3);
        info.setScanCycleCount(1);
        axes = PlugIn::getAxisInfo(info.getBricklet(), &session);
        axes.setChannelName(L"Z");
        if (!withY) {
            // The X entry is copied into the new layout before axes is overwritten, since
            // getXAxis() points into the old one. The channel name is not carried over.
            AxisInfo onlyX;
            onlyX.addAxis(*axes.getXAxis());
            axes = onlyX;
        }
        // The integer contents are widened to doubles. The count equals the number of values, so
        // every pixel is taken as measured.
        values.values.assign(bricklet.contents.begin(), bricklet.contents.end());
        values.count = static_cast<int>(values.values.size());
    }

    // Passes the scene's own axes at the time of the call, so a test can change them between
    // building the scene and drawing. The result has one slot for each direction.
    std::vector<QPixmap> draw()
    {
        PlugIn::PixmapRequest request;
        return request.createImagePlotPixmaps(values, &info, &session, PlugIn::PixmapSize(), &axes);
    }

    FakeSession session;
    BrickletInfo info;
    AxisInfo axes;
    CountedValues values;
};

TEST(ImagePlotPixmapsTest, DirectionsTitlesUnitsAndPages)
{
    {
        // Mirrored 512 clocks at 1e-9 m: 256 points, 0 ... 2.55e-7 m, shown in the y axis' preferred unit.
        PrintedPlots printed;
        // X is mirrored and Y is not, so there are a forward and a backward image, both upwards.
        // The last X point lies at 255 x 1e-9 m = 255 nm, the last Y point at 127 nm.
        SpmScene scene(512, 128, true, false, 1e-9);
        const std::vector<QPixmap> pixmaps = scene.draw();
        // There are four slots whatever was measured: forward-up, backward-up, forward-down,
        // backward-down. A direction that was not scanned keeps its slot as a null pixmap, so the
        // position alone tells the direction.
        ASSERT_EQ(pixmaps.size(), 4u);
        ASSERT_FALSE(pixmaps[0].isNull());
        ASSERT_FALSE(pixmaps[1].isNull());
        EXPECT_TRUE(pixmaps[2].isNull());
        EXPECT_TRUE(pixmaps[3].isNull());
        // Only the two directions present were plotted; the null slots cost no plot.
        ASSERT_EQ(printed.plots.size(), 2u);
        EXPECT_EQ(printed.plots[0].title, "Z 3-1 (fwd-up)");
        EXPECT_EQ(printed.plots[1].title, "Z 3-1 (bwd-up)");
        EXPECT_EQ(printed.plots[0].xTitle, "X [nm]");
        EXPECT_EQ(printed.plots[0].yTitle, "Y [nm]");
        EXPECT_NEAR(printed.plots[0].xUpper, 255.0, 1e-9);
        EXPECT_NEAR(printed.plots[0].yUpper, 127.0, 1e-9);
        EXPECT_EQ(printed.plots[0].xLower, 0.0);
        const QSize image = pixmaps[0].size();
        EXPECT_EQ(image.width() <= 595 && image.height() < image.width(), true);
        // The image is wider than tall, so the page is the landscape one. The extent is given in
        // steps, 255 x 127, not in points.
        expectFramedLayout(pixmaps[0], printed.plots[0], QSize(595, 419), QSize(255, 127));
        GuiTest::writePicture(pixmaps[0], "image-plot-wide");
    }
    {
        // Forward-up only, taller than wide: the portrait page.
        PrintedPlots printed;
        // No axis is mirrored, so all 32 x 64 clocks belong to one image, which spans 31 x 63
        // steps.
        SpmScene scene(32, 64, false, false, 1e-6);
        const std::vector<QPixmap> pixmaps = scene.draw();
        ASSERT_EQ(pixmaps.size(), 4u);
        EXPECT_FALSE(pixmaps[0].isNull());
        EXPECT_TRUE(pixmaps[1].isNull() && pixmaps[2].isNull() && pixmaps[3].isNull());
        ASSERT_EQ(printed.plots.size(), 1u);
        EXPECT_EQ(printed.plots[0].xTitle, QString::fromWCharArray(L"X [\u00b5m]"));
        expectFramedLayout(pixmaps[0], printed.plots[0], QSize(419, 595), QSize(31, 63));
        GuiTest::writePicture(pixmaps[0], "image-plot-tall");
    }
    {
        PrintedPlots printed;
        // A square image goes on the portrait page, like a tall one; of the three scenes here only
        // the wide one gets the landscape page.
        SpmScene scene(40, 40, false, false, 1e-6);
        const std::vector<QPixmap> pixmaps = scene.draw();
        ASSERT_EQ(printed.plots.size(), 1u);
        // Only the ratio of the extent is used, so 40 x 40 serves as well as the 39 x 39 steps the
        // axes really span.
        expectFramedLayout(pixmaps[0], printed.plots[0], QSize(419, 595), QSize(40, 40));
        GuiTest::writePicture(pixmaps[0], "image-plot-square");
    }
}

// The channel name comes from the result file: a percent sign and a digit in it are text, not a place
// for the cycle numbers.
TEST(ImagePlotPixmapsTest, TheChannelNameIsTitledAsItIs)
{
    // QString::arg replaces the lowest numbered place it finds. If the name were inserted first
    // and the cycle numbers after it, "Z%1" would swallow the run cycle and the title would no
    // longer end in 3-1.
    for (const wchar_t* channel : {L"Z%1", L"Z%2", L"Amplitude 100%3 %"}) {
        SCOPED_TRACE(QString::fromWCharArray(channel).toStdString());
        PrintedPlots printed;
        SpmScene scene(8, 8, false, false, 1e-6);
        // Changed in the layout only, while the bricklet in the session still says Z. The title
        // therefore has to come from the layout.
        scene.axes.setChannelName(channel);
        scene.draw();
        ASSERT_EQ(printed.plots.size(), 1u);
        EXPECT_EQ(printed.plots[0].title, QString::fromWCharArray(channel) + " 3-1 (fwd-up)");
    }
}

TEST(ImagePlotPixmapsTest, WithoutAYAxisNothingIsProcessed)
{
    GuiTest::application();
    SpmScene scene(8, 8, false, false, 1e-6, false);
    // Building the scene already went through the session. Clearing here makes the list checked at
    // the end hold only what draw() asked for.
    scene.session.clearCalls();
    try {
        scene.draw();
        ADD_FAILURE() << "drawn without a y axis";
    } catch (const Base::Exception& exception) {
        // The text is compared whole, including the space at its end.
        EXPECT_EQ(exception.getMessage(), L"X- or y-axis is missing. ");
    }
    // The axes are checked before the session is asked for anything, so a refused request leaves
    // no contents loaded.
    EXPECT_TRUE(scene.session.getCalls().empty());
}

TEST(ImagePlotPixmapsTest, NonFiniteRangesAreRefused)
{
    GuiTest::application();
    // A step that is not a number makes every limit computed from it not a number either, because
    // even 0 x NAN is NAN.
    SpmScene scene(8, 8, false, false, NAN);
    EXPECT_THROW(scene.draw(), Base::Exception);
}

// --- Electron-spectroscopy images ------------------------------------------------------------------------

CountedValues ramp(int count, int valid = -1)
{
    CountedValues values;
    for (int i = 0; i < count; ++i) {
        values.values.push_back(i + 1.0);
    }
    // A negative valid means that all values were measured. ramp(4) holds 1, 2, 3, 4 with a count
    // of 4; ramp(4, 2) would hold the same four values with a count of 2.
    values.count = valid < 0 ? count : valid;
    return values;
}

// One call of renderESpImage and the plot it should give. The limits are in the unit named by the
// axis title, not in the unit of the axis entry.
struct ESpCase {
    const char* name;
    AxisInfo axes;
    // Width and height are the pixel numbers passed to the call. The energy-repetition case passes
    // 0 for both and still expects a plot.
    int width;
    int height;
    QString xTitle;
    double xLower;
    double xUpper;
    QString yTitle;
    double yLower;
    double yUpper;
};

// The spatial cases start their axes away from 0 but expect limits from 0, so only the extent is
// shown: 10 steps of 5e-5 m are 500 micrometres. In the millimetre case X spans 2 mm, and Y, the
// same axis as before, is shown as 0.5 mm because both axes share one unit.
std::vector<ESpCase> espCases()
{
    // Together with the centre parameters this gives the 498 to 502 eV expected below: the outer
    // factors differ from 1.0 by 0.1, which times the transmission value 20 is 2 eV on either side
    // of 500.
    const Parameters dispersion = {{L"Dispersion_Factor.0", L"0.9"},
                                   {L"Dispersion_Factor.1", L"1.0"},
                                   {L"Dispersion_Factor.2", L"1.1"},
                                   {L"Dwell_Time", L"0.5"}};
    const Parameters centre = {
        {L"Centre_Energy", L"500"}, {L"Transmission_Mode", L"0"}, {L"Transmission_Value", L"20"}};
    // Start and end are equal, which would leave an axis without any width. The case expects it
    // widened by 1e-6 on both sides.
    const Parameters flat = {{L"Start_Energy", L"300"}, {L"End_Energy", L"300"}};
    // The thresholds are shown a thousand times larger, in mV: 0.1 becomes 100 and 0.5 becomes
    // 500.
    const Parameters thresholds = {{L"Threshold_Start", L"0.1"}, {L"Threshold_End", L"0.5"}};
    return {
        {"spatial in micrometres", imageLayout({imageAxis(L"X", 11, 2.5e-5, 5e-5), imageAxis(L"Y", 11, 2.5e-5, 5e-5)}),
         11, 11, QString::fromWCharArray(L"X [\u00b5m]"), 0, 500, QString::fromWCharArray(L"Y [\u00b5m]"), 0, 500},
        {"spatial in millimetres", imageLayout({imageAxis(L"X", 11, 1e-4, 2e-4), imageAxis(L"Y", 11, 2.5e-5, 5e-5)}),
         11, 11, "X [mm]", 0, 2, "Y [mm]", 0, 0.5},
        {"energy-time from the centre energy",
         imageLayout({imageAxis(L"Channel number", 3, 0, 1, dispersion), imageAxis(L"energy_index", 1, 0, 0, centre),
                      imageAxis(L"curve_index", 1, 0, 0)}),
         3, 10, "Kinetic Energy [eV]", 498, 502, "Time [s]", 0, 20},
        {"energy-time of one energy, widened",
         imageLayout({imageAxis(L"Channel number", 3, 0, 1, {{L"Dwell_Time", L"1"}}),
                      imageAxis(L"energy_index", 1, 0, 0, flat), imageAxis(L"curve_index", 1, 0, 0, thresholds)}),
         3, 10, "Kinetic Energy [eV]", 300 - 1e-6, 300 + 1e-6, "Threshold [mV]", 100, 500},
        {"energy-repetition",
         imageLayout({imageAxis(L"Channel number", 3, 0, 1),
                      imageAxis(L"energy_index", 5, 0, 0, {{L"Start_Energy", L"10"}, {L"End_Energy", L"20"}}),
                      imageAxis(L"curve_index", 6, 0, 0)}),
         0, 0, "Kinetic Energy [eV]", 10, 20, "Repetition []", 0, 6},
    };
}

TEST(ESpImagePixmapTest, ModesRangesAndTitles)
{
    int number = 0;
    // The loop keeps the returned vector alive until it ends. The reference is not const because
    // the request takes a pointer to axes it may change.
    for (ESpCase& entry : espCases()) {
        SCOPED_TRACE(entry.name);
        // A recorder for each case, so that the count of plots below starts from nothing.
        PrintedPlots printed;
        PlugIn::PixmapRequest request;
        PlugIn::PixmapSize size;
        size.maxWidth = 800;
        size.maxHeight = 600;
        // 121 values fill the 11 x 11 images exactly and are more than the other cases need.
        const QPixmap pixmap =
            request.renderESpImage(ramp(30 * 4 > 121 ? 121 : 121), entry.width, entry.height, &size, &entry.axes);
        ASSERT_EQ(printed.plots.size(), 1u);
        const PrintedPlot& plot = printed.plots[0];
        EXPECT_EQ(plot.xTitle, entry.xTitle);
        EXPECT_EQ(plot.yTitle, entry.yTitle);
        // The tolerance is a thousandth of the 1e-6 by which the single energy is widened, so a
        // range left at 300 to 300 would fail here.
        EXPECT_NEAR(plot.xLower, entry.xLower, 1e-9);
        EXPECT_NEAR(plot.xUpper, entry.xUpper, 1e-9);
        EXPECT_NEAR(plot.yLower, entry.yLower, 1e-9);
        EXPECT_NEAR(plot.yUpper, entry.yUpper, 1e-9);
        // The finished plot is bound to the page length of 595, although the request allows 800 x
        // 600. Either side may be the one that reaches it.
        EXPECT_TRUE(pixmap.width() == 595 || pixmap.height() == 595) << pixmap.width() << "x" << pixmap.height();
        expectWhiteCorners(pixmap.toImage());
        GuiTest::writePicture(pixmap, "esp-image-" + std::to_string(++number));
    }
}

TEST(ESpImagePixmapTest, SnapshotRowsUnmeasuredPixelsAndBareImages)
{
    // Qt needs its GUI application before the first pixmap is made.
    GuiTest::application();
    // No energy parameter: the scaled image itself. Blocks of 100 values, the last one brightest.
    FakeSession session;
    // The bricklet gets no contents. The values to draw are handed to the call directly, and the
    // session only has to know the type and the axes.
    FakeSession::Bricklet bricklet;
    bricklet.type = Session::BTC_ESpSnapshotSequence;
    bricklet.triggerAxis = L"Channel number";
    bricklet.axes = FakeSession::axisChain({{L"Channel number", 100}});
    BrickletInfo info;
    info.setBricklet(session.add(bricklet));
    info.setType(Session::BTC_ESpSnapshotSequence);
    // 100 channels by 10 curves make an image of 100 x 10 pixels.
    AxisInfo axes = imageLayout({imageAxis(L"Channel number", 100, 0, 1), imageAxis(L"energy_index", 1, 0, 0),
                                 imageAxis(L"curve_index", 10, 0, 0)});
    CountedValues values;
    for (int i = 0; i < 1000; ++i) {
        // The integer division gives each block of 100 its own number: values 0 to 99 are 0,
        // values 900 to 999 are 9.
        values.values.push_back(i / 100);
    }
    values.count = 1000;
    PlugIn::PixmapRequest request;
    PlugIn::PixmapSize size;
    size.maxWidth = 800;
    size.maxHeight = 600;
    const std::vector<QPixmap> pixmaps = request.createESpImagePixmap(values, &info, &session, size, &axes);
    ASSERT_EQ(pixmaps.size(), 1u);
    const QImage image = pixmaps[0].toImage();
    // 800 / 100 = 8 and 600 / 10 = 60. The smaller factor fits both limits, so the image becomes
    // 800 x 80 and each row is 8 pixels high.
    EXPECT_EQ(image.size(), QSize(800, 80));
    // The block measured last is the top row: the brightest colour.
    EXPECT_GT(qGray(image.pixel(0, 0)), qGray(image.pixel(0, 79)));
    GuiTest::writePicture(image, "esp-snapshot-bare");

    // Half the values measured: the pixels past the count (in the order after the rows were turned
    // round) are transparent.
    CountedValues half = values;
    // 500 values are five of the ten rows. Each is 8 pixels high, so the upper 40 pixel lines stay
    // opaque and the lower 40 become transparent.
    half.count = 500;
    const QImage partial = request.createESpImagePixmap(half, &info, &session, size, &axes)[0].toImage();
    EXPECT_EQ(qAlpha(partial.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(partial.pixel(0, 79)), 0);
}

TEST(ESpImagePixmapTest, UnmeasuredPixelsOfASpatialImageShowTheCanvas)
{
    PrintedPlots printed;
    AxisInfo axes = imageLayout({imageAxis(L"X", 4, 0, 1e-6), imageAxis(L"Y", 4, 0, 1e-6)});
    PlugIn::PixmapRequest request;
    PlugIn::PixmapSize size;
    size.maxWidth = 800;
    size.maxHeight = 600;
    // Rows 0 and 1 measured, with values from 100 up: the colour range is theirs, not the zeros'.
    CountedValues values;
    for (int i = 0; i < 16; ++i) {
        values.values.push_back(i < 8 ? 100.0 + i : 0.0);
    }
    // 8 of 16 values are the first two of four rows. The zeros behind them are only filling and
    // must not be drawn.
    values.count = 8;
    const QImage image = request.renderESpImage(values, 4, 4, &size, &axes).toImage();
    ASSERT_EQ(printed.plots.size(), 1u);
    const QRectF canvas = printed.plots[0].canvas;
    // Unlike the snapshot rows, row 0 lies at the top here, so the measured half is the upper one.
    // Both points are taken 3 pixels inside the canvas to keep clear of its border.
    const QPoint measured = canvas.topLeft().toPoint() + QPoint(3, 3);
    const QPoint unmeasured = canvas.bottomLeft().toPoint() + QPoint(3, -3);
    // An unmeasured pixel lets the white canvas through instead of getting the lowest colour of
    // the scale.
    EXPECT_EQ(image.pixel(unmeasured), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(measured), qRgb(255, 255, 255));
    GuiTest::writePicture(image, "esp-image-incomplete");
}

TEST(ESpImagePixmapTest, DispatchFailures)
{
    GuiTest::application();
    FakeSession session;
    FakeSession::Bricklet bricklet;
    // Neither axes nor contents are set: the failures checked with this record have to occur
    // before either is needed.
    bricklet.type = Session::BTC_ESpSEMSAM;
    BrickletInfo info;
    info.setBricklet(session.add(bricklet));
    info.setType(Session::BTC_ESpSEMSAM);
    info.setMultiplexTechnique(BrickletInfo::MultiplexUnknown);
    AxisInfo axes;
    PlugIn::PixmapRequest request;
    const PlugIn::PixmapSize size;
    // Turns the outcome of a call into a pair of exception kind and message, so that both are
    // compared at once. Handlers are tried in the order written; Base::Exception stands last and
    // names only what neither of the specific types matched.
    auto failure = [&](const CountedValues& values, BrickletInfo* record) -> std::pair<std::string, std::wstring> {
        try {
            request.createESpImagePixmap(values, record, &session, size, &axes);
        } catch (const PlugIn::PixmapCreationException& exception) {
            return {"creation", exception.getMessage()};
        } catch (const PlugIn::BrickletProcException& exception) {
            return {"processing", exception.getMessage()};
        } catch (const Base::Exception& exception) {
            return {"base", exception.getMessage()};
        }
        // A call that does not throw gives a pair of its own, so it fails the comparison instead
        // of passing unnoticed.
        return {"none", L""};
    };
    session.clearCalls();
    EXPECT_EQ(failure(ramp(4), &info),
              std::make_pair(std::string("creation"), std::wstring(L"Invalid multiplex type.")));
    // An unknown multiplex type is refused before the session is asked for anything.
    EXPECT_TRUE(session.getCalls().empty());
    // The same record with no values gives the other kind of failure, so missing data is noticed
    // before the multiplex type is looked at.
    EXPECT_EQ(failure(CountedValues(), &info).first, "processing");
    // A copy of the valid record with a type that is not drawn as an image. Missing data again
    // comes first, as the second check on it shows.
    BrickletInfo region = info;
    region.setType(Session::BTC_ESpRegion);
    EXPECT_EQ(failure(ramp(4), &region), std::make_pair(std::string("creation"), std::wstring(L"Internal error.")));
    EXPECT_EQ(failure(CountedValues(), &region).first, "processing");
    // Here the values are empty too, yet the message is about the record: the record is checked
    // before the data.
    BrickletInfo unset;
    EXPECT_EQ(failure(CountedValues(), &unset),
              std::make_pair(std::string("creation"), std::wstring(L"Invalid object information reference.")));
    // An image map depends on the multiplex technique just as SEM/SAM data does, and fails with
    // the same message.
    BrickletInfo map = info;
    map.setType(Session::BTC_ESpImageMap);
    EXPECT_EQ(failure(ramp(4), &map),
              std::make_pair(std::string("creation"), std::wstring(L"Invalid multiplex type.")));
    // Clocks of 0 are refused before any division.
    AxisInfo noClocks = imageLayout({imageAxis(L"Channel number", 0, 0, 1), imageAxis(L"energy_index", 1, 0, 0),
                                     imageAxis(L"curve_index", 0, 0, 0)});
    // The axes are at fault here, not the arguments: 2 x 2 pixels and four values fit together.
    EXPECT_THROW(request.renderESpImage(ramp(4), 2, 2, &size, &noClocks), Base::Exception);
}

// Multiplex technique 1: x is the trigger axis, y the axis after the energy axis.
TEST(ESpImagePixmapTest, TheSpatialAxesOfAMultiplexedChain)
{
    PrintedPlots printed;
    FakeSession session;
    FakeSession::Bricklet bricklet;
    bricklet.type = Session::BTC_ESpSEMSAM;
    bricklet.triggerAxis = L"X";
    // The energy axis with its single clock stands between the two spatial ones. If the axis right
    // after the trigger were taken as y, the image would be 4 x 1 and scale to 800 x 200 instead
    // of the 800 x 600 expected below.
    bricklet.axes = FakeSession::axisChain({{L"X", 4}, {L"Kinetic Energy", 1}, {L"Y", 3}});
    BrickletInfo info;
    info.setBricklet(session.add(bricklet));
    info.setType(Session::BTC_ESpSEMSAM);
    info.setMultiplexTechnique(BrickletInfo::EnergyAxisSecond);
    AxisInfo axes = imageLayout({imageAxis(L"X", 4, 0, 1e-6), imageAxis(L"Y", 3, 0, 1e-6)});
    PlugIn::PixmapRequest request;
    PlugIn::PixmapSize size;
    size.maxWidth = 800;
    size.maxHeight = 600;
    // 4 x 1 x 3 clocks need exactly these 12 values.
    ASSERT_EQ(request.createESpImagePixmap(ramp(12), &info, &session, size, &axes).size(), 1u);
    ASSERT_EQ(printed.plots.size(), 1u);
    // 4 x 3 pixels scaled to 800 x 600 at their aspect.
    EXPECT_EQ(printed.plots[0].image, QSize(800, 600));
}

// --- 2D ESp ---------------------------------------------------------------------------------------------

TEST(TwoDESpPixmapTest, LargeImagesAtTheirOwnSizeSmallOnesOnThePage)
{
    struct Case {
        int width;
        int height;
        bool ownSize;
    };
    // An image that is large enough keeps one plot pixel for each of its pixels, and the plot
    // grows around it. A smaller one is scaled to fill the page.
    for (const Case& entry : {Case{800, 600, true}, Case{300, 200, false}}) {
        SCOPED_TRACE(entry.width);
        PrintedPlots printed;
        FakeSession session;
        FakeSession::Bricklet bricklet;
        bricklet.type = Session::BTC_2DESp;
        bricklet.channel = L"Counts";
        bricklet.triggerAxis = L"X";
        bricklet.axes = FakeSession::axisChain({{L"X", entry.width}, {L"Y", entry.height}});
        for (const wchar_t* name : {L"X", L"Y"}) {
            bricklet.axes[name].physicalIncrement = 1e-6;
            bricklet.axes[name].physicalUnit = L"m";
        }
        // A slope rising to the right and with the row number, so that a turned or mirrored
        // picture can be told from a right one.
        for (int i = 0; i < entry.width * entry.height; ++i) {
            bricklet.contents.push_back((i % entry.width) + (i / entry.width));
        }
        BrickletInfo info;
        info.setBricklet(session.add(bricklet));
        info.setType(Session::BTC_2DESp);
        AxisInfo axes = PlugIn::getAxisInfo(info.getBricklet(), &session);
        CountedValues values;
        values.values.assign(bricklet.contents.begin(), bricklet.contents.end());
        values.count = static_cast<int>(values.values.size());
        PlugIn::PixmapRequest request;
        const std::vector<QPixmap> pixmaps =
            request.createESpImagePixmap(values, &info, &session, PlugIn::PixmapSize(), &axes);
        ASSERT_EQ(pixmaps.size(), 1u);
        ASSERT_EQ(printed.plots.size(), 1u);
        if (entry.ownSize) {
            // Axes and titles are added around the 800 x 600 image, so the pixmap has to be larger
            // in both directions. The limit of 200 more in width catches an image that was scaled
            // up as well.
            EXPECT_GT(pixmaps[0].width(), entry.width);
            EXPECT_GT(pixmaps[0].height(), entry.height);
            EXPECT_LT(pixmaps[0].width(), entry.width + 200);
        } else {
            // The true extent is 299 x 199 steps. Its ratio 0.6656 and the 0.6667 of the pixel
            // numbers lie well within the tolerance of 0.01.
            expectFramedLayout(pixmaps[0], printed.plots[0], QSize(595, 419), QSize(entry.width, entry.height));
        }
        GuiTest::writePicture(pixmaps[0], "esp-2d-" + std::to_string(entry.width));
    }
}

// --- Threads --------------------------------------------------------------------------------------------

// Every creator run from a worker thread while the GUI thread paints a widget of its own: the plots
// are built on the GUI thread and the pixmaps come back.
TEST(PixmapThreadsTest, CreatorsRunFromAWorkerWhileTheGuiThreadPaints)
{
    GuiTest::application();
    // Built here before the worker starts. From then until the join only the worker uses it, so it
    // needs no lock.
    SpmScene image(64, 32, false, false, 1e-6);
    AxisInfo kinetic = imageLayout({imageAxis(L"Kinetic Energy", 3, 100, 1)});
    AxisInfo spatial = imageLayout({imageAxis(L"X", 4, 0, 1e-6), imageAxis(L"Y", 4, 0, 1e-6)});
    std::atomic<bool> running{true};
    std::atomic<bool> finished{false};
    // Filled by the worker alone and read after the join, which makes its contents visible to this
    // thread without a lock.
    std::vector<QSize> sizes;
    std::thread worker([&] {
        PlugIn::PixmapRequest request;
        request.setRunningFlag(&running);
        BrickletInfo region;
        region.setType(Session::BTC_ESpRegion);
        // Each round adds six sizes: four directions, one spectrum and one image. Three rounds
        // give the 18 checked at the end.
        for (int round = 0; round < 3; ++round) {
            for (const QPixmap& pixmap : request.createImagePlotPixmaps(image.values, &image.info, &image.session,
                                                                        PlugIn::PixmapSize(), &image.axes)) {
                sizes.push_back(pixmap.size());
            }
            // The spectrum is drawn from the values and axes passed in, so there is no session to
            // hand over.
            sizes.push_back(
                request.createSpectrumPixmap(ramp(3), &region, nullptr, PlugIn::PixmapSize(), &kinetic)[0].size());
            PlugIn::PixmapSize size;
            size.maxWidth = 800;
            size.maxHeight = 600;
            sizes.push_back(request.renderESpImage(ramp(16), 4, 4, &size, &spatial).size());
        }
        // Set last, after all sizes are stored, because the GUI thread stops handling events as
        // soon as it sees it.
        finished = true;
    });
    QWidget widget;
    widget.resize(200, 100);
    // The worker can only go on while this thread handles events, since the plots are built here.
    // The grab paints the widget between them, and the time limit bounds the wait.
    const bool done = GuiTest::processEventsUntil(
        [&] {
            widget.grab();
            return finished.load();
        },
        std::chrono::seconds(60));
    // The worker holds references to the locals above, so it has to end before they do.
    worker.join();
    EXPECT_TRUE(done);
    ASSERT_EQ(sizes.size(), 18u);
    // Index 0 is the forward-up image of the first round. Indices 1 to 3 are directions not
    // scanned, whose null pixmaps have empty sizes; 4 is the spectrum and 5 the spatial image.
    EXPECT_FALSE(sizes[0].isEmpty());
    EXPECT_EQ(sizes[4], QSize(595, 419));
    EXPECT_FALSE(sizes[5].isEmpty());
}

}  // namespace
