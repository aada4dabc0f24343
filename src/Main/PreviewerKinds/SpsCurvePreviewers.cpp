/*
 * Shows spectroscopy, force and atom-manipulation curves together with the image they were
 * measured on. The spectroscopy previewer holds two data sets, the single sweep and the average,
 * and processedData points to whichever is displayed; switching goes through applyAveragedSetting,
 * which also renews the bricklet list and the scales. Continuing bricklets are folded into the
 * average as they arrive. For the linked image, getLinkedPixmap renders the image of the matching
 * scan direction and stores the mapped marker or path, which paintLinkedMarkers draws later. The
 * force curve previewer inherits all of this, while the atom-manipulation one has only the
 * linking.
 */
#include "Main/PreviewerKinds/SpsCurvePreviewers.h"

#include "Main/PreviewerKinds/CurveValues.h"
#include "Main/PreviewerKinds/ImagePreviewer.h"
#include "Main/PreviewerKinds/SpmImagePreviewer.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/Processing/SpsCurveBrickletDataProcessor.h"
#include "Main/PropertySheets/PreviewerKind.h"
#include "Main/Strings/StringConversions.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Markers/MarkerRecords.h"

#include <QPainter>

#include <cmath>
#include <exception>
#include <memory>

namespace Main {

// The property sheets tell the linked curve kinds apart by these classes.
[[maybe_unused]] const bool linkedCurvePreviewerKindsRegistered =
    (registerPreviewerKind<SpsCurvePreviewer>(PreviewerKind::SpsCurve),
     registerPreviewerKind<ForceCurvePreviewer>(PreviewerKind::ForceCurve),
     registerPreviewerKind<AtMaCurvePreviewer>(PreviewerKind::AtMaCurve), true);

namespace {

bool isFiniteLinkPoint(const QPointF& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// Falls back to direction 0 when there is no bricklet or it has no stored position, so callers can
// look up an image id in either case.
int spsDirection(const Store::BrickletDescriptor* bricklet)
{
    Store::SpsPosition position;
    return bricklet != nullptr && bricklet->getSpsPosition(&position) ? position.dataIdInfo.itemIndex : 0;
}

int profileDirection(const Store::BrickletDescriptor* bricklet)
{
    Store::ProfileLocations locations;
    return bricklet != nullptr && bricklet->getProfileLocations(&locations) ? locations.dataIdInfo.itemIndex : 0;
}

}  // namespace

SpsCurvePreviewer::SpsCurvePreviewer(ProcessedBrickletData* data) : CurvePreviewer(data), LinkedPreviewer(data)
{
    setObjectName(QStringLiteral("SpsCurvePreviewer"));
}

// After preparation processedData equals one of the two members, so exactly the other one is
// deleted here and each object is freed once. Before preparation both are null, and deleting null
// does nothing.
SpsCurvePreviewer::~SpsCurvePreviewer()
{
    // The base deletes the data shown.
    if (averagedData != processedData) {
        delete averagedData;
    }
    if (singleData != processedData) {
        delete singleData;
    }
}

void SpsCurvePreviewer::prepareDisplay()
{
    // Set before anything else because refreshScale, reached at the end through
    // applyAveragedSetting, reads it to decide how the linear scale is derived.
    decibelScaled = CurveValues::isDecibelUnit(CurveValues::getChannelUnitText(getOwnChannelDescription()));
    Previewer::setLogarithmicScaled(decibelScaled);
    singleData = processedData;
    singleData->setFullProcessing(true);

    const QVector<Store::BrickletDescriptor*> list = singleData->getBricklets();
    // The average is built in a separate object so that the single sweep stays intact for
    // switching back. The unique_ptr frees it if the processing throws.
    auto averages = std::make_unique<ProcessedBrickletData>(singleData->getBrickletDescriptor(), &list, false);
    averages->setFullProcessing(true);
    {
        SpsCurveBrickletDataProcessor processor(averages.get());
        processor.processBrickletData();
    }
    if (!averages->hasData()) {
        // Nothing averaged: the single curve stands for the average.
        *averages = *singleData;
        // The variant serves as the number of bricklets averaged. Setting 1 on the copied single
        // sweep makes the test below switch averaging off, as there is nothing to average.
        averages->setVariant(1);
    }
    averagedData = averages.release();

    if (averagedData->getVariant() <= 1) {
        setAveraged(false);
    } else {
        setAveragingAvailable(true);
        // Dropped data starts with the single sweep, yet averaging stays available for selection.
        if (singleData->isFromDrop()) {
            setAveraged(false);
        }
    }
    applyAveragedSetting();
}

void SpsCurvePreviewer::applyAveragedSetting()
{
    // Both data sets exist only once prepareDisplay has run; until then the flag is merely stored
    // and takes effect there.
    if (averagedData == nullptr || singleData == nullptr) {
        return;
    }
    bricklets.clear();
    if (isAveraged()) {
        processedData = averagedData;
        for (Store::BrickletDescriptor* bricklet : averagedData->getBricklets()) {
            bricklets.push_back(bricklet);
        }
    } else {
        processedData = singleData;
        bricklets.push_back(singleData->getBrickletDescriptor());
    }
    // The cached rendering still shows the other data set. processedData has to be switched before
    // this point, since refreshScale below reads its minimum and maximum.
    setCacheValid(false);
    if (!ids.isEmpty()) {
        // Passes a copy, so the argument does not alias the ids member while the base works on it.
        CurvePreviewer::setIds(QVector<int>(ids));
    }
    refreshScale();
}

// The new bricklet is added in a scratch object that starts from the present average. If
// addToAverage throws, the scratch object is dropped and the average, its bricklet list and the
// display stay as they were; the bricklet is not listed, so a later call with it tries again.
void SpsCurvePreviewer::appendBricklet(const Store::BrickletDescriptor* bricklet)
{
    if (averagedData == nullptr || bricklet == nullptr) {
        return;
    }
    QVector<Store::BrickletDescriptor*> list = averagedData->getBricklets();
    auto* added = const_cast<Store::BrickletDescriptor*>(bricklet);
    if (list.contains(added)) {
        return;
    }
    list.append(added);
    auto grown = std::make_unique<ProcessedBrickletData>(averagedData->getBrickletDescriptor(), &list, false);
    grown->setFullProcessing(true);
    grown->getPointList0() = averagedData->getPointList0();
    grown->getPointList1() = averagedData->getPointList1();
    grown->getMissingForwardPoints() = averagedData->getMissingForwardPoints();
    grown->getMissingBackwardPoints() = averagedData->getMissingBackwardPoints();
    grown->setMinimumValue(averagedData->getMinimum());
    grown->setMaximumValue(averagedData->getMaximum());
    try {
        SpsCurveBrickletDataProcessor processor(grown.get());
        processor.addToAverage(added);
    } catch (const Base::Exception& error) {
        BASE_TRACE(L"Main", Base::Warning,
                   L"SpsCurvePreviewer: the continuing bricklet is not averaged: " << error.getMessage());
        return;
    } catch (const std::exception& error) {
        BASE_TRACE(L"Main", Base::Warning,
                   L"SpsCurvePreviewer: the continuing bricklet is not averaged: " << error.what());
        return;
    }
    // The results are copied into the existing object instead of swapping the pointer, because
    // processedData may point to the same object and would be left dangling.
    averagedData->setBricklets(grown->getBricklets());
    averagedData->getPointList0() = grown->getPointList0();
    averagedData->getPointList1() = grown->getPointList1();
    averagedData->getMissingForwardPoints() = grown->getMissingForwardPoints();
    averagedData->getMissingBackwardPoints() = grown->getMissingBackwardPoints();
    averagedData->setMinimumValue(grown->getMinimum());
    averagedData->setMaximumValue(grown->getMaximum());
    // Keeps the variant equal to the number of bricklets: three averaged plus this one gives 4.
    averagedData->setVariant(list.size());

    PreviewManager& manager = PreviewManager::getInstance();
    if (linkedBricklet == nullptr && findReferencedBricklet(processedData)) {
        manager.requestUpdatePropertySheet(this);
    }
    // Only makes the choice available. The averaged flag is not touched, so a previewer that began
    // with the single sweep keeps showing it until the setting is changed.
    if (!isAveragingAvailable() && hasNeighbourBricklet(processedData)) {
        setAveragingAvailable(true);
        manager.requestUpdatePropertySheet(this);
    }
    applyAveragedSetting();
    updateScales();
    manager.requestUpdatePreviewSlots(this);
}

void SpsCurvePreviewer::refreshScale()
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
        convertPointLists(channel, processedData);
        // Parts "dB" and "V", for example, give "dBV" on the decibel scale and "V" on the linear
        // one. With a single part both units keep their earlier values.
        if (parts.size() > 1) {
            decibelScale.unit = parts[0] + parts[1];
            linearScale.unit = parts[1];
        }
    } else {
        linearScale.unit = unit;
    }
    xScale = horizontalAxis(axis, scan);

    const double minimum = processedData->getMinimum();
    const double maximum = processedData->getMaximum();
    const AxisText vertical = verticalAxis(channel, minimum, maximum);
    if (decibelScaled) {
        decibelScale.start = vertical.start;
        decibelScale.width = vertical.width;
        // The linear width comes from converting both ends and subtracting, because a decibel span
        // has no fixed linear size: for amplitudes, 20 dB covers 0.9 between 0.1 and 1 but 9
        // between 1 and 10.
        linearScale.start = CurveValues::decibelToLinear(vertical.start);
        linearScale.width = CurveValues::applyTransferFunctionToLinear(-minimum, channel) -
            CurveValues::applyTransferFunctionToLinear(-maximum, channel);
    } else {
        linearScale.start = vertical.start;
        linearScale.width = vertical.width;
    }
    updateScales();
}

void SpsCurvePreviewer::updateScales()
{
    setXAxis(xScale.label, xScale.unit, xScale.start, xScale.width, 100, 1.0);
    // Both scales are kept ready by refreshScale, so changing between logarithmic and linear
    // display needs only this call.
    const AxisText& vertical = logarithmicScaled ? decibelScale : linearScale;
    setYAxis(vertical.label, vertical.unit, vertical.start, vertical.width, 100, 1.0);
}

QPixmap SpsCurvePreviewer::getLinkedPixmap(const QSize& size)
{
    if (linkedBricklet == nullptr) {
        return QPixmap();
    }
    Store::SpsPosition position;
    const bool positioned = getBrickletDescriptor() != nullptr && getBrickletDescriptor()->getSpsPosition(&position);
    // Owns the image previewer for the rest of this method; the image pointer must not be kept
    // beyond it, which is why the pixmap and the marker are stored as values.
    const TemporaryPreviewer temporary(linkedBricklet);
    auto* image = dynamic_cast<ImagePreviewer*>(temporary.get());
    if (image == nullptr) {
        return QPixmap();
    }
    const int id = image->getIdForDirection(positioned ? position.dataIdInfo.itemIndex : 0);
    linkedPixmap = image->renderPixmap(id);
    markerPosition = QPointF(position.physicalX, position.physicalY);
    // Checked while the position is still physical, before mapToPlot turns it into pixels of a
    // rectangle of the requested size. Without a stored position the test fails and the default
    // coordinates are never mapped or drawn.
    markerShown = positioned && isFiniteLinkPoint(markerPosition);
    if (markerShown) {
        image->mapToPlot(QRect(QPoint(0, 0), size), markerPosition);
    }
    return LinkedPreviewer::getLinkedPixmap(size);
}

void SpsCurvePreviewer::paintLinkedMarkers(QPainter* painter, const QRect& rect)
{
    if (markerShown) {
        drawMarker(painter, rect, markerPosition, 0);
    }
}

int SpsCurvePreviewer::getLinkedPreviewKey(Previewer* previewer)
{
    // Uses the same direction as getLinkedPixmap, so the key names the image on which the marker
    // is shown. Any other kind of previewer, or null, gives 0.
    const auto* image = dynamic_cast<SpmImagePreviewer*>(previewer);
    return image != nullptr ? image->getIdForDirection(spsDirection(getBrickletDescriptor())) : 0;
}

ForceCurvePreviewer::ForceCurvePreviewer(ProcessedBrickletData* data) : SpsCurvePreviewer(data)
{
    // Runs after the base constructor and so replaces the object name set there.
    setObjectName(QStringLiteral("ForceCurvePreviewer"));
}

void ForceCurvePreviewer::prepareDisplay()
{
    SpsCurvePreviewer::prepareDisplay();
}

AtMaCurvePreviewer::AtMaCurvePreviewer(ProcessedBrickletData* data) : CurvePreviewer(data), LinkedPreviewer(data)
{
    setObjectName(QStringLiteral("AtMaCurvePreviewer"));
}

QPixmap AtMaCurvePreviewer::getLinkedPixmap(const QSize& size)
{
    if (linkedBricklet == nullptr) {
        return QPixmap();
    }
    Store::ProfileLocations locations;
    const bool located = getBrickletDescriptor() != nullptr && getBrickletDescriptor()->getProfileLocations(&locations);
    const TemporaryPreviewer temporary(linkedBricklet);
    auto* image = dynamic_cast<ImagePreviewer*>(temporary.get());
    if (image == nullptr) {
        return QPixmap();
    }
    const int id = image->getIdForDirection(located ? locations.dataIdInfo.itemIndex : 0);
    image->clearIdFlag(id);
    linkedPixmap = image->renderPixmap(id);
    QPointF start(locations.physicalX1, locations.physicalY1);
    QPointF end(locations.physicalX2, locations.physicalY2);
    // One unusable end suppresses the whole arrow. profileLine then keeps its previous value, so
    // profileShown has to be tested before the line is used.
    profileShown = located && isFiniteLinkPoint(start) && isFiniteLinkPoint(end);
    if (profileShown) {
        const QRect rect(QPoint(0, 0), size);
        image->mapToPlot(rect, start);
        image->mapToPlot(rect, end);
        profileLine = QLineF(start, end);
    }
    return LinkedPreviewer::getLinkedPixmap(size);
}

void AtMaCurvePreviewer::paintLinkedMarkers(QPainter* painter, const QRect& rect)
{
    if (profileShown) {
        drawArrow(painter, rect, profileLine, 0);
    }
}

int AtMaCurvePreviewer::getLinkedPreviewKey(Previewer* previewer)
{
    // Same rule as for spectroscopy curves, with the direction taken from the stored path instead
    // of a point.
    const auto* image = dynamic_cast<SpmImagePreviewer*>(previewer);
    return image != nullptr ? image->getIdForDirection(profileDirection(getBrickletDescriptor())) : 0;
}

}  // namespace Main
