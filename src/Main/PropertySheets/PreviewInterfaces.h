#ifndef MAIN_PROPERTYSHEETS_PREVIEWINTERFACES_H
#define MAIN_PROPERTYSHEETS_PREVIEWINTERFACES_H

#include "Main/PropertyForms/PBSetSource.h"

#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace Main {

class Previewer;

// The property interfaces that the previewers of each kind implement and the property sheets find by a
// run-time type test on their previewer; a sheet leaves the controls of an interface its previewer
// lacks untouched. Setters that change the picture invalidate the previewer's cached picture and emit
// nothing. GUI thread only.

// Colour-mapped images.
class PreviewImageProperties {
public:
    virtual ~PreviewImageProperties() = default;
    virtual void setContrast(int contrast) = 0;
    virtual void setBrightness(int brightness) = 0;
    // Nothing when the index is the current one.
    virtual void setColourScheme(int index) = 0;
    virtual int getContrast() const = 0;
    virtual int getBrightness() const = 0;
    virtual int getColourScheme() const = 0;
    // Nothing when unchanged.
    virtual void setInverted(bool inverted) = 0;
    virtual bool isInverted() const = 0;
    // The scheme names of the colour map; one icon per name goes into icons.
    virtual QStringList getColourSchemes(QList<QPixmap>& icons) const = 0;
    // Brightness 0, contrast 0, scheme 0; the inversion stays.
    virtual void resetColourSettings() = 0;
};

// SPM images: marks of the curve operations measured on them and the plane subtraction.
class PreviewSpmImageProperties {
public:
    virtual ~PreviewSpmImageProperties() = default;
    virtual bool isOperationPositionsAvailable() const = 0;
    virtual bool isSpsCurvesAvailable() const = 0;
    virtual bool isForceCurvesAvailable() const = 0;
    virtual bool isAtMaCurvesAvailable() const = 0;
    virtual void setOperationPositionsShown(bool shown) = 0;
    virtual bool isOperationPositionsShown() const = 0;
    // 0 SPS curves, 1 force curves, 2 atom-manipulation curves.
    virtual void setOperationCurveType(int type) = 0;
    virtual int getOperationCurveType() const = 0;
    // 0 none, 1 simple, 2 advanced, 3 linewise; stored for the sheet only.
    virtual void setBackgroundSubtractionMode(int mode) = 0;
    virtual int getBackgroundSubtractionMode() const = 0;
};

// An image previewer that processes its bricklet anew with another plane subtraction (0 none,
// 1 simple, 2 advanced, 3 linewise), synchronously, and redraws.
class ImageBackgroundSubtraction {
public:
    virtual ~ImageBackgroundSubtraction() = default;
    virtual void setBackgroundSubtraction(int mode) = 0;
};

// Volume CITS data: the plane shown (one-based as the sheet shows it) and its mark.
class PreviewVolumeCITSProperties {
public:
    virtual ~PreviewVolumeCITSProperties() = default;
    virtual void setZPlaneIndex(int index) = 0;
    virtual int getZPlaneIndex() const = 0;
    virtual void setZPlaneShown(bool shown) = 0;
    virtual bool isZPlaneShown() const = 0;
};

// The volume previewer's planes: as many as its curves have points; a plane (from 0) is processed
// synchronously and redrawn.
class VolumePlaneSelection {
public:
    virtual ~VolumePlaneSelection() = default;
    virtual int getCurvePointCount() const = 0;
    virtual void setZPlane(int zeroBasedPlane) = 0;
};

// Electron-spectroscopy images. Calculation methods: 0 Peak, 1 Background 1, 2 Background 2,
// 3 Peak - Background, 4 (Peak - Background) / Background, 5 (Peak - Background) / (Peak + Background).
class PreviewESpImageProperties {
public:
    virtual ~PreviewESpImageProperties() = default;
    virtual bool isOperationPositionsAvailable() const = 0;
    virtual void setOperationPositionsAvailable(bool available) = 0;
    virtual bool isOperationPositionsShown() const = 0;
    virtual void setOperationPositionsShown(bool shown) = 0;
    virtual void setImageSelection(int method) = 0;
    virtual int getImageSelection() const = 0;
    virtual void setPBSetComboIndex(int index) = 0;
    // The chosen set's number text.
    virtual void setPBSetName(const QString& name) = 0;
    virtual int getPBSetComboIndex() const = 0;
    virtual QString getPBSetName() const = 0;
    virtual void setPBSetIndex(int zeroBasedIndex) = 0;
};

// Keeps the values of the ESp image properties and reprocesses the image, synchronously, with the
// chosen peak/background set and calculation method. Set names begin with the set number and ":";
// a set's values are region codes (0 peak, 1 background 1, 2 background 2).
class PreviewESpImagePropertiesHolder : public PreviewESpImageProperties, public PBSetSource {
public:
    virtual int getPBSetIndex() const = 0;
    // With the stored set and the given method.
    virtual void selectImage(int method) = 0;
    // With the given set and the stored method.
    virtual void selectPBSet(int zeroBasedIndex) = 0;
    virtual void reprocess(int zeroBasedIndex, int method) = 0;
};

// DEM images and DEM multipoint data: the method goes to the image processor without reprocessing.
class PreviewSamImagePropertiesInterface {
public:
    virtual ~PreviewSamImagePropertiesInterface() = default;
    virtual void setProcessorImageSelection(int method) = 0;
};

// Axes of electron-spectroscopy curves: energy 0 kinetic, 1 binding, 2 channels; counts 0 counts,
// 1 counts per second. Both redraw.
class PreviewESpCurveAxesProperties {
public:
    virtual ~PreviewESpCurveAxesProperties() = default;
    virtual void setEnergyAxis(int axis) = 0;
    virtual int getEnergyAxis() const = 0;
    virtual void setCountsMode(int mode) = 0;
    virtual int getCountsMode() const = 0;
    virtual void setPBSetIndex(int index) = 0;
};

class PreviewESpCurveProperties : public PreviewESpCurveAxesProperties {
public:
    // A linked spatial image exists.
    virtual bool hasCorrespondingImage() const = 0;
    virtual void setAveraged(bool averaged) = 0;
    virtual bool isAveraged() const = 0;
    virtual bool isAveragingAvailable() const = 0;
    virtual bool isBindingEnergyUnavailable() const = 0;
};

class PreviewESpSnapshotImageProperties : public PreviewESpCurveAxesProperties {
public:
    virtual bool hasCorrespondingImage() const = 0;
    // The curve instead of the image.
    virtual void setCurveDisplay(bool curve) = 0;
    virtual bool isCurveDisplay() const = 0;
    virtual bool isChannelsUnavailable() const = 0;
    virtual bool isBindingEnergyUnavailable() const = 0;
};

// Curves along a path: abscissa point index (true) or path length (false).
class PreviewPathSpectroscopyProperties {
public:
    virtual ~PreviewPathSpectroscopyProperties() = default;
    virtual void setIndexAbscissa(bool index) = 0;
    virtual bool isIndexAbscissa() const = 0;
    virtual void setIndexOnly(bool only) = 0;
    virtual bool isIndexOnly() const = 0;
};

class PreviewSpsCurveProperties {
public:
    virtual ~PreviewSpsCurveProperties() = default;
    virtual void setAveraged(bool averaged) = 0;
    virtual bool isAveraged() const = 0;
    virtual bool isAveragingAvailable() const = 0;
};

// SPS, force and ESp spectra previewers: show the averaged or the single data as the flag says,
// then redraw.
class AveragedSettingApplication {
public:
    virtual ~AveragedSettingApplication() = default;
    virtual void applyAveragedSetting() = 0;
};

class PreviewPhaseAmplitudeCurveProperties {
public:
    virtual ~PreviewPhaseAmplitudeCurveProperties() = default;
    virtual bool isSeparated() const = 0;
    // Rebuilds the curve list for the separated or combined display.
    virtual void setSeparated(bool separated) = 0;
    virtual bool isSeparationAvailable() const = 0;
    // The sheets read bit 0 and bit 2.
    virtual int getCurveFlags() const = 0;
    virtual double getQFactor() const = 0;
};

// Previewers linked to another bricklet.
class PreviewLinkedProperties {
public:
    virtual ~PreviewLinkedProperties() = default;
    // Null when there is no linked bricklet.
    virtual QPixmap createMiniDisplayPixmap(const QSize& size) = 0;
    // Made (and processed) by the preview manager; null without a linked bricklet.
    virtual Previewer* getLinkedPreviewer() = 0;
};

class ScaleRefresh {
public:
    virtual ~ScaleRefresh() = default;
    // Recomputes the axis scales and descriptions.
    virtual void refreshScale() = 0;
};

}  // namespace Main

#endif
