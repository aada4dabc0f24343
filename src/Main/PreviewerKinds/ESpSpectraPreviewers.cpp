/*
 * Shows one spectrum, or the sum of several, as a curve, and renders a linked image with the
 * measured points marked on it. The spectra previewer holds both data sets side by side and hands
 * one at a time to its base, so switching needs no new processing. prepareDisplay must run first:
 * it fills both sets and their count ranges. applyAveragedSetting then picks one, and refreshScale
 * turns its range into axis labels. Bricklets that arrive later are added to the running sum, and
 * the same two steps bring the display up to date.
 */
#include "Main/PreviewerKinds/ESpSpectraPreviewers.h"

#include "Main/PreviewerKinds/AxisPreferences.h"
#include "Main/PreviewerKinds/ImagePreviewer.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Processing/ESpAveragingSpectraBrickletDataProcessor.h"
#include "Main/Processing/ESpSpectraBrickletDataProcessor.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/PropertySheets/PreviewerKind.h"

#include "Base/Core/Exception.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Markers/MarkerRecords.h"

#include <QPainter>

#include <cmath>

namespace Main {

// The property sheets tell this kind apart by its class.
[[maybe_unused]] const bool espSpectraPreviewerKindRegistered =
    (registerPreviewerKind<ESpSpectraPreviewer>(PreviewerKind::ESpSpectra), true);

namespace {

// One NaN or infinite coordinate is enough to leave a point undrawn.
bool isDrawableLinkPosition(const QPointF& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

}  // namespace

LinkedESpPreviewer::LinkedESpPreviewer(const ProcessedBrickletData* data)
    : LinkedPreviewer(data), measuredBricklet(data != nullptr ? data->getBrickletDescriptor() : nullptr)
{
}

// Keeps the asked length for the picture's longer side and shortens the other by the picture's
// ratio, rounding down. A 400 x 200 picture asked for at 300 x 300 gives 300 x 150; a square
// picture keeps the asked size.
QSize LinkedESpPreviewer::fitLinkedSize(const QSize& picture, const QSize& asked)
{
    QSize size = asked;
    // A null pixmap has size 0 x 0 and would lead to a meaningless ratio, so the asked size
    // stands.
    if (picture.width() <= 0 || picture.height() <= 0) {
        return size;
    }
    if (picture.height() > picture.width()) {
        size.setWidth(static_cast<int>(static_cast<qint64>(size.width()) * picture.width() / picture.height()));
    } else if (picture.width() > picture.height()) {
        size.setHeight(static_cast<int>(static_cast<qint64>(size.height()) * picture.height() / picture.width()));
    }
    return size;
}

// Besides returning the picture, this fills currentPoint and pointPositions, which
// paintLinkedMarkers reads, so it has to run before the markers are painted. Without a linked
// bricklet, a measured bricklet or its point record, the result is a null pixmap.
QPixmap LinkedESpPreviewer::getLinkedPixmap(const QSize& asked)
{
    if (linkedBricklet == nullptr || measuredBricklet == nullptr) {
        return QPixmap();
    }
    Store::MultiPointSupplementaryData record;
    if (!measuredBricklet->getMultiPointSupplementaryData(&record)) {
        return QPixmap();
    }
    currentPoint = record.pointIndex;
    // The linked image's previewer is made for the picture only and goes again at once.
    const TemporaryPreviewer temporary(linkedBricklet);
    auto* image = dynamic_cast<ImagePreviewer*>(temporary.get());
    if (image == nullptr) {
        return QPixmap();
    }
    linkedPixmap = image->renderPixmap(image->getIdForDirection(record.dataIdInfo.itemIndex));
    const QSize size = fitLinkedSize(linkedPixmap.size(), asked);
    pointPositions.clear();
    const QRect rect(QPoint(0, 0), size);
    // The coordinate lists are paired by index, so the shorter one sets the number of points.
    const size_t points = std::min(record.physicalX.size(), record.physicalY.size());
    for (size_t i = 0; i < points; ++i) {
        QPointF position(record.physicalX[i], record.physicalY[i]);
        // The position is mapped in place, relative to the fitted picture with its corner at 0, 0.
        // Positions therefore hold only for this size and are rebuilt on each call.
        image->mapToPlot(rect, position);
        pointPositions.append(position);
    }
    return LinkedPreviewer::getLinkedPixmap(size);
}

void LinkedESpPreviewer::paintLinkedMarkers(QPainter* painter, const QRect& rect)
{
    // Points that can't be drawn are skipped here rather than left out of the list, because
    // currentPoint is an index into the full list.
    for (int i = 0; i < pointPositions.size(); ++i) {
        if (isDrawableLinkPosition(pointPositions[i])) {
            PreviewRenderer::drawMarker(painter, rect, pointPositions[i], i == currentPoint ? 2 : 0);
        }
    }
}

int LinkedESpPreviewer::getLinkedPreviewKey(Previewer* previewer)
{
    const QVector<int> held = previewer != nullptr ? previewer->getIds() : QVector<int>();
    return held.isEmpty() ? 0 : held.front();
}

ESpSpectraPreviewer::ESpSpectraPreviewer(ProcessedBrickletData* data) : CurvePreviewer(data), LinkedESpPreviewer(data)
{
    // The axis choices are saved and loaded under this name, so it must be set before
    // loadPreferences runs.
    setObjectName(QStringLiteral("ESpCurvePreviewer"));
}

ESpSpectraPreviewer::~ESpSpectraPreviewer()
{
    // Before the data it was made for.
    summing.reset();
    // The base deletes the data shown.
    if (averagedData != processedData) {
        delete averagedData;
    }
    if (singleData != processedData) {
        delete singleData;
    }
}

// The data given to the constructor belongs to neither member and is deleted at the first switch.
// Later switches delete nothing, since the outgoing set is still held for switching back.
void ESpSpectraPreviewer::showData(ProcessedBrickletData* data)
{
    if (data == nullptr || data == processedData) {
        return;
    }
    if (processedData != averagedData && processedData != singleData) {
        delete processedData;
    }
    processedData = data;
}

void ESpSpectraPreviewer::prepareDisplay()
{
    loadPreferences();
    Store::BrickletDescriptor* bricklet = processedData->getBrickletDescriptor();

    singleData = new ProcessedBrickletData(bricklet, nullptr, false);
    singleData->setFullProcessing(true);
    {
        // This processor is needed only to read out the results, whereas the summing one is kept
        // so that appendBricklet can continue its sum.
        ESpSpectraBrickletDataProcessor processor(singleData);
        processor.processBrickletData();
        singleMinimum = processor.getMinimumCount();
        singleMaximum = processor.getMaximumCount();
        startEnergy = processor.getStartEnergy();
        energyWidth = processor.getRangeRoundedToStep();
        excitationEnergy = processor.getExcitationEnergy();
        dwellTime = processor.getDwellTime();
    }
    // Written as a negation so that NaN also rules out the binding energy, which is calculated
    // from the excitation energy.
    if (!(excitationEnergy > 0)) {
        setBindingEnergyUnavailable(true);
    }

    const QVector<Store::BrickletDescriptor*> list = processedData->getBricklets();
    averagedData = new ProcessedBrickletData(bricklet, &list, false);
    averagedData->setFullProcessing(true);
    summing = std::make_unique<ESpAveragingSpectraBrickletDataProcessor>(averagedData);
    summing->processBrickletData();
    averagedMinimum = summing->getMinimumCount();
    averagedMaximum = summing->getMaximumCount();

    // The variant is the number of spectra in the sum; with fewer than two there is nothing to
    // average.
    if (averagedData->getVariant() < 2) {
        setAveraged(false);
    } else {
        averagedCurveCount = averagedData->getVariant();
        setAveragingAvailable(true);
        // Must be read before applyAveragedSetting, which deletes this first data object.
        if (processedData->isFromDrop()) {
            setAveraged(false);
        }
    }
    setLinkedImageAvailable(linkedBricklet != nullptr);
    applyAveragedSetting();
}

void ESpSpectraPreviewer::applyAveragedSetting()
{
    QVector<const Store::BrickletDescriptor*>& shown = getBrickletsRef();
    if (averaged && averagedData != nullptr) {
        showData(averagedData);
        intensityStart = averagedMinimum;
        intensityWidth = averagedMaximum - averagedMinimum;
        shown.clear();
        for (Store::BrickletDescriptor* bricklet : averagedData->getBricklets()) {
            shown.append(bricklet);
        }
    } else if (singleData != nullptr) {
        showData(singleData);
        intensityStart = singleMinimum;
        intensityWidth = singleMaximum - singleMinimum;
        shown = {singleData->getBrickletDescriptor()};
    }
    setCacheValid(false);
    if (!ids.isEmpty()) {
        // The curve kept for the ids follows the data shown.
        idContents.clear();
        setIds(ids);
    }
    refreshScale();
}

void ESpSpectraPreviewer::refreshScale()
{
    if (intensityAxis == 0) {
        intensityText = AxisText{QStringLiteral("Intensity"), QStringLiteral("cts"), intensityStart, intensityWidth};
    } else if (intensityAxis == 1 && dwellTime > 0) {
        // The averaged curve is a sum, so its time is the dwell time of all its spectra: 1000
        // counts from 4 spectra of 0.5 s are divided by 2 and give 500 cts/s.
        const double divisor = averaged ? dwellTime * averagedCurveCount : dwellTime;
        if (divisor > 0) {
            intensityText = AxisText{QStringLiteral("Intensity"), QStringLiteral("cts/s"), intensityStart / divisor,
                                     intensityWidth / divisor};
        }
    }
    if (energyAxis == 0 || bindingEnergyUnavailable) {
        energyText = AxisText{QStringLiteral("Kinetic Energy"), QStringLiteral("eV"), startEnergy, energyWidth};
    } else if (energyAxis == 1) {
        // Binding energy falls as kinetic energy rises, hence the negative width. With an
        // excitation energy of 1500, a start of 1000 and a width of 20, the axis runs from 500
        // down to 480.
        energyText = AxisText{QStringLiteral("Binding Energy"), QStringLiteral("eV"), excitationEnergy - startEnergy,
                              -energyWidth};
    }
    setXAxis(energyText.label, energyText.unit, energyText.start, energyText.width, 100, 1.0);
    setYAxis(intensityText.label, intensityText.unit, intensityText.start, intensityText.width, 100, 1.0);
}

// Stores the choice and saves it only if it differs; the axis itself changes with the next
// refreshScale.
void ESpSpectraPreviewer::setEnergyAxis(int axis)
{
    const bool changed = axis != energyAxis;
    energyAxis = axis;
    if (changed) {
        savePreferences();
    }
}

void ESpSpectraPreviewer::setCountsMode(int mode)
{
    const bool changed = mode != intensityAxis;
    intensityAxis = mode;
    if (changed) {
        savePreferences();
    }
}

bool ESpSpectraPreviewer::savePreferences()
{
    return AxisPreferences::save(objectName(), energyAxis, intensityAxis);
}

bool ESpSpectraPreviewer::loadPreferences()
{
    return AxisPreferences::load(objectName(), energyAxis, intensityAxis);
}

// Returns the sum even while the single spectrum is shown, and null before prepareDisplay.
ProcessedBrickletData* ESpSpectraPreviewer::getProcessedData()
{
    return averagedData;
}

// Adds the spectrum to a temporary copy of the sum and takes the result over only on success, so a
// failure leaves points, range and bricklet list unchanged.
void ESpSpectraPreviewer::appendBricklet(const Store::BrickletDescriptor* bricklet)
{
    if (bricklet == nullptr || averagedData == nullptr || summing == nullptr) {
        return;
    }
    auto* added = const_cast<Store::BrickletDescriptor*>(bricklet);
    QVector<Store::BrickletDescriptor*> list = averagedData->getBricklets();
    list.append(added);
    // The merge starts from the running sum, whichever data are shown.
    ProcessedBrickletData merged(processedData->getBrickletDescriptor(), &list, false);
    merged.setFullProcessing(true);
    merged.getPointList0() = averagedData->getPointList0();
    merged.setMinimumValue(averagedData->getMinimum());
    merged.setMaximumValue(averagedData->getMaximum());
    merged.setVariant(averagedData->getVariant());
    summing->setProcessedBrickletData(&merged);
    try {
        summing->addSpectrum(added);
    } catch (const Base::Exception&) {
        // Logged where it failed; the sum stays as it was.
        summing->setProcessedBrickletData(averagedData);
        return;
    }
    // The processor outlives the local merged data, so it must point back to the lasting sum on
    // both the success and the failure path.
    summing->setProcessedBrickletData(averagedData);
    averagedData->setBricklets(list);
    averagedData->getPointList0() = merged.getPointList0();
    averagedData->setMinimumValue(merged.getMinimum());
    averagedData->setMaximumValue(merged.getMaximum());
    averagedData->setVariant(merged.getVariant());
    // The stored values are negated counts, so the ends swap: a stored range of -500 to -20 means
    // 20 to 500 counts. This has to be set before applyAveragedSetting copies it to the intensity
    // axis.
    averagedMinimum = -merged.getMaximum();
    averagedMaximum = -merged.getMinimum();
    if (merged.getVariant() >= 2) {
        averagedCurveCount = merged.getVariant();
    }

    PreviewManager& manager = PreviewManager::getInstance();
    // A bricklet that arrives late can be the first to make a link or an average possible, so both
    // are looked for again until found.
    if (linkedBricklet == nullptr && findReferencedBricklet(processedData)) {
        setLinkedImageAvailable(true);
        manager.requestUpdatePropertySheet(this);
    }
    if (!averagingAvailable && hasNeighbourBricklet(processedData)) {
        setAveragingAvailable(true);
        manager.requestUpdatePropertySheet(this);
    }
    // Refreshes the scales too.
    applyAveragedSetting();
    manager.requestUpdatePreviewSlots(this);
}

}  // namespace Main
