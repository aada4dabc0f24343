#include "Main/PreviewerKinds/ESpSnapshotPreviewer.h"

#include "Main/PreviewerKinds/AxisPreferences.h"
#include "Main/PreviewerKinds/CurvePreviewer.h"
#include "Main/PreviewerKinds/CurveValues.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Processing/ESpAveragingSpectraBrickletDataProcessor.h"
#include "Main/Processing/ESpSpectraDataProcessor.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/PropertySheets/PreviewerKind.h"
#include "Main/Strings/StringConversions.h"

#include "Base/Core/Exception.h"
#include "Base/ESpectroscopy/Regression.h"
#include "Base/Logging/LogManager.h"
#include "Base/Numeric/Math.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

namespace Main {

// The property sheets tell this kind apart by its class.
[[maybe_unused]] const bool espSnapshotPreviewerKindRegistered =
    (registerPreviewerKind<ESpSnapshotPreviewer>(PreviewerKind::ESpSnapshot), true);

namespace {

const int snapshotContentType = qRegisterMetaType<SnapshotContent>();

// The located trace, the short error-log text and the exception, as the processors fail.
[[noreturn]] void failSnapshot(const Base::String& detail, int line, const Base::String& text)
{
    BASE_TRACE(L"Main", Base::Error,
               detail + L" - line " + Base::String(std::to_wstring(line)) + L" in " + sourceFileName(__FILE__));
    BASE_ERRLOG(L"Main", Base::Error, text);
    throw Base::Exception(text);
}

double snapshotFiniteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

int snapshotClampToInt(double value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    return static_cast<int>(
        std::max<double>(std::min<double>(value, std::numeric_limits<int>::max()), std::numeric_limits<int>::min()));
}

// The continuous-snapshot processor with the point count of its snapshot axis.
class SequenceProcessor : public ESpContinuousSnapshotBrickletDataProcessor {
public:
    using ESpContinuousSnapshotBrickletDataProcessor::ESpContinuousSnapshotBrickletDataProcessor;
    int64_t getSnapshotPointCount() const { return snapshotAxis != nullptr ? snapshotAxis->m_numberOfClocks : 0; }
};

// The spectra data processor with the snapshot values it reads.
class SequenceParameters : public ESpSpectraDataProcessor {
public:
    using ESpSpectraDataProcessor::ESpSpectraDataProcessor;
    double getThresholdStart() const { return thresholdStart; }
    double getThresholdStep() const { return thresholdStep; }
    double getInterSnapshotDelay() const { return interSnapshotDelay; }
};

}  // namespace

void ChannelEnergyCalibration::calibrate(const std::vector<double>& values, const std::vector<bool>& flags,
                                         double centreEnergy, double passValue, double& startEnergy, double& endEnergy)
{
    if (values.size() != flags.size()) {
        failSnapshot(L"Vector sizes do not match. ", __LINE__, L"Vector sizes do not match. ");
    }
    const size_t n = values.size();
    const size_t border = n == 128 ? 20 : 0;
    const std::vector<double> ordered = reorderFromCentre(values);
    std::vector<double> x;
    std::vector<double> y;
    for (size_t i = border; i + border < n; ++i) {
        if (flags[i]) {
            x.push_back(static_cast<double>(i));
            y.push_back(ordered[i]);
        }
    }
    double intercept = 0.0;
    double slope = 0.0;
    if (x.size() > 1 && !Base::Regression::linearRegression(x, y, intercept, slope)) {
        intercept = 0.0;
        slope = 0.0;
    }
    const std::vector<bool> orderedFlags = reorderFromCentre(flags);
    int first = -1;
    int last = -1;
    for (size_t i = 0; i < n; ++i) {
        if (orderedFlags[i]) {
            first = first < 0 ? static_cast<int>(i) : first;
            last = static_cast<int>(i);
        }
    }
    startEnergy = (intercept + slope * first) * passValue + centreEnergy;
    endEnergy = (intercept + slope * last) * passValue + centreEnergy;
}

ESpSnapshotPreviewer::ESpSnapshotPreviewer(ProcessedBrickletData* data)
    : ImagePreviewer(data), LinkedESpPreviewer(data), plotRect(0, 0, 100, 100)
{
    setObjectName(QStringLiteral("ESpSnapshotPreviewer"));
}

ESpSnapshotPreviewer::~ESpSnapshotPreviewer() = default;

void ESpSnapshotPreviewer::prepareDisplay()
{
    Previewer::prepareDisplay();
    loadPreferences();
    const int flags = processedData->getVariant();
    setStitchMode((flags & 1) != 0);
    thresholdScan = (flags & 2) != 0;
    setCurveDisplay(isStitchMode());

    SequenceProcessor processor(processedData);
    SequenceParameters spectra(&processor, processedData);
    spectra.readChannelParameters();
    bool constantAnalyserEnergy = false;
    spectra.getAnalyserSettings(passValue, centreEnergy, excitationEnergy, constantAnalyserEnergy);
    dwellTime = spectra.getDwellTime();

    const std::vector<double> dispersion = spectra.getDispersionFactors();
    if (!dispersion.empty() && !stitchMode) {
        std::vector<bool> enabled = spectra.getChannelFlags();
        if (enabled.size() != static_cast<size_t>(spectra.getChannelCount())) {
            enabled.assign(static_cast<size_t>(std::max(spectra.getChannelCount(), 0)), true);
        }
        ChannelEnergyCalibration::calibrate(dispersion, enabled, centreEnergy, passValue, startEnergy, endEnergy);
    } else {
        startEnergy = spectra.getStartEnergy();
        endEnergy = spectra.getEndEnergy();
    }
    // Energies that cannot be drawn fall back to those of the parameters, then to 0.
    startEnergy = snapshotFiniteOr(startEnergy, snapshotFiniteOr(spectra.getStartEnergy(), 0.0));
    endEnergy = snapshotFiniteOr(endEnergy, snapshotFiniteOr(spectra.getEndEnergy(), startEnergy));
    energyWidth = endEnergy - startEnergy;

    QVector<const Store::BrickletDescriptor*>& shown = getBrickletsRef();
    shown.clear();
    for (Store::BrickletDescriptor* bricklet : processedData->getBricklets()) {
        shown.append(bricklet);
    }
    thresholdStart = snapshotFiniteOr(spectra.getThresholdStart(), 0.0);
    thresholdStep = snapshotFiniteOr(spectra.getThresholdStep(), 0.0);
    if (thresholdScan) {
        setEnergyAxis(2);
    }
    const std::vector<bool>& channelFlags = spectra.getChannelFlags();
    leadingDisabledChannels = 0;
    while (leadingDisabledChannels < static_cast<int>(channelFlags.size()) && !channelFlags[leadingDisabledChannels]) {
        ++leadingDisabledChannels;
    }
    trailingDisabledChannels = 0;
    while (trailingDisabledChannels < static_cast<int>(channelFlags.size()) &&
           !channelFlags[channelFlags.size() - 1 - trailingDisabledChannels]) {
        ++trailingDisabledChannels;
    }
    if (!(excitationEnergy > 0)) {
        setBindingEnergyUnavailable(true);
    }

    processedData->setFullProcessing(true);
    processor.processBrickletData();
    snapshotCount = processor.getSnapshotCount();
    totalTime = snapshotFiniteOr(
        (spectra.getInterSnapshotDelay() + dwellTime) * static_cast<double>(processor.getSnapshotPointCount()), 0.0);
    idCount = 1;

    const int w = windowBytes();
    const int total = sequenceBytes();
    windowCount = total / w;
    windowIndex = processedData->getVariant();
    windowOffset = (windowCount - windowIndex - 1) * w;
    clampWindow();
    windowTail = std::max(total - static_cast<int>(processedData->getImageData0().size()) - windowOffset, 0);

    prepareScales();
    tools.append(VerticalDrag);
    setLinkedImageAvailable(linkedBricklet != nullptr);
    firstCurveColour = Qt::cyan;
    secondCurveColour = Qt::green;
}

int ESpSnapshotPreviewer::windowBytes() const
{
    const size_t size = processedData->getImageData0().size();
    return size == 0 ? 1 : static_cast<int>(std::min<size_t>(size, std::numeric_limits<int>::max()));
}

int ESpSnapshotPreviewer::sequenceBytes() const
{
    return static_cast<int>(std::min<size_t>(processedData->getImageData1().size(), std::numeric_limits<int>::max()));
}

void ESpSnapshotPreviewer::clampWindow()
{
    // A sequence shorter than a window shows its start.
    windowOffset = std::max(std::min(windowOffset, sequenceBytes() - windowBytes()), 0);
}

void ESpSnapshotPreviewer::prepareScales()
{
    const Store::BrickletDescriptor* bricklet = getBrickletDescriptor();
    channel = CurveValues::getChannelDescription(bricklet);
    const double minimum = processedData->getMinimum();
    const double maximum = processedData->getMaximum();
    double d =
        CurveValues::applyTransferFunction(maximum, channel) - CurveValues::applyTransferFunction(minimum, channel);
    double start = 0.0;
    if (d < 0) {
        start = CurveValues::applyTransferFunction(-minimum, channel);
        d = -d;
    } else {
        start = CurveValues::applyTransferFunction(-maximum, channel);
    }
    d = snapshotFiniteOr(d, 0.0);
    start = snapshotFiniteOr(start, 0.0);

    const Store::DSPFInChunkCCS* ccs = bricklet != nullptr ? bricklet->getChunkCCS() : nullptr;
    if (bricklet != nullptr && ccs != nullptr) {
        for (const Store::ChunkCCS::AxisDescription& axis : bricklet->getAxisDescriptions()) {
            if (!CurveValues::getNameAfterScope(axis.m_name).contains(QStringLiteral("Channel number"))) {
                continue;
            }
            Store::ChunkCCS::ScanDescription scan;
            if (!ccs->getScanDescription(axis.m_axisID, scan)) {
                continue;
            }
            channelAxisFound = true;
            const QString unit = toQString(scan.m_unit);
            const int64_t count = scan.m_values.m_count;
            if (count == 1) {
                channelAxis = AxisSettings(QStringLiteral("Channel"), unit, 1.0, -1.0, 100, 0.0);
                kineticAxis = AxisSettings(QStringLiteral("Kinetic Energy"), QStringLiteral("eV"), startEnergy, 0.00001,
                                           100, 1.0);
                bindingAxis = AxisSettings(QStringLiteral("Binding Energy"), QStringLiteral("eV"),
                                           excitationEnergy - startEnergy, 0.00001, 100, 1.0);
            } else {
                const int64_t n = scan.m_values.m_forwardAndBack ? count / 2 - 1 : count - 1;
                const double step = snapshotFiniteOr(scan.m_values.m_step, 0.0);
                const int x = snapshotClampToInt(static_cast<double>(n) * step);
                channelAxis = AxisSettings(
                    QStringLiteral("Channel"), unit, static_cast<double>(x) - trailingDisabledChannels,
                    static_cast<double>(leadingDisabledChannels + trailingDisabledChannels) - x, 100, -step);
                kineticAxis = AxisSettings(QStringLiteral("Kinetic Energy"), QStringLiteral("eV"), startEnergy,
                                           energyWidth, 100, 1.0);
                bindingAxis = AxisSettings(QStringLiteral("Binding Energy"), QStringLiteral("eV"),
                                           excitationEnergy - startEnergy, -energyWidth, 100, 1.0);
            }
        }
    }
    const QString unit = CurveValues::getChannelUnitText(channel);
    countsAxis = AxisSettings(QStringLiteral("Intensity"), unit, snapshotCount * start, snapshotCount * d, 100, 1.0);
    if (Base::Math::equal(dwellTime, 0.0, Base::Math::EPSILON_D)) {
        failSnapshot(L"Missing parameter data, _dwellTime == 0", __LINE__, L"Internal data error");
    }
    rateAxis = AxisSettings(QStringLiteral("Intensity"), unit + QStringLiteral("/s"), start / dwellTime, d / dwellTime,
                            100, 1.0);
    updateScales();
}

AxisSettings ESpSnapshotPreviewer::getImageAxis() const
{
    const int height = processedData->getHeight();
    AxisSettings axis(QString(), QString(), 0.0, height, 100, getYScan().factor);
    if (thresholdScan) {
        axis.label = QStringLiteral("Threshold");
        axis.unit = QStringLiteral("V");
        axis.offset = thresholdStart;
        axis.length = thresholdStep * height;
        return axis;
    }
    const double w = windowBytes();
    axis.offset = windowTail * (height / w);
    axis.label = QStringLiteral("Index");
    if (totalTime != 0 && !stitchMode && height != 0) {
        axis.label = QStringLiteral("Time");
        axis.unit = QStringLiteral("s");
        axis.offset = (totalTime / height) * axis.offset;
        axis.length = totalTime;
    }
    return axis;
}

void ESpSnapshotPreviewer::applyAxis(PreviewRenderer& renderer, const AxisSettings& settings, bool horizontal)
{
    if (horizontal) {
        renderer.setXAxis(settings.label, settings.unit, settings.offset, settings.length, settings.size,
                          settings.factor);
    } else {
        renderer.setYAxis(settings.label, settings.unit, settings.offset, settings.length, settings.size,
                          settings.factor);
    }
}

void ESpSnapshotPreviewer::updateScales()
{
    if (curveDisplay) {
        applyAxis(*this, intensityAxis == 0 ? countsAxis : intensityAxis == 1 ? rateAxis : AxisSettings(), false);
    } else {
        applyAxis(*this, getImageAxis(), false);
    }
    if (energyAxis == 0 || (energyAxis == 2 && stitchMode) || (energyAxis == 1 && bindingEnergyUnavailable)) {
        applyAxis(*this, kineticAxis, true);
    } else if (energyAxis == 1) {
        applyAxis(*this, bindingAxis, true);
    } else if (energyAxis == 2) {
        applyAxis(*this, channelAxis, true);
    }
}

void ESpSnapshotPreviewer::dragVertically(int dy)
{
    const int w = static_cast<int>(processedData->getImageData0().size());
    const int height = processedData->getHeight();
    // Without a window there is nothing to move.
    if (!verticalDragActive || w <= 0 || height <= 0) {
        return;
    }
    const int total = sequenceBytes();
    const qint64 moved = static_cast<qint64>(windowOffset) - static_cast<qint64>(dy) * (w / height);
    windowOffset = static_cast<int>(std::max<qint64>(std::min<qint64>(moved, total - w), 0));
    windowTail = std::max(total - w - windowOffset, 0);
    windowIndex = windowTail / w + (windowTail % w > w / 2 ? 1 : 0);
    updateScales();
    setCacheValid(false);
}

QPixmap ESpSnapshotPreviewer::renderPixmap(int id)
{
    if (curveDisplay) {
        QPixmap pixmap(plotRect.size());
        if (!idContents.contains(id) || pixmap.isNull()) {
            return pixmap;
        }
        pixmap.fill(Qt::black);
        leftCaption = channelNameState ? getChannelGroupName() : QString();
        rightCaption = runScanCycleState ? getRunScanCycle() : QString();
        const QRect drawing(0, 0, plotRect.width(), plotRect.height() - 1);
        QPainter painter(&pixmap);
        if (!processedData->getPointList0().isEmpty()) {
            drawPointList(&painter, processedData, drawing, processedData->getPointList0(), firstCurveColour,
                          processedData->getMissingForwardPoints());
        }
        if (!processedData->getPointList1().isEmpty()) {
            drawPointList(&painter, processedData, drawing, processedData->getPointList1(), secondCurveColour,
                          processedData->getMissingBackwardPoints());
        }
        painter.end();
        if (!cacheValid) {
            idColors.insert(id, QColor::fromRgba(getContrastingColor(pixmap, pixmap.rect())));
            setCacheValid(true);
        }
        return pixmap;
    }
    QPixmap pixmap(std::max(processedData->getWidth(), 0), std::max(processedData->getHeight(), 0));
    if (cacheValid && pixmapCache.contains(id)) {
        return pixmapCache.value(id);
    }
    if (!idContents.contains(id) || pixmap.isNull()) {
        return pixmap;
    }
    pixmap.fill(Qt::transparent);
    updateCaptions();
    rightCaption = runScanCycleState ? getRunScanCycle() : QString();
    const std::vector<unsigned char>& sequence = processedData->getImageData1();
    const size_t w = processedData->getImageData0().size();
    const size_t from = std::min(static_cast<size_t>(std::max(windowOffset, 0)), sequence.size());
    std::vector<unsigned char> window(sequence.begin() + static_cast<std::ptrdiff_t>(from),
                                      sequence.begin() +
                                          static_cast<std::ptrdiff_t>(std::min(sequence.size(), from + w)));
    // A short last window is drawn with its missing lines left empty.
    window.resize(w, 0);
    drawIdImage(window, pixmap, id, QRect(QPoint(0, 0), pixmap.size()));
    return pixmap;
}

void ESpSnapshotPreviewer::paint(QPainter* painter, int id, const QRect& target)
{
    if (!curveDisplay) {
        plotRect = paintImage(painter, id, target, 1.0);
        return;
    }
    plotRect = QRect(QPoint(0, 0), target.size());
    if (axesState) {
        fillBackground(painter, plotRect, getBackgroundColor(painter));
        adjustPlotRect(plotRect);
    }
    painter->save();
    painter->drawPixmap(plotRect, renderPixmap(id));
    drawCaptions(painter, plotRect);
    painter->restore();
    drawAxes(painter, plotRect);
}

void ESpSnapshotPreviewer::setIds(const QVector<int>& newIds)
{
    Previewer::setIds(newIds);
    if (newIds.isEmpty()) {
        return;
    }
    const int first = newIds.front();
    idContents.remove(first);
    if ((curveDisplay && !processedData->getPointList0().isEmpty()) ||
        (!curveDisplay && !processedData->getImageData0().empty())) {
        idContents.insert(first, QVariant::fromValue(SnapshotContent{this}));
        idDirections.insert(first, 0);
    }
    idFlags.insert(first, processedData->isFwdUpIncomplete());
}

bool ESpSnapshotPreviewer::hasSameData(const QVariant& data, int id) const
{
    if (data.userType() != snapshotContentType || !idContents.contains(id)) {
        return false;
    }
    const ESpSnapshotPreviewer* other = data.value<SnapshotContent>().previewer;
    if (other == nullptr || other->curveDisplay != curveDisplay) {
        return false;
    }
    if (curveDisplay) {
        const QVector<QPointF>& own = processedData->getPointList0();
        const QVector<QPointF>& theirs = other->processedData->getPointList0();
        return !own.isEmpty() && !theirs.isEmpty() && own == theirs;
    }
    return processedData->getImageData0() == other->processedData->getImageData0();
}

QString ESpSnapshotPreviewer::getRunScanCycle()
{
    const QVector<Store::BrickletDescriptor*> list = processedData->getBricklets();
    if (list.isEmpty()) {
        return Previewer::getRunScanCycle();
    }
    const Store::BrickletDescriptor* shown = list[std::max(std::min(windowIndex, list.size() - 1), 0)];
    if (shown == nullptr) {
        return Previewer::getRunScanCycle();
    }
    return QStringLiteral("%1-%2 of %3").arg(shown->getRunCycle()).arg(shown->getScanCycle()).arg(list.size());
}

void ESpSnapshotPreviewer::appendBricklet(const Store::BrickletDescriptor* bricklet)
{
    if (bricklet == nullptr) {
        return;
    }
    auto* added = const_cast<Store::BrickletDescriptor*>(bricklet);
    QVector<Store::BrickletDescriptor*> list = processedData->getBricklets();
    list.append(added);
    ProcessedBrickletData merged(processedData->getBrickletDescriptor(), &list, false);
    merged.getImageData1() = processedData->getImageData1();
    merged.getPointList0() = processedData->getPointList0();
    merged.setWidth(processedData->getWidth());
    merged.setHeight(processedData->getHeight());
    merged.setFullProcessing(true);
    {
        ESpContinuousSnapshotBrickletDataProcessor processor(&merged);
        processor.getSnapshotCount() = snapshotCount;
        try {
            processor.addSnapshot(added);
        } catch (const Base::Exception&) {
            // Logged where it failed; the sequence stays as it was.
            return;
        }
        snapshotCount = processor.getSnapshotCount();
    }
    getBrickletsRef().append(bricklet);
    // The window keeps its place and its size: a bricklet of other sizes does not change it.
    processedData->setBricklets(list);
    processedData->getImageData1() = std::move(merged.getImageData1());
    processedData->getPointList0() = merged.getPointList0();
    processedData->setMinimumValue(merged.getMinimum());
    processedData->setMaximumValue(merged.getMaximum());
    setCacheValid(false);

    PreviewManager& manager = PreviewManager::getInstance();
    if (linkedBricklet == nullptr && findReferencedBricklet(processedData)) {
        setLinkedImageAvailable(true);
        manager.requestUpdatePropertySheet(this);
    }
    manager.requestUpdatePreviewSlots(this);

    if (channel != nullptr) {
        double d =
            std::trunc(snapshotFiniteOr(CurveValues::applyTransferFunction(processedData->getMaximum(), channel) -
                                            CurveValues::applyTransferFunction(processedData->getMinimum(), channel),
                                        0.0));
        double start = 0.0;
        if (d < 0) {
            start = CurveValues::applyTransferFunction(-processedData->getMinimum(), channel);
            d = -d;
        } else {
            start = CurveValues::applyTransferFunction(-processedData->getMaximum(), channel);
        }
        start = std::trunc(snapshotFiniteOr(start, 0.0));
        countsAxis.offset = start;
        countsAxis.length = d;
        if (!Base::Math::equal(dwellTime, 0.0, Base::Math::EPSILON_D)) {
            rateAxis.offset = start / dwellTime;
            rateAxis.length = d / dwellTime;
        }
        updateScales();
    }
}

void ESpSnapshotPreviewer::setEnergyAxis(int axis)
{
    energyAxis = axis;
    savePreferences();
}

void ESpSnapshotPreviewer::setCountsMode(int mode)
{
    intensityAxis = mode;
    savePreferences();
}

void ESpSnapshotPreviewer::setCurveDisplay(bool curve)
{
    curveDisplay = curve;
    setCacheValid(false);
    if (!ids.isEmpty()) {
        // What the id holds follows the display mode.
        setIds(ids);
    }
}

bool ESpSnapshotPreviewer::savePreferences()
{
    return AxisPreferences::save(objectName(), energyAxis, intensityAxis);
}

bool ESpSnapshotPreviewer::loadPreferences()
{
    return AxisPreferences::load(objectName(), energyAxis, intensityAxis);
}

}  // namespace Main
