#ifndef MAIN_THUMBNAILS_THUMBNAILCREATOR_H
#define MAIN_THUMBNAILS_THUMBNAILCREATOR_H

#include "Main/Rendering/Renderer.h"

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

class ProcessedBrickletData;
class QPainter;

namespace Store {
class BrickletDescriptor;
}

namespace Main {

// Paints the 128 x 128 thumbnail of one processed bricklet. Made for one icon and used on the
// thread that builds it; keeps nothing between calls.
class ThumbnailCreator : public Renderer {
public:
    static constexpr int Size = 128;

    ThumbnailCreator() = default;
    ~ThumbnailCreator() override = default;

    // A null pixmap (with an error-log line) for missing or empty data, a kind without thumbnail
    // or data that fail while painting.
    QPixmap providePixmap(ProcessedBrickletData* data);

    static void paintFrame(QPixmap& pixmap, QPainter& painter);
    // Leaves the painter's font at the label's size.
    static void paintLabel(QPainter& painter, const QString& text);
    // The largest rectangle of the image's physical aspect centred in the target.
    static QRect fitImageRect(const QRect& target, const QSize& points, const QSizeF& pointSize);
    // Absolute physical steps of the X and Y axes; (1, 1) unless both are positive and finite.
    static QSizeF physicalPixelSize(const Store::BrickletDescriptor* descriptor);
    static int countPeakBackgroundSets(const Store::BrickletDescriptor* descriptor);
    static void paintDogEar(QPainter& painter, const QRect& rect);
    static void paintMaskedPixmap(QPixmap& target, QPainter& painter, const QPixmap& overlay, const QPixmap& base);
    static void paintChainMarks(QPixmap& pixmap, QPainter& painter, bool predecessor, bool successor);
    static void paintRating(QPainter& painter, const QRect& rect, int rating);

private:
    QPixmap createCurveThumbnail(ProcessedBrickletData* data, const QString& label);
    QPixmap createImageThumbnail(ProcessedBrickletData* data);
    QPixmap createESpImageThumbnail(ProcessedBrickletData* data);
    QPixmap createSnapshotThumbnail(ProcessedBrickletData* data);
    QPixmap createVolumeThumbnail(ProcessedBrickletData* data);
};

}  // namespace Main

#endif
