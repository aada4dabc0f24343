/*
 * Drives the thumbnail creator with hand-filled processed data and inspects single pixels of the
 * 128 by 128 results. A fixture writes one bricklet for the whole suite, and the tests change the
 * type of its shared descriptor, so a test that draws from it sets the type first. The usual path
 * is: set the type, wrap the descriptor in processed data, fill that with curves and index images,
 * ask the creator for a pixmap and read colours back from the image. Static helpers for fitting,
 * pixel size, set counting and decorations are called directly. Several tests also write their
 * pictures out for viewing by eye.
 */
#include "Main/Thumbnails/ThumbnailCreator.h"

#include "Main/Processing/ProcessedBrickletData.h"

#include "Support/GuiTestApplication.h"
#include "Support/LogCapture.h"
#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <string>
#include <vector>

namespace {

using WrittenBricklets::WrittenBricklet;

const QColor lightGray(Qt::lightGray);

// Processed data filled by hand: two short curves, four direction images of the size, all of colour
// index `index`, the given variant.
void fillByHand(ProcessedBrickletData& data, int width, int height, int variant = 0, unsigned char index = 0)
{
    // The first curve falls from 0 to -19 and the second rises from -19 to 0, so they cross
    // between points 9 and 10. Both stay inside the minimum and maximum set below, which have to
    // be changed together with this loop.
    for (int i = 0; i < 20; ++i) {
        data.getPointList0().append(QPointF(i, -i));
        data.getPointList1().append(QPointF(i, -(19 - i)));
    }
    data.setMinimumValue(-19);
    data.setMaximumValue(0);
    // Rows are padded to a multiple of four bytes, the row alignment of an 8-bit QImage: a width
    // of 5 would take 8 bytes per row, while 4, 16 and 256 stay as they are.
    const size_t bytes = static_cast<size_t>((width + 3) / 4 * 4 * height);
    data.getImageData0().assign(bytes, index);
    data.getImageData1().assign(bytes, index);
    data.getImageData2().assign(bytes, index);
    data.getImageData3().assign(bytes, index);
    data.setWidth(width);
    data.setHeight(height);
    // The second size starts equal to the first. The volume test overwrites it to tell the display
    // size from the size of the stored image.
    data.setWidth2(width);
    data.setHeight2(height);
    data.setVariant(variant);
}

// The match is exact, alpha included, so a pixel blended by antialiasing does not count. QRect's
// right and bottom are inclusive: QRect(2, 2, 60, 60) covers 2 to 61 in both directions.
bool hasColour(const QImage& image, const QColor& colour, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

// The label area as a mask of white pixels.
std::vector<bool> labelMask(const QImage& image)
{
    // The mask has 32 rows of 39 columns, x from 88 to 126. Column 127 is left out because it
    // belongs to the frame.
    std::vector<bool> mask;
    for (int y = 0; y < 32; ++y) {
        for (int x = 88; x < 127; ++x) {
            mask.push_back(image.pixelColor(x, y) == QColor(Qt::white));
        }
    }
    return mask;
}

// Paints the expected label with the creator's own label painter, so the comparison does not
// depend on the fonts of the machine. It proves which text was painted and where, not how its
// letters look.
std::vector<bool> referenceLabel(const QString& text)
{
    // Without text nothing is painted, and the mask is 32 * 39 = 1248 times false. The length must
    // equal that of labelMask, as vectors of different length never compare equal.
    if (text.isEmpty()) {
        return std::vector<bool>(32 * 39, false);
    }
    QPixmap pixmap(128, 128);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    Main::ThumbnailCreator::paintLabel(painter, text);
    // The painter has to let go of the pixmap before its content is read.
    painter.end();
    return labelMask(pixmap.toImage());
}

// The frame is painted first: a label may cover it at the top right.
bool frameIsLightGray(const QImage& image, bool labelled)
{
    // One pass checks a point on each of the four edges, so the corners are looked at twice. With
    // a label, the points with x from 88 and y below 32 are skipped, because the label may have
    // painted over the frame there.
    for (int i = 0; i < 128; ++i) {
        const QPoint edges[4] = {QPoint(i, 0), QPoint(i, 127), QPoint(0, i), QPoint(127, i)};
        for (const QPoint& edge : edges) {
            if (labelled && edge.x() >= 88 && edge.y() < 32) {
                continue;
            }
            if (image.pixelColor(edge) != lightGray) {
                return false;
            }
        }
    }
    return true;
}

// The written bricklet is shared by the tests of the suite. Whatever a test sets on its descriptor
// stays set for the next one, so no test may count on the type it finds.
class ThumbnailCreatorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The application comes first, since Qt needs a GUI application before a QPixmap can be
        // made.
        GuiTest::application();
        image = new WrittenBricklet(WrittenBricklets::image(256, 128, std::vector<int32_t>(256 * 128, 1)));
    }
    static void TearDownTestSuite()
    {
        delete image;
        image = nullptr;
    }
    static std::string file() { return image->descriptor()->getFileName().getString(false); }

    static WrittenBricklet* image;
};

WrittenBricklet* ThumbnailCreatorTest::image = nullptr;

// Names the expected look of a thumbnail, not a class of the creator. It decides below which
// background and which curve colours are checked.
enum class Painter { None, Curve, Image, ESpImage, Volume, SnapshotImage, SnapshotCurve };

TEST_F(ThumbnailCreatorTest, DispatchByKind)
{
    struct Case {
        int kind;
        int variant;
        Painter painter;
        const char* label;
    };
    // Kinds 0 to 15 each have a row, and -1 and 16 lie just outside that range. The variant is
    // varied for kind 14 alone, where it selects both the painter and the label: 1 and 3 give
    // curves with "ST", 0 and 2 give images with "SN" and "TH".
    const Case cases[] = {
        {0, 0, Painter::Curve, ""},
        {1, 0, Painter::Curve, ""},
        {2, 0, Painter::Curve, ""},
        {3, 0, Painter::Curve, ""},
        {4, 0, Painter::Curve, ""},
        {5, 0, Painter::Curve, ""},
        {6, 0, Painter::Curve, ""},
        {7, 0, Painter::Image, ""},
        {8, 0, Painter::ESpImage, ""},
        {9, 0, Painter::Curve, ""},
        {10, 0, Painter::Curve, "SW"},
        {11, 0, Painter::Volume, ""},
        {12, 0, Painter::Curve, ""},
        {13, 0, Painter::ESpImage, ""},
        {14, 0, Painter::SnapshotImage, "SN"},
        {14, 1, Painter::SnapshotCurve, "ST"},
        {14, 2, Painter::SnapshotImage, "TH"},
        {14, 3, Painter::SnapshotCurve, "ST"},
        {15, 0, Painter::ESpImage, ""},
        {-1, 0, Painter::None, ""},
        {16, 0, Painter::None, ""},
    };
    Store::BrickletDescriptor* descriptor = image->descriptor();
    // Seven by three cells hold 21 pictures. The table yields 19, as its last two rows give no
    // pixmap.
    QImage sheet(128 * 7, 128 * 3, QImage::Format_ARGB32);
    sheet.fill(Qt::darkBlue);
    QPainter sheetPainter(&sheet);
    int cell = 0;
    for (const Case& c : cases) {
        descriptor->setBrickletType(static_cast<Store::BrickletDescriptor::enBrickletType>(c.kind));
        ProcessedBrickletData data(descriptor, nullptr, false);
        fillByHand(data, 256, 128, c.variant);
        // A new capture for each case, opened after the data is filled, keeps the messages of one
        // case from being counted in another.
        LogCapture capture;
        Main::ThumbnailCreator creator;
        const QPixmap pixmap = creator.providePixmap(&data);
        const std::string name = std::to_string(c.kind) + "/" + std::to_string(c.variant);
        if (c.painter == Painter::None) {
            EXPECT_TRUE(pixmap.isNull()) << name;
            const std::vector<std::string> errors = capture.getErrlogMessages();
            // This has to be an ASSERT: the next check reads errors[0], which does not exist in an
            // empty vector.
            ASSERT_EQ(errors.size(), 1u) << name;
            EXPECT_EQ(errors[0],
                      "ThumbnailCreator: Cannot provide pixmap for >" + file() + "< - bricklet type is >Unset< ");
            // A case without a picture leaves before the cell counter moves, so it takes no place
            // on the sheet.
            continue;
        }
        // A null pixmap ends the test here, because the pixel reads below need a real image.
        ASSERT_FALSE(pixmap.isNull()) << name;
        EXPECT_TRUE(capture.getErrlogMessages().empty()) << name;
        EXPECT_EQ(pixmap.size(), QSize(128, 128)) << name;
        const QImage picture = pixmap.toImage();
        // A first character other than the terminating zero means that the case has a label.
        EXPECT_TRUE(frameIsLightGray(picture, *c.label != 0)) << name;
        const bool blackBackground = c.painter == Painter::Curve || c.painter == Painter::SnapshotCurve;
        // A point the painters leave alone: between the panels, below the label.
        const QColor background = picture.pixelColor(63, 100);
        if (blackBackground) {
            EXPECT_EQ(background, QColor(Qt::black)) << name;
            // A phase/amplitude curve that no view lists is cyan.
            EXPECT_TRUE(hasColour(picture, c.kind == 3 ? Qt::cyan : Qt::green, picture.rect())) << name;
        } else if (c.painter != Painter::SnapshotImage && c.painter != Painter::ESpImage) {
            // Reached for the plain image and the volume, whose gaps between the panels stay
            // transparent. The snapshot and ESp images are left out of this check.
            EXPECT_EQ(background.alpha(), 0) << name;
        }
        // For an empty label this also proves that no white pixel lies in the label area, since
        // the reference mask is then all false.
        EXPECT_EQ(labelMask(picture), referenceLabel(QString::fromLatin1(c.label))) << name << " label " << c.label;
        // Cells fill row by row: cell 9 goes to column 2 of row 1, which is the point (256, 128).
        sheetPainter.drawPixmap(128 * (cell % 7), 128 * (cell / 7), pixmap);
        ++cell;
    }
    sheetPainter.end();
    GuiTest::writePicture(sheet, "Thumbnails-by-kind");
}

TEST_F(ThumbnailCreatorTest, MissingDataGivesNullPixmaps)
{
    Store::BrickletDescriptor* descriptor = image->descriptor();
    // A type that can be drawn is set, so that the missing data is what causes the null pixmap.
    descriptor->setBrickletType(Store::BrickletDescriptor::SPM2D);
    ProcessedBrickletData empty(descriptor, nullptr, false);
    ProcessedBrickletData noDescriptor(nullptr, nullptr, false);
    fillByHand(noDescriptor, 4, 4);
    // No data at all, data with a descriptor but neither points nor images, and filled data
    // without a descriptor. The three must end in the same message.
    ProcessedBrickletData* cases[] = {nullptr, &empty, &noDescriptor};
    for (ProcessedBrickletData* data : cases) {
        LogCapture capture;
        Main::ThumbnailCreator creator;
        EXPECT_TRUE(creator.providePixmap(data).isNull());
        // Comparing whole vectors also demands that the message is logged exactly once.
        EXPECT_EQ(capture.getErrlogMessages(),
                  std::vector<std::string>{"ThumbnailCreator: No processed bricklet data for further processing"});
    }
}

TEST_F(ThumbnailCreatorTest, ImagePanelsKeepThePhysicalAspect)
{
    Store::BrickletDescriptor* descriptor = image->descriptor();
    descriptor->setBrickletType(Store::BrickletDescriptor::SPM2D);
    EXPECT_EQ(Main::ThumbnailCreator::physicalPixelSize(descriptor), QSizeF(1e-9, 1e-9));
    ProcessedBrickletData data(descriptor, nullptr, false);
    fillByHand(data, 256, 128);
    // The fourth direction is emptied while the size stays set, so its panel must remain
    // transparent rather than fail the whole thumbnail.
    data.getImageData3().clear();
    Main::ThumbnailCreator creator;
    const QImage picture = creator.providePixmap(&data).toImage();
    GuiTest::writePicture(picture, "Thumbnail-2D-256x128-three-directions");
    // The panels cover 2 to 61 and 66 to 125 in both directions, which leaves a gap of four
    // pixels, 62 to 65, between them.
    const QRect panels[4] = {QRect(2, 2, 60, 60), QRect(66, 2, 60, 60), QRect(2, 66, 60, 60), QRect(66, 66, 60, 60)};
    for (int p = 0; p < 4; ++p) {
        // An image of 256 by 128 square pixels is twice as wide as high. In a panel of 60 by 60 it
        // becomes 60 by 30, with 15 free rows above and below.
        const QRect fitted = panels[p].adjusted(0, 15, 0, -15);
        EXPECT_EQ(Main::ThumbnailCreator::fitImageRect(panels[p], QSize(256, 128), QSizeF(1e-9, 1e-9)), fitted);
        // Colour index 0 of the default scheme is opaque black; the backward-down image is empty.
        const QColor inside = picture.pixelColor(fitted.center());
        EXPECT_EQ(inside, p < 3 ? QColor(Qt::black) : QColor(Qt::transparent)) << p;
        // The top left corner is painted and the row above it is not, which pins the edge to the
        // pixel. The last check does the same for the row below the image.
        EXPECT_EQ(picture.pixelColor(fitted.left(), fitted.top()).alpha(), p < 3 ? 255 : 0) << p;
        EXPECT_EQ(picture.pixelColor(fitted.left(), fitted.top() - 1).alpha(), 0) << p;
        EXPECT_EQ(picture.pixelColor(fitted.right(), fitted.bottom() + 1).alpha(), 0) << p;
    }
    // An incomplete image paints colour index 0 transparent.
    data.setFwdUpIncomplete(true);
    // The same creator is asked again, so the change of the flag alone has to alter the picture.
    // Panel 1 stays opaque black: the flag acts on the forward-up image and not on its neighbours.
    const QImage incomplete = creator.providePixmap(&data).toImage();
    EXPECT_EQ(incomplete.pixelColor(panels[0].center()).alpha(), 0);
    EXPECT_EQ(incomplete.pixelColor(panels[1].center()), QColor(Qt::black));
}

TEST_F(ThumbnailCreatorTest, FitAndPointSizes)
{
    struct FitCase {
        QSize points;
        QSizeF step;
        QRect fitted;
    };
    const QRect panel(2, 2, 60, 60);
    // The expected values agree with an extent counted in steps between points, with at least one
    // step per direction. Two points by one give 1 to 1 and fill the panel; three by one give 2 to
    // 1 and thus 60 by 30. For 256 by 128 the ratio is 255 to 127, a height of 29.9 that rounds to
    // 30. A Y step of 2 makes 128 by 128 points twice as high as wide, so the width shrinks to 30
    // and the left edge moves from 2 to 17.
    const FitCase fits[] = {
        {QSize(256, 128), QSizeF(1, 1), QRect(2, 17, 60, 30)}, {QSize(128, 256), QSizeF(1, 1), QRect(17, 2, 30, 60)},
        {QSize(128, 128), QSizeF(1, 2), QRect(17, 2, 30, 60)}, {QSize(1, 1), QSizeF(1, 1), QRect(2, 2, 60, 60)},
        {QSize(2, 1), QSizeF(1, 1), QRect(2, 2, 60, 60)},      {QSize(3, 1), QSizeF(1, 1), QRect(2, 17, 60, 30)},
    };
    for (const FitCase& f : fits) {
        EXPECT_EQ(Main::ThumbnailCreator::fitImageRect(panel, f.points, f.step), f.fitted)
            << f.points.width() << " x " << f.points.height();
    }

    struct StepCase {
        const char* name;
        WrittenBricklets::Spec spec;
        QSizeF size;
    };
    // The X step is made different from the Y step so that swapped axes would show. The variants
    // below are copies of this one with a single further change each.
    WrittenBricklets::Spec unequal = WrittenBricklets::image(4, 4, std::vector<int32_t>(16, 1));
    unequal.axes[0].step = 2e-9;
    WrittenBricklets::Spec falling = unequal;
    // A falling axis has a negative step, but the pixel size must come out positive.
    falling.axes[0].step = -2e-9;
    WrittenBricklets::Spec noYScan = unequal;
    // If one axis gives no usable step, the result is 1 by 1 for both. Keeping 2e-9 for X beside a
    // substitute of 1 for Y would distort the aspect beyond use.
    noYScan.axes[1].scanValues = false;
    WrittenBricklets::Spec flat = unequal;
    flat.axes[1].step = 0.0;
    const StepCase steps[] = {
        {"unequal", unequal, QSizeF(2e-9, 1e-9)},
        {"falling X", falling, QSizeF(2e-9, 1e-9)},
        {"Y without scan values", noYScan, QSizeF(1, 1)},
        {"Y of step 0", flat, QSizeF(1, 1)},
        {"a curve", WrittenBricklets::curve(8, std::vector<int32_t>(8, 1)), QSizeF(1, 1)},
    };
    for (const StepCase& s : steps) {
        // The bricklet is written anew for each case and must outlive the call, which reads from
        // its descriptor.
        WrittenBricklet written(s.spec);
        EXPECT_EQ(Main::ThumbnailCreator::physicalPixelSize(written.descriptor()), s.size) << s.name;
    }
    EXPECT_EQ(Main::ThumbnailCreator::physicalPixelSize(nullptr), QSizeF(1, 1));
}

TEST_F(ThumbnailCreatorTest, PhaseAmplitudeColours)
{
    Store::BrickletDescriptor* descriptor = image->descriptor();
    struct Case {
        int kind;
        bool dropViews;
        QColor first, second;
    };
    // Kind 3 has its own pair of colours, kind 0 the usual green and yellow. Each is tried with
    // and without a view snapshot, and the colours must not depend on it.
    const Case cases[] = {
        {3, false, Qt::cyan, Qt::darkYellow},
        {3, true, Qt::cyan, Qt::darkYellow},
        {0, false, Qt::green, Qt::yellow},
        {0, true, Qt::green, Qt::yellow},
    };
    for (const Case& c : cases) {
        // Each case writes its own bricklet, because dropping the views changes the descriptor and
        // would otherwise spill over into the other tests.
        WrittenBricklet written(WrittenBricklets::curve(20, std::vector<int32_t>(20, 1)));
        Store::BrickletDescriptor* curve = written.descriptor();
        curve->setBrickletType(static_cast<Store::BrickletDescriptor::enBrickletType>(c.kind));
        if (c.dropViews) {
            curve->setViewSnapshot(std::shared_ptr<const Store::ViewSnapshot>());
        }
        ProcessedBrickletData data(curve, nullptr, false);
        fillByHand(data, 4, 4);
        Main::ThumbnailCreator creator;
        const QImage picture = creator.providePixmap(&data).toImage();
        EXPECT_TRUE(hasColour(picture, c.first, picture.rect())) << c.kind << " " << c.dropViews;
        EXPECT_TRUE(hasColour(picture, c.second, picture.rect())) << c.kind << " " << c.dropViews;
    }
    (void)descriptor;
}

TEST_F(ThumbnailCreatorTest, PeakBackgroundSetsAndTheDogEar)
{
    struct Case {
        const char* name;
        int clocks;
        std::wstring parameters;
        int sets;
    };
    // The parameters are entries of name, value, unit and type, separated by semicolons. The
    // number of points limits the result as well as the switches do: three sets are switched on in
    // the third case, but with 3 points the count is 2. In the fourth, the entry with the value
    // "yes" is passed over without ending the search, so sets 0 and 2 still count. A single point
    // with its switch off counts as one set, and no switches at all as 0.
    const Case cases[] = {
        {"two sets", 10, L"Enable_Peak_Background_Set.0,1,V,Boolean;Enable_Peak_Background_Set.1,1,V,Boolean", 2},
        {"one of two", 10, L"Enable_Peak_Background_Set.0,1,V,Boolean;Enable_Peak_Background_Set.1,0,V,Boolean", 1},
        {"switches use up the points", 3,
         L"Enable_Peak_Background_Set.0,1,V,Boolean;Enable_Peak_Background_Set.1,1,V,Boolean;"
         L"Enable_Peak_Background_Set.2,1,V,Boolean;Enable_DEM_Background_Energy_1.0,1,V,Boolean;"
         L"Enable_DEM_Background_Energy_1.1,1,V,Boolean",
         2},
        {"a value that is no switch", 10,
         L"Enable_Peak_Background_Set.0,1,V,Boolean;Enable_Peak_Background_Set.1,yes,V,String;"
         L"Enable_Peak_Background_Set.2,1,V,Boolean",
         2},
        {"one point", 1, L"Enable_Peak_Background_Set.0,0,V,Boolean", 1},
        {"no switches", 10, L"Other,1,V,Boolean", 0},
    };
    QImage sheet(128 * 2, 128, QImage::Format_ARGB32);
    QPainter sheetPainter(&sheet);
    int drawn = 0;
    for (const Case& c : cases) {
        WrittenBricklets::Spec spec = WrittenBricklets::curve(c.clocks, std::vector<int32_t>(c.clocks, 1));
        // The axis name has to equal the key of the parameter list in the next line, as that is
        // how the switches are tied to the energy axis.
        spec.axes[0].name = L"Kinetic Energy";
        spec.axisParameters = {{L"Kinetic Energy", c.parameters}};
        WrittenBricklet written(spec);
        Store::BrickletDescriptor* descriptor = written.descriptor();
        EXPECT_EQ(Main::ThumbnailCreator::countPeakBackgroundSets(descriptor), c.sets) << c.name;
        descriptor->setBrickletType(Store::BrickletDescriptor::PathSpectroscopy);
        ProcessedBrickletData data(descriptor, nullptr, false);
        fillByHand(data, 4, 4);
        Main::ThumbnailCreator creator;
        const QPixmap pixmap = creator.providePixmap(&data);
        // The dog-ear's fold lies at the top right, inside the frame.
        EXPECT_EQ(pixmap.toImage().pixelColor(97, 21) == QColor(230, 230, 230), c.sets > 1) << c.name;
        // Picks one picture of each sort: while none is drawn it waits for a case with more than
        // one set, then for a case with at most one. That takes "two sets" and "one of two", after
        // which drawn is 2 and nothing more is added.
        if (drawn < 2 && (c.sets > 1) == (drawn == 0)) {
            sheetPainter.drawPixmap(128 * drawn++, 0, pixmap);
        }
    }
    sheetPainter.end();
    GuiTest::writePicture(sheet, "Thumbnail-path-spectroscopy-with-and-without-dog-ear");
    EXPECT_EQ(Main::ThumbnailCreator::countPeakBackgroundSets(image->descriptor()), 0) << "no energy axis";
}

TEST_F(ThumbnailCreatorTest, DecorationsOfTheTable)
{
    QPixmap base(128, 128);
    base.fill(Qt::red);
    QPixmap overlay(128, 128);
    overlay.fill(Qt::black);
    {
        // The inner block ends the painter before the overlay is used as a source.
        QPainter painter(&overlay);
        painter.fillRect(QRect(10, 10, 10, 10), Qt::white);
    }
    QPixmap target(128, 128);
    target.fill(Qt::transparent);
    {
        QPainter painter(&target);
        // The masked pixmap goes first, because the chain mark and the stars have to lie on top of
        // it.
        Main::ThumbnailCreator::paintMaskedPixmap(target, painter, overlay, base);
        Main::ThumbnailCreator::paintChainMarks(target, painter, true, false);
        Main::ThumbnailCreator::paintRating(painter, target.rect(), 2);
        Main::ThumbnailCreator::paintRating(painter, QRect(60, 0, 60, 40), -1);
    }
    const QImage picture = target.toImage();
    GuiTest::writePicture(picture, "Thumbnail-decorations-mask-chain-rating");
    // The base dimmed by half, the overlay's black made transparent, its white on top.
    const QColor dimmed = picture.pixelColor(64, 30);
    // Half of 255 is about 127; the tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(dimmed.red(), 127, 2);
    EXPECT_EQ(dimmed.green(), 0);
    EXPECT_EQ(picture.pixelColor(15, 15), QColor(Qt::white));
    // The predecessor mark at the left edge, vertically centred; no successor mark at the right.
    EXPECT_GT(picture.pixelColor(7, 63).green(), 200);
    // This point mirrors the one above, 7 pixels from the right edge, and must still show the
    // plain dimmed base.
    EXPECT_EQ(picture.pixelColor(120, 63), dimmed);
    // Stars at the bottom left: two filled (yellow), one unfilled (grey).
    const QColor first = picture.pixelColor(2 + 7, 108 + 2 + 8);
    // Stars are 18 pixels apart, so the third begins 36 to the right of the first and is sampled
    // at (45, 118). Being grey, it has equal red and blue, while yellow has hardly any blue.
    const QColor third = picture.pixelColor(2 + 36 + 7, 108 + 2 + 8);
    EXPECT_GT(first.red(), 200);
    EXPECT_LT(first.blue(), 50);
    EXPECT_EQ(third.red(), third.blue());
    // A negative rating draws nothing.
    EXPECT_EQ(picture.pixelColor(60 + 9, 40 - 20 + 10), dimmed);
}

TEST_F(ThumbnailCreatorTest, VolumeThumbnailDrawsSlicesAndSpectra)
{
    Store::BrickletDescriptor* descriptor = image->descriptor();
    descriptor->setBrickletType(Store::BrickletDescriptor::VolumeCITS);
    ProcessedBrickletData data(descriptor, nullptr, false);
    fillByHand(data, 16, 16, 0, 128);
    // The slice is stored as 16 by 16 but shown as 256 by 128. Fitted by its stored size it would
    // be square and fill the panel; by the display size it covers rows 17 to 46.
    data.setWidth2(256);
    data.setHeight2(128);
    data.setReducedSize(true);
    data.getImageData1().clear();
    data.getImageData2().clear();
    data.getImageData3().clear();
    Main::ThumbnailCreator creator;
    const QImage picture = creator.providePixmap(&data).toImage();
    GuiTest::writePicture(picture, "Thumbnail-volume-one-slice");
    // The slice fills the forward-up panel in the display size's aspect (256 x 128); the curves run
    // over the whole panel.
    EXPECT_EQ(picture.pixelColor(30, 10).alpha(), 0);
    // Row 33 lies inside the fitted slice, row 10 above it.
    EXPECT_EQ(picture.pixelColor(30, 33).alpha(), 255);
    EXPECT_TRUE(hasColour(picture, Qt::green, QRect(2, 2, 60, 60)));
    EXPECT_TRUE(hasColour(picture, Qt::yellow, QRect(2, 2, 60, 60)));
    // The forward-down panel has no image here, so no curve may be drawn into it either.
    EXPECT_FALSE(hasColour(picture, Qt::green, QRect(66, 2, 60, 60)));
}

}  // namespace
