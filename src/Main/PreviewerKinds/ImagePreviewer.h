#ifndef MAIN_PREVIEWERKINDS_IMAGEPREVIEWER_H
#define MAIN_PREVIEWERKINDS_IMAGEPREVIEWER_H

#include "Main/Previewers/Previewer.h"
#include "Main/PropertySheets/PreviewInterfaces.h"

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/ChunkCCS.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace Main {

// A two-dimensional scan: one id per scan direction the processed data hold an image of (forward-up
// 5, backward-up 6, forward-down 9, backward-down 10), each painted with the physical aspect ratio of
// the scan in the colouring the property sheet sets. The content of an id is its image's bytes.
// Channels in decibels are shown as linear amplitudes unless logarithmic display is on. The base of
// every image previewer; GUI thread only.
class ImagePreviewer : public Previewer, public PreviewImageProperties, public ImageBackgroundSubtraction {
    Q_OBJECT

public:
    explicit ImagePreviewer(ProcessedBrickletData* data);
    ~ImagePreviewer() override;

    void prepareDisplay() override;
    QPixmap renderPixmap(int id) override;
    void paint(QPainter* painter, int id, const QRect& target) override;
    // Images of equal size and bytes.
    bool hasSameData(const QVariant& data, int id) const override;
    // Registers the non-empty images in image order under the ids, one each, as far as ids go.
    void setIds(const QVector<int>& newIds) override;
    // The image fitted with its aspect ratio into the square of the target's height at the painter's
    // origin; answers the plot rectangle.
    virtual QRect paintImage(QPainter* painter, int id, const QRect& target, double aspectRatio);
    virtual void updateCaptions();

    void setContrast(int value) override;
    void setBrightness(int value) override;
    void setColourScheme(int index) override;
    int getContrast() const override { return contrast; }
    int getBrightness() const override { return brightness; }
    int getColourScheme() const override { return colourScheme; }
    void setInverted(bool inverted) override;
    bool isInverted() const override;
    QStringList getColourSchemes(QList<QPixmap>& icons) const override;
    void resetColourSettings() override;

    // The ids stay. Without the image processor kept for this previewer nothing changes.
    void setBackgroundSubtraction(int mode) override;

    // The physical height of the scan over its physical width; 1.0 for a scan without extent.
    double getAspectRatio() const;
    // A data point (in the scan's units) into slot coordinates; an axis of no length puts it at the
    // plot's centre on that axis.
    void mapToPlot(const QRect& plot, QPointF& point) const;
    // The id showing the direction (0 forward-up, 1 backward-up, 2 forward-down, 3 backward-down);
    // the first id when none shows it.
    int getIdForDirection(int directionIndex) const;
    // The value divided by the SI prefix that suits it; the unit text gets the prefixed unit.
    static void scaleToSiPrefix(QString& unitText, const Base::String& baseUnit, double& value);
    // Colour index 0 of the id's image is painted with the scheme's first colour, not transparent.
    void clearIdFlag(int id);
    // Decibel images recomputed as linear amplitudes (only for a channel in decibels).
    void makeLinearImages();
    // Paints the bytes into the pixmap, keeps it as the id's picture and picks the caption colour. A
    // null pixmap is made of the rectangle's size; a whole image (the rectangle is the image's) is
    // converted at once and replaces the pixmap. False for empty bytes, the pixmap unchanged.
    bool drawIdImage(const std::vector<unsigned char>& data, QPixmap& pixmap, int id, const QRect& rect);
    static void fillBackground(QPainter* painter, const QRect& rect, const QColor& colour);
    static QColor getBackgroundColor(QPainter* painter);

    const AxisSettings& getXScan() const { return xScan; }
    const AxisSettings& getYScan() const { return yScan; }
    bool hasLinearImage(int id) const { return linearImages.contains(id); }
    const std::vector<const Store::BrickletDescriptor*>& getDependantBricklets() const { return dependantBricklets; }

protected:
    // The image of the processed data with that index (0 … 3).
    std::vector<unsigned char>& imageOf(int index);
    const Store::ChunkCCS::ChannelDescription* getOwnChannelDescription() const;

    std::vector<const Store::BrickletDescriptor*> dependantBricklets;
    AxisSettings xScan;
    AxisSettings yScan;
    QMap<int, std::vector<unsigned char>> linearImages;
    // Per id, the index of the image of the processed data it shows.
    QMap<int, int> idImages;
    int contrast = 0;
    int brightness = 0;
    int colourScheme = 0;
};

}  // namespace Main

#endif
