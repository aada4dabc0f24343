// Processed bricklets painted into pixmaps: direction images at their physical aspect, curves,
// volume-data quadrants and single electron-spectroscopy images.
#include "PlugIns/Utilities/Thumbnails/ThumbnailCreator.h"

#include "PlugIns/Utilities/Processors/BrickletDataProcessor.h"
#include "PlugIns/Utilities/Processors/ProcessedBrickletData.h"
#include "PlugIns/Utilities/Thumbnails/PixmapCreationException.h"

#include "Support/FakeSession.h"
#include "Support/PaintingTestApplication.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using PlugIn::ProcessedBrickletData;
using PlugIn::ThumbnailCreator;
using Session = Kestrelle::Session;

// An empty next name makes this the last axis of the chain.
Session::AxisDescriptor axisOf(int clocks, double increment, const std::wstring& next, bool mirrored = false)
{
    Session::AxisDescriptor axis;
    axis.valueCount = clocks;
    axis.physicalIncrement = increment;
    axis.triggerAxisName = next;
    axis.triangular = mirrored;
    return axis;
}

// A bricklet of the type with the scan axes "X" and "Y" of the given steps.
void* addBricklet(FakeSession& session, Session::BrickletTypeCode type, double xStep = 1e-9, double yStep = 1e-9)
{
    // Two clocks per axis are enough here, as the tests set image sizes and points in the record
    // themselves, without a processor. What the image tests need from the axes is the step, which
    // decides the physical aspect.
    FakeSession::Bricklet bricklet;
    bricklet.type = type;
    bricklet.axes[L"X"] = axisOf(2, xStep, L"Y");
    bricklet.axes[L"Y"] = axisOf(2, yStep, L"");
    return session.add(bricklet);
}

// Rows are padded to a multiple of four bytes, the scan line alignment QImage expects of 8-bit
// data: a width of 5 would take 8 bytes a row. The bytes are colour table indices, not colours.
std::vector<uint8_t> indexImage(int width, int height, uint8_t index)
{
    return std::vector<uint8_t>(static_cast<size_t>((width + 3) / 4 * 4 * height), index);
}

// The colours a pixmap holds, as ARGB values.
std::set<QRgb> coloursOf(const QPixmap& pixmap)
{
    // The conversion gives pixmaps of differing internal formats one representation, so that the
    // values can be compared exactly; a fully transparent pixel becomes 0.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

TEST(ThumbnailCreatorTest, DirectionImagesKeepThePhysicalAspect)
{
    PaintingTest::application();
    FakeSession session;
    ProcessedBrickletData record(addBricklet(session, Session::BTC_2DSPM));
    record.setWidth(200);
    record.setHeight(100);
    // Only the first of the four direction images is filled; the others stay empty and must still
    // keep their places in the result, as null pixmaps.
    record.getImageData0() = indexImage(200, 100, 128);
    ThumbnailCreator creator;
    const std::vector<QPixmap> pixmaps = creator.createPixmaps(&session, record);
    // Physical size 199 x 99 scaled into 800 x 800: 800 x 398. Only fwd-up has data.
    ASSERT_EQ(pixmaps.size(), 4u);
    EXPECT_EQ(pixmaps[0].size(), QSize(800, 398));
    EXPECT_TRUE(pixmaps[1].isNull());
    EXPECT_TRUE(pixmaps[2].isNull());
    EXPECT_TRUE(pixmaps[3].isNull());

    // The physical size is the number of intervals times the step, so one less than the points:
    // 101 x 101 points with steps 2 and 1 measure 200 x 100, which fits 800 x 800 as 800 x 400. A
    // single point has no interval and therefore no size, as the last case shows.
    const struct {
        QSize points;
        QSizeF step;
        QRect fitted;
    } fits[] = {
        {{200, 100}, {1.0, 1.0}, QRect(0, 0, 800, 398)},
        {{100, 200}, {1.0, 1.0}, QRect(0, 0, 398, 800)},
        {{101, 101}, {2.0, 1.0}, QRect(0, 0, 800, 400)},
        // A descending axis has the size of an ascending one.
        {{101, 101}, {1.0, -1.0}, QRect(0, 0, 800, 800)},
        // An increment of 0 gives an empty physical size, so an empty target.
        {{101, 101}, {0.0, 1.0}, QRect(0, 0, 0, 0)},
        {{1, 1}, {1.0, 1.0}, QRect(0, 0, 0, 0)},
    };
    for (const auto& c : fits) {
        EXPECT_EQ(ThumbnailCreator::fitToPhysicalAspect(QRect(0, 0, 800, 800), c.points, c.step), c.fitted);
    }
}

TEST(ThumbnailCreatorTest, NoDataCellsAreTransparentOnlyInIncompleteImages)
{
    PaintingTest::application();
    FakeSession session;
    // The image data is the same in both passes, index 0 throughout; the flag alone decides
    // whether that index is painted as a hole or as the table's first colour.
    for (bool incomplete : {true, false}) {
        ProcessedBrickletData record(addBricklet(session, Session::BTC_2DSPM));
        record.setWidth(8);
        record.setHeight(8);
        record.getImageData0() = indexImage(8, 8, 0);
        record.setIncompleteFwdUp(incomplete);
        ThumbnailCreator creator;
        const std::vector<QPixmap> pixmaps = creator.createPixmaps(&session, record);
        ASSERT_FALSE(pixmaps[0].isNull());
        // Index 0 of the "Orange" table is black.
        EXPECT_EQ(coloursOf(pixmaps[0]), std::set<QRgb>{incomplete ? QRgb(0) : qRgba(0, 0, 0, 255)}) << incomplete;
    }
}

TEST(ThumbnailCreatorTest, CurvesAreDrawnInTheColoursOfTheirKind)
{
    PaintingTest::application();
    // The other pair of colours needs both conditions, the phase/amplitude type and a predecessor.
    // The second case takes away the predecessor and the third changes the type, and each must
    // fall back to green and yellow.
    const struct {
        const char* name;
        Session::BrickletTypeCode type;
        bool predecessor;
        Qt::GlobalColor forward, backward;
    } cases[] = {
        {"phase/amplitude with predecessor", Session::BTC_PhaseAmplitudeCurve, true, Qt::cyan, Qt::darkYellow},
        {"phase/amplitude alone", Session::BTC_PhaseAmplitudeCurve, false, Qt::green, Qt::yellow},
        {"force curve with predecessor", Session::BTC_ForceCurve, true, Qt::green, Qt::yellow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSession session;
        void* first = addBricklet(session, c.type);
        void* second = addBricklet(session, c.type);
        if (c.predecessor) {
            // The second bricklet is the one painted, so the link has to run from the first to it.
            session.link(first, second);
        }
        ProcessedBrickletData record(second);
        // The two lines cross at (1, -10) and are apart elsewhere, so the curve drawn later cannot
        // hide the earlier one and both colours remain to be found.
        record.getPointList0() = {QPointF(0, 0), QPointF(1, -10), QPointF(2, -20)};
        record.getPointList1() = {QPointF(0, -20), QPointF(1, -10), QPointF(2, 0)};
        ThumbnailCreator creator;
        const std::vector<QPixmap> pixmaps = creator.createPixmaps(&session, record);
        ASSERT_EQ(pixmaps.size(), 1u);
        ASSERT_EQ(pixmaps[0].size(), QSize(800, 800));
        const std::set<QRgb> colours = coloursOf(pixmaps[0]);
        // A set holds a colour at most once, so a count of 1 means that at least one pixel has
        // exactly this colour, not that there is only one such pixel.
        EXPECT_EQ(colours.count(QColor(c.forward).rgba()), 1u);
        EXPECT_EQ(colours.count(QColor(c.backward).rgba()), 1u);
        EXPECT_EQ(colours.count(QColor(Qt::lightGray).rgba()), 1u);
    }
}

TEST(ThumbnailCreatorTest, ACurveOfEqualValuesIsALineAtTheTop)
{
    PaintingTest::application();
    FakeSession session;
    ProcessedBrickletData record(addBricklet(session, Session::BTC_1DCurve));
    // Equal values have a range of 0, which cannot serve as a divisor when the curve is scaled to
    // the height of the picture.
    record.getPointList0() = {QPointF(0, -5), QPointF(1, -5), QPointF(2, -5)};
    ThumbnailCreator creator;
    const QImage image = creator.createPixmaps(&session, record).at(0).toImage();
    const QRgb green = QColor(Qt::green).rgba();
    // Row 2 is checked rather than row 0, at the middle of the width; the centre of the picture
    // must stay free of the line.
    EXPECT_EQ(image.pixel(400, 2), green);
    EXPECT_NE(image.pixel(400, 400), green);
}

TEST(ThumbnailCreatorTest, SomeRecordsGiveNoPixmap)
{
    PaintingTest::application();
    FakeSession session;
    ThumbnailCreator creator;
    // An empty vector means that there is nothing to paint for the record, and it is the answer
    // for this type, for the code 17 and for a null handle alike.
    ProcessedBrickletData region(addBricklet(session, Session::BTC_ESpRegion));
    EXPECT_TRUE(creator.createPixmaps(&session, region).empty());
    ProcessedBrickletData unknown(addBricklet(session, static_cast<Session::BrickletTypeCode>(17)));
    EXPECT_TRUE(creator.createPixmaps(&session, unknown).empty());
    ProcessedBrickletData withoutBricklet(nullptr);
    EXPECT_TRUE(creator.createPixmaps(&session, withoutBricklet).empty());
    // The same record that createPixmaps answers with an empty vector makes createImagePixmaps
    // throw when it is called directly.
    EXPECT_EQ(
        thrownMessage<PlugIn::PixmapCreationException>([&] { creator.createImagePixmaps(&session, withoutBricklet); }),
        L"Invalid bricklet, cannot create pixmap.");
    // A curve without points: one null pixmap.
    ProcessedBrickletData emptyCurve(addBricklet(session, Session::BTC_SignalOverTime));
    // Unlike the records above, a curve type keeps its one entry even without points, so callers
    // have to test the pixmap for null as well as the vector for emptiness.
    const std::vector<QPixmap> curve = creator.createPixmaps(&session, emptyCurve);
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_TRUE(curve[0].isNull());
}

TEST(ThumbnailCreatorTest, AnElectronSpectroscopyImageOfOneDirectionIsCopiedForItsPixmap)
{
    PaintingTest::application();
    FakeSession session;
    ProcessedBrickletData record(addBricklet(session, Session::BTC_ESpSEMSAM));
    record.setWidth(40);
    record.setHeight(30);
    // The data is put into the third image only, to show that the creator finds the direction that
    // was filled.
    record.getImageData2() = indexImage(40, 30, 200);
    ThumbnailCreator creator;
    const std::vector<QPixmap> pixmaps = creator.createPixmaps(&session, record);
    ASSERT_EQ(pixmaps.size(), 1u);
    // One pixel per point: this kind of image is not enlarged to 800 as the direction images are.
    EXPECT_EQ(pixmaps[0].size(), QSize(40, 30));
    // The creator changes the record it is given: the first image, empty before the call, now
    // equals the third.
    EXPECT_EQ(record.getImageData0(), record.getImageData2());
    // 1000 points wide: the pixmap is limited to 800.
    record.setWidth(1000);
    // The first image is replaced by hand to match the new width, as it still holds the 40 x 30
    // copy of 1200 bytes where 30000 are needed.
    record.getImageData0() = indexImage(1000, 30, 200);
    // The width is cut to the limit while the height stays 30; scaling at a fixed aspect would
    // have given 24.
    EXPECT_EQ(creator.createSingleImagePixmap(&session, record, 800, 800).at(0).size(), QSize(800, 30));
}

TEST(ThumbnailCreatorTest, PixmapsArePaintedOnAWorkerThread)
{
    // The application is made on this thread before the worker starts, since the worker's pixmaps
    // depend on it.
    PaintingTest::application();
    FakeSession session;
    void* image = addBricklet(session, Session::BTC_2DSPM);
    void* volume = addBricklet(session, Session::BTC_VolumeCITS);
    // Declared outside the worker so that the pixmaps outlive it. They are read only after join(),
    // which orders the worker's writes before the checks and makes a lock unnecessary.
    std::vector<QPixmap> images, volumes;
    std::thread worker([&] {
        ThumbnailCreator creator;
        ProcessedBrickletData imageRecord(image);
        imageRecord.setWidth(16);
        imageRecord.setHeight(16);
        // The second image is filled this time, so the result must be found at index 1, with a
        // null pixmap before it.
        imageRecord.getImageData1() = indexImage(16, 16, 77);
        images = creator.createPixmaps(&session, imageRecord);
        ProcessedBrickletData volumeRecord(volume);
        volumeRecord.setSliceWidth(4);
        volumeRecord.setSliceHeight(4);
        volumeRecord.getImageData3() = indexImage(4, 4, 30);
        volumeRecord.getPointList6() = {QPointF(0, 0), QPointF(1, 1)};
        volumes = creator.createPixmaps(&session, volumeRecord);
    });
    worker.join();
    ASSERT_EQ(images.size(), 4u);
    EXPECT_TRUE(images[0].isNull());
    EXPECT_EQ(images[1].size(), QSize(800, 800));
    ASSERT_EQ(volumes.size(), 1u);
    // Each quadrant takes 400 x 400 of the 800 x 800 pixels, so (600, 700) lies in the lower right
    // one and (200, 200) in the upper left one.
    const QImage quadrants = volumes[0].toImage();
    // The bwd-down quadrant holds the slice, the fwd-up quadrant nothing.
    EXPECT_EQ(qAlpha(quadrants.pixel(600, 700)), 255);
    EXPECT_EQ(qAlpha(quadrants.pixel(200, 200)), 0);
}

}  // namespace
