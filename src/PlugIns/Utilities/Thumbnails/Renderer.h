#ifndef PLUGINUTILITIES_RENDERER_H
#define PLUGINUTILITIES_RENDERER_H

#include "PlugIns/Utilities/Thumbnails/PlugInImaging.h"

#include "Main/Imaging/ColorTables/ColorMap.h"

#include <QPointF>
#include <QRect>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace PlugIn {

class ProcessedBrickletData;

// Paints colour-index images and curves of a processed bricklet with its own colour map ("Orange",
// 256 colours). The map's transparent entry changes with every image, so a renderer belongs to one
// thread.
class Renderer {
public:
    Renderer();
    virtual ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the source rectangle of a width x height index image (rows padded to multiples of 4
    // bytes) into the target rectangle; in an incomplete image index 0 (no data) is transparent.
    // Image data shorter than the rows they must hold are not drawn.
    void drawImage(QPainter& painter, int32_t width, int32_t height, const QRect& source, const QRect& target,
                   const std::vector<uint8_t>& image, bool incomplete);
    // Draws the points as one polyline into the target rectangle: x spans the curve's own range, y
    // the range of the record's point lists 0 and 1 (larger values lower).
    void drawCurve(QPainter& painter, ProcessedBrickletData& record, const QRect& target,
                   const QVector<QPointF>& points, Qt::GlobalColor colour);

    ColorMap& getColorMap() { return *colorMap; }

private:
    std::unique_ptr<ColorMap> colorMap;
};

}  // namespace PlugIn

#endif
