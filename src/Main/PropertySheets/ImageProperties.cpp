/*
 * Carries display settings between a property sheet and the previewer it shows. Slots write a
 * change through one of the previewer's interfaces and emit the update signal, while
 * updateProperties reads the stored values back into the widgets. The colour settings are shared:
 * the SPM and volume sheets connect them in setupForm and refresh them in updateProperties. Where
 * a refresh blocks signals, it keeps its own values from returning through the slots as if the
 * user had chosen them; the volume's plane number is left unblocked on purpose. A previewer
 * without the needed interface skips that step.
 */
#include "Main/PropertySheets/ImageProperties.h"

#include "Main/Previewers/Previewer.h"
#include "Main/PropertySheets/PreviewInterfaces.h"
#include "Main/PropertySheets/SheetControls.h"

#include "ui_SpmImageProperties.h"
#include "ui_VolumeCITSProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVariant>

#include <algorithm>

namespace Main {

using SheetControls::interfaceOf;

namespace {

// Limits of the two sliders, set in setupColourSettings. A stored value beyond them would be cut
// by the slider when refreshed, while the previewer keeps its own.
constexpr int brightnessMinimum = -1000;
constexpr int brightnessMaximum = 1000;
constexpr int contrastMinimum = -127;
constexpr int contrastMaximum = 128;

}  // namespace

ImageProperties::ImageProperties(QWidget* parent) : PropertySheet(parent) { }

ImageProperties::~ImageProperties() = default;

// Does nothing for a plain image sheet; slot_resetColourSettings calls it virtually, so a
// subclass's refresh runs there.
void ImageProperties::updateProperties() { }

// Rebuilds the list only if the number of entries differs from the number of names, so repeated
// refreshes leave a filled combo alone. Clearing and adding change the current index, so the
// caller has to block the combo's signals, as refreshColourSettings does.
void ImageProperties::fillColourSchemeCombo(QComboBox* combo, const QStringList& names, const QList<QPixmap>& icons)
{
    if (combo->count() == names.size()) {
        return;
    }
    combo->clear();
    for (int i = 0; i < names.size(); ++i) {
        // value() gives a null pixmap when there are fewer icons than names, so such an entry
        // appears without an icon instead of reading past the list.
        combo->addItem(QIcon(icons.value(i)), names.at(i), QVariant());
    }
}

// Runs for each value the slider reports. The update signal goes out even if the previewer has no
// image interface; the colour scheme and invert slots emit it only after storing something.
void ImageProperties::slot_brightnessSlider(int value)
{
    if (auto* image = interfaceOf<PreviewImageProperties>(this)) {
        image->setBrightness(value);
    }
    emit sig_update(getPreviewer());
}

void ImageProperties::slot_contrastSlider(int value)
{
    if (auto* image = interfaceOf<PreviewImageProperties>(this)) {
        image->setContrast(value);
    }
    emit sig_update(getPreviewer());
}

void ImageProperties::slot_colourSchemeChanged(int index)
{
    if (auto* image = interfaceOf<PreviewImageProperties>(this)) {
        image->setColourScheme(index);
        emit sig_update(getPreviewer());
    }
}

void ImageProperties::slot_chkInvertToggled(bool inverted)
{
    if (auto* image = interfaceOf<PreviewImageProperties>(this)) {
        image->setInverted(inverted);
        emit sig_update(getPreviewer());
    }
}

void ImageProperties::slot_resetColourSettings()
{
    if (auto* image = interfaceOf<PreviewImageProperties>(this)) {
        image->resetColourSettings();
    }
    // The reset changes only the previewer, so the widgets have to be read again afterwards. The
    // sliders and the scheme combo are set with blocked signals and do not write the values back.
    updateProperties();
    emit sig_update(getPreviewer());
}

// The ranges are set before the signals are connected: a slider whose value falls outside a new
// range moves to its limit, and that must not reach the previewer as a user's choice.
void ImageProperties::setupColourSettings(QSlider* contrast, QSlider* brightness, QComboBox* scheme, QCheckBox* invert,
                                          QPushButton* reset, const QString& resetToolTip)
{
    brightness->setMinimum(brightnessMinimum);
    brightness->setMaximum(brightnessMaximum);
    connect(brightness, &QSlider::valueChanged, this, &ImageProperties::slot_brightnessSlider);
    contrast->setMinimum(contrastMinimum);
    contrast->setMaximum(contrastMaximum);
    connect(contrast, &QSlider::valueChanged, this, &ImageProperties::slot_contrastSlider);
    connect(scheme, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ImageProperties::slot_colourSchemeChanged);
    connect(invert, &QCheckBox::toggled, this, &ImageProperties::slot_chkInvertToggled);
    reset->setToolTip(resetToolTip);
    connect(reset, &QPushButton::clicked, this, &ImageProperties::slot_resetColourSettings);
}

// Reads contrast, brightness and scheme from the previewer without triggering the slots. Without
// an image interface the widgets keep what they show.
void ImageProperties::refreshColourSettings(QSlider* contrast, QSlider* brightness, QComboBox* scheme)
{
    auto* image = interfaceOf<PreviewImageProperties>(this);
    if (image == nullptr) {
        return;
    }
    {
        const QSignalBlocker blocker(contrast);
        contrast->setValue(image->getContrast());
    }
    {
        const QSignalBlocker blocker(brightness);
        brightness->setValue(image->getBrightness());
    }
    QList<QPixmap> icons;
    const QStringList names = image->getColourSchemes(icons);
    // Stays in force to the end of the method, covering both the refill and the selection.
    // Unblocked, a refill would report index -1 on clearing and 0 on the first entry, and each
    // would be stored as the scheme.
    const QSignalBlocker blocker(scheme);
    fillColourSchemeCombo(scheme, names, icons);
    // Has to follow the filling, because an index can only be selected once its entry exists.
    scheme->setCurrentIndex(image->getColourScheme());
}

// Shows the logarithmic box only where the previewer offers that scaling, and the surrounding
// group only together with the box. Without a previewer both stay as they are.
void ImageProperties::refreshCharacteristics(QCheckBox* logarithmic, QWidget* group)
{
    Previewer* shown = getPreviewer();
    if (shown == nullptr) {
        return;
    }
    SheetControls::setChecked(logarithmic, shown->isLogarithmicScaled());
    logarithmic->setVisible(shown->isLogarithmicScalingAvailable());
    // The form may not show yet: the box's own flag tells whether it is meant to show.
    group->setVisible(!logarithmic->isHidden());
}

// SPM images.

SpmImageProperties::SpmImageProperties(QWidget* parent)
    : ImageProperties(parent), form(std::make_unique<Ui::SpmImageProperties>())
{
}

SpmImageProperties::~SpmImageProperties() = default;

QWidget* SpmImageProperties::getHeaderWidget()
{
    return form->title;
}

void SpmImageProperties::setupForm()
{
    form->setupUi(this);
    // Read after setupUi, so that the designed size and not the widget's initial one becomes the
    // upper limit.
    setMaximumSize(size());
    setupColourSettings(form.get(), QStringLiteral("Reset all color settings"));
    connect(form->rbSimple, &QRadioButton::toggled, this, &SpmImageProperties::slot_simpleSelected);
    connect(form->rbAdvanced, &QRadioButton::toggled, this, &SpmImageProperties::slot_advancedSelected);
    connect(form->rbLinewise, &QRadioButton::toggled, this, &SpmImageProperties::slot_linewiseSelected);
    connect(form->rbNone, &QRadioButton::toggled, this, &SpmImageProperties::slot_noneSelected);
    SheetControls::connectOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    // This control is a checkable group box, hence QGroupBox::toggled where the other options use
    // a check box or radio button.
    connect(form->chkOperationPositions, &QGroupBox::toggled, this,
            &SpmImageProperties::slot_operationPositionsChecked);
    connect(form->rbSpsCurves, &QRadioButton::toggled, this, &SpmImageProperties::slot_spsCurvesSelected);
    connect(form->rbForceCurves, &QRadioButton::toggled, this, &SpmImageProperties::slot_forceCurvesSelected);
    connect(form->rbAtMa, &QRadioButton::toggled, this, &SpmImageProperties::slot_atMaSelected);
    connect(form->chkLogarithmicValues, &QCheckBox::toggled, this, &PropertySheet::slot_logarithmicScaled);
    createAnimation(isExpanded());
}

// Brings the form in line with the previewer. Without the SPM interface the curve and background
// choices keep their state, but captions, colours, overlays and the logarithmic box are still
// refreshed.
void SpmImageProperties::updateProperties()
{
    SheetControls::refreshCaptions(this, form->channelName, form->runScanCycle);
    if (auto* spm = interfaceOf<PreviewSpmImageProperties>(this)) {
        {
            // setChecked on the group box emits toggled, which would run
            // slot_operationPositionsChecked and write the value straight back with an update
            // signal.
            const QSignalBlocker blocker(form->chkOperationPositions);
            form->chkOperationPositions->setEnabled(spm->isOperationPositionsAvailable());
            form->chkOperationPositions->setChecked(spm->isOperationPositionsShown());
        }
        form->rbSpsCurves->setEnabled(spm->isSpsCurvesAvailable());
        form->rbForceCurves->setEnabled(spm->isForceCurvesAvailable());
        form->rbAtMa->setEnabled(spm->isAtMaCurvesAvailable());
        // The place in the list is the curve type: 0 SPS, 1 force, 2 the third button. The slots
        // below pass the same numbers, so a new type has to be added in both places.
        SheetControls::checkOnly({form->rbSpsCurves, form->rbForceCurves, form->rbAtMa},
                                 spm->getOperationCurveType());
        for (QRadioButton* button : {form->rbNone, form->rbSimple, form->rbAdvanced, form->rbLinewise}) {
            button->setEnabled(true);
        }
        // Ordered by mode number, which differs from the order of the connections in setupForm.
        // Mode 2 checks the advanced button, whose slot in turn passes 2 to
        // selectPlaneSubtraction.
        SheetControls::checkOnly({form->rbNone, form->rbSimple, form->rbAdvanced, form->rbLinewise},
                                 spm->getBackgroundSubtractionMode());
    }
    refreshColourSettings(form.get());
    SheetControls::refreshOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    refreshCharacteristics(form->chkLogarithmicValues, form->gbCharacteristics);
}

void SpmImageProperties::slot_operationPositionsChecked(bool shown)
{
    if (auto* spm = interfaceOf<PreviewSpmImageProperties>(this)) {
        spm->setOperationPositionsShown(shown);
    }
    emit sig_update(getPreviewer());
}

// Stores the type only for the button being switched on. Changing from SPS to force curves calls
// this with (false, 0) and (true, 1): just the 1 is stored, while the update signal follows both
// calls.
void SpmImageProperties::selectCurveType(bool on, int type)
{
    if (auto* spm = interfaceOf<PreviewSpmImageProperties>(this); spm != nullptr && on) {
        spm->setOperationCurveType(type);
    }
    emit sig_update(getPreviewer());
}

// Handles the off and on toggles like selectCurveType. The mode is first recorded as a setting,
// for the next refresh to read, and then handed to the image interface; a previewer without that
// second interface keeps just the setting.
void SpmImageProperties::selectPlaneSubtraction(bool on, int mode)
{
    if (auto* spm = interfaceOf<PreviewSpmImageProperties>(this); spm != nullptr && on) {
        spm->setBackgroundSubtractionMode(mode);
        if (auto* image = interfaceOf<ImageBackgroundSubtraction>(this)) {
            image->setBackgroundSubtraction(mode);
        }
    }
    emit sig_update(getPreviewer());
}

void SpmImageProperties::slot_spsCurvesSelected(bool on)
{
    selectCurveType(on, 0);
}

void SpmImageProperties::slot_forceCurvesSelected(bool on)
{
    selectCurveType(on, 1);
}

void SpmImageProperties::slot_atMaSelected(bool on)
{
    selectCurveType(on, 2);
}

void SpmImageProperties::slot_simpleSelected(bool on)
{
    selectPlaneSubtraction(on, 1);
}

void SpmImageProperties::slot_advancedSelected(bool on)
{
    selectPlaneSubtraction(on, 2);
}

void SpmImageProperties::slot_linewiseSelected(bool on)
{
    selectPlaneSubtraction(on, 3);
}

// Mode 0 takes the same path as the others, so choosing none is also passed on to the image and
// replaces an earlier subtraction mode.
void SpmImageProperties::slot_noneSelected(bool on)
{
    selectPlaneSubtraction(on, 0);
}

// Volume CITS data.

VolumeCITSProperties::VolumeCITSProperties(QWidget* parent)
    : ImageProperties(parent), form(std::make_unique<Ui::VolumeCITSProperties>())
{
}

VolumeCITSProperties::~VolumeCITSProperties() = default;

QWidget* VolumeCITSProperties::getHeaderWidget()
{
    return form->title;
}

void VolumeCITSProperties::setupForm()
{
    form->setupUi(this);
    setMaximumSize(size());
    setupColourSettings(form.get(), QStringLiteral("Reset all colour settings"));
    SheetControls::connectOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    connect(form->chkZPlane, &QCheckBox::toggled, this, &VolumeCITSProperties::slot_zPlaneState);
    // Set before valueChanged is connected: raising the minimum to 1 can move the box's value, and
    // the slot would process a plane nobody chose.
    setPlaneRange();
    connect(form->zPlaneBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &VolumeCITSProperties::slot_zSpinValueChanged);
    connect(form->chkLogarithmicValues, &QCheckBox::toggled, this, &PropertySheet::slot_logarithmicScaled);
    createAnimation(isExpanded());
}

// Planes are counted from 1 in the box. A volume with 200 curve points gives 1 to 200; one with
// none, or a previewer without the interface, gives 1 to 1. The call can change the box's value,
// so callers keep it from reaching the slot.
void VolumeCITSProperties::setPlaneRange()
{
    // A volume whose curves have no points still has the one plane the spin box can show.
    const auto* volume = interfaceOf<VolumePlaneSelection>(this);
    form->zPlaneBox->setRange(1, std::max(1, volume != nullptr ? volume->getCurvePointCount() : 1));
}

// The range has to be renewed before the plane is set, and the two steps treat signals
// differently: the first is quiet, the second may process the volume.
void VolumeCITSProperties::updateProperties()
{
    SheetControls::refreshCaptions(this, form->channelName, form->runScanCycle);
    {
        // A sheet kept for another volume spans that volume's planes: the range of the volume shown
        // before would cut the plane shown now to it and reprocess the volume there. Quietly, so that a
        // value cut to the new range is not taken for a choice of the user.
        const QSignalBlocker blocker(form->zPlaneBox);
        setPlaneRange();
    }
    // If the box was cut to 50 and the stored index is 12, setting 12 runs slot_zSpinValueChanged,
    // which selects plane 11 counted from 0 and emits the update. An index equal to the box's
    // value emits nothing, so nothing is processed again.
    if (auto* volume = interfaceOf<PreviewVolumeCITSProperties>(this)) {
        // Not blocked: a plane other than the one shown is processed now.
        form->zPlaneBox->setValue(volume->getZPlaneIndex());
        SheetControls::setChecked(form->chkZPlane, volume->isZPlaneShown());
    }
    refreshColourSettings(form.get());
    SheetControls::refreshOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    refreshCharacteristics(form->chkLogarithmicValues, form->gbCharacteristics);
}

void VolumeCITSProperties::slot_zSpinValueChanged(int plane)
{
    {
        // Brings the box in line when the slot is called directly and not by the box; blocked, so
        // that it does not call itself again. The box cuts a number outside its range, but the
        // steps below use the argument as given, so callers have to stay within the range.
        const QSignalBlocker blocker(form->zPlaneBox);
        form->zPlaneBox->setValue(plane);
    }
    if (auto* volume = interfaceOf<VolumePlaneSelection>(this)) {
        // The volume counts planes from 0 and the box from 1, so plane 1 selects 0. The index
        // stored below stays counted from 1, as updateProperties puts it into the box unchanged.
        volume->setZPlane(plane - 1);
    }
    if (auto* properties = interfaceOf<PreviewVolumeCITSProperties>(this)) {
        properties->setZPlaneIndex(plane);
    }
    emit sig_update(getPreviewer());
}

// Switches only whether the plane is shown; the selected plane stays as it is, and the update
// signal is sent only if the state could be stored.
void VolumeCITSProperties::slot_zPlaneState(bool shown)
{
    if (auto* volume = interfaceOf<PreviewVolumeCITSProperties>(this)) {
        volume->setZPlaneShown(shown);
        emit sig_update(getPreviewer());
    }
}

}  // namespace Main
