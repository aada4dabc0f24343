// The preview renderer on an offscreen slot widget of 400 × 300 pixels: the axis scales it places
// beside the plot area, the caption band, arrows, markers and the colour that stands out from a
// picture. A picture of all of it goes to the build's test pictures as renderer.png.
#include "Main/Previewers/PreviewRenderer.h"

#include "Base/Core/Exception.h"

#include "Support/GuiTestApplication.h"
#include "Support/LogCapture.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const char* const axisFailure = "Could not draw axis; probably loaded incompatible data sets.";

// A renderer with set captions; its axis descriptions can be made to throw as descriptions of
// incompatible data do.
class TestRenderer : public Main::PreviewRenderer {
public:
    QString getLeftCaption() override { return left; }
    QString getRightCaption() override { return right; }
    bool hasAxes() override { return axes; }
    QString getCenterCaption() override { return centre; }

    QString left;
    QString right;
    QString centre;
    bool axes = true;
    bool throwing = false;

protected:
    Gui::AxisDescription describeAxis(const Main::AxisSettings& settings, int alignment) const override
    {
        if (throwing) {
            throw Base::Exception(L"incompatible units");
        }
        return PreviewRenderer::describeAxis(settings, alignment);
    }
};

// A slot widget that lets the test paint in its paint event, as a preview slot lets its previewer.
class SlotWidget : public QWidget {
public:
    SlotWidget()
    {
        resize(400, 300);
        show();
        // Painted only once the platform has exposed it.
        static_cast<void>(QTest::qWaitForWindowExposed(this));
    }

    // Paints now, and again whenever Qt asks (for a grab as well).
    void paintWith(const std::function<void(QPainter*)>& painting)
    {
        current = painting;
        repaint();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        if (current) {
            current(&painter);
        }
    }

private:
    std::function<void(QPainter*)> current;
};

QRect plotOf(const QRect& slot)
{
    return slot.adjusted(53, 25, -12, -40);
}

void drawAxesOn(SlotWidget& slot, TestRenderer& renderer, const QRect& plot)
{
    slot.paintWith([&renderer, plot](QPainter* painter) { renderer.drawAxes(painter, plot); });
}

void flushDeletes()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class PreviewRendererTest : public testing::Test {
protected:
    PreviewRendererTest()
    {
        renderer.setXAxis("X", "m", 0.0, 2e-6, 100, 1.0);
        renderer.setYAxis("Y", "m", 0.0, 1e-6, 100, 1.0);
        renderer.setRightAxis("Current", "A", 0.0, 3e-9, 100, 1.0);
    }

    SlotWidget slot;
    TestRenderer renderer;
};

TEST_F(PreviewRendererTest, TheFirstPaintingCreatesTheScalesYAndXOnTheSlotAndLaterOnesNone)
{
    const QRect plot = plotOf(slot.rect());
    drawAxesOn(slot, renderer, plot);
    const auto scales = renderer.getScales(&slot);
    ASSERT_EQ(scales.keys(), QStringList({"X", "Y"}));
    for (const auto& scale : scales) {
        ASSERT_NE(scale, nullptr);
        EXPECT_EQ(scale->parent(), &slot);
        EXPECT_TRUE(scale->isVisible());
    }
    EXPECT_EQ(scales["Y"]->alignment(), QwtScaleDraw::LeftScale);
    EXPECT_EQ(scales["X"]->alignment(), QwtScaleDraw::BottomScale);
    EXPECT_EQ(renderer.getSlotWidgets(), QList<QWidget*>({&slot, &slot}));

    drawAxesOn(slot, renderer, plot);
    drawAxesOn(slot, renderer, plot.adjusted(5, 5, -5, -5));
    EXPECT_EQ(renderer.getSlotWidgets().size(), 2);
    EXPECT_EQ(slot.findChildren<Gui::PreviewScale*>().size(), 2);
    EXPECT_EQ(renderer.getScales(&slot), scales);

    // Another slot widget gets scales of its own.
    SlotWidget other;
    drawAxesOn(other, renderer, plot);
    EXPECT_EQ(renderer.getSlotWidgets(), QList<QWidget*>({&slot, &slot, &other, &other}));
    EXPECT_EQ(other.findChildren<Gui::PreviewScale*>().size(), 2);
}

TEST_F(PreviewRendererTest, ScalesLieBesideThePlotAreaPerAlignmentWithTheirUnits)
{
    const QRect plot = plotOf(slot.rect());
    struct Case {
        const char* name;
        int alignment;
        const char* unit;
    };
    for (const Case& c : {Case{"X", 0, "\u00B5m"}, Case{"Y", 2, "\u00B5m "}, Case{"Right", 3, "nA "}}) {
        // Already the first painting places the scale by the border hints of the description it
        // shows, which need other room than those of the scale's first description ("0" to "1000").
        slot.paintWith([this, plot, c](QPainter* painter) { renderer.drawAxis(painter, plot, c.name, c.alignment); });
        Gui::PreviewScale* scale = renderer.getScales(&slot).value(c.name);
        ASSERT_NE(scale, nullptr) << c.name;
        int start = 0;
        int end = 0;
        scale->getBorderDistHint(start, end);
        // Its backbone runs along the plot's edge.
        const QPoint backbone = scale->mapToParent(scale->scaleDraw()->pos().toPoint());
        if (c.alignment == 0) {
            EXPECT_EQ(backbone.x(), plot.left()) << c.name;
            EXPECT_EQ(static_cast<int>(scale->scaleDraw()->length()), plot.width()) << c.name;
        } else {
            EXPECT_EQ(backbone.y(), plot.top()) << c.name;
            EXPECT_EQ(static_cast<int>(scale->scaleDraw()->length()), plot.height()) << c.name;
        }
        QRect expected;
        switch (c.alignment) {
        case 0:
            expected.setCoords(plot.left() - start, plot.bottom() + 1, plot.right() + end, slot.geometry().bottom());
            break;
        case 2: expected.setCoords(0, plot.top() - start, plot.left() - 1, plot.bottom() + end); break;
        default:
            expected.setCoords(plot.right() + 1, plot.top() - start, slot.geometry().width(), plot.bottom() + end);
            break;
        }
        EXPECT_EQ(scale->geometry(), expected) << c.name;
        // Vertical scales keep one blank after the unit; the bottom one none.
        EXPECT_EQ(QString::fromStdWString(scale->getAxisDescription().getUnit()), QString::fromUtf8(c.unit)) << c.name;
        EXPECT_TRUE(scale->getAxisDescription().isTraceRev()) << c.name;
    }
    EXPECT_EQ(renderer.getScales(&slot)["Right"]->getAxisDescription().getName(), L"Current");
}

TEST_F(PreviewRendererTest, ClosedOrDeletedScalesAreMadeAgainOnTheNextPainting)
{
    const QRect plot = plotOf(slot.rect());
    drawAxesOn(slot, renderer, plot);
    QPointer<Gui::PreviewScale> closedX = renderer.getScales(&slot)["X"];

    renderer.closeSlotWidgets(&slot);
    flushDeletes();
    EXPECT_TRUE(renderer.getSlotWidgets().isEmpty());
    EXPECT_TRUE(closedX.isNull());
    renderer.closeSlotWidgets(&slot);  // a widget without scales is left alone

    drawAxesOn(slot, renderer, plot);
    EXPECT_EQ(renderer.getSlotWidgets().size(), 2);
    EXPECT_EQ(slot.findChildren<Gui::PreviewScale*>().size(), 2);

    // A scale Qt deleted leaves an empty entry; the next painting appends a new scale for its name.
    delete renderer.getScales(&slot)["Y"].data();
    drawAxesOn(slot, renderer, plot);
    EXPECT_EQ(renderer.getSlotWidgets().size(), 3);
    ASSERT_NE(renderer.getScales(&slot)["Y"], nullptr);
    EXPECT_EQ(slot.findChildren<Gui::PreviewScale*>().size(), 2);
}

TEST_F(PreviewRendererTest, NoScalesOnAnImageOrWhileTheAxesAreOff)
{
    QImage image(400, 300, QImage::Format_ARGB32);
    {
        QPainter painter(&image);
        renderer.drawAxes(&painter, plotOf(image.rect()));
    }
    EXPECT_TRUE(renderer.getSlotWidgets().isEmpty());

    renderer.axes = false;
    drawAxesOn(slot, renderer, plotOf(slot.rect()));
    EXPECT_TRUE(renderer.getSlotWidgets().isEmpty());
    EXPECT_TRUE(slot.findChildren<Gui::PreviewScale*>().isEmpty());

    // Alignments Qwt does not know make no scale either.
    renderer.axes = true;
    slot.paintWith([this](QPainter* painter) { renderer.drawAxis(painter, plotOf(slot.rect()), "Q", 7); });
    EXPECT_TRUE(renderer.getSlotWidgets().isEmpty());
}

TEST_F(PreviewRendererTest, AThrowingDescriptionIsLoggedAndKeepsGeometryAndVisibility)
{
    const QRect plot = plotOf(slot.rect());
    drawAxesOn(slot, renderer, plot);
    const auto scales = renderer.getScales(&slot);
    const QRect yGeometry = scales["Y"]->geometry();
    const QRect xGeometry = scales["X"]->geometry();
    const Gui::AxisDescription shownY = scales["Y"]->getAxisDescription();
    renderer.setScalesVisible(false);

    LogCapture log;
    log.setLevel(Base::Errlog, L"Main", Base::Error);
    renderer.throwing = true;
    renderer.setYAxis("Y", "V", 0.0, 5.0, 100, 1.0);
    drawAxesOn(slot, renderer, plot.adjusted(20, 20, -20, -20));
    EXPECT_EQ(log.getErrlogMessages(Base::Error), std::vector<std::string>({axisFailure, axisFailure}));
    EXPECT_EQ(scales["Y"]->geometry(), yGeometry);
    EXPECT_EQ(scales["X"]->geometry(), xGeometry);
    EXPECT_FALSE(scales["Y"]->isVisibleTo(&slot));
    EXPECT_EQ(scales["Y"]->getAxisDescription(), shownY);
}

TEST(PreviewRendererNumbers, CaptionBandAndFontSize)
{
    struct Band {
        QRect picture;
        QRect band;
    };
    for (const Band& c : {Band{QRect(0, 0, 200, 100), QRect(QPoint(20, 87), QPoint(179, 99))},
                          Band{QRect(10, 5, 400, 300), QRect(QPoint(50, 268), QPoint(369, 304))},
                          Band{QRect(0, 0, 9, 8), QRect(QPoint(0, 7), QPoint(8, 7))}}) {
        EXPECT_EQ(Main::PreviewRenderer::getCaptionRect(c.picture), c.band) << c.picture.width();
    }
    // 12 points from 200 pixels on, then roughly linearly smaller (20 pixels: 3.9999… is 3).
    const std::vector<std::pair<int, int>> sizes = {{1000, 12}, {200, 12}, {199, 11}, {100, 7}, {20, 3}, {0, 3}};
    for (const auto& [width, points] : sizes) {
        EXPECT_EQ(Main::PreviewRenderer::getCaptionPointSize(width), points) << width;
    }
}

TEST(PreviewRendererNumbers, ArrowHeadAndMarkerSizes)
{
    struct Size {
        bool arrow;
        int mode;
        int width;
        double size;
    };
    for (const Size& c :
         {Size{true, 0, 300, 9.0}, Size{true, 1, 300, 11.0}, Size{true, 0, 60, 3.4}, Size{true, 1, 60, 3.8},
          Size{true, 1, 3000, 11.0}, Size{false, 0, 300, 6.0}, Size{false, 1, 300, 8.0}, Size{false, 2, 300, 16.0},
          Size{false, 2, 2000, 16.0}, Size{false, 2, 60, 4.8}, Size{false, 0, 0, 2.0}}) {
        const double size = c.arrow ? Main::PreviewRenderer::getArrowHeadSize(c.mode, c.width)
                                    : Main::PreviewRenderer::getMarkerSize(c.mode, c.width);
        EXPECT_NEAR(size, c.size, 1e-12) << (c.arrow ? "arrow" : "marker") << " mode " << c.mode << " width "
                                         << c.width;
    }
}

TEST(PreviewRendererNumbers, MarkersAndArrowsAsPainted)
{
    QImage image(120, 120, QImage::Format_ARGB32);
    const QRect rect(0, 0, 300, 300);
    const QRgb green = qRgb(0, 255, 0);
    // Mode 2 fills its square; modes 0 and 1 draw its outline only.
    for (int mode = 0; mode < 3; ++mode) {
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            Main::PreviewRenderer::drawMarker(&painter, rect, QPointF(60, 60), mode);
        }
        const int half = static_cast<int>(Main::PreviewRenderer::getMarkerSize(mode, 300) / 2);
        EXPECT_EQ(image.pixel(60, 60) == green, mode == 2) << mode;
        EXPECT_EQ(image.pixel(60 + half, 60), green) << mode;
        EXPECT_EQ(image.pixel(60 + half + 2, 60), qRgb(0, 0, 0)) << mode;
    }

    image.fill(Qt::white);
    {
        QPainter painter(&image);
        Main::PreviewRenderer::drawArrow(&painter, rect, QLineF(10.2, 50.4, 89.6, 50.3), 0);
    }
    QColor blue;
    blue.setRgbF(0.1, 0.2, 1.0, 1.0);
    EXPECT_EQ(image.pixel(40, 50), blue.rgb());  // the line
    EXPECT_EQ(image.pixel(87, 51), blue.rgb());  // the filled head, off the line
    EXPECT_EQ(image.pixel(87, 56), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(40, 52), qRgb(255, 255, 255));
}

TEST(PreviewRendererNumbers, AverageAndContrastingColours)
{
    // Left half red, right half blue: a rectangle on the right averages blue, whatever lies left of it.
    QImage halves(40, 40, QImage::Format_RGB32);
    halves.fill(qRgb(200, 0, 0));
    for (int y = 0; y < 40; ++y) {
        for (int x = 20; x < 40; ++x) {
            halves.setPixel(x, y, qRgb(0, 0, 100));
        }
    }
    const QPixmap pixmap = QPixmap::fromImage(halves);
    struct Average {
        QRect rect;
        QRgb average;
        QRgb contrasting;
    };
    const QRgb black = qRgb(0, 0, 0);
    for (const Average& c :
         {Average{QRect(20, 0, 20, 20), qRgb(0, 0, 100), qRgb(0, 0, 180)},
          Average{QRect(0, 0, 20, 20), qRgb(200, 0, 0), qRgb(255, 0, 0)},
          Average{QRect(30, 30, 40, 40), qRgb(0, 0, 100), qRgb(0, 0, 180)},
          Average{QRect(-3, 0, 8, 1), qRgb(200, 0, 0), qRgb(255, 0, 0)},
          Average{QRect(100, 100, 10, 10), black, qRgb(80, 80, 80)}, Average{QRect(), black, qRgb(80, 80, 80)}}) {
        EXPECT_EQ(Main::PreviewRenderer::getAverageColor(pixmap, c.rect), c.average) << c.rect.x() << "," << c.rect.y();
        EXPECT_EQ(Main::PreviewRenderer::getContrastingColor(pixmap, c.rect), c.contrasting)
            << c.rect.x() << "," << c.rect.y();
    }
    EXPECT_EQ(Main::PreviewRenderer::getAverageColor(QPixmap(), QRect(0, 0, 10, 10)), black);

    // Grey gets lighter and a little saturation without a hue: it stays grey; white stays white.
    struct Plain {
        QRgb colour;
        QRgb contrasting;
    };
    for (const Plain& c : {Plain{qRgb(100, 100, 100), qRgb(180, 180, 180)},
                           Plain{qRgb(255, 255, 255), qRgb(255, 255, 255)}, Plain{qRgb(0, 0, 0), qRgb(80, 80, 80)}}) {
        QPixmap plain(8, 8);
        plain.fill(QColor::fromRgb(c.colour));
        EXPECT_EQ(Main::PreviewRenderer::getContrastingColor(plain, plain.rect()), c.contrasting) << qRed(c.colour);
    }
}

TEST_F(PreviewRendererTest, PictureWithAxesCaptionsArrowAndMarker)
{
    renderer.left = "Z";
    renderer.right = "12-3";
    renderer.centre = "z plane 4";
    // A ramp through the colour table, lines padded to four bytes.
    const int width = 50;
    const int height = 30;
    std::vector<unsigned char> pixels(52 * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[52 * y + x] = static_cast<unsigned char>((x * 255 / (width - 1) + y * 3) % 256);
        }
    }
    const QRect plot = plotOf(slot.rect());
    const auto paintPreview = [&](QPainter* painter) {
        painter->fillRect(slot.rect(), Qt::white);
        renderer.drawImage(painter, width, height, QRect(0, 0, width, height), plot, pixels, false);
        renderer.drawCaptions(painter, plot);
        Main::PreviewRenderer::drawArrow(painter, plot, QLineF(plot.center(), plot.topRight() + QPoint(-30, 30)), 1);
        Main::PreviewRenderer::drawMarker(painter, plot, plot.center() + QPoint(-60, 20), 2);
        renderer.drawAxes(painter, plot);
    };
    slot.paintWith(paintPreview);
    const QImage picture = slot.grab().toImage();
    GuiTest::writePicture(picture, "renderer");
    EXPECT_EQ(renderer.getSlotWidgets().size(), 2);
    // The captions are painted in the caption colour inside their band.
    const QRect band = Main::PreviewRenderer::getCaptionRect(plot);
    int captionPixels = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            captionPixels += picture.pixel(x, y) == renderer.getCaptionColor().rgb() ? 1 : 0;
        }
    }
    EXPECT_GT(captionPixels, 20);
}

}  // namespace
