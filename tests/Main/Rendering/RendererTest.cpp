/*
 * Draws with Renderer into small transparent images and checks single pixels of the result. One
 * test sends colour indices through the colour map, the other scales point lists into a target
 * rectangle. Both also write a picture file for viewing, which no check reads back.
 */
#include "Main/Rendering/Renderer.h"

#include "Main/Processing/ProcessedBrickletData.h"

#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <vector>

namespace {

// The fill is needed because a new QImage has undefined contents; with it, an untouched image
// compares equal to a fresh canvas.
QImage canvas()
{
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

TEST(Renderer, ImagesThroughTheColourMap)
{
    GuiTest::application();
    Main::Renderer renderer;
    const QVector<QRgb> colours = renderer.getColorMap()->getColorTable();
    // 3 x 2 colour indices, lines padded to 4 bytes.
    const std::vector<unsigned char> pixels = {0, 100, 255, 9, 200, 0, 50, 9};
    struct Case {
        const char* name;
        std::vector<unsigned char> pixels;
        bool incomplete;
        bool painted;
    };
    // Two lines of 3 pixels padded to 4 bytes take 8 bytes. The short case has 6, enough for 3 x 2
    // unpadded pixels but not for the padded lines, so nothing may be painted. The 9s are padding
    // and must not show up.
    const Case cases[] = {
        {"complete", pixels, false, true},
        {"incomplete", pixels, true, true},
        {"empty", {}, false, false},
        {"shorter than its size", std::vector<unsigned char>(pixels.begin(), pixels.begin() + 6), false, false},
    };
    QImage sheet(120 * 4, 120, QImage::Format_ARGB32);
    sheet.fill(Qt::darkGray);
    QPainter sheetPainter(&sheet);
    int column = 0;
    for (const Case& c : cases) {
        QImage image = canvas();
        QPainter painter(&image);
        renderer.drawImage(&painter, 3, 2, QRect(0, 0, 3, 2), QRect(0, 0, 90, 60), c.pixels, c.incomplete);
        painter.end();
        sheetPainter.drawImage(120 * column++, 0, image);
        if (!c.painted) {
            EXPECT_EQ(image, canvas()) << c.name;
            continue;
        }
        // Each source pixel becomes a 30 x 30 block.
        const int indices[2][3] = {{0, 100, 255}, {200, 0, 50}};
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Samples the middle of a block, away from its edges: x = 2, y = 1 reads pixel
                // (75, 45) in the block from (60, 30) to (89, 59).
                const QRgb shown = image.pixel(30 * x + 15, 30 * y + 15);
                // In an incomplete image index 0 stays transparent; in a complete one it is
                // painted with the first colour.
                if (c.incomplete && indices[y][x] == 0) {
                    EXPECT_EQ(qAlpha(shown), 0) << c.name;
                } else {
                    EXPECT_EQ(shown, colours[indices[y][x]]) << c.name << " " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(qAlpha(image.pixel(100, 100)), 0) << "outside the target";
    }
    sheetPainter.end();
    GuiTest::writePicture(sheet, "Renderer-drawImage-complete-incomplete-empty-short");
}

TEST(Renderer, PointListsScaledIntoTheTarget)
{
    GuiTest::application();
    Main::Renderer renderer;
    ProcessedBrickletData data(nullptr, nullptr, false);
    data.setMinimumValue(-10);
    data.setMaximumValue(0);
    // y = -value: the smallest stored y (-10) lies on the top edge.
    const QVector<QPointF> points = {QPointF(0, 0), QPointF(5, -5), QPointF(10, -10)};
    const QRect target(10, 10, 100, 100);
    struct Case {
        const char* name;
        int skip;
        bool bottomLeft, middle, topRight;
    };
    // A positive skip drops points from the end, a negative one from the start, and 5 exceeds the
    // three points, so none are left.
    const Case cases[] = {
        {"all", 0, true, true, true},
        {"last left out", 1, true, true, false},
        {"first left out", -1, false, true, true},
        {"all left out", 5, false, false, false},
    };
    for (const Case& c : cases) {
        QImage image = canvas();
        QPainter painter(&image);
        renderer.drawPointList(&painter, &data, target, points, Qt::green, c.skip);
        painter.end();
        // Searches 5 x 5 pixels, so the check does not depend on the exact pixel a line covers.
        const auto greenNear = [&image](int x, int y) {
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    if (image.pixelColor(x + dx, y + dy) == QColor(Qt::green)) {
                        return true;
                    }
                }
            }
            return false;
        };
        EXPECT_EQ(greenNear(12, 107), c.bottomLeft) << c.name;
        // The point (5, -5) is halfway in both ranges: 10 + 5 / 10 * 100 = 60 for x and for y. It
        // is expected there with an end point left out too, so skipping must not change the scale.
        EXPECT_EQ(greenNear(60, 60), c.middle) << c.name;
        EXPECT_EQ(greenNear(107, 12), c.topRight) << c.name;
        EXPECT_FALSE(greenNear(3, 3)) << c.name << ": clipped to the target";
    }
    QImage image = canvas();
    QPainter painter(&image);
    // An empty list just has to return; no pixel is checked from here on.
    renderer.drawPointList(&painter, &data, target, QVector<QPointF>(), QColor(Qt::red), 0);
    // Equal x values and an equal range draw a line instead of dividing by zero.
    ProcessedBrickletData flat(nullptr, nullptr, false);
    renderer.drawPointList(&painter, &flat, target, {QPointF(3, 1), QPointF(3, 1)}, QColor(Qt::red), 0);
    painter.end();
    GuiTest::writePicture(image, "Renderer-flat-point-list");
}

}  // namespace
