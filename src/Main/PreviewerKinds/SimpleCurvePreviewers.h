#ifndef MAIN_PREVIEWERKINDS_SIMPLECURVEPREVIEWERS_H
#define MAIN_PREVIEWERKINDS_SIMPLECURVEPREVIEWERS_H

#include "Main/PreviewerKinds/CurvePreviewer.h"

namespace Main {

// "1D Curve" bricklets: the forward and backward curve of one sweep.
class SimpleCurvePreviewer : public CurvePreviewer {
    Q_OBJECT

public:
    explicit SimpleCurvePreviewer(ProcessedBrickletData* data) : CurvePreviewer(data) { }
    void prepareDisplay() override;
};

// "Interferometer Curve" bricklets, shown as plain curves.
class InterferometerCurvePreviewer : public SimpleCurvePreviewer {
    Q_OBJECT

public:
    explicit InterferometerCurvePreviewer(ProcessedBrickletData* data) : SimpleCurvePreviewer(data) { }
    void prepareDisplay() override;
};

// "Signal Over Time" bricklets: the curves of the whole chain of continuing bricklets put one after
// the other, shown in windows of one bricklet's length that the horizontal drag tool scrolls. The
// chain grows while the measurement goes on.
class SignalOverTimeCurvePreviewer : public SimpleCurvePreviewer {
    Q_OBJECT

public:
    explicit SignalOverTimeCurvePreviewer(ProcessedBrickletData* data);

    void prepareDisplay() override;
    QPixmap renderPixmap(int id) override;
    // "%1-%2 of %3": run and scan cycle of the bricklet shown, the number of bricklets of the chain.
    QString getRunScanCycle() override;
    void appendBricklet(const Store::BrickletDescriptor* bricklet) override;
    void setHorizontalDragActive(bool active) override { horizontalDragActive = active; }
    bool isHorizontalDragActive() override { return horizontalDragActive; }
    // Scrolls the window by dx pixels of the plot; it stays inside the series.
    void dragHorizontally(int dx) override;
    void refreshScale() override;
    void updateScales() override;

    double getWindowOffset() const { return windowOffset; }
    int getCurrentIndex() const { return currentIndex; }
    double getTimeStart() const { return timeStart; }
    double getTimeStep() const { return timeStep; }
    const AxisText& getLinearScale() const { return linearScale; }
    const AxisText& getDecibelScale() const { return decibelScale; }
    const AxisText& getTimeScale() const { return timeScale; }
    // The first point of the window and the cut count it is drawn with.
    int getWindowCut() const;

private:
    bool horizontalDragActive = false;
    double timeStart = 0.0;
    double windowOffset = 0.0;
    double timeStep = 1.0;
    AxisText linearScale;
    AxisText decibelScale;
    AxisText timeScale;
    int currentIndex = 0;
};

}  // namespace Main

#endif
