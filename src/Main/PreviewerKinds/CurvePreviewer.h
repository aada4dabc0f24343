#ifndef MAIN_PREVIEWERKINDS_CURVEPREVIEWER_H
#define MAIN_PREVIEWERKINDS_CURVEPREVIEWER_H

#include "Main/Previewers/Previewer.h"
#include "Main/PropertySheets/PreviewInterfaces.h"
#include "Store/Chunkfile/Model/ChunkCCS.h"

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>

namespace Main {

// One axis of a curve preview: label and unit, lower bound and range.
struct AxisText {
    QString label;
    QString unit;
    double start = 0.0;
    double width = 0.0;
};

// The base of the previewers that draw one-dimensional curves: one id, whose content is point list 0
// followed by point list 1; the stored values are negated raw values (screen orientation), turned
// into physical values for the axes by the channel's transfer function. Channels in decibels can be
// shown as linear amplitudes. GUI thread only.
class CurvePreviewer : public Previewer, public ScaleRefresh {
    Q_OBJECT

public:
    explicit CurvePreviewer(ProcessedBrickletData* data);
    // A curve previewer of the bricklet with nothing processed.
    explicit CurvePreviewer(const Store::BrickletDescriptor* brickletDescriptor = nullptr, int places = 1);
    ~CurvePreviewer() override;

    void prepareDisplay() override;
    QPixmap renderPixmap(int id) override;
    void paint(QPainter* painter, int id, const QRect& target) override;
    // Non-empty curves that equal the id's content point by point.
    bool hasSameData(const QVariant& data, int id) const override;
    void setIds(const QVector<int>& newIds) override;

    // Re-applies the scales after logarithmic display was switched.
    virtual void applyScalingMode();
    // Computes the axes anew from the data.
    void refreshScale() override;
    // Hands the axes to the renderer after a display change, such as logarithmic display switched.
    virtual void updateScales();

    // The decibel values of the curve as linear amplitudes (empty unless the channel is in decibels);
    // with `rescale` stretched onto the range of the raw values.
    QVector<QPointF> makeLinearCurve(const Store::ChunkCCS::ChannelDescription* channel,
                                     const QVector<QPointF>& curve, bool rescale) const;
    void convertPointLists(const Store::ChunkCCS::ChannelDescription* channel, ProcessedBrickletData* data);
    void convertCurve(const Store::ChunkCCS::ChannelDescription* channel, const QVector<QPointF>& curve);
    void convertPointList3(const Store::ChunkCCS::ChannelDescription* channel);
    // Channel of the bricklet with its axis and the axis's scan; null when the channel is missing.
    // The axis and scan stay as given when they cannot be read.
    static const Store::ChunkCCS::ChannelDescription* getChannelAndScan(
        const Store::BrickletDescriptor* bricklet, Store::ChunkCCS::AxisDescription& axis,
        Store::ChunkCCS::ScanDescription& scan);
    const Store::ChunkCCS::ChannelDescription* getOwnChannelDescription() const;
    // Splits a decibel unit and marks the previewer's values as decibels; never clears the mark.
    bool splitDecibelUnit(const QString& unit, QStringList& parts);
    QColor getIdColor(int id) const { return idColors.value(id); }

    const QRect& getPlotRect() const { return plotRect; }
    const QVector<QPointF>& getLinearCurve() const { return linearCurve; }
    const QVector<QPointF>& getLinearCurve0() const { return linearCurve0; }
    const QVector<QPointF>& getLinearCurve1() const { return linearCurve1; }

    // The horizontal axis of a scan: intervals per direction times the step, starting at the lower end.
    static AxisText horizontalAxis(const Store::ChunkCCS::AxisDescription& axis,
                                   const Store::ChunkCCS::ScanDescription& scan);
    // The vertical axis of stored values from minimum to maximum: the lower physical bound and range.
    static AxisText verticalAxis(const Store::ChunkCCS::ChannelDescription* channel, double minimum,
                                 double maximum);

protected:
    void updateCaptions();
    // The background of a painter's widget, white on other devices.
    static QColor getBackgroundColor(QPainter* painter);

    QVector<QPointF> linearCurve;
    QVector<QPointF> linearCurve0;
    QVector<QPointF> linearCurve1;
    QRect plotRect;
    QColor firstCurveColour{Qt::green};
    QColor secondCurveColour{Qt::yellow};
    QVector<QPointF> joinedCurve;
};

}  // namespace Main

#endif
