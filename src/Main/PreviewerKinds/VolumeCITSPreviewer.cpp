/*
 * Shows a stack of images one plane at a time and changes plane as the user drags. dragVertically
 * turns pixels into a plane number for setZPlane, which runs the processor kept by PreviewManager
 * on a new data object and swaps that in if it holds images. The ids stay the same across the
 * swap.
 */
#include "Main/PreviewerKinds/VolumeCITSPreviewer.h"

#include "Main/Previewers/PreviewManager.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/Processing/VolumeCITSBrickletDataProcessor.h"
#include "Main/PropertySheets/PreviewerKind.h"

#include "Base/Logging/LogManager.h"

#include <memory>

namespace Main {

// The property sheets tell the volume kind apart by this class.
[[maybe_unused]] const bool volumeCITSPreviewerKindRegistered =
    (registerPreviewerKind<VolumeCITSPreviewer>(PreviewerKind::VolumeCITS), true);

VolumeCITSPreviewer::VolumeCITSPreviewer(ProcessedBrickletData* data) : ImagePreviewer(data)
{
    setObjectName(QStringLiteral("VolumeCITSPreviewer"));
}

VolumeCITSPreviewer::~VolumeCITSPreviewer() = default;

void VolumeCITSPreviewer::prepareDisplay()
{
    ImagePreviewer::prepareDisplay();
    tools.append(VerticalDrag);
}

void VolumeCITSPreviewer::updateCaptions()
{
    ImagePreviewer::updateCaptions();
    centerCaption = zPlaneShown ? QString::number(zPlane, 10) : QString();
}

void VolumeCITSPreviewer::setZPlaneShown(bool shown)
{
    setCacheValid(false);
    zPlaneShown = shown;
    if (!shown) {
        // Hiding clears the caption at once; showing leaves the number to the next updateCaptions.
        centerCaption.clear();
    }
}

int VolumeCITSPreviewer::getCurvePointCount() const
{
    for (QVector<QPointF>* curve : {&processedData->getPointList0(), &processedData->getPointList4(),
                                    &processedData->getPointList2(), &processedData->getPointList6()}) {
        if (!curve->isEmpty()) {
            return curve->size();
        }
    }
    return 0;
}

void VolumeCITSPreviewer::setZPlane(int zeroBasedPlane)
{
    setCacheValid(false);
    auto* processor = dynamic_cast<VolumeCITSBrickletDataProcessor*>(PreviewManager::getInstance().getProcessor(this));
    if (processor == nullptr) {
        BASE_TRACE(L"Main", Base::Warning,
                   L"VolumeCITSPreviewer: no volume processor kept for the previewer; the plane shown stays");
        return;
    }
    // The result goes into a separate object so that processedData survives a plane that gives no
    // images.
    auto fresh = std::make_unique<ProcessedBrickletData>(processedData->getBrickletDescriptor(), nullptr, false);
    fresh->setFullProcessing(true);
    processor->setProcessedBrickletData(fresh.get());
    processor->setSpectroscopyIndex(zeroBasedPlane);
    processor->processBrickletData();
    if (!fresh->hasData()) {
        // fresh is destroyed on return, so the processor must point back at the data that stay.
        processor->setProcessedBrickletData(processedData);
        BASE_TRACE(L"Main", Base::Warning,
                   L"VolumeCITSPreviewer: the plane " << zeroBasedPlane << L" gave no images; the plane shown stays");
        return;
    }
    delete processedData;
    processedData = fresh.release();
    idContents.clear();
    idImages.clear();
    linearImages.clear();
    setIds(QVector<int>(ids));
}

void VolumeCITSPreviewer::dragVertically(int dy)
{
    if (!verticalDragActive) {
        return;
    }
    // A negative dy adds to the distance. From plane 4 with nothing gathered, dy = -25 gives 25 /
    // 10 = 2, so plane 6 is next and the odd 5 pixels are dropped. The division truncates towards
    // zero: -9 to 9 keeps the plane and goes on gathering.
    dragDistance -= dy;
    const int current = getZPlaneIndex();
    const int next = current + dragDistance / 10;
    if (next == current) {
        return;
    }
    if (next >= 1 && next <= getCurvePointCount()) {
        setZPlaneIndex(next);
        // The plane number counts from 1, the processor's index from 0: plane 6 is index 5.
        setZPlane(next - 1);
        dragDistance = 0;
    }
}

}  // namespace Main
