#ifndef PLUGINUTILITIES_THUMBNAILCREATOR_H
#define PLUGINUTILITIES_THUMBNAILCREATOR_H

#include "PlugIns/Utilities/Thumbnails/Renderer.h"

#include "Foundation/Session/Session.h"

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <vector>

namespace PlugIn {

// Paints a processed bricklet into pixmaps: one per scan direction for images, one with both curves
// for curves, four quadrants for volume data, one size-limited pixmap for electron-spectroscopy
// images. A null pixmap stands for nothing to show. Raster pixmaps: usable on the exporter thread.
class ThumbnailCreator : public Renderer {
public:
    ThumbnailCreator() = default;
    ~ThumbnailCreator() override;

    std::vector<QPixmap> createPixmaps(Kestrelle::Session* session, ProcessedBrickletData& record);
    std::vector<QPixmap> createSingleImagePixmap(Kestrelle::Session* session, ProcessedBrickletData& record,
                                                 int largestWidth, int largestHeight);
    std::vector<QPixmap> createCurvePixmap(Kestrelle::Session* session, ProcessedBrickletData& record);
    std::vector<QPixmap> createImagePixmaps(Kestrelle::Session* session, ProcessedBrickletData& record);
    std::vector<QPixmap> createVolumeCITSPixmap(Kestrelle::Session* session, ProcessedBrickletData& record);

    // The target's part that shows points wide x high with the physical step between them at their
    // aspect ratio, at the target's top-left corner; empty when the physical size is.
    static QRect fitToPhysicalAspect(const QRect& target, const QSize& points, const QSizeF& step);
    // The physical increments of the axes "X" (width) and "Y" (height).
    static QSizeF getPhysicalStep(Kestrelle::Session* session, ProcessedBrickletData& record);
};

}  // namespace PlugIn

#endif
