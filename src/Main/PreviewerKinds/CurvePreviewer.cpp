/*
 * Turns processed point lists into a pixmap with captions and axes. The lists hold negated raw
 * values, so the axis and decibel code negates them again before it applies the channel's transfer
 * function. A decibel unit has to be recognised by splitDecibelUnit before the convert methods
 * run, because they give empty curves until then. Painting sets the plot rectangle first, and the
 * pixmap takes its size from that.
 */
#include "Main/PreviewerKinds/CurvePreviewer.h"

#include "Main/PreviewerKinds/CurveValues.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/Strings/StringConversions.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <cmath>
#include <limits>

namespace Main {

namespace {

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

CurvePreviewer::CurvePreviewer(ProcessedBrickletData* data) : Previewer(data), plotRect(0, 0, 100, 100)
{
    setObjectName(QStringLiteral("CurvePreviewer"));
    idCount = 1;
}

CurvePreviewer::CurvePreviewer(const Store::BrickletDescriptor* brickletDescriptor, int places)
    : Previewer(brickletDescriptor, places), plotRect(0, 0, 100, 100)
{
    setObjectName(QStringLiteral("CurvePreviewer"));
}

CurvePreviewer::~CurvePreviewer() = default;

void CurvePreviewer::prepareDisplay()
{
    Previewer::prepareDisplay();
    // Comes after the base's preparation, because the axes are computed from the processed minimum
    // and maximum.
    refreshScale();
}

void CurvePreviewer::updateCaptions()
{
    leftCaption = channelNameState ? getChannelGroupName() : QString();
    rightCaption = runScanCycleState ? getRunScanCycle() : QString();
}

// Draws at the current plotRect size, so paint sets that beforehand. The linear curves are used
// only for decibel values without logarithmic display; they are whatever convertPointLists made
// last, and while they are empty no curve is drawn in that mode.
QPixmap CurvePreviewer::renderPixmap(int id)
{
    QPixmap pixmap(plotRect.size());
    if (!idContents.contains(id) || pixmap.isNull()) {
        return pixmap;
    }
    pixmap.fill(Qt::black);
    // Leaves out the pixmap's bottom row: for a height of 100 the drawing covers rows 0 to 98.
    const QRect drawing(0, 0, plotRect.width(), plotRect.height() - 1);
    updateCaptions();
    const bool linear = decibelScaled && !logarithmicScaled;
    const QVector<QPointF>& first = linear ? linearCurve0 : processedData->getPointList0();
    const QVector<QPointF>& second = linear ? linearCurve1 : processedData->getPointList1();
    QPainter painter(&pixmap);
    if (!first.isEmpty()) {
        drawPointList(&painter, processedData, drawing, first, firstCurveColour,
                      processedData->getMissingForwardPoints());
    }
    if (!second.isEmpty()) {
        drawPointList(&painter, processedData, drawing, second, secondCurveColour,
                      processedData->getMissingBackwardPoints());
    }
    // Ends painting before the pixmap is handed back, since Qt copies a pixmap's whole content
    // while a painter is active on it.
    painter.end();
    idColors.insert(id, QColor(80, 80, 80));
    return pixmap;
}

QColor CurvePreviewer::getBackgroundColor(QPainter* painter)
{
    // The device type is checked first because the static cast is valid only for a widget; a
    // pixmap or printer gets white.
    const auto* widget = painter->device() != nullptr && painter->device()->devType() == QInternal::Widget
        ? static_cast<const QWidget*>(painter->device())
        : nullptr;
    return widget != nullptr ? widget->palette().color(QPalette::Base) : QColor(Qt::white);
}

// Uses only the target's size and draws from the painter's origin. With axes shown, adjustPlotRect
// changes the plot area before the pixmap is rendered, so the pixmap fits what remains. The
// captions are drawn after renderPixmap, which brings their texts up to date.
void CurvePreviewer::paint(QPainter* painter, int id, const QRect& target)
{
    plotRect = QRect(QPoint(0, 0), target.size());
    if (axesState) {
        painter->fillRect(QRect(QPoint(0, 0), target.size()), getBackgroundColor(painter));
        adjustPlotRect(plotRect);
    }
    painter->save();
    painter->drawPixmap(plotRect, renderPixmap(id));
    drawCaptions(painter, plotRect);
    painter->restore();
    drawAxes(painter, plotRect);
}

bool CurvePreviewer::hasSameData(const QVariant& data, int id) const
{
    const auto found = idContents.constFind(id);
    if (found == idContents.constEnd() || !data.canConvert<QVector<QPointF>>() ||
        !found->canConvert<QVector<QPointF>>()) {
        return false;
    }
    const QVector<QPointF> given = data.value<QVector<QPointF>>();
    const QVector<QPointF> own = found->value<QVector<QPointF>>();
    // Two empty curves count as different. QPointF compares approximately, so tiny rounding
    // differences still count as equal.
    return !given.isEmpty() && !own.isEmpty() && given == own;
}

// Gives only the first id a content, with direction 1. With 3 points in list 0 and 2 in list 1 the
// content has 5, so hasSameData compares both lists at once. An empty id list is passed to the
// base and leaves the contents alone here.
void CurvePreviewer::setIds(const QVector<int>& newIds)
{
    Previewer::setIds(newIds);
    if (newIds.isEmpty()) {
        return;
    }
    QVector<QPointF> content;
    if (!processedData->getPointList1().isEmpty()) {
        joinedCurve = processedData->getPointList0() + processedData->getPointList1();
        content = joinedCurve;
    } else {
        content = processedData->getPointList0();
    }
    idContents.insert(newIds.front(), QVariant::fromValue(content));
    idDirections.insert(newIds.front(), 1);
}

void CurvePreviewer::applyScalingMode()
{
    // Goes through the virtual method, so an override of updateScales takes effect here as well.
    updateScales();
}

const Store::ChunkCCS::ChannelDescription* CurvePreviewer::getChannelAndScan(const Store::BrickletDescriptor* bricklet,
                                                                             Store::ChunkCCS::AxisDescription& axis,
                                                                             Store::ChunkCCS::ScanDescription& scan)
{
    const Store::ChunkCCS::ChannelDescription* channel = CurveValues::getChannelDescription(bricklet);
    if (channel == nullptr) {
        return nullptr;
    }
    if (const Store::ChunkCCS::AxisDescription* found = bricklet->getAxisDescription(channel->m_masterAxisID)) {
        axis = *found;
        if (const Store::DSPFInChunkCCS* ccs = bricklet->getChunkCCS()) {
            // Read into a local first, so that a failed read cannot leave the caller's scan half
            // filled.
            Store::ChunkCCS::ScanDescription read;
            if (ccs->getScanDescription(axis.m_axisID, read)) {
                scan = read;
            }
        }
    }
    return channel;
}

const Store::ChunkCCS::ChannelDescription* CurvePreviewer::getOwnChannelDescription() const
{
    return CurveValues::getChannelDescription(getBrickletDescriptor());
}

bool CurvePreviewer::splitDecibelUnit(const QString& unit, QStringList& parts)
{
    const bool decibels = CurveValues::splitDecibelUnit(unit, parts);
    if (decibels) {
        // makeLinearCurve and renderPixmap both test this mark.
        decibelScaled = true;
    }
    return decibels;
}

// With 200 values forward and back, start 10 and step 0.5, one direction has 100 points and 99
// intervals: start 10, width 49.5. With step -0.5 the width is first -49.5, so the start moves to
// -39.5 and the width becomes 49.5.
AxisText CurvePreviewer::horizontalAxis(const Store::ChunkCCS::AxisDescription& axis,
                                        const Store::ChunkCCS::ScanDescription& scan)
{
    AxisText text;
    text.label = CurveValues::getNameAfterScope(axis.m_name);
    text.unit = toQString(scan.m_unit);
    const int64_t count = scan.m_values.m_forwardAndBack ? scan.m_values.m_count / 2 : scan.m_values.m_count;
    // A curve of one point or none spans no interval.
    const int64_t intervals = count > 1 ? count - 1 : 0;
    const double step = scan.m_values.m_step;
    text.width = finiteOr(static_cast<double>(intervals) * step, 0.0);
    text.start = scan.m_values.m_start;
    // Written as a negation so that a step that is not a number comes here too; its width is
    // already 0, so the start stays.
    if (!(step > 0)) {
        text.start = finiteOr(text.start + text.width, text.start);
        text.width = -text.width;
    }
    return text;
}

// The stored maximum is the lowest raw value. Without a channel, stored values from -5 to 3 mean
// raw values from -3 to 5: d is 8, the start is -3 and the width 8. If the transfer function
// falls, as in -2x, d is -16; the lower bound then comes from the stored minimum, giving start -10
// and width 16.
AxisText CurvePreviewer::verticalAxis(const Store::ChunkCCS::ChannelDescription* channel, double minimum,
                                      double maximum)
{
    AxisText text;
    if (channel != nullptr) {
        text.label = toQString(channel->m_name);
        text.unit = toQString(channel->m_unitName);
    }
    const double d =
        CurveValues::applyTransferFunction(maximum, channel) - CurveValues::applyTransferFunction(minimum, channel);
    if (d < 0) {
        text.start = CurveValues::applyTransferFunction(-minimum, channel);
        text.width = -d;
    } else {
        text.start = CurveValues::applyTransferFunction(-maximum, channel);
        text.width = finiteOr(d, 0.0);
    }
    return text;
}

// Without a channel the vertical axis has no label or unit and shows the raw range.
void CurvePreviewer::refreshScale()
{
    Store::ChunkCCS::AxisDescription axis;
    Store::ChunkCCS::ScanDescription scan;
    const Store::ChunkCCS::ChannelDescription* channel = getChannelAndScan(getBrickletDescriptor(), axis, scan);
    const AxisText horizontal = horizontalAxis(axis, scan);
    setXAxis(horizontal.label, horizontal.unit, horizontal.start, horizontal.width, 100, 1.0);
    const AxisText vertical = verticalAxis(channel, processedData->getMinimum(), processedData->getMaximum());
    setYAxis(vertical.label, vertical.unit, vertical.start, vertical.width, 100, 1.0);
}

void CurvePreviewer::updateScales()
{
    refreshScale();
}

// Undoes the negation, converts decibels to amplitudes, optionally stretches them, and negates
// again. The result has the source's length and x values, or is empty.
QVector<QPointF> CurvePreviewer::makeLinearCurve(const Store::ChunkCCS::ChannelDescription* channel,
                                                 const QVector<QPointF>& curve, bool rescale) const
{
    QVector<QPointF> result;
    if (!decibelScaled || curve.isEmpty()) {
        return result;
    }
    QVector<QPointF> raw;
    raw.reserve(curve.size());
    for (const QPointF& point : curve) {
        raw.append(QPointF(point.x(), -point.y()));
    }
    QVector<QPointF> linear;
    CurveValues::convertCurveToLinear(raw, linear, channel);
    // Raw values of 0 and 20 dB become 1 and 10; g is 20/9 and o is -20/9, so they land on 0 and
    // 20 again, while 10 dB (3.16) lands near 4.8. The curve thus fits the vertical range of the
    // raw values but has a linear shape.
    if (rescale) {
        int rLow = 0, rHigh = 0, lLow = 0, lHigh = 0;
        for (int i = 1; i < raw.size(); ++i) {
            rLow = raw[i].y() < raw[rLow].y() ? i : rLow;
            rHigh = raw[i].y() > raw[rHigh].y() ? i : rHigh;
            lLow = linear[i].y() < linear[lLow].y() ? i : lLow;
            lHigh = linear[i].y() > linear[lHigh].y() ? i : lHigh;
        }
        const double lmin = linear[lLow].y();
        const double lmax = linear[lHigh].y();
        // A flat curve has no range to stretch, and the division below would be by 0.
        if (lmin != lmax) {
            const double g = (raw[rLow].y() - raw[rHigh].y()) / (lmin - lmax);
            const double o = raw[rLow].y() - lmin * g;
            if (std::isfinite(g) && std::isfinite(o)) {
                for (QPointF& point : linear) {
                    point.setY(point.y() * g + o);
                }
            }
        }
    }
    result.reserve(curve.size());
    for (int i = 0; i < curve.size(); ++i) {
        // The x comes from the source, because convertCurveToLinear puts the index there.
        result.append(QPointF(curve[i].x(), -finiteOr(linear[i].y(), std::numeric_limits<double>::max())));
    }
    return result;
}

// Each list is stretched onto its own raw range, not onto a common one.
void CurvePreviewer::convertPointLists(const Store::ChunkCCS::ChannelDescription* channel, ProcessedBrickletData* data)
{
    linearCurve0 = makeLinearCurve(channel, data->getPointList0(), true);
    linearCurve1 = makeLinearCurve(channel, data->getPointList1(), true);
}

void CurvePreviewer::convertCurve(const Store::ChunkCCS::ChannelDescription* channel, const QVector<QPointF>& curve)
{
    linearCurve = makeLinearCurve(channel, curve, true);
}

void CurvePreviewer::convertPointList3(const Store::ChunkCCS::ChannelDescription* channel)
{
    convertCurve(channel, processedData->getPointList3());
}

}  // namespace Main
