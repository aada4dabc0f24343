#ifndef MAIN_PREVIEWERKINDS_SPMIMAGEPREVIEWER_H
#define MAIN_PREVIEWERKINDS_SPMIMAGEPREVIEWER_H

#include "Main/PreviewerKinds/ImagePreviewer.h"

#include "Store/Kestrelle/Markers/MarkerRecords.h"

#include <QLineF>
#include <QPair>
#include <QPointF>
#include <QVector>

namespace Main {

// What the SPM image sheet reads and sets: which kinds of operations were measured on the image, the
// kind whose positions are shown, and the background subtraction.
class PreviewSpmImageProperties {
public:
    enum OperationCurveType { SpsCurves = 0, ForceCurves = 1, AtMaCurves = 2 };

    virtual ~PreviewSpmImageProperties() = default;

    virtual bool hasOperationPositions() { return operationPositionsAvailable; }
    virtual bool hasSpsCurves() { return spsCurvesAvailable; }
    virtual bool hasForceCurves() { return forceCurvesAvailable; }
    virtual bool hasAtMaCurves() { return atMaCurvesAvailable; }
    virtual void setOperationPositionsShown(bool shown) = 0;
    virtual bool isOperationPositionsShown() { return operationPositionsShown; }
    virtual void setOperationCurveType(int type) { operationCurveType = type; }
    virtual int getOperationCurveType() { return operationCurveType; }
    // Stores the mode only; reprocessing is the image previewer's setBackgroundSubtraction.
    virtual void setBackgroundSubtractionMode(int mode) { backgroundSubtractionMode = mode; }
    virtual int getBackgroundSubtractionMode() { return backgroundSubtractionMode; }

protected:
    bool operationPositionsAvailable = false;
    bool spsCurvesAvailable = false;
    bool forceCurvesAvailable = false;
    bool atMaCurvesAvailable = false;
    bool operationPositionsShown = true;
    int operationCurveType = SpsCurves;
    int backgroundSubtractionMode = 1;
};

// "2D SPM" bricklets: the image previewer with the positions of the spectroscopy curves, force curves
// and atom-manipulation paths measured on the image, drawn on the image of their scan direction for
// the chosen kind, with tool tips that give the positions relative to the scan's start.
class SpmImagePreviewer : public ImagePreviewer, public PreviewSpmImageProperties {
    Q_OBJECT

public:
    explicit SpmImagePreviewer(ProcessedBrickletData* data);
    ~SpmImagePreviewer() override;

    void prepareDisplay() override;
    void paint(QPainter* painter, int id, const QRect& target) override;
    // Paints like paint and answers the plot rectangle.
    QRect paintImage(QPainter* painter, int id, const QRect& target, double aspectRatio) override;

    bool isToolTipActive() override { return toolTipActive; }
    // Switches tool tips on, whatever the argument.
    void setToolTipActive(bool active) override;
    // The text of the marker under the position, of the id painted last; a path wins over a point.
    bool getToolTip(QPointF position, QString& text) override;

    void setOperationPositionsShown(bool shown) override;

    const QVector<Store::SpsPosition>& getSpsPositions() const { return spsPositions; }
    const QVector<Store::SpsPosition>& getForcePositions() const { return forcePositions; }
    const QVector<Store::ProfileLocations>& getAtMaLocations() const { return atMaLocations; }
    int getPointToolTipCount() const { return pointToolTips.size(); }
    int getLineToolTipCount() const { return lineToolTips.size(); }

protected:
    void drawPositions(QPainter* painter, int id, const QRect& plot, const QVector<Store::SpsPosition>& positions);
    void drawPaths(QPainter* painter, int id, const QRect& plot);

    QVector<Store::SpsPosition> spsPositions;
    QVector<Store::SpsPosition> forcePositions;
    QVector<Store::ProfileLocations> atMaLocations;
    QVector<Previewer::ToolTipData<QPair<int, QPointF>>> pointToolTips;
    QVector<Previewer::ToolTipData<QPair<int, QLineF>>> lineToolTips;
    bool toolTipActive = false;
};

}  // namespace Main

#endif
