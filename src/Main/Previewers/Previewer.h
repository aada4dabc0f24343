#ifndef MAIN_PREVIEWERS_PREVIEWER_H
#define MAIN_PREVIEWERS_PREVIEWER_H

#include "Main/Preview/PreviewProperties.h"
#include "Main/Previewers/PreviewRenderer.h"
#include "Main/Previewers/PreviewTools.h"

#include <QColor>
#include <QLineF>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class ProcessedBrickletData;
class QPainter;

namespace Store {
class BrickletDescriptor;
}

namespace Main {

class PreviewSlot;

// One previewed bricklet: it owns the processed data of the bricklet, is shown in the strip under
// its ids (one per place it takes), keeps per id a value that identifies what is shown there, paints
// itself with its renderer and answers the property sheet and the mouse. Made and owned by the
// preview manager, which may delete it while its property sheet is shown: the sheets keep it in a
// guarded pointer. The previewer of a bricklet kind fills in the painting operations; the base
// paints nothing. GUI thread only.
class Previewer : public QObject, public PreviewRenderer, public PreviewProperties, public PreviewTools {
    Q_OBJECT

public:
    // A hover area of a previewer: the area's points in slot coordinates and a key that tells what
    // lies there. Keys with a data point give a point area (a QRectF), the key with a data segment a
    // line area (a QPolygonF).
    template <class T> class ToolTipData {
    public:
        ToolTipData(const QVector<QPointF>& points, const T& key) : content(points, key) { }
        ToolTipData(const QVector<QPointF>& points, const T& key, const QStringList& areaTexts)
            : texts(areaTexts), content(points, key)
        {
        }

        QPair<QVector<QPointF>, T> getContent() const { return content; }
        // What the area names (such as the measurement made there); may be empty.
        const QStringList& getTexts() const { return texts; }
        // Throws Base::Exception "Error implementing toolTips" when the points do not fit the key.
        QVariant getArea() const { return Previewer::areaOf(content.first, content.second); }

    private:
        QStringList texts;
        QPair<QVector<QPointF>, T> content;
    };

    // Takes the processed data (with the bricklet they belong to).
    explicit Previewer(ProcessedBrickletData* data);
    // A previewer of the bricklet with nothing processed, wanting that many places.
    explicit Previewer(const Store::BrickletDescriptor* descriptor = nullptr, int placeCount = 1);
    ~Previewer() override;

    // Turns the processed data into what is painted; the preview manager calls it once, before the ids.
    virtual void prepareDisplay();
    // What is shown under the id; the base has nothing to show.
    virtual QPixmap renderPixmap(int id);
    // Paints what is shown under the id into the slot's rectangle.
    virtual void paint(QPainter* painter, int id, const QRect& target);
    // Whether the previewer holds the id and the data kept for it equal the given data (of the same
    // type: a number never stands for another kind of data).
    virtual bool hasSameData(const QVariant& data, int id) const;
    virtual QString getDisplayString() const;
    // The scan direction shown under the id (1 forward, 2 backward, 4 up, 8 down), 0 when not held.
    virtual int getDirectionCode(int id) const;
    // The colour kept for the id (set while rendering it); invalid when none is kept.
    QColor getIdColor(int id) const { return idColors.value(id); }
    // How many ids the previewer wants from the preview manager.
    virtual int getPlaceCount() const { return idCount; }
    // Given by the preview manager; an empty list changes nothing.
    virtual void setIds(const QVector<int>& newIds);
    // The value kept for the id; invalid when not held.
    virtual QVariant getData(int id) const { return idContents.value(id); }
    // "%1-%2" with the bricklet's run cycle and scan cycle.
    virtual QString getRunScanCycle();
    // A bricklet that continues the measurement shown; the base takes none.
    virtual void appendBricklet(const Store::BrickletDescriptor* bricklet);
    virtual ProcessedBrickletData* getProcessedData();
    // The plot area inside a slot's rectangle: 53 pixels off the left, 12 off the right, 25 off the
    // top and 40 off the bottom.
    virtual QRect& adjustPlotRect(QRect& rect);

    QVector<int> getIds() const { return ids; }
    int getFirstId() const { return firstId; }
    // The id shown first, such as the one a linked curve refers to; one of the held ids.
    void setFirstId(int id)
    {
        if (ids.contains(id)) {
            firstId = id;
        }
    }
    const Store::BrickletDescriptor* getBrickletDescriptor() const;
    QVector<const Store::BrickletDescriptor*> getBricklets() const { return bricklets; }
    int getBrickletType() const { return brickletType; }
    const QString& getBrickletTypeName() const { return brickletTypeName; }
    // The channel group name of the bricklet.
    virtual QString getChannelGroupName();
    // Linear (false) or logarithmic (true) values; the picture is painted anew.
    virtual void setLogarithmicScaled(bool logarithmic);
    bool isDecibelScaled() const { return decibelScaled; }
    // False empties the pixmap cache: the next painting renders anew.
    void setCacheValid(bool valid);
    bool isCacheValid() const { return cacheValid; }

    // The previewer interface of the renderer.
    QString getLeftCaption() override { return leftCaption; }
    QString getRightCaption() override { return rightCaption; }
    bool hasAxes() override { return axesState; }
    QString getCenterCaption() override { return centerCaption; }

    // The general display settings. Every setter empties the pixmap cache first, changed or not.
    void setRunScanCycleShown(bool shown) override;
    void setChannelNameShown(bool shown) override;
    // Also shows or hides the scales of every slot that shows the previewer at once.
    void setAxesShown(bool shown) override;
    bool isRunScanCycleShown() const override { return runScanCycleState; }
    bool isChannelNameShown() const override { return channelNameState; }
    bool isAxesShown() const override { return axesState; }
    bool isLogarithmicScalingAvailable() const override { return false; }
    bool isLogarithmicScaled() const override { return logarithmicScaled; }

    // A point area: the 8 × 8 square around the only point.
    static QRectF pointArea(const QVector<QPointF>& points);
    // A line area: the band 4 pixels either side of the segment between the two points, as four
    // corners in the order end of the normal, its opposite, both moved along the segment.
    static QPolygonF lineArea(const QVector<QPointF>& points);

protected:
    void setData(int id, const QVariant& data) { idContents.insert(id, data); }
    QVector<const Store::BrickletDescriptor*>& getBrickletsRef() { return bricklets; }

    template <class K> static QVariant areaOf(const QVector<QPointF>& points, const QPair<K, QPointF>& /*key*/)
    {
        return QVariant(pointArea(points));
    }
    static QVariant areaOf(const QVector<QPointF>& points, const QPair<int, QLineF>& /*key*/)
    {
        return QVariant::fromValue(lineArea(points));
    }

    ProcessedBrickletData* processedData;
    QVector<int> ids;
    QMap<int, QVariant> idContents;
    QMap<int, QPixmap> pixmapCache;
    QMap<int, QColor> idColors;
    int brickletType;
    QString brickletTypeName;
    QMap<int, int> idDirections;
    int idCount = 0;
    int firstId = -1;
    QString leftCaption;
    QString rightCaption;
    QString centerCaption;
    QMap<int, bool> idFlags;
    QVector<const Store::BrickletDescriptor*> bricklets;
    bool cacheValid = true;

    bool runScanCycleState = false;
    bool channelNameState = false;
    bool axesState = true;
    bool logarithmicScaled = false;
    bool decibelScaled = false;
};

}  // namespace Main

#endif
