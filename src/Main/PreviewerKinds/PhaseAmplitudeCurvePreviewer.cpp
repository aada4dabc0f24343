/*
 * Shows one curve of an amplitude/phase pair, alone or together with its partner. prepareDisplay
 * reads the pair, settles which bricklet is linked and stores in curveKinds which of the two
 * curves is the own one; the scales, the axes and the painting all branch on those bits. The
 * first-kind curve is kept in point list 3 and the second-kind one in point list 2, whichever
 * bricklet each came from. refreshScale fills the decibel and linear records before
 * applyScalingMode puts one of them on the left or right axis.
 */
#include "Main/PreviewerKinds/PhaseAmplitudeCurvePreviewer.h"

#include "Main/PreviewerKinds/CurveValues.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Processing/CurveBrickletDataProcessor.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/Processing/SignalOverTimeBrickletDataProcessor.h"
#include "Main/PropertySheets/PreviewerKind.h"
#include "Main/Strings/StringConversions.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Numeric/Math.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>
#include <qwt_scale_draw.h>

#include <algorithm>
#include <exception>
#include <memory>

namespace Main {

// The property sheets tell the phase/amplitude kind apart by this class.
[[maybe_unused]] const bool phaseAmplitudeCurvePreviewerKindRegistered =
    (registerPreviewerKind<PhaseAmplitudeCurvePreviewer>(PreviewerKind::PhaseAmplitudeCurve), true);

namespace {

// drawAxes both draws and removes the right scale under this name, so the two uses must stay the
// same.
const QString rightAxisName = QStringLiteral("Y2");

// The smallest and largest y of the curve; false for an empty curve.
bool curveRangeOf(const QVector<QPointF>& curve, double& minimum, double& maximum)
{
    // The outputs stay untouched here, so a caller has to test the result before using them.
    if (curve.isEmpty()) {
        return false;
    }
    const auto range = std::minmax_element(curve.begin(), curve.end(),
                                           [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    minimum = range.first->y();
    maximum = range.second->y();
    return true;
}

}  // namespace

// The LinkedPreviewer base already looks for a referenced bricklet here; the neighbours are tried
// only in prepareDisplay, when that search found none.
PhaseAmplitudeCurvePreviewer::PhaseAmplitudeCurvePreviewer(ProcessedBrickletData* data)
    : CurvePreviewer(data), LinkedPreviewer(data)
{
    setObjectName(QStringLiteral("PhaseAmplitudeCurvePreviewer"));
    // renderPixmap paints with its own green and cyan, so both places have to change together.
    firstCurveColour = Qt::green;
    secondCurveColour = Qt::cyan;
}

PhaseAmplitudeCurvePreviewer::~PhaseAmplitudeCurvePreviewer() = default;

// The steps build on each other: the pair decides the link, the link decides whether the curve can
// be combined, and the variant decides whose channel describes the first-kind curve. A partner
// that cannot be read is logged and leaves the own curve usable.
void PhaseAmplitudeCurvePreviewer::prepareDisplay()
{
    bool pairRead = true;
    try {
        // The pair is made of the own curve already processed and the partner's, read here.
        PhaseAmplitudeBrickletDataProcessor processor(processedData);
        processor.processData(nullptr, 0);
    } catch (const Base::Exception& error) {
        pairRead = false;
        BASE_TRACE(L"Main", Base::Warning,
                   L"PhaseAmplitudeCurvePreviewer: the partner curve is not shown: " << error.getMessage());
    } catch (const std::exception& error) {
        pairRead = false;
        BASE_TRACE(L"Main", Base::Warning,
                   L"PhaseAmplitudeCurvePreviewer: the partner curve is not shown: " << error.what());
    }
    const Store::BrickletDescriptor* own = getBrickletDescriptor();
    if (!pairRead) {
        // The own curve alone, as the second kind (no conversion of its values is known).
        processedData->getPointList2() = processedData->getPointList0();
        processedData->getPointList3().clear();
        // With no link either, this ends as kinds 1 + 4 = 5: second kind, unconverted, separated
        // and not combinable.
        processedData->setVariant(OwnIsSecondKind);
        linkedBricklet = nullptr;
    } else if (linkedBricklet == nullptr && own != nullptr) {
        // A reference found by the constructor wins over the neighbours, and the predecessor wins
        // over the successor.
        linkedBricklet = own->getPredecessor() != nullptr ? own->getPredecessor() : own->getSuccessor();
    }
    if (linkedBricklet != nullptr) {
        // Data whose isFromDrop is true starts separated, other data combined.
        setSeparated(processedData->isFromDrop());
        // The partner is processed in a local object because only its range is kept; refreshScale
        // needs it for the partner's axis, while processedData keeps the own range.
        ProcessedBrickletData partner(const_cast<Store::BrickletDescriptor*>(linkedBricklet), nullptr, false);
        partner.setFullProcessing(true);
        CurveBrickletDataProcessor processor(&partner);
        processor.processBrickletData();
        partnerMinimum = partner.getMinimum();
        partnerMaximum = partner.getMaximum();
    } else {
        setSeparated(true);
        setCombinable(false);
    }
    setCurveKinds(processedData->getVariant());

    const Store::ChunkCCS::ChannelDescription* channel = nullptr;
    Store::ChunkCCS::AxisDescription axis;
    Store::ChunkCCS::ScanDescription scan;
    // The channel wanted is that of the first-kind curve, which belongs to the partner when the
    // own curve is the second kind. Without a link it stays null and the curve counts as
    // unconverted.
    if ((curveKinds & OwnIsFirstKind) != 0) {
        channel = getChannelAndScan(own, axis, scan);
    } else if (linkedBricklet != nullptr) {
        channel = getChannelAndScan(linkedBricklet, axis, scan);
    }
    // Only decibel values have a linear counterpart: a scaled channel in volts is shown as it is.
    if (channel != nullptr && CurveValues::applyTransferFunction(1.0, channel) != 1.0 &&
        CurveValues::isDecibelUnit(CurveValues::getChannelUnitText(channel))) {
        decibelScaled = true;
        convertPointList3(channel);
    } else {
        // The bit is added to the kinds taken from the variant, so setCurveKinds must not be
        // called with the bare variant after this.
        setCurveKinds(curveKinds | Unconverted);
        setLogarithmicScaled(true);
    }
    // The base runs last, when the kinds, the link and the scaling mode are settled.
    CurvePreviewer::prepareDisplay();
}

void PhaseAmplitudeCurvePreviewer::setSeparated(bool separated)
{
    // Pictures made in the other mode show a different set of curves, so they must not be reused.
    setCacheValid(false);
    separate = separated;
    bricklets.clear();
    if (separate) {
        bricklets.push_back(getBrickletDescriptor());
    } else {
        for (Store::BrickletDescriptor* bricklet : processedData->getBricklets()) {
            bricklets.push_back(bricklet);
        }
    }
}

// Works on the negated values, so the resonance is the lowest stored point. Stored values 0, -2,
// -10, -3, 0 with start 100 and width 8 give a step of 2, the peak at index 2 (position 104) and a
// threshold of 7.07. The nearest points at or below it are indices 1 and 3, a bandwidth of 4, so
// the result is 104 / 4 = 26.
double PhaseAmplitudeCurvePreviewer::computeQFactor(const QVector<QPointF>& curve, double start, double width)
{
    const int n = curve.size();
    if (n < 2) {
        return 0.0;
    }
    int m = 0;
    for (int i = 1; i < n; ++i) {
        // The comparison is strict, so the first of several equal peaks is taken.
        if (-curve[i].y() > -curve[m].y()) {
            m = i;
        }
    }
    const double step = width / (n - 1);
    const double f0 = start + step * m;
    const double threshold = 0.707 * -curve[m].y();
    // Zero stands for "not found". The search ends at index 1, so a curve that falls far enough
    // only at its very first point counts as not found too.
    int left = 0;
    for (int i = m; i >= 1; --i) {
        if (-curve[i].y() <= threshold) {
            left = i;
            break;
        }
    }
    int right = 0;
    for (int i = m; i < n; ++i) {
        if (-curve[i].y() <= threshold) {
            right = i;
            break;
        }
    }
    const double bandwidth = step * right - step * left;
    // This also catches a peak of zero or less: the peak itself then meets the threshold, left and
    // right are both m and the bandwidth is 0.
    if (Base::Math::equal(bandwidth, 0.0, Base::Math::EPSILON_D) || left == 0 || right == 0) {
        return 0.0;
    }
    return f0 / bandwidth;
}

// Only fills linearScale and decibelScale; no axis changes until applyScalingMode is called. The
// channel and the range must come from the same bricklet, own or partner, whichever holds the
// first-kind curve.
void PhaseAmplitudeCurvePreviewer::fillFirstKindScales(const Store::ChunkCCS::ChannelDescription* channel,
                                                       double minimum, double maximum)
{
    const QString name = channel != nullptr ? toQString(channel->m_name) : QString();
    linearScale.label = name;
    decibelScale.label = name;
    QStringList parts;
    splitDecibelUnit(CurveValues::getChannelUnitText(channel), parts);
    // value() gives an empty string for a part that is missing, so a unit that did not split into
    // two parts needs no check of its own.
    decibelScale.unit = parts.value(0) + parts.value(1);
    // A unit that is no decibel unit is the linear one as well.
    linearScale.unit = parts.size() > 1 ? parts[1] : decibelScale.unit;
    // Its start and width both through the channel's transfer function: for a channel that maps 1.0
    // to 1.0 the width is the data's range, and a scaled channel in volts, unconverted as well,
    // shows its own values rather than raw ones.
    const AxisText vertical = verticalAxis(channel, minimum, maximum);
    decibelScale.start = vertical.start;
    decibelScale.width = vertical.width;
    if ((curveKinds & Unconverted) != 0) {
        linearScale.start = vertical.start;
        linearScale.width = vertical.width;
    } else {
        linearScale.start = CurveValues::decibelToLinear(vertical.start);
        // Both ends are converted before subtracting, because a difference in decibels does not
        // correspond to one fixed linear width. The stored values are negated, so -minimum is the
        // upper end.
        linearScale.width = CurveValues::applyTransferFunctionToLinear(-minimum, channel) -
            CurveValues::applyTransferFunctionToLinear(-maximum, channel);
    }
}

// Takes the axes from the channels and ranges found in prepareDisplay. A second-kind curve gets
// its axis at once, while a first-kind curve only gets its records filled, whose axis is set by
// applyScalingMode at the end.
void PhaseAmplitudeCurvePreviewer::refreshScale()
{
    Store::ChunkCCS::AxisDescription axis;
    Store::ChunkCCS::ScanDescription scan;
    const Store::ChunkCCS::ChannelDescription* channel = getChannelAndScan(getBrickletDescriptor(), axis, scan);
    const AxisText horizontal = horizontalAxis(axis, scan);
    setXAxis(horizontal.label, horizontal.unit, horizontal.start, horizontal.width, 100, 1.0);
    // An empty linearCurve, as without a conversion, gives a Q factor of 0.
    setQFactor(computeQFactor(linearCurve, horizontal.start, horizontal.width));

    // The ranges found by the processing, never those of the last painting.
    const double minimum = processedData->getMinimum();
    const double maximum = processedData->getMaximum();
    if ((curveKinds & OwnIsFirstKind) != 0) {
        fillFirstKindScales(channel, minimum, maximum);
    } else {
        // The unconverted range belongs to the first-kind curve; this second-kind curve keeps its own
        // channel's transfer function.
        const AxisText vertical = verticalAxis(channel, minimum, maximum);
        setYAxis(vertical.label, vertical.unit, vertical.start, vertical.width, 100, 1.0);
    }

    if (linkedBricklet != nullptr) {
        Store::ChunkCCS::AxisDescription partnerAxis;
        Store::ChunkCCS::ScanDescription partnerScan;
        const Store::ChunkCCS::ChannelDescription* partnerChannel =
            getChannelAndScan(linkedBricklet, partnerAxis, partnerScan);
        // The partner is of the opposite kind: with an own second-kind curve it is the first-kind
        // one and fills the records, otherwise it goes straight to the right axis.
        if ((curveKinds & OwnIsSecondKind) != 0) {
            fillFirstKindScales(partnerChannel, partnerMinimum, partnerMaximum);
        } else {
            const AxisText partner = verticalAxis(partnerChannel, partnerMinimum, partnerMaximum);
            setRightAxis(partner.label, partner.unit, partner.start, partner.width, 100, 1.0);
        }
    }
    applyScalingMode();
}

// Switches the first-kind curve between decibel and linear without touching the second-kind axis.
// It uses the records as they are, so refreshScale must have filled them before.
void PhaseAmplitudeCurvePreviewer::applyScalingMode()
{
    // An unconverted curve uses the decibel record even with linear scaling chosen.
    const AxisText& record = logarithmicScaled || (curveKinds & Unconverted) != 0 ? decibelScale : linearScale;
    if ((curveKinds & OwnIsFirstKind) != 0) {
        setYAxis(record.label, record.unit, record.start, record.width, 100, 1.0);
    } else {
        setRightAxis(record.label, record.unit, record.start, record.width, 100, 1.0);
    }
}

QPixmap PhaseAmplitudeCurvePreviewer::renderPixmap(int id)
{
    QPixmap pixmap(plotRect.size());
    if (!idContents.contains(id) || pixmap.isNull()) {
        return pixmap;
    }
    const QColor first(Qt::green);
    const QColor second(Qt::cyan);
    QPainter painter(&pixmap);
    if (!axesState || separate) {
        pixmap.fill(Qt::black);
    } else {
        QColor left = (curveKinds & OwnIsFirstKind) != 0 ? first : second;
        // The side tints follow the axes: the own curve's colour is at the left, the partner's at
        // the right.
        QColor right = (curveKinds & OwnIsFirstKind) != 0 ? second : first;
        left.setAlpha(160);
        right.setAlpha(160);
        QLinearGradient band(0, 0, pixmap.width(), 0);
        band.setColorAt(0.0, left);
        // The tint fades within 2.5 percent of the width, which is 10 pixels at each side of a
        // picture 400 wide.
        band.setColorAt(0.025, Qt::black);
        band.setColorAt(0.975, Qt::black);
        band.setColorAt(1.0, right);
        pixmap.fill(Qt::black);
        painter.fillRect(pixmap.rect(), band);
    }
    updateCaptions();
    const QRect drawing(0, 0, plotRect.width(), plotRect.height() - 1);
    // Each curve is scaled into the picture by its own range, which stays out of the processed data.
    ProcessedBrickletData range(processedData->getBrickletDescriptor(), nullptr, false);
    double minimum = 0.0;
    double maximum = 0.0;
    const QVector<QPointF>& firstKind = processedData->getPointList3();
    // Combined, both curves are drawn; separated, only the one whose bit is set. Point list 3 is
    // empty when the partner could not be read.
    if ((!separate || (curveKinds & OwnIsFirstKind) != 0) && !firstKind.isEmpty()) {
        // The linear curve is used only when linear scaling is on and a conversion has filled it.
        const QVector<QPointF>& curve = logarithmicScaled || linearCurve.isEmpty() ? firstKind : linearCurve;
        if (curveRangeOf(curve, minimum, maximum)) {
            range.setMinimumValue(minimum);
            range.setMaximumValue(maximum);
            drawPointList(&painter, &range, drawing, curve, first, processedData->getMissingForwardPoints());
        }
    }
    const QVector<QPointF>& secondKind = processedData->getPointList2();
    if ((!separate || (curveKinds & OwnIsSecondKind) != 0) && curveRangeOf(secondKind, minimum, maximum)) {
        // The same range object is used again, so its limits must be replaced before the second
        // curve is drawn.
        range.setMinimumValue(minimum);
        range.setMaximumValue(maximum);
        drawPointList(&painter, &range, drawing, secondKind, second, processedData->getMissingForwardPoints());
    }
    painter.end();
    idColors.insert(id, QColor(80, 80, 80));
    return pixmap;
}

// Changes the caller's rect in place and returns it. Combined, both sides get the same margin,
// since the right axis needs room as well: a 400 by 300 rect at the origin becomes 294 by 235,
// starting at (53, 25).
QRect& PhaseAmplitudeCurvePreviewer::adjustPlotRect(QRect& rect)
{
    if (separate) {
        return Previewer::adjustPlotRect(rect);
    }
    rect.setLeft(rect.left() + 53);
    rect.setRight(rect.right() - 53);
    rect.setTop(rect.top() + 25);
    rect.setBottom(rect.bottom() - 40);
    return rect;
}

void PhaseAmplitudeCurvePreviewer::drawAxes(QPainter* painter, const QRect& plot)
{
    drawAxis(painter, plot, QStringLiteral("Y"), QwtScaleDraw::LeftScale);
    drawAxis(painter, plot, QStringLiteral("X"), QwtScaleDraw::BottomScale);
    if (!separate) {
        drawAxis(painter, plot, rightAxisName, QwtScaleDraw::RightScale);
        return;
    }
    // A right scale left on the widget from the combined mode has to go. When painting on
    // something other than a widget the cast gives null and nothing is removed.
    auto* widget = painter != nullptr ? dynamic_cast<QWidget*>(painter->device()) : nullptr;
    if (widget != nullptr && !getScales(widget).value(rightAxisName).isNull()) {
        removeScales(rightAxisName);
    }
}

// Lets a short-lived previewer of the partner paint its own curve, keeps that picture in
// linkedPixmap and leaves the scaling to the base. Without a link, or when the linked bricklet's
// previewer is of another kind, the result is a null pixmap and the last picture stays.
QPixmap PhaseAmplitudeCurvePreviewer::getLinkedPixmap(const QSize& size)
{
    if (linkedBricklet == nullptr) {
        return QPixmap();
    }
    // Must outlive each use of partner, whose previewer is removed with it.
    const TemporaryPreviewer temporary(linkedBricklet);
    auto* partner = dynamic_cast<PhaseAmplitudeCurvePreviewer*>(temporary.get());
    if (partner == nullptr) {
        return QPixmap();
    }
    // Alone, the partner draws just the curve that is missing from the own display in separated
    // mode.
    partner->setSeparated(true);
    linkedPixmap = partner->renderPixmap(partner->getLinkedPreviewKey(partner));
    return LinkedPreviewer::getLinkedPixmap(size);
}

int PhaseAmplitudeCurvePreviewer::getLinkedPreviewKey(Previewer* previewer)
{
    return previewer != nullptr ? previewer->getFirstId() : -1;
}

}  // namespace Main
