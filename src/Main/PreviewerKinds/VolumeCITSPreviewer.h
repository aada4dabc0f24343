#ifndef MAIN_PREVIEWERKINDS_VOLUMECITSPREVIEWER_H
#define MAIN_PREVIEWERKINDS_VOLUMECITSPREVIEWER_H

#include "Main/PreviewerKinds/ImagePreviewer.h"

namespace Main {

// "Volume CITS" bricklets: a stack of images, one per point of the spectroscopy curves measured at
// every pixel, shown one plane at a time. The property sheet's spin box and a vertical drag in the
// slot (one plane per 10 pixels) choose the plane, which is processed anew synchronously; the plane
// number can be shown as the centre caption. GUI thread only.
class VolumeCITSPreviewer : public ImagePreviewer, public PreviewVolumeCITSProperties, public VolumePlaneSelection {
    Q_OBJECT

public:
    explicit VolumeCITSPreviewer(ProcessedBrickletData* data);
    ~VolumeCITSPreviewer() override;

    void prepareDisplay() override;
    void updateCaptions() override;

    // The plane number as the sheet shows it (from 1); stored only, nothing is processed.
    void setZPlaneIndex(int plane) override { zPlane = plane; }
    int getZPlaneIndex() const override { return zPlane; }
    void setZPlaneShown(bool shown) override;
    bool isZPlaneShown() const override { return zPlaneShown; }

    // The points of the first curve of the data (point lists 0, 4, 2, 6 in that order); 0 without one.
    int getCurvePointCount() const override;
    // Shows the plane (from 0) under the same ids. Without the volume processor kept for this
    // previewer, or when the plane gives no images, the plane shown stays.
    void setZPlane(int zeroBasedPlane) override;

    void setVerticalDragActive(bool active) override { verticalDragActive = active; }
    bool isVerticalDragActive() override { return verticalDragActive; }
    // Moves one plane per 10 pixels gathered (upwards to higher planes); a step beyond the planes
    // keeps the distance gathered, a step that lands on a plane drops the rest.
    void dragVertically(int dy) override;
    bool needsPropertySheetUpdate() override { return true; }

    int getDragDistance() const { return dragDistance; }

private:
    bool verticalDragActive = false;
    int dragDistance = 0;
    int zPlane = 1;
    bool zPlaneShown = false;
};

}  // namespace Main

#endif
