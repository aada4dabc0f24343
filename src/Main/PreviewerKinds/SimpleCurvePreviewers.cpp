/*
 * Shows plain curves, and signals over time whose bricklets are joined into one long series. The
 * plain kinds leave the work to CurvePreviewer. The signal over time kind keeps the joined series
 * in point list 2 and shows a window of it, as long as the own curve in point list 0.
 * windowOffset, counted in points, is the shared state: painting cuts the window there, dragging
 * moves it, and updateScales shifts the time axis to match.
 */
#include "Main/PreviewerKinds/SimpleCurvePreviewers.h"

#include "Main/PreviewerKinds/CurveValues.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/Processing/SignalOverTimeBrickletDataProcessor.h"
#include "Main/PropertySheets/PreviewerKind.h"
#include "Main/Strings/StringConversions.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace Main {

// The property sheets tell the plain curve kinds apart by these classes.
[[maybe_unused]] const bool simpleCurvePreviewerKindsRegistered =
    (registerPreviewerKind<SimpleCurvePreviewer>(PreviewerKind::SimpleCurve),
     registerPreviewerKind<InterferometerCurvePreviewer>(PreviewerKind::InterferometerCurve),
     registerPreviewerKind<SignalOverTimeCurvePreviewer>(PreviewerKind::SignalOverTimeCurve), true);

void SimpleCurvePreviewer::prepareDisplay()
{
    CurvePreviewer::prepareDisplay();
}

void InterferometerCurvePreviewer::prepareDisplay()
{
    SimpleCurvePreviewer::prepareDisplay();
}

SignalOverTimeCurvePreviewer::SignalOverTimeCurvePreviewer(ProcessedBrickletData* data) : SimpleCurvePreviewer(data)
{
    setObjectName(QStringLiteral("SignalOverTimeCurvePreviewer"));
}

// Does not call the base version. The series is joined in a separate object and its results are
// copied over, so point list 0 of processedData stays the own curve and keeps giving the window
// length.
void SignalOverTimeCurvePreviewer::prepareDisplay()
{
    const QVector<Store::BrickletDescriptor*> list = processedData->getBricklets();
    auto combined = std::make_unique<ProcessedBrickletData>(processedData->getBrickletDescriptor(), &list, false);
    combined->setFullProcessing(false);
    {
        SignalOverTimeBrickletDataProcessor processor(combined.get());
        processor.processBrickletData();
    }
    bricklets.clear();
    for (Store::BrickletDescriptor* bricklet : combined->getBricklets()) {
        bricklets.push_back(bricklet);
    }
    processedData->setBricklets(combined->getBricklets());
    processedData->getPointList2() = combined->getPointList2();
    processedData->setVariant(combined->getVariant());
    processedData->getMissingForwardPoints() = combined->getMissingForwardPoints();
    const QVector<QPointF>& series = processedData->getPointList2();
    // The range covers the whole series, so the vertical axis stays the same while the window
    // moves. An empty series keeps the range it had.
    if (!series.isEmpty()) {
        const auto range = std::minmax_element(series.begin(), series.end(),
                                               [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
        processedData->setMinimumValue(range.first->y());
        processedData->setMaximumValue(range.second->y());
    }
    currentIndex = processedData->getVariant();
    // The variant is used as the place of the own bricklet in the series: at place 2 with 200
    // points each, the window starts at point 400. This counts the pieces before it as equally
    // long.
    windowOffset = static_cast<double>(currentIndex) * processedData->getPointList0().size();
    tools.append(HorizontalDrag);
    refreshScale();
}

// Tells how far the window reaches into the points still missing at the end of the series. With
// 300 points, 30 of them missing, and a window of 100, an offset of 200 gives 300 - 269 = 31,
// while an offset of 100 gives a negative number and so 0.
int SignalOverTimeCurvePreviewer::getWindowCut() const
{
    const int c = processedData->getMissingForwardPoints();
    if (c == 0) {
        return 0;
    }
    const double m = processedData->getPointList0().size() + windowOffset -
        (processedData->getPointList2().size() - c - 1);
    return m > 0 ? static_cast<int>(m) : 0;
}

QPixmap SignalOverTimeCurvePreviewer::renderPixmap(int id)
{
    QPixmap pixmap(plotRect.size());
    if (!idContents.contains(id) || pixmap.isNull()) {
        return pixmap;
    }
    pixmap.fill(Qt::black);
    const QRect drawing(0, 0, plotRect.width(), plotRect.height() - 1);
    updateCaptions();
    const QVector<QPointF>& series = decibelScaled && !logarithmicScaled ? linearCurve
                                                                         : processedData->getPointList2();
    const int length = processedData->getPointList0().size();
    if (!series.isEmpty() && length > 0) {
        // mid() shortens a window that reaches past the end and gives an empty one when it starts
        // beyond it, so no further bounds check is needed.
        const QVector<QPointF> window = series.mid(static_cast<int>(windowOffset), length);
        if (!window.isEmpty()) {
            QPainter painter(&pixmap);
            drawPointList(&painter, processedData, drawing, window, firstCurveColour, getWindowCut());
        }
    }
    idColors.insert(id, QColor(80, 80, 80));
    return pixmap;
}

QString SignalOverTimeCurvePreviewer::getRunScanCycle()
{
    const QVector<Store::BrickletDescriptor*> list = processedData->getBricklets();
    // currentIndex is worked out from the window, not from the list, so it is checked against the
    // list before use.
    if (currentIndex < 0 || currentIndex >= list.size() || list[currentIndex] == nullptr ||
        list[currentIndex]->getChunkBricklet() == nullptr) {
        return QString();
    }
    const Store::BrickletDescriptor* shown = list[currentIndex];
    // The fourth of five bricklets, with run 3 and scan 1, reads "3-1 of 5".
    return QStringLiteral("%1-%2 of %3").arg(shown->getRunCycle()).arg(shown->getScanCycle()).arg(list.size());
}

// Adds a bricklet to the series while it is shown. The work is done on a copy, so a failure is
// logged and leaves the displayed series as it was. windowOffset is not changed, so the user keeps
// looking at the same points.
void SignalOverTimeCurvePreviewer::appendBricklet(const Store::BrickletDescriptor* bricklet)
{
    QVector<Store::BrickletDescriptor*> list = processedData->getBricklets();
    auto* added = const_cast<Store::BrickletDescriptor*>(bricklet);
    // The store may report a bricklet again; the series holds each piece once.
    if (added == nullptr || list.contains(added)) {
        return;
    }
    list.append(added);
    auto grown = std::make_unique<ProcessedBrickletData>(processedData->getBrickletDescriptor(), &list, false);
    // The copy starts from the present points and range, so the earlier bricklets need not be
    // processed again.
    grown->getPointList2() = processedData->getPointList2();
    grown->setMinimumValue(processedData->getMinimum());
    grown->setMaximumValue(processedData->getMaximum());
    try {
        SignalOverTimeBrickletDataProcessor processor(grown.get());
        processor.appendBricklet(added);
    } catch (const std::exception& error) {
        BASE_TRACE(L"Main", Base::Warning,
                   L"SignalOverTimeCurvePreviewer: the continuing bricklet is not shown: " << error.what());
        return;
    } catch (const Base::Exception& error) {
        BASE_TRACE(L"Main", Base::Warning,
                   L"SignalOverTimeCurvePreviewer: the continuing bricklet is not shown: " << error.getMessage());
        return;
    }
    bricklets.clear();
    for (Store::BrickletDescriptor* listed : grown->getBricklets()) {
        bricklets.push_back(listed);
    }
    processedData->setBricklets(grown->getBricklets());
    processedData->getPointList2() = grown->getPointList2();
    processedData->setVariant(std::max(processedData->getVariant(), 0));
    processedData->setMinimumValue(grown->getMinimum());
    processedData->setMaximumValue(grown->getMaximum());
    // The cached pictures and the scales have to be brought up to date before the manager is asked
    // to update the slots.
    setCacheValid(false);
    refreshScale();
    PreviewManager::getInstance().requestUpdatePreviewSlots(this);
}

// Moves the window by the dragged distance, turned from pixels into points. With 200 points across
// 400 pixels, a drag of 50 to the right is 25 points and shows earlier ones.
void SignalOverTimeCurvePreviewer::dragHorizontally(int dx)
{
    const int length = processedData->getPointList0().size();
    const int total = processedData->getPointList2().size();
    // The width and the length are divisors below, so neither may be zero.
    if (!horizontalDragActive || plotRect.width() <= 0 || length == 0) {
        return;
    }
    const double d = static_cast<double>(length) * dx / plotRect.width();
    if (windowOffset - d + length > total) {
        windowOffset = total - length;
    } else {
        windowOffset -= d;
    }
    // Comes after the limit at the end, because a series shorter than the window makes total -
    // length negative.
    windowOffset = std::max(windowOffset, 0.0);
    currentIndex = static_cast<int>(windowOffset) / length;
    // The index goes to the bricklet that fills more of the window: with 200 points each, offset
    // 330 gives 1 with 130 left over, so 2. Exactly half stays with the earlier one.
    if (static_cast<int>(std::floor(windowOffset)) % length > length / 2) {
        ++currentIndex;
    }
    // The cached picture shows the old window.
    setCacheValid(false);
    updateScales();
}

// Works out units, conversion and ranges for the whole series, then leaves the part that depends
// on the window to updateScales. It has to run again when the series grows, as appendBricklet
// does.
void SignalOverTimeCurvePreviewer::refreshScale()
{
    Store::ChunkCCS::AxisDescription axis;
    Store::ChunkCCS::ScanDescription scan;
    const Store::ChunkCCS::ChannelDescription* channel = getChannelAndScan(getBrickletDescriptor(), axis, scan);
    const QString channelName = channel != nullptr ? toQString(channel->m_name) : QString();
    linearScale.label = channelName;
    decibelScale.label = channelName;
    const QString unit = CurveValues::getChannelUnitText(channel);
    QStringList parts;
    if (splitDecibelUnit(unit, parts)) {
        // The whole series is converted, not just the window, so dragging needs no new conversion.
        convertCurve(channel, processedData->getPointList2());
        if (parts.size() > 1) {
            decibelScale.unit = parts[0] + parts[1];
            linearScale.unit = parts[1];
        }
    } else {
        linearScale.unit = unit;
    }

    const AxisText horizontal = horizontalAxis(axis, scan);
    timeStart = horizontal.start;
    const int length = processedData->getPointList0().size();
    if (length > 0) {
        // The time of one point: a width of 2 over 200 points is 0.01. For an empty curve the
        // previous step stays.
        timeStep = horizontal.width / length;
    }
    timeScale.label = horizontal.label;
    timeScale.unit = horizontal.unit;
    timeScale.start = timeStart;
    timeScale.width = horizontal.width;

    const double minimum = processedData->getMinimum();
    const double maximum = processedData->getMaximum();
    const AxisText vertical = verticalAxis(channel, minimum, maximum);
    if (decibelScaled) {
        decibelScale.start = vertical.start;
        decibelScale.width = vertical.width;
        linearScale.start = CurveValues::decibelToLinear(vertical.start);
        // The ends are converted one by one, negated as the stored values are, since a decibel
        // difference has no fixed linear width.
        linearScale.width = CurveValues::applyTransferFunctionToLinear(-minimum, channel) -
            CurveValues::applyTransferFunctionToLinear(-maximum, channel);
    } else {
        linearScale.start = vertical.start;
        linearScale.width = vertical.width;
    }
    updateScales();
}

// The light part of the scaling, enough after a drag: it moves the start of the time axis and
// keeps its width.
void SignalOverTimeCurvePreviewer::updateScales()
{
    // Counted from timeStart and not from the last start, so repeated calls do not add up. A step
    // of 0.01 and an offset of 330 move the start by 3.3.
    timeScale.start = timeStep * windowOffset + timeStart;
    setXAxis(timeScale.label, timeScale.unit, timeScale.start, timeScale.width, 100, 1.0);
    const AxisText& vertical = logarithmicScaled ? decibelScale : linearScale;
    setYAxis(vertical.label, vertical.unit, vertical.start, vertical.width, 100, 1.0);
}

}  // namespace Main
