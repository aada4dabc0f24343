#ifndef MAIN_PREVIEWERKINDS_ESPSPECTRAPREVIEWERS_H
#define MAIN_PREVIEWERKINDS_ESPSPECTRAPREVIEWERS_H

#include "Main/PreviewerKinds/CurvePreviewer.h"
#include "Main/PreviewerKinds/LinkedPreviewer.h"
#include "Main/PropertySheets/PreviewInterfaces.h"

#include <QPointF>
#include <QVector>

#include <memory>

namespace Main {

class ESpAveragingSpectraBrickletDataProcessor;
class ImagePreviewer;

// What every electron-spectroscopy curve previewer links to: the image on which its spectra were
// measured (the bricklet its bricklet refers to), with every point of the bricklet's multipoint
// record marked and the point of this bricklet highlighted. Keeps the bricklet, not the processed
// data it was made from, since the previewer replaces those. GUI thread only.
class LinkedESpPreviewer : public LinkedPreviewer {
public:
    explicit LinkedESpPreviewer(const ProcessedBrickletData* data);

    // Empty without a linked bricklet, without a multipoint record or when the linked bricklet's
    // previewer is no image previewer; otherwise the image fitted into the size with its aspect ratio.
    QPixmap getLinkedPixmap(const QSize& size) override;
    void paintLinkedMarkers(QPainter* painter, const QRect& rect) override;
    int getLinkedPreviewKey(Previewer* previewer) override;

    // The size the picture takes inside the size asked for, keeping the picture's aspect ratio.
    static QSize fitLinkedSize(const QSize& picture, const QSize& asked);

    const QVector<QPointF>& getPointPositions() const { return pointPositions; }
    int getCurrentPoint() const { return currentPoint; }

protected:
    QVector<QPointF> pointPositions;
    int currentPoint = -1;
    const Store::BrickletDescriptor* measuredBricklet = nullptr;
};

// "ESp Region" bricklets: the single spectrum of the bricklet or the sum of the spectra of its series
// (the averaged data), over kinetic or binding energy, in counts or counts per second (per spectrum
// for the sum). Bricklets that continue the measurement are added to the sum. The axis choices are
// kept in the settings. GUI thread only.
class ESpSpectraPreviewer : public CurvePreviewer,
                            public LinkedESpPreviewer,
                            public PreviewESpCurveProperties,
                            public AveragedSettingApplication {
    Q_OBJECT

public:
    explicit ESpSpectraPreviewer(ProcessedBrickletData* data);
    ~ESpSpectraPreviewer() override;

    void prepareDisplay() override;
    // Adds the bricklet's spectrum to the running sum and asks the slots to repaint.
    void appendBricklet(const Store::BrickletDescriptor* bricklet) override;
    // The averaged data, against which continuing bricklets are matched.
    ProcessedBrickletData* getProcessedData() override;

    void applyAveragedSetting() override;
    void refreshScale() override;
    void updateScales() override { refreshScale(); }

    // Saves the choices only when they change.
    void setEnergyAxis(int axis) override;
    int getEnergyAxis() const override { return energyAxis; }
    void setCountsMode(int mode) override;
    int getCountsMode() const override { return intensityAxis; }
    void setPBSetIndex(int index) override { pbSetIndex = index; }
    int getPBSetIndex() const { return pbSetIndex; }
    bool hasCorrespondingImage() const override { return linkedImageAvailable; }
    void setLinkedImageAvailable(bool available) { linkedImageAvailable = available; }
    void setAveraged(bool on) override { averaged = on; }
    bool isAveraged() const override { return averaged; }
    bool isAveragingAvailable() const override { return averagingAvailable; }
    void setAveragingAvailable(bool available) { averagingAvailable = available; }
    void setBindingEnergyUnavailable(bool unavailable) { bindingEnergyUnavailable = unavailable; }
    bool isBindingEnergyUnavailable() const override { return bindingEnergyUnavailable; }

    virtual bool savePreferences();
    virtual bool loadPreferences();

    const AxisText& getIntensityText() const { return intensityText; }
    const AxisText& getEnergyText() const { return energyText; }
    int getAveragedCurveCount() const { return averagedCurveCount; }
    const ProcessedBrickletData* getAveragedData() const { return averagedData; }
    const ProcessedBrickletData* getSingleData() const { return singleData; }
    double getDwellTime() const { return dwellTime; }

protected:
    // Shows the data, deleting the processed data the previewer was made with once neither of its own
    // data objects is it.
    void showData(ProcessedBrickletData* data);

    ProcessedBrickletData* averagedData = nullptr;
    ProcessedBrickletData* singleData = nullptr;
    // The processor that made the sum; it adds the continuing bricklets with the parameters of the
    // first bricklet it read for the sum.
    std::unique_ptr<ESpAveragingSpectraBrickletDataProcessor> summing;
    double dwellTime = 0.0;
    double startEnergy = 0.0;
    double energyWidth = 0.0;
    double excitationEnergy = 0.0;
    double averagedMinimum = 0.0;
    double averagedMaximum = 0.0;
    double singleMinimum = 0.0;
    double singleMaximum = 0.0;
    AxisText intensityText;
    AxisText energyText;
    double intensityStart = 0.0;
    double intensityWidth = 0.0;
    int averagedCurveCount = 0;

    int energyAxis = 0;
    int intensityAxis = 1;
    int pbSetIndex = 0;
    bool averaged = true;
    bool averagingAvailable = false;
    bool linkedImageAvailable = false;
    bool bindingEnergyUnavailable = false;
};

}  // namespace Main

#endif
