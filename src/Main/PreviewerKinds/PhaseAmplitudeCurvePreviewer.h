#ifndef MAIN_PREVIEWERKINDS_PHASEAMPLITUDECURVEPREVIEWER_H
#define MAIN_PREVIEWERKINDS_PHASEAMPLITUDECURVEPREVIEWER_H

#include "Main/PreviewerKinds/CurvePreviewer.h"
#include "Main/PreviewerKinds/LinkedPreviewer.h"

namespace Main {

// "Phase/Amplitude Curve" bricklets: one curve of an amplitude/phase pair, the partner being the
// bricklet before or after it. Combined, both curves are drawn, the own one against the left axis and
// the partner against a right axis "Y2"; separated, the own curve alone. The first kind of curve (the
// amplitude, possibly in decibels) is green, the second cyan, and the resonance's Q factor is taken
// from the first kind. The mini display shows the partner curve. GUI thread only.
class PhaseAmplitudeCurvePreviewer : public CurvePreviewer,
                                     public LinkedPreviewer,
                                     public PreviewPhaseAmplitudeCurveProperties {
    Q_OBJECT

public:
    // The bits of the curve kinds: the own bricklet is the second-kind curve (point list 2) or the
    // first-kind curve (point list 3); the first-kind curve needs no conversion.
    enum CurveKind { OwnIsSecondKind = 1, OwnIsFirstKind = 2, Unconverted = 4 };

    explicit PhaseAmplitudeCurvePreviewer(ProcessedBrickletData* data);
    ~PhaseAmplitudeCurvePreviewer() override;

    void prepareDisplay() override;
    QPixmap renderPixmap(int id) override;
    QRect& adjustPlotRect(QRect& rect) override;
    void applyScalingMode() override;
    void refreshScale() override;
    void drawAxes(QPainter* painter, const QRect& plot) override;

    QPixmap getLinkedPixmap(const QSize& size) override;
    // No markers on a curve.
    void paintLinkedMarkers(QPainter* /*painter*/, const QRect& /*rect*/) override { }
    // The first id of the previewer.
    int getLinkedPreviewKey(Previewer* previewer) override;

    bool isSeparated() const override { return separate; }
    // Separated, the bricklet list holds the own bricklet alone; combined, the pair.
    void setSeparated(bool separated) override;
    bool isSeparationAvailable() const override { return combinable; }
    int getCurveFlags() const override { return curveKinds; }
    double getQFactor() const override { return qFactor; }
    bool isLogarithmicScalingAvailable() const override { return (curveKinds & Unconverted) == 0; }

    void setCombinable(bool value) { combinable = value; }
    void setCurveKinds(int kinds) { curveKinds = kinds; }
    void setQFactor(double value) { qFactor = value; }

    const AxisText& getLinearScale() const { return linearScale; }
    const AxisText& getDecibelScale() const { return decibelScale; }
    double getPartnerMinimum() const { return partnerMinimum; }
    double getPartnerMaximum() const { return partnerMaximum; }

    // The peak position over the width where the curve (negated stored values) falls to 0.707 of its
    // peak on both sides; 0 for fewer than two points, a peak at an end, a side that never falls that
    // far, or no width. The curve's points are spread evenly over width from start.
    static double computeQFactor(const QVector<QPointF>& curve, double start, double width);

private:
    // The decibel and linear records of the first-kind curve from its channel and stored range.
    void fillFirstKindScales(const Store::ChunkCCS::ChannelDescription* channel, double minimum, double maximum);

    bool separate = false;
    bool combinable = true;
    int curveKinds = 0;
    AxisText linearScale;
    AxisText decibelScale;
    double partnerMinimum = 0.0;
    double partnerMaximum = 0.0;
    double qFactor = 0.0;
};

}  // namespace Main

#endif
