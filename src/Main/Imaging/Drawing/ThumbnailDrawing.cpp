/*
 * Flips curve points in place and outlines a pixmap's area through the caller's painter.
 */
#include "Main/Imaging/Drawing/ThumbnailDrawing.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>

namespace Main {
KESTRELLE_IMAGING_BEGIN

void addCurve(QVector<QPointF>& points, double axis)
{
    // With axis 100, y = 30 becomes 70.
    for (QPointF& point : points) {
        point.setY(axis - point.y());
    }
}

void drawFrame(const QPixmap& pixmap, QPainter& painter)
{
    painter.save();
    const QPen pen = painter.pen();
    painter.setPen(QPen(Qt::lightGray));
    // The outline covers one pixel more than the rectangle's size, so a 32 x 16 pixmap needs 31 x
    // 15.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.setPen(pen);
    painter.restore();
}

KESTRELLE_IMAGING_END
}  // namespace Main
