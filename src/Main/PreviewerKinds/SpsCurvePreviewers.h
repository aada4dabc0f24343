#ifndef MAIN_PREVIEWERKINDS_SPSCURVEPREVIEWERS_H
#define MAIN_PREVIEWERKINDS_SPSCURVEPREVIEWERS_H

#include "Main/PreviewerKinds/CurvePreviewer.h"
#include "Main/PreviewerKinds/LinkedPreviewer.h"

#include <QLineF>
#include <QPointF>

namespace Main {

// "SPM Spectroscopy" bricklets: the forward (green) and backward (yellow) sweep, either of this
// bricklet alone or averaged over the bricklets that continue the measurement, which arrive while it
// runs; linked to the image the spectroscopy was measured on, with the position marked. Channels in
// decibels start in logarithmic display. GUI thread only.
class SpsCurvePreviewer : public CurvePreviewer,
                          public LinkedPreviewer,
                          public PreviewSpsCurveProperties,
                          public AveragedSettingApplication {
    Q_OBJECT

public:
    explicit SpsCurvePreviewer(ProcessedBrickletData* data);
    ~SpsCurvePreviewer() override;

    void prepareDisplay() override;
    // Folds a continuing bricklet into the average; one already averaged is ignored.
    void appendBricklet(const Store::BrickletDescriptor* bricklet) override;
    // The averaged data (null before the display is prepared).
    ProcessedBrickletData* getProcessedData() override { return averagedData; }
    void refreshScale() override;
    void updateScales() override;

    QPixmap getLinkedPixmap(const QSize& size) override;
    void paintLinkedMarkers(QPainter* painter, const QRect& rect) override;
    int getLinkedPreviewKey(Previewer* previewer) override;

    // Stores the flag only; applyAveragedSetting shows it.
    void setAveraged(bool averagedShown) override { averaged = averagedShown; }
    bool isAveraged() const override { return averaged; }
    bool isAveragingAvailable() const override { return averagingAvailable; }
    void setAveragingAvailable(bool available) { averagingAvailable = available; }
    // Shows the averaged or the single data as the flag says, with their bricklets and scales.
    void applyAveragedSetting() override;

    bool isLogarithmicScalingAvailable() const override { return decibelScaled; }
    const ProcessedBrickletData* getSingleData() const { return singleData; }
    const ProcessedBrickletData* getAveragedData() const { return averagedData; }
    const AxisText& getLinearScale() const { return linearScale; }
    const AxisText& getDecibelScale() const { return decibelScale; }
    const AxisText& getXScale() const { return xScale; }
    QPointF getMarkerPosition() const { return markerPosition; }
    bool hasMarker() const { return markerShown; }

protected:
    AxisText linearScale;
    AxisText decibelScale;
    AxisText xScale;
    QPointF markerPosition;
    bool markerShown = false;
    ProcessedBrickletData* averagedData = nullptr;
    ProcessedBrickletData* singleData = nullptr;

private:
    bool averaged = true;
    bool averagingAvailable = false;
};

// "Force Curve" bricklets: shown as spectroscopy curves.
class ForceCurvePreviewer : public SpsCurvePreviewer {
    Q_OBJECT

public:
    explicit ForceCurvePreviewer(ProcessedBrickletData* data);
    void prepareDisplay() override;
};

// "Atom Manipulation" bricklets: the signal along the manipulation path, linked to the image the path
// was drawn on, with the path as an arrow.
class AtMaCurvePreviewer : public CurvePreviewer, public LinkedPreviewer {
    Q_OBJECT

public:
    explicit AtMaCurvePreviewer(ProcessedBrickletData* data);

    QPixmap getLinkedPixmap(const QSize& size) override;
    void paintLinkedMarkers(QPainter* painter, const QRect& rect) override;
    int getLinkedPreviewKey(Previewer* previewer) override;

    const QLineF& getProfileLine() const { return profileLine; }
    bool hasProfileLine() const { return profileShown; }

private:
    QLineF profileLine;
    bool profileShown = false;
};

}  // namespace Main

#endif
