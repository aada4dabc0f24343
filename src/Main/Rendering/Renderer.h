#ifndef MAIN_RENDERING_RENDERER_H
#define MAIN_RENDERING_RENDERER_H

#include "Main/Imaging/ColorTables/ColorMap.h"

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QVector>

#include <memory>
#include <vector>

class ProcessedBrickletData;
class QPainter;

namespace Main {

// The painting base of previews and thumbnails: 8-bit colour-index images through its own colour
// map, and point lists scaled into a rectangle. Used by one thread at a time.
class Renderer {
public:
    Renderer();
    virtual ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The pixels hold one colour index each, lines padded to 4 bytes; with `incomplete` index 0 is
    // painted transparent. Too few pixels for the size paint nothing.
    void drawImage(QPainter* painter, int width, int height, const QRect& source, const QRect& target,
                   const std::vector<unsigned char>& pixels, bool incomplete);
    // The points scaled into the target: x over the points' own range, y over the data's range with
    // the smallest value at the top edge. skip > 0 leaves out the last points, skip < 0 the first.
    void drawPointList(QPainter* painter, const ProcessedBrickletData* data, const QRect& target,
                       const QVector<QPointF>& points, Qt::GlobalColor colour, int skip);
    void drawPointList(QPainter* painter, const ProcessedBrickletData* data, const QRect& target,
                       const QVector<QPointF>& points, const QColor& colour, int skip);

    Gui::ColorMap* getColorMap() const { return colorMap.get(); }

protected:
    std::unique_ptr<Gui::ColorMap> colorMap;
};

// Nearest integer, halves away from zero.
int roundToNearest(double value);

}  // namespace Main

#endif
