/*
 * Paints 8-bit indexed images and point curves with a painter the caller supplies. Both paths save
 * the painter before changing it and restore it afterwards, so the caller's pen, clipping and
 * viewport survive. Images take their colours from the renderer's own colour map, whose
 * transparent index drawImage sets anew at each call.
 */
#include "Main/Rendering/Renderer.h"

#include "Main/Processing/ProcessedBrickletData.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace Main {

int roundToNearest(double value)
{
    return static_cast<int>(std::lround(value));
}

Renderer::Renderer() : colorMap(std::make_unique<Gui::ColorMap>(256))
{
    colorMap->setTransparentIndex(-1);
    colorMap->setColorScheme(0);
}

Renderer::~Renderer() = default;

void Renderer::drawImage(QPainter* painter, int width, int height, const QRect& source, const QRect& target,
                         const std::vector<unsigned char>& pixels, bool incomplete)
{
    painter->save();
    // Rounds up to the next multiple of 4: width 5 gives 8 bytes, width 8 stays 8. The 64-bit type
    // keeps the size check below from overflowing.
    const int64_t bytesPerLine = (static_cast<int64_t>(width) + 3) / 4 * 4;
    colorMap->setTransparentIndex(incomplete ? 0 : -1);
    // A vector shorter than its size says would be read past its end.
    if (!pixels.empty() && width > 0 && height > 0 && static_cast<int64_t>(pixels.size()) >= bytesPerLine * height) {
        const QImage image(pixels.data(), width, height, static_cast<int>(bytesPerLine), QImage::Format_Indexed8);
        QImage coloured = image;
        // The first image merely wraps the caller's buffer; setting the table detaches this one
        // into its own pixels.
        coloured.setColorTable(colorMap->getColorTable());
        painter->drawImage(target, coloured, source);
    }
    painter->restore();
}

void Renderer::drawPointList(QPainter* painter, const ProcessedBrickletData* data, const QRect& target,
                             const QVector<QPointF>& points, Qt::GlobalColor colour, int skip)
{
    drawPointList(painter, data, target, points, QColor(colour), skip);
}

void Renderer::drawPointList(QPainter* painter, const ProcessedBrickletData* data, const QRect& target,
                             const QVector<QPointF>& points, const QColor& colour, int skip)
{
    if (points.isEmpty()) {
        return;
    }
    int first = 0;
    int last = points.size();
    // Of 10 points, skip 3 keeps indices 0 to 6 and skip -3 keeps 3 to 9. A skip beyond the count
    // leaves an empty line.
    if (skip > 0) {
        last = std::max(0, last - skip);
    } else if (skip < 0) {
        first = std::min(last, -skip);
    }
    const double w = roundToNearest(target.width());
    const double minimum = data != nullptr ? data->getMinimum() : 0.0;
    const double maximum = data != nullptr ? data->getMaximum() : 0.0;
    const double ySpan = maximum != minimum ? maximum - minimum : 1.0;
    double smallestX = points.first().x();
    double largestX = smallestX;
    // The range covers the skipped points too, so leaving some out does not rescale the rest.
    for (const QPointF& point : points) {
        smallestX = std::min(smallestX, point.x());
        largestX = std::max(largestX, point.x());
    }
    const double xSpan = largestX != smallestX ? largestX - smallestX : 1.0;
    QPolygonF line;
    line.reserve(last - first);
    for (int i = first; i < last; ++i) {
        // Both axes run to w because the window below is a w by w square that the viewport
        // stretches over the target. With w 200 and data from 2 to 6, a y of 3 lands at 50.
        line.append(QPointF((points[i].x() - smallestX) * w / xSpan, (points[i].y() - minimum) * w / ySpan));
    }
    painter->save();
    painter->setClipping(true);
    painter->setViewport(target);
    painter->setWindow(QRect(0, 0, static_cast<int>(w), static_cast<int>(w)));
    painter->setPen(QPen(colour));
    painter->drawPolyline(line);
    painter->restore();
}

}  // namespace Main
