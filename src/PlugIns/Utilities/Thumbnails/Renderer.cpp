/*
 * Turns index images and point lists into painter calls. Both drawing methods save and restore the
 * painter, so a caller can draw several images and curves in turn on one painter without resetting
 * it.
 */
#include "PlugIns/Utilities/Thumbnails/Renderer.h"

#include "PlugIns/Utilities/Processors/ProcessedBrickletData.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace PlugIn {

Renderer::Renderer() : colorMap(std::make_unique<ColorMap>(256))
{
    colorMap->setTransparentIndex(-1);
    colorMap->setColorScheme(0);
}

Renderer::~Renderer() = default;

void Renderer::drawImage(QPainter& painter, int32_t width, int32_t height, const QRect& source, const QRect& target,
                         const std::vector<uint8_t>& image, bool incomplete)
{
    painter.save();
    colorMap->setTransparentIndex(incomplete ? 0 : -1);
    // Rounds the row length up to a multiple of 4, so width 5 gives 8 bytes. The 64-bit arithmetic
    // keeps the size check below valid for widths near the int32_t limit.
    const int64_t stride = (static_cast<int64_t>(width) + 3) / 4 * 4;
    if (!image.empty() && width > 0 && height > 0 && static_cast<int64_t>(image.size()) >= stride * height &&
        stride <= std::numeric_limits<int>::max()) {
        // The QImage wraps the vector's memory without copying it, so the size check must come
        // first and the vector must stay unchanged until drawImage returns.
        QImage indexed(image.data(), width, height, static_cast<int>(stride), QImage::Format_Indexed8);
        indexed.setColorTable(colorMap->getColorTable());
        painter.drawImage(target, indexed, source, Qt::AutoColor);
    }
    painter.restore();
}

void Renderer::drawCurve(QPainter& painter, ProcessedBrickletData& record, const QRect& target,
                         const QVector<QPointF>& points, Qt::GlobalColor colour)
{
    if (points.isEmpty()) {
        return;
    }
    double ymin = std::numeric_limits<double>::max();
    double ymax = std::numeric_limits<double>::lowest();
    for (int list = 0; list < 2; ++list) {
        for (const QPointF& point : record.getPointList(list)) {
            ymin = std::min(ymin, point.y());
            ymax = std::max(ymax, point.y());
        }
    }
    double xmin = std::numeric_limits<double>::max();
    double xmax = std::numeric_limits<double>::lowest();
    for (const QPointF& point : points) {
        xmin = std::min(xmin, point.x());
        xmax = std::max(xmax, point.x());
    }
    // The limits are still crossed only when lists 0 and 1 gave no usable point.
    if (ymin > ymax) {
        // The points are not in the record's lists: their own range.
        for (const QPointF& point : points) {
            ymin = std::min(ymin, point.y());
            ymax = std::max(ymax, point.y());
        }
    }
    const double size = std::floor(target.width() + 0.5);
    // A flat or single-point curve has a span of 0; dividing by 1 instead puts its points at
    // coordinate 0.
    const double xspan = xmax - xmin == 0.0 ? 1.0 : xmax - xmin;
    const double yspan = ymax - ymin == 0.0 ? 1.0 : ymax - ymin;
    QPolygonF line;
    line.reserve(points.size());
    for (const QPointF& point : points) {
        line.append(QPointF((point.x() - xmin) * size / xspan, (point.y() - ymin) * size / yspan));
    }
    painter.save();
    // The clip is set before the window changes, while target still means the caller's
    // coordinates.
    painter.setClipRect(target);
    painter.setViewport(target);
    painter.setWindow(0, 0, static_cast<int>(size), static_cast<int>(size));
    painter.setPen(QPen(colour));
    painter.drawPolyline(line);
    painter.restore();
}

}  // namespace PlugIn
