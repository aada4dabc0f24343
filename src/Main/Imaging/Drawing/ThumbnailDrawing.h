#ifndef MAIN_IMAGING_THUMBNAILDRAWING_H
#define MAIN_IMAGING_THUMBNAILDRAWING_H

#include "Main/Imaging/ColorMaps/ImagingNames.h"

#include <QPointF>
#include <QVector>

class QPainter;
class QPixmap;

namespace Main {
KESTRELLE_IMAGING_BEGIN

// Mirrors a curve about the horizontal line y = axis / 2: every point (x, y) becomes (x, axis - y), in
// the same order.
void addCurve(QVector<QPointF>& points, double axis);

// Draws the pixmap's outline in light grey (the rectangle one pixel smaller at the right and at the
// bottom), leaving the painter's state as it was.
void drawFrame(const QPixmap& pixmap, QPainter& painter);

KESTRELLE_IMAGING_END
}  // namespace Main

#endif
