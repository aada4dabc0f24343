#ifndef MAIN_PREVIEWERKINDS_SPMIMAGEPREVIEWER_H
#define MAIN_PREVIEWERKINDS_SPMIMAGEPREVIEWER_H

#include "Main/PreviewerKinds/ImagePreviewer.h"

#include "Store/Kestrelle/Markers/MarkerRecords.h"

#include <QLineF>
#include <QPair>
#include <QPointF>
#include <QVector>

#include <vector>

namespace Main {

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

    // The kinds of curve operations whose positions can be shown.
    enum OperationCurveType { SpsCurves = 0, ForceCurves = 1, AtMaCurves = 2 };

    bool isOperationPositionsAvailable() const override { return operationPositionsAvailable; }
    bool isSpsCurvesAvailable() const override { return spsCurvesAvailable; }
    bool isForceCurvesAvailable() const override { return forceCurvesAvailable; }
    bool isAtMaCurvesAvailable() const override { return atMaCurvesAvailable; }
    void setOperationPositionsShown(bool shown) override;
    bool isOperationPositionsShown() const override { return operationPositionsShown; }
    void setOperationCurveType(int type) override { operationCurveType = type; }
    int getOperationCurveType() const override { return operationCurveType; }
    // Stores the mode only; reprocessing is setBackgroundSubtraction.
    void setBackgroundSubtractionMode(int mode) override { backgroundSubtractionMode = mode; }
    int getBackgroundSubtractionMode() const override { return backgroundSubtractionMode; }

    const QVector<Store::SpsPosition>& getSpsPositions() const { return spsPositions; }
    const QVector<Store::SpsPosition>& getForcePositions() const { return forcePositions; }
    const QVector<Store::ProfileLocations>& getAtMaLocations() const { return atMaLocations; }
    int getPointToolTipCount() const { return pointToolTips.size(); }
    int getLineToolTipCount() const { return lineToolTips.size(); }

protected:
    // The operation kinds and positions of bricklets that depend on the image (at preparation, the
    // store's dependants of the bricklet); equal positions of one kind are one marker.
    void takeOperations(const std::vector<const Store::BrickletDescriptor*>& dependants);
    void drawPositions(QPainter* painter, int id, const QRect& plot, const QVector<Store::SpsPosition>& positions);
    void drawPaths(QPainter* painter, int id, const QRect& plot);

    QVector<Store::SpsPosition> spsPositions;
    QVector<Store::SpsPosition> forcePositions;
    QVector<Store::ProfileLocations> atMaLocations;
    QVector<Previewer::ToolTipData<QPair<int, QPointF>>> pointToolTips;
    QVector<Previewer::ToolTipData<QPair<int, QLineF>>> lineToolTips;
    bool toolTipActive = false;
    bool operationPositionsAvailable = false;
    bool spsCurvesAvailable = false;
    bool forceCurvesAvailable = false;
    bool atMaCurvesAvailable = false;
    bool operationPositionsShown = true;
    int operationCurveType = SpsCurves;
    int backgroundSubtractionMode = 1;
};

}  // namespace Main

#endif
