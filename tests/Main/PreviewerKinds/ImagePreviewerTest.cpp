// The image previewer: ids per scan direction, the picture fitted with the scan's aspect ratio, the
// scan axes, the colouring and its cache, decibel channels shown linear, and reprocessing with another
// background subtraction; on processed data made here and on bricklets of the result writers.
#include "KindFixtures.h"

#include "Main/PreviewerKinds/SpmImagePreviewer.h"
#include "Main/Processing/ImageBrickletDataProcessor.h"
#include "Main/Processing/ProcessedBrickletData.h"

#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace KindFixtures;
using WrittenBricklets::WrittenBricklet;

// An image previewer that shows what it keeps per id.
class OpenImagePreviewer : public Main::ImagePreviewer {
public:
    using Main::ImagePreviewer::ImagePreviewer;
    // An id that idFlags does not hold answers false, the same as an id whose flag is not set.
    bool isTransparentZero(int id) const { return idFlags.value(id, false); }
};

// Processed data of a 4 x 2 image with the images given (each filled with its number + 1).
ProcessedBrickletData* imagesOnly(std::vector<int> present, int fill = -1)
{
    // Images not listed in present stay as the constructor leaves them.
    auto* data = new ProcessedBrickletData(nullptr, nullptr, false);
    data->setWidth(4);
    data->setHeight(2);
    // The position in this array is the image number, so present may hold only 0 to 3; the lookup
    // below is unchecked.
    std::vector<unsigned char>* images[4] = {&data->getImageData0(), &data->getImageData1(), &data->getImageData2(),
                                             &data->getImageData3()};
    for (int image : present) {
        // Eight bytes match the 4 x 2 size set above. Without fill, image 3 holds eight bytes of
        // 4, so each image can be told from the others; a fill of 0 or more gives every listed
        // image the same bytes.
        images[image]->assign(8, static_cast<unsigned char>(fill < 0 ? image + 1 : fill));
    }
    return data;
}

// Values that no plane fits: a bump in the middle of a tilted plane.
std::vector<int32_t> bumpedValues(int width, int height)
{
    std::vector<int32_t> values;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = x - width / 2.0;
            const double dy = y - height / 2.0;
            // Values run row by row with X fastest, and the cast cuts off the fraction. For 48 x
            // 48 the point (24, 24) is the centre and gives 24000 + 12000 + 40000 = 76000; where
            // the squared distance from the centre is 30, the bump has dropped to about 14715.
            values.push_back(static_cast<int32_t>(1000 * x + 500 * y + 40000 * std::exp(-(dx * dx + dy * dy) / 30.0)));
        }
    }
    return values;
}

class ImagePreviewerTest : public testing::Test {
protected:
    // Runs after the locals of the test body are gone, and also when an ASSERT leaves the body
    // early, so no test hands its previewers on to the next.
    ~ImagePreviewerTest() override { manager().clear(); }
};

TEST_F(ImagePreviewerTest, EachImageTakesOneIdWithItsDirectionAndFlag)
{
    struct Case {
        const char* name;
        std::vector<int> images;
        // Which flag of the processed data is set.
        void (ProcessedBrickletData::*setFlag)(bool);
        QVector<int> ids;
        // The code belongs to the image and not to the id or its position: images 0, 1, 2 and 3
        // are expected to give 5, 6, 9 and 10 in every case.
        std::vector<int> codes;
        std::vector<bool> transparent;
    };
    const Case cases[] = {
        {"first and last, first incomplete", {0, 3}, &ProcessedBrickletData::setFwdUpIncomplete, {7, 9}, {5, 10},
         {true, false}},
        {"first and last, last incomplete", {0, 3}, &ProcessedBrickletData::setBwdDownIncomplete, {7, 9}, {5, 10},
         {false, true}},
        // Image 1 takes the backward-up flag, image 2 the forward-down one.
        {"middle two, backward-up incomplete", {1, 2}, &ProcessedBrickletData::setBwdUpIncomplete, {3, 4}, {6, 9},
         {true, false}},
        {"middle two, forward-down incomplete", {1, 2}, &ProcessedBrickletData::setFwdDownIncomplete, {3, 4}, {6, 9},
         {false, true}},
        {"all four", {0, 1, 2, 3}, &ProcessedBrickletData::setFwdUpIncomplete, {0, 1, 2, 3}, {5, 6, 9, 10},
         {true, false, false, false}},
        // More images than ids: the first ones take them.
        {"more images than ids", {0, 1, 3}, &ProcessedBrickletData::setFwdUpIncomplete, {5}, {5}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessedBrickletData* data = imagesOnly(c.images);
        (data->*c.setFlag)(true);
        OpenImagePreviewer previewer(data);
        EXPECT_EQ(previewer.objectName(), "ImagePreviewer");
        previewer.prepareDisplay();
        // Places are counted from the images before any id is given, so the last case expects 3
        // places although it hands out a single id.
        EXPECT_EQ(previewer.getPlaceCount(), static_cast<int>(c.images.size()));
        previewer.setIds(c.ids);
        // Runs over the ids and not the images, because the last case has fewer ids; there only
        // image 0 is checked.
        for (int k = 0; k < c.ids.size(); ++k) {
            SCOPED_TRACE(k);
            const int id = c.ids[k];
            EXPECT_EQ(previewer.getDirectionCode(id), c.codes[k]);
            EXPECT_EQ(previewer.isTransparentZero(id), c.transparent[k]);
            const QByteArray expected(8, static_cast<char>(c.images[k] + 1));
            EXPECT_EQ(previewer.getData(id).toByteArray(), expected);
            EXPECT_TRUE(previewer.hasSameData(expected, id));
            EXPECT_FALSE(previewer.hasSameData(QByteArray(8, 'x'), id));
            // Right byte value but one byte short: a comparison that looked only at the bytes
            // given would wrongly accept it.
            EXPECT_FALSE(previewer.hasSameData(QByteArray(7, static_cast<char>(c.images[k] + 1)), id));
        }
        // No case uses id 99. The bytes are those of image 0, so where that image is present only
        // the unknown id can make the answer false.
        EXPECT_FALSE(previewer.hasSameData(QByteArray(8, 1), 99));
    }
}

TEST_F(ImagePreviewerTest, MarkersFindTheIdOfTheirDirectionOrTheFirst)
{
    struct Case {
        const char* name;
        std::vector<int> images;
        // Counted like the images: 0 forward-up, 1 backward-up, 2 forward-down, 3 backward-down.
        // Values outside 0 to 3 must be accepted and lead to the first id.
        int direction;
        int id;
    };
    const Case cases[] = {
        {"backward-up on forward-up only", {0}, 1, 20},
        {"backward-down present", {0, 3}, 3, 21},
        {"forward-up present", {0, 3}, 0, 20},
        {"index below the range", {0, 3}, -1, 20},
        {"index above the range", {0, 3}, 4, 20},
        {"forward-down missing", {1, 3}, 2, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main::ImagePreviewer previewer(imagesOnly(c.images));
        previewer.prepareDisplay();
        // Ids go to the present images in order. With images 0 and 3, image 3 gets 21, so
        // direction 3 finds 21; with images 1 and 3, direction 2 has no image and falls back to
        // 20.
        previewer.setIds({20, 21});
        EXPECT_EQ(previewer.getIdForDirection(c.direction), c.id);
    }
}

TEST_F(ImagePreviewerTest, ThePictureFitsTheSquareOfTheTargetsHeight)
{
    struct Case {
        const char* name;
        // Height of the scan divided by its width. The longer side fills the square of the
        // target's height: 127/255 in 300 gives a height of 149 and a top margin of 75, while 2.0
        // gives a width of 150 and a left margin of 75.
        double ratio;
        QRect target;
        QRect plot;
    };
    const Case cases[] = {
        {"wide scan", 127.0 / 255.0, QRect(0, 0, 600, 300), QRect(0, 75, 300, 149)},
        {"tall scan", 2.0, QRect(0, 0, 600, 300), QRect(75, 0, 150, 300)},
        {"square scan", 1.0, QRect(0, 0, 300, 300), QRect(0, 0, 300, 300)},
        // Position and width of the target do not enter.
        {"moved target", 2.0, QRect(40, 10, 100, 300), QRect(75, 0, 150, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main::ImagePreviewer previewer(imagesOnly({0}));
        previewer.prepareDisplay();
        previewer.setIds({0});
        // Without axes the returned rectangle is the bare fit, which can be compared with fixed
        // numbers.
        previewer.setAxesShown(false);
        QPixmap pixmap(600, 300);
        // Declared after the pixmap so that it is destroyed first; a painter must not outlive the
        // device it paints on.
        QPainter painter(&pixmap);
        EXPECT_EQ(previewer.paintImage(&painter, 0, c.target, c.ratio), c.plot);
        // With the axes shown, the rectangle makes room for them.
        previewer.setAxesShown(true);
        QRect withAxes = c.plot;
        // The expected rectangle comes from the previewer's own adjustPlotRect, so this checks
        // that painting and that method agree, not how large the margins are.
        EXPECT_EQ(previewer.paintImage(&painter, 0, c.target, c.ratio), previewer.adjustPlotRect(withAxes));
    }
}

TEST_F(ImagePreviewerTest, TheScanGivesTheAspectRatioAndTheAxes)
{
    struct Case {
        const char* name;
        WrittenBricklets::Spec spec;
        // Length of Y over length of X, where a length is the number of steps times the step size.
        // 256 points make 255 steps, and a triangular X of 512 points counts as 256 per direction,
        // which also gives 255.
        double ratio;
        double xLength;
        int xSize;
    };
    WrittenBricklets::Spec falling = WrittenBricklets::image(16, 8, bumpedValues(16, 8));
    // The direction of an axis must not enter the ratio: 7 steps of 2 nm over 15 steps of 1 nm
    // give +14/15.
    falling.axes[1].step = -2e-9;
    WrittenBricklets::Spec noScan = WrittenBricklets::image(16, 8, bumpedValues(16, 8));
    // The ratio then divides by 15 steps of 1, while the length of the X scan itself is expected
    // to be 0.
    noScan.axes[0].scanValues = false;
    WrittenBricklets::Spec wideSteps = WrittenBricklets::image(16, 8, bumpedValues(16, 8));
    wideSteps.axes[0].step = 2.5;
    wideSteps.axes[0].unit = L"V";
    const Case cases[] = {
        {"256 x 128, equal steps", WrittenBricklets::image(256, 128, bumpedValues(256, 128)), 127.0 / 255.0,
         255e-9, 0},
        {"triangular X of 512", WrittenBricklets::image(512, 4, bumpedValues(512, 4), L"triangular"), 3.0 / 255.0,
         255e-9, 0},
        {"falling Y axis", falling, 14.0 / 15.0, 15e-9, 0},
        // Without scan values of X its steps count as 1.
        {"no scan values of X", noScan, 7e-9 / 15.0, 0.0, 0},
        {"steps above 1", wideSteps, 7e-9 / (15.0 * 2.5), 37.5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WrittenBricklet written(c.spec);
        const ClearedPreviews cleared;
        auto* previewer = preview<Main::ImagePreviewer>(written.descriptor());
        // The smallest ratios here are near 2e-10, so 1e-12 still tells them apart from 0.
        EXPECT_NEAR(previewer->getAspectRatio(), c.ratio, 1e-12);
        // Lengths are in the unit of the axis, hence the tiny tolerance for nanometres. For 37.5
        // it amounts to exact equality, which holds because 15 * 2.5 has an exact double.
        EXPECT_NEAR(previewer->getXScan().length, c.xLength, 1e-21);
        EXPECT_NEAR(previewer->getXAxisSettings().length, c.xLength, 1e-21);
        EXPECT_EQ(previewer->getXAxisSettings().size, c.xSize);
        EXPECT_EQ(previewer->getXAxisSettings().offset, 0.0);
        // The conversion to std::string makes this a comparison of text; two const char pointers
        // would be compared by address.
        if (std::string(c.name) != "no scan values of X") {
            EXPECT_EQ(previewer->getXAxisSettings().label, "X");
        }
        EXPECT_EQ(previewer->getYAxisSettings().label, "Y");
        // Clears while this case's bricklet still exists, and before the next case shows its own;
        // the fixture clears only after the whole body.
        manager().clear();
    }
}

TEST_F(ImagePreviewerTest, PointsMapIntoThePlotAndAnAxisWithoutLengthToItsCentre)
{
    // 11 points make 10 steps, which is where the 10 nm come from.
    WrittenBricklet written(WrittenBricklets::image(11, 11, bumpedValues(11, 11)));
    const ClearedPreviews cleared;
    auto* previewer = preview<Main::ImagePreviewer>(written.descriptor());
    // Scans start at 0 with steps of 1 nm: 10 nm each way.
    const QRect plot(100, 50, 200, 100);
    struct Case {
        QPointF data;
        // Y grows upwards in the data and downwards in the plot: 2.5 of 10 nm gives 100 + 0.25 *
        // 200 = 150, and 5 of 10 nm gives 150 - 0.5 * 100 = 100. The far edges are left + width
        // and top + height, 300 and 150, and not QRect's right() and bottom(), which are one less.
        QPointF slot;
    };
    const Case cases[] = {
        {{0.0, 0.0}, {100.0, 150.0}},
        {{10e-9, 10e-9}, {300.0, 50.0}},
        {{2.5e-9, 5e-9}, {150.0, 100.0}},
    };
    for (const Case& c : cases) {
        // mapToPlot overwrites the point it is given, so it works on a copy of the constant case.
        QPointF point = c.data;
        previewer->mapToPlot(plot, point);
        EXPECT_NEAR(point.x(), c.slot.x(), 1e-9);
        EXPECT_NEAR(point.y(), c.slot.y(), 1e-9);
    }
    Main::ImagePreviewer unscanned(imagesOnly({0}));
    QPointF point(3.0, -7.0);
    unscanned.mapToPlot(plot, point);
    // The centre is 100 + 200 / 2 and 50 + 100 / 2. The point (3, -7) must have no influence, and
    // there must be no division by the zero length.
    EXPECT_EQ(point, QPointF(200.0, 100.0));
}

TEST_F(ImagePreviewerTest, ValuesTakeTheSiPrefixThatSuitsThem)
{
    struct Case {
        double value;
        const char* unit;
        // 7.25e-10 m is expected as 0.725 nm and not as 725 pm, so a value somewhat below 1 keeps
        // the larger prefix.
        double scaled;
        const char* prefixed;
    };
    const Case cases[] = {
        {7.25e-10, "m", 0.725, "nm"},
        {2.5e-9, "m", 2.5, "nm"},
        {3e-6, "m", 3.0, "\u00B5m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QString unit;
        double value = c.value;
        // Both unit and value are results: value goes in unscaled and comes back in the prefixed
        // unit.
        Main::ImagePreviewer::scaleToSiPrefix(unit, Base::String(c.unit, false), value);
        EXPECT_NEAR(value, c.scaled, 1e-12);
        EXPECT_EQ(unit, QString::fromUtf8(c.prefixed));
    }
}

TEST_F(ImagePreviewerTest, ColouringChangesEmptyTheCacheAndAnUnchangedSchemeDoesNot)
{
    Main::ImagePreviewer previewer(imagesOnly({0}));
    previewer.prepareDisplay();
    previewer.setIds({0});
    // Fills the cache by rendering and reports whether it is valid. It is asserted again before
    // each group of changes, since an already empty cache would let the checks for an emptied one
    // pass without proving anything.
    auto cached = [&] {
        previewer.renderPixmap(0);
        return previewer.isCacheValid();
    };
    ASSERT_TRUE(cached());
    // A copy of the table, kept as the reference for the unchanged scheme, for scheme 2 and for
    // the state after the reset.
    const QVector<QRgb> table = previewer.getColorMap()->getColorTable();
    previewer.setColourScheme(0);
    EXPECT_TRUE(previewer.isCacheValid());
    EXPECT_EQ(previewer.getColorMap()->getColorTable(), table);
    // Setting contrast 0 is expected to empty the cache, unlike setting scheme 0 just before.
    previewer.setContrast(0);
    EXPECT_FALSE(previewer.isCacheValid());

    ASSERT_TRUE(cached());
    previewer.setColourScheme(2);
    EXPECT_FALSE(previewer.isCacheValid());
    EXPECT_EQ(previewer.getColourScheme(), 2);
    EXPECT_NE(previewer.getColorMap()->getColorTable(), table);
    previewer.setContrast(30);
    previewer.setBrightness(-20);
    EXPECT_EQ(previewer.getColorMap()->getContrast(), 30);
    EXPECT_EQ(previewer.getColorMap()->getBrightness(), -20);

    ASSERT_TRUE(cached());
    previewer.setInverted(false);
    EXPECT_TRUE(previewer.isCacheValid()) << "not inverted already";
    previewer.setInverted(true);
    EXPECT_FALSE(previewer.isCacheValid());
    EXPECT_TRUE(previewer.isInverted());
    // Taken back by hand, so the table compared at the end does not depend on whether the reset
    // also ends the inversion.
    previewer.setInverted(false);

    ASSERT_TRUE(cached());
    // Scheme 2, contrast 30 and brightness -20 are still set here, so the reset has all three to
    // undo.
    previewer.resetColourSettings();
    EXPECT_FALSE(previewer.isCacheValid());
    EXPECT_EQ(previewer.getContrast(), 0);
    EXPECT_EQ(previewer.getBrightness(), 0);
    EXPECT_EQ(previewer.getColourScheme(), 0);
    EXPECT_EQ(previewer.getColorMap()->getColorTable(), table);
}

TEST_F(ImagePreviewerTest, CaptionsAreWhiteOnDarkPicturesAndBlackOnLightOnes)
{
    // The lowest and the highest byte value, each filling the whole picture, so the average under
    // the caption is that of a single colour.
    for (int index : {0, 255}) {
        SCOPED_TRACE(index);
        Main::ImagePreviewer previewer(imagesOnly({0}, index));
        previewer.prepareDisplay();
        previewer.setIds({0});
        const QPixmap pixmap = previewer.renderPixmap(0);
        const QColor average =
            QColor::fromRgba(Main::PreviewRenderer::getAverageColor(pixmap, previewer.getCaptionRect(pixmap.rect())));
        // The limit applies to the average colour of the caption's rectangle only: a value below
        // 200 calls for white, 200 and above for black.
        EXPECT_EQ(previewer.getCaptionColor(), average.value() < 200 ? QColor(Qt::white) : QColor(Qt::black));
        // Pins the colour for each end; the check above alone would also pass if both pictures
        // came out dark.
        EXPECT_EQ(previewer.getCaptionColor(), index == 0 ? QColor(Qt::white) : QColor(Qt::black));
    }
}

TEST_F(ImagePreviewerTest, DecibelChannelsAreShownLinearUnlessLogarithmic)
{
    WrittenBricklets::Spec spec = WrittenBricklets::image(32, 32, {});
    for (int i = 0; i < 32 * 32; ++i) {
        // Evenly rising values from 0 to 40920. Equal steps in decibels are unequal steps once
        // made linear, so the two pictures have to differ.
        spec.values.push_back(i * 40);
    }
    spec.unit = L"dB_V";
    spec.transferParameters = {{L"Factor", 1000.0}, {L"Offset", 0.0}};
    WrittenBricklet written(spec);
    const ClearedPreviews cleared;
    auto* previewer = preview<Main::ImagePreviewer>(written.descriptor());
    const int id = previewer->getIds().front();
    EXPECT_TRUE(previewer->isDecibelScaled());
    ASSERT_TRUE(previewer->hasLinearImage(id));
    // Turned into an image because QImage compares by content, which QPixmap does not offer. It is
    // taken before the switch to logarithmic below.
    const QImage linear = previewer->renderPixmap(id).toImage();
    previewer->setLogarithmicScaled(true);
    const QImage stored = previewer->renderPixmap(id).toImage();
    EXPECT_NE(linear, stored);
    GuiTest::writePicture(linear, "image, decibels shown linear");
    GuiTest::writePicture(stored, "image, decibels shown logarithmic");

    // The counterpart: a channel without a decibel unit must neither count as decibel scaled nor
    // carry a linear image.
    WrittenBricklet metres(WrittenBricklets::image(32, 32, bumpedValues(32, 32)));
    const ClearedPreviews clearedToo;
    auto* plain = preview<Main::ImagePreviewer>(metres.descriptor());
    EXPECT_FALSE(plain->isDecibelScaled());
    EXPECT_FALSE(plain->hasLinearImage(plain->getIds().front()));
}

TEST_F(ImagePreviewerTest, AnotherBackgroundSubtractionKeepsTheIds)
{
    WrittenBricklet written(WrittenBricklets::image(48, 48, bumpedValues(48, 48)));
    const ClearedPreviews cleared;
    auto* previewer = preview<Main::SpmImagePreviewer>(written.descriptor());
    const QVector<int> ids = previewer->getIds();
    const int id = ids.front();
    const QByteArray before = previewer->getData(id).toByteArray();
    // Painting fills the cache, so the reprocessing below starts from a previewer that has already
    // been shown.
    painted(*previewer, id, QSize(400, 400));
    ASSERT_TRUE(previewer->isCacheValid());

    previewer->setBackgroundSubtractionMode(Main::ImageBrickletDataProcessor::Linewise);
    previewer->setBackgroundSubtraction(Main::ImageBrickletDataProcessor::Linewise);
    EXPECT_EQ(previewer->getIds(), ids);
    // The cast gives null for a processor of another type, and the assertion then stops the test
    // before the pointer is used.
    auto* processor = dynamic_cast<Main::ImageBrickletDataProcessor*>(manager().getProcessor(previewer));
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(processor->getBackgroundSubtraction(), Main::ImageBrickletDataProcessor::Linewise);
    // Compares pointers: after reprocessing, processor and previewer must refer to the same data
    // object.
    EXPECT_EQ(processor->getProcessedBrickletData(), previewer->getProcessedData());
    EXPECT_EQ(previewer->getProcessedData()->getVariant(), Main::ImageBrickletDataProcessor::Linewise);
    // Fetched after the change, so it refers to the data the previewer holds now.
    const std::vector<unsigned char>& image = previewer->getProcessedData()->getImageData0();
    const QByteArray after = previewer->getData(id).toByteArray();
    // The size is passed because the image may contain zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(after, QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<int>(image.size())));
    EXPECT_NE(after, before);
    // The manager must still find this same previewer under its old id.
    EXPECT_EQ(manager().findPreviewer(id), previewer);
    GuiTest::writePicture(painted(*previewer, id, QSize(400, 400)), "image, linewise levelled");

    // A previewer without a kept processor keeps its images.
    auto* data = imagesOnly({0, 1});
    Main::ImagePreviewer alone(data);
    alone.prepareDisplay();
    alone.setIds({40, 41});
    alone.setBackgroundSubtraction(Main::ImageBrickletDataProcessor::Advanced);
    // Compares pointers, so the data must be the very same object and not an equal copy. Id 41
    // belongs to image 1, whose eight bytes are 2.
    EXPECT_EQ(alone.getProcessedData(), data);
    EXPECT_EQ(alone.getData(41).toByteArray(), QByteArray(8, 2));
}

}  // namespace
