#ifndef MAIN_PREVIEWERKINDS_ESPSNAPSHOTPREVIEWER_H
#define MAIN_PREVIEWERKINDS_ESPSNAPSHOTPREVIEWER_H

#include "Main/PreviewerKinds/ESpSpectraPreviewers.h"
#include "Main/PreviewerKinds/ImagePreviewer.h"
#include "Main/PropertySheets/PreviewInterfaces.h"

#include "Store/Chunkfile/Model/ChunkCCS.h"

#include <QColor>
#include <QMetaType>
#include <QRect>

#include <vector>

namespace Main {

class ESpSnapshotPreviewer;

// What an id of a snapshot previewer holds: the previewer itself, so that two snapshot previewers
// compare what they show.
struct SnapshotContent {
    const ESpSnapshotPreviewer* previewer = nullptr;
};

// The channel energies of a detector from its per-channel dispersion values: a straight line fitted
// to the values in detector order (the border channels of a 128-channel detector left out), read at
// the first and the last enabled channel.
class ChannelEnergyCalibration {
public:
    // Acquisition order (from the centre outwards) into detector order: with an odd count element i
    // goes to n/2 + (-1)^i ((i + 1) / 2); an even count is reversed.
    template <class T> static std::vector<T> reorderFromCentre(const std::vector<T>& values);
    // Throws Base::Exception "Vector sizes do not match. " when the lists differ in size.
    static void calibrate(const std::vector<double>& values, const std::vector<bool>& flags, double centreEnergy,
                          double passValue, double& startEnergy, double& endEnergy);
};

// "ESp Snapshot Sequence" bricklets, with every bricklet that continues the sequence: a window of the
// tall image of all snapshots (one line each), scrolled through the sequence by a vertical drag, over
// the threshold, the time or the snapshot index; or the mean spectrum as a curve in counts or counts
// per second. The abscissa is the kinetic or binding energy or the detector channel. The axis choices
// are kept in the settings. GUI thread only.
class ESpSnapshotPreviewer : public ImagePreviewer,
                             public LinkedESpPreviewer,
                             public PreviewESpSnapshotImageProperties,
                             public ScaleRefresh {
    Q_OBJECT

public:
    explicit ESpSnapshotPreviewer(ProcessedBrickletData* data);
    ~ESpSnapshotPreviewer() override;

    // Throws Base::Exception for a dwell time of 0 or channel lists that do not match.
    void prepareDisplay() override;
    QPixmap renderPixmap(int id) override;
    void paint(QPainter* painter, int id, const QRect& target) override;
    // Another snapshot previewer's content, in the same display mode and showing the same.
    bool hasSameData(const QVariant& data, int id) const override;
    void setIds(const QVector<int>& newIds) override;
    // "%1-%2 of %3": the run and scan cycle of the bricklet of the window shown, of how many.
    QString getRunScanCycle() override;
    // Adds the bricklet's snapshots; the window stays where it is.
    void appendBricklet(const Store::BrickletDescriptor* bricklet) override;

    void setVerticalDragActive(bool active) override { verticalDragActive = active; }
    bool isVerticalDragActive() override { return verticalDragActive; }
    // Moves the window by dy lines, within the sequence.
    void dragVertically(int dy) override;

    // Hands the chosen axes to the renderer (after a choice in the property sheet).
    void refreshScale() override { updateScales(); }
    void updateScales();
    // Computes the five axes from the bricklet; throws for a dwell time of 0.
    void prepareScales();

    // Save the choices every time.
    void setEnergyAxis(int axis) override;
    int getEnergyAxis() const override { return energyAxis; }
    void setCountsMode(int mode) override;
    int getCountsMode() const override { return intensityAxis; }
    void setPBSetIndex(int index) override { pbSetIndex = index; }
    int getPBSetIndex() const { return pbSetIndex; }
    bool hasCorrespondingImage() const override { return linkedImageAvailable; }
    void setLinkedImageAvailable(bool available) { linkedImageAvailable = available; }
    void setCurveDisplay(bool curve) override;
    bool isCurveDisplay() const override { return curveDisplay; }
    void setStitchMode(bool stitch) { stitchMode = stitch; }
    bool isStitchMode() const { return stitchMode; }
    // No detector channel axis was found.
    bool isChannelsUnavailable() const override { return !channelAxisFound; }
    void setBindingEnergyUnavailable(bool unavailable) { bindingEnergyUnavailable = unavailable; }
    bool isBindingEnergyUnavailable() const override { return bindingEnergyUnavailable; }

    virtual bool savePreferences();
    virtual bool loadPreferences();

    int getWindowOffset() const { return windowOffset; }
    int getWindowTail() const { return windowTail; }
    int getWindowIndex() const { return windowIndex; }
    int getWindowCount() const { return windowCount; }
    double getStartEnergy() const { return startEnergy; }
    double getEndEnergy() const { return endEnergy; }
    double getTotalTime() const { return totalTime; }
    int getSnapshotCount() const { return snapshotCount; }
    bool isThresholdScan() const { return thresholdScan; }
    const AxisSettings& getCountsAxis() const { return countsAxis; }
    const AxisSettings& getRateAxis() const { return rateAxis; }
    const AxisSettings& getChannelAxis() const { return channelAxis; }
    const AxisSettings& getKineticAxis() const { return kineticAxis; }
    const AxisSettings& getBindingAxis() const { return bindingAxis; }
    // The vertical axis of the image display.
    AxisSettings getImageAxis() const;

private:
    // Window size (bytes), at least 1, and the sequence size.
    int windowBytes() const;
    int sequenceBytes() const;
    void clampWindow();
    static void applyAxis(PreviewRenderer& renderer, const AxisSettings& settings, bool horizontal);

    const Store::ChunkCCS::ChannelDescription* channel = nullptr;
    bool verticalDragActive = false;
    int windowOffset = 0;
    int windowTail = 0;
    int windowIndex = 0;
    int windowCount = 0;
    double totalTime = 0.0;
    QRect plotRect;
    QColor firstCurveColour{Qt::cyan};
    QColor secondCurveColour{Qt::green};
    AxisSettings countsAxis;
    AxisSettings rateAxis;
    AxisSettings channelAxis;
    AxisSettings kineticAxis;
    AxisSettings bindingAxis;
    double thresholdStart = 0.0;
    double thresholdStep = 0.0;
    bool thresholdScan = false;
    double passValue = 0.0;
    double centreEnergy = 0.0;
    double excitationEnergy = 0.0;
    double dwellTime = 1.0;
    double startEnergy = 0.0;
    double endEnergy = 0.0;
    double energyWidth = 0.0;
    int snapshotCount = 0;
    int leadingDisabledChannels = 0;
    int trailingDisabledChannels = 0;
    bool channelAxisFound = false;

    int energyAxis = 0;
    int intensityAxis = 1;
    int pbSetIndex = 0;
    bool linkedImageAvailable = false;
    bool curveDisplay = false;
    bool stitchMode = false;
    bool bindingEnergyUnavailable = false;
};

template <class T> std::vector<T> ChannelEnergyCalibration::reorderFromCentre(const std::vector<T>& values)
{
    const size_t n = values.size();
    if (n % 2 == 0) {
        return std::vector<T>(values.rbegin(), values.rend());
    }
    std::vector<T> ordered(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t distance = (i + 1) / 2;
        const size_t position = i % 2 == 0 ? n / 2 + distance : n / 2 - distance;
        ordered[position] = values[i];
    }
    return ordered;
}

}  // namespace Main

Q_DECLARE_METATYPE(Main::SnapshotContent)

#endif
