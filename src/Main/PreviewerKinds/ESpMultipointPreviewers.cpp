#include "Main/PreviewerKinds/ESpMultipointPreviewers.h"

#include "Main/Previewers/PreviewManager.h"
#include "Main/Processing/ESpDemMultipointBrickletDataProcessor.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/PropertySheets/PreviewerKind.h"

#include "Base/Numeric/Math.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Markers/MarkerRecords.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace Main {

// The property sheets tell this kind apart by its class.
[[maybe_unused]] const bool espMultipointPreviewerKindRegistered =
    (registerPreviewerKind<ESpDemMultipointPreviewer>(PreviewerKind::ESpDemMultipoint), true);

ESpDemMultipointPreviewer::ESpDemMultipointPreviewer(ProcessedBrickletData* data)
    : ESpSpectraPreviewer(data), ESpImagePropertiesHolder(this)
{
    setObjectName(QStringLiteral("PathSpectroscopyPreviewer"));
}

ESpDemMultipointPreviewer::~ESpDemMultipointPreviewer() = default;

void ESpDemMultipointPreviewer::prepareDisplay()
{
    Previewer::prepareDisplay();
    setLinkedImageAvailable(linkedBricklet != nullptr);
    refreshScale();
}

void ESpDemMultipointPreviewer::setPBSetIndex(int index)
{
    ESpSpectraPreviewer::setPBSetIndex(index);
    ESpImagePropertiesHolder::setPBSetIndex(index);
}

ESpDemMultipointBrickletDataProcessor* ESpDemMultipointPreviewer::asOwnProcessor(BrickletDataProcessor* kept) const
{
    return dynamic_cast<ESpDemMultipointBrickletDataProcessor*>(kept);
}

std::unique_ptr<ESpDemMultipointBrickletDataProcessor>
ESpDemMultipointPreviewer::makeProcessor(ProcessedBrickletData* data) const
{
    return std::make_unique<ESpDemMultipointBrickletDataProcessor>(data);
}

BrickletDataProcessor* ESpDemMultipointPreviewer::getProcessor(ProcessedBrickletData* data)
{
    if (processor == nullptr) {
        processor = asOwnProcessor(PreviewManager::getInstance().getProcessor(this));
    }
    if (processor != nullptr && data != nullptr) {
        processor->setProcessedBrickletData(data);
    }
    return processor;
}

void ESpDemMultipointPreviewer::setProcessorPBSetIndex(int index)
{
    if (processor != nullptr) {
        processor->setSelectedSet(index);
    }
}

void ESpDemMultipointPreviewer::setProcessorImageSelection(int method)
{
    if (processor == nullptr) {
        getProcessor(nullptr);
    }
    if (processor != nullptr) {
        processor->setDisplayMode(method);
    }
}

std::map<int, Base::String> ESpDemMultipointPreviewer::getPBSetNameMap() const
{
    return processor != nullptr ? processor->getSetLabels() : std::map<int, Base::String>();
}

QMap<int, QList<int>> ESpDemMultipointPreviewer::getPBSetMap() const
{
    QMap<int, QList<int>> sets;
    if (processor == nullptr) {
        return sets;
    }
    const QMultiMap<int, int> planes = processor->getSetPlanes();
    for (const int set : planes.uniqueKeys()) {
        QList<int> regions = planes.values(set);
        std::sort(regions.begin(), regions.end());
        sets.insert(set, regions);
    }
    return sets;
}

void ESpDemMultipointPreviewer::refreshScale()
{
    if (auto* kept = dynamic_cast<ESpDemMultipointBrickletDataProcessor*>(getProcessor(processedData))) {
        updateScalesFromProcessor(kept);
        return;
    }
    // Without a kept processor (while the preview manager still makes this previewer) one processor
    // run for the scales fills the data shown again.
    std::unique_ptr<ESpDemMultipointBrickletDataProcessor> temporary = makeProcessor(processedData);
    temporary->setSelectedSet(std::max(getHolderPBSetIndex(), 0));
    temporary->setDisplayMode(getImageSelection());
    temporary->processBrickletData();
    updateScalesFromProcessor(temporary.get());
}

void ESpDemMultipointPreviewer::updateScalesFromProcessor(ESpDemMultipointBrickletDataProcessor* from)
{
    if (from == nullptr) {
        return;
    }
    const int method = getImageSelection();
    const bool ratio = method == 4 || method == 5;
    // Stored values are negated: the minimum belongs to the largest intensity.
    if (Base::Math::equal(processedData->getMaximum(), processedData->getMinimum(), Base::Math::EPSILON_D)) {
        if (processedData->getMinimum() < 0) {
            processedData->setMaximumValue(0.0);
        } else {
            processedData->setMinimumValue(0.0);
        }
    }
    const double start = -processedData->getMaximum();
    const double width = processedData->getMaximum() - processedData->getMinimum();
    if (intensityAxis == 0 || ratio) {
        if (ratio) {
            const double n = from->getRatioScale() != 0 ? from->getRatioScale() : 1.0;
            setYAxis(QStringLiteral("Intensity"), QString(), start / n, width / n, 100, 1.0);
        } else {
            setYAxis(QStringLiteral("Intensity"), QStringLiteral("cts"), start, width, 100, 1.0);
        }
    } else if (intensityAxis == 1) {
        const std::vector<double> dwellTimes = from->getRegionDwellTimes();
        if (!dwellTimes.empty()) {
            const size_t index = std::min(static_cast<size_t>(std::max(getPBSetIndex(), 0)), dwellTimes.size() - 1);
            const double d = dwellTimes[index];
            // A set without a dwell time gives no rate: the ordinate stays.
            if (std::isfinite(d) && !Base::Math::equal(d, 0.0, Base::Math::EPSILON_D)) {
                setYAxis(QStringLiteral("Intensity"), QStringLiteral("cts/s"), start / d, width / d, 100, 1.0);
            }
        }
    }

    Store::MultiPointSupplementaryData record;
    const Store::BrickletDescriptor* bricklet = processedData->getBrickletDescriptor();
    if (bricklet != nullptr && bricklet->getMultiPointSupplementaryData(&record) && !record.physicalX.empty()) {
        qDebug().noquote() << QStringLiteral("size of point array: %1").arg(record.physicalX.size());
    }

    const int pointCount = from->getPointCount();
    const double length = from->getLineScanLength();
    if (indexAxis || from->isPointIndexAxis()) {
        setXAxis(QStringLiteral("Index"), QStringLiteral("idx"), 1.0, pointCount - 1.0, 1, 1.0);
    } else if (length > 0 && std::isfinite(length)) {
        const double step = pointCount > 1 ? length / (pointCount - 1) : length;
        setXAxis(QStringLiteral("Distance"), QStringLiteral("m"), 0.0, length, static_cast<int>(step), 1.0);
    }
    if (from->isPointIndexAxis()) {
        setIndexOnly(true);
    }
}

ESpRawDemMultipointPreviewer::ESpRawDemMultipointPreviewer(ProcessedBrickletData* data)
    : ESpDemMultipointPreviewer(data)
{
    setObjectName(QStringLiteral("XPSPathSpectroscopyPreviewer"));
}

ESpDemMultipointBrickletDataProcessor* ESpRawDemMultipointPreviewer::asOwnProcessor(BrickletDataProcessor* kept) const
{
    return dynamic_cast<ESpRawDemMultipointBrickletDataProcessor*>(kept);
}

std::unique_ptr<ESpDemMultipointBrickletDataProcessor>
ESpRawDemMultipointPreviewer::makeProcessor(ProcessedBrickletData* data) const
{
    return std::make_unique<ESpRawDemMultipointBrickletDataProcessor>(data);
}

}  // namespace Main
