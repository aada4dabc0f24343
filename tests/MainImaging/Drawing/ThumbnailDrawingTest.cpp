// The curve mirroring and the frame that the thumbnails of the program and the plug-ins share.
#include "Main/Imaging/Drawing/ThumbnailDrawing.h"

#include "Support/GuiTestApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

using testing::ElementsAre;

TEST(ThumbnailDrawing, AddCurveMirrorsEveryPointInOrder)
{
    // Each y becomes the given value minus y, while x stays: -4 - 0 = -4, -4 - (-4) = 0 and -4 -
    // 2.5 = -6.5.
    QVector<QPointF> points = {QPointF(0, 0), QPointF(1, -4), QPointF(2, 2.5)};
    Main::addCurve(points, -4.0);
    EXPECT_THAT(points, ElementsAre(QPointF(0, -4), QPointF(1, 0), QPointF(2, -6.5)));
    QVector<QPointF> none;
    Main::addCurve(none, 1.0);
    EXPECT_TRUE(none.isEmpty());
}

TEST(ThumbnailDrawing, TheFrameIsALightGreyOutlineInsideThePixmap)
{
    GuiTest::application();
    QPixmap pixmap(10, 6);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    // A colour that the frame does not use, so that a pen left changed by drawFrame would be
    // noticed.
    painter.setPen(Qt::red);
    Main::drawFrame(pixmap, painter);
    // The painter's pen is as it was.
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    painter.end();
    const QImage image = pixmap.toImage();
    const QRgb grey = QColor(Qt::lightGray).rgb();
    // The last column is 9 and the last row 5, so the corners must be grey. The points (1, 1) and
    // (8, 4) lie just inside them and must stay black, which limits the outline to one pixel.
    const struct {
        int x, y;
        bool frame;
    } pixels[] = {{0, 0, true}, {9, 0, true}, {0, 5, true},  {9, 5, true},  {4, 0, true}, {0, 3, true},
                  {9, 3, true}, {4, 5, true}, {1, 1, false}, {8, 4, false}, {4, 3, false}};
    for (const auto& p : pixels) {
        EXPECT_EQ(image.pixel(p.x, p.y) == grey, p.frame) << p.x << ", " << p.y;
    }
}

}  // namespace
