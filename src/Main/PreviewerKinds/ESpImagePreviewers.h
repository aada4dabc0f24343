#ifndef MAIN_PREVIEWERKINDS_ESPIMAGEPREVIEWERS_H
#define MAIN_PREVIEWERKINDS_ESPIMAGEPREVIEWERS_H

#include "Main/PreviewerKinds/ESpImagePropertiesHolder.h"
#include "Main/PreviewerKinds/ImagePreviewer.h"

#include "Store/Kestrelle/Markers/MarkerRecords.h"

#include <QMap>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QVector>

namespace Main {

class ESpDemImageBrickletDataProcessor;

// "ESp SEM/SAM" bricklets: the image of the chosen peak/background set and calculation method under
// one id, with markers where the multipoint spectroscopy measurements that depend on it were made
// (single points and whole sets, numbered by sequence and point) and tool tips that name them. Choosing
// another set or method reprocesses the bricklet with the processor the preview manager keeps beside
// the previewer. GUI thread only.
class ESpDemImagePreviewer : public ImagePreviewer, public ESpImagePropertiesHolder, public ESpImageProcessing {
    Q_OBJECT

public:
    // One measurement at one point of a multipoint set.
    struct PointMarker {
        // The image direction of the measurement (0 … 3).
        int direction = 0;
        // Metres, in the frame of the scan's start.
        QPointF position;
        // The index of the measurement's multipoint chunk among the chunks met.
        int sequence = 0;
        int pointIndex = 0;
        QString name;
    };
    // Hover area key: (sequence, point) and the position relative to the scan's start.
    using MarkerKey = QPair<QPair<int, int>, QPointF>;
    // The multipoint record of one dependant measurement as read from its bricklet.
    struct MultipointReading {
        // False: the bricklet's multipoint marker could not be read.
        bool read = false;
        Store::MultiPointSupplementaryData record;
        // The marker chunk that defines the set; measurements of one set share it.
        const void* chunk = nullptr;
        // The measurement bricklet's display name.
        QString name;
    };

    explicit ESpDemImagePreviewer(ProcessedBrickletData* data);
    ~ESpDemImagePreviewer() override;

    // Collects the markers of the dependant measurements; throws Base::Exception when a point's
    // index lies beyond its set's coordinates.
    void prepareDisplay() override;
    void paint(QPainter* painter, int id, const QRect& target) override;
    void setIds(const QVector<int>& newIds) override;

    bool isToolTipActive() override { return toolTipActive; }
    // Switches tool tips on, whatever the argument.
    void setToolTipActive(bool /*active*/) override { toolTipActive = true; }
    // An HTML table: the position of the first marker hit, then a row per marker hit with its
    // sequence and point numbers (from 1) and the measurement's name.
    bool getToolTip(QPointF position, QString& text) override;

    ProcessedBrickletData*& getProcessedDataRef() override { return processedData; }
    void setCacheValid(bool valid) override { Previewer::setCacheValid(valid); }
    QVector<int> getIds() const override { return ids; }
    void clearIdContents() override { idContents.clear(); }
    BrickletDataProcessor* getProcessor(ProcessedBrickletData* data) override;
    void setProcessorPBSetIndex(int index) override;
    void setProcessorImageSelection(int method) override;
    std::map<int, Base::String> getPBSetNameMap() const override;
    QMap<int, QList<int>> getPBSetMap() const override;

    const QVector<PointMarker>& getSinglePointMarkers() const { return singlePointMarkers; }
    const QMap<QString, Store::MultiPointSupplementaryData*>& getMultipointSets() const { return multipointSets; }
    bool isDuplicateSetMarker() const { return duplicateSetMarker; }
    const QVector<Previewer::ToolTipData<MarkerKey>>& getMarkerToolTips() const { return markerToolTips; }

protected:
    // Takes the markers of the readings in order: whole sets (point index -1), once per chunk, and
    // single points, numbered by the order in which their chunks first appear. Throws
    // Base::Exception when a point's index lies beyond its set's coordinates.
    void addMarkers(const QVector<MultipointReading>& readings);

    QMap<QString, Store::MultiPointSupplementaryData*> multipointSets;
    QVector<Previewer::ToolTipData<MarkerKey>> markerToolTips;
    bool duplicateSetMarker = false;
    bool toolTipActive = false;
    QVector<PointMarker> singlePointMarkers;
    ESpDemImageBrickletDataProcessor* cachedProcessor = nullptr;

private:
    // The chunks of the readings taken so far, in the order met.
    QVector<const void*> chunks;
    void drawPointMarker(QPainter* painter, const QRect& plot, QPointF position, const MarkerKey::first_type& key,
                         const QString& name);
};

// "2D ESp" bricklets.
class ESpImagePreviewer : public ESpDemImagePreviewer {
    Q_OBJECT

public:
    explicit ESpImagePreviewer(ProcessedBrickletData* data);
};

// "ESp Image Map" bricklets, whose counts hold one value per detector channel.
class ESpRawDemImagePreviewer : public ESpDemImagePreviewer {
    Q_OBJECT

public:
    explicit ESpRawDemImagePreviewer(ProcessedBrickletData* data);
};

}  // namespace Main

#endif
