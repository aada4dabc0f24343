/*
 * Shows and edits the display settings of a curve previewer in a form, with a sheet class for each
 * group of curves. setupForm fills the form and connects its controls; updateProperties then
 * copies the previewer's state into them. In the other direction the slots ask the previewer for
 * the interface they need, write the new setting through it and emit sig_update once it has been
 * applied. A double click on a mini display emits sig_insertSlot with the linked previewer. The
 * widgets exist only after setupForm, so it has to run before updateProperties.
 */
#include "Main/PropertySheets/CurveProperties.h"

#include "Main/Previewers/Previewer.h"
#include "Main/PropertySheets/MiniDisplay.h"
#include "Main/PropertySheets/PreviewInterfaces.h"
#include "Main/PropertySheets/PreviewerKind.h"
#include "Main/PropertySheets/SheetControls.h"

#include "ui_AtMaCurveProperties.h"
#include "ui_ESpCurveProperties.h"
#include "ui_SimpleCurveProperties.h"
#include "ui_SpsCurveProperties.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>

namespace Main {

using SheetControls::bottomOf;
using SheetControls::interfaceOf;

namespace {

// The linked previewer of a previewer of the kind, to be shown in a slot of its own; null otherwise.
Previewer* linkedPreviewerToInsert(Previewer* previewer, PreviewerKind kind)
{
    // A cast across the class hierarchy: it succeeds only if the previewer's own class also
    // implements the interface, and it gives null for a null previewer.
    auto* linked = dynamic_cast<PreviewLinkedProperties*>(previewer);
    if (!isPreviewerKind(previewer, kind) || linked == nullptr) {
        return nullptr;
    }
    // This may be null too, so the callers test the result before they emit.
    return linked->getLinkedPreviewer();
}

}  // namespace

// Simple curves.

SimpleCurveProperties::SimpleCurveProperties(QWidget* parent)
    : PropertySheet(parent), form(std::make_unique<Ui::SimpleCurveProperties>())
{
}

// Defaulted here because the header only declares the Ui class: the unique_ptr needs the full
// type, from the generated header, to delete it.
SimpleCurveProperties::~SimpleCurveProperties() = default;

QWidget* SimpleCurveProperties::getHeaderWidget()
{
    return form->title;
}

// A text given before setupForm is dropped, not kept: the generated struct starts with null
// pointers and title is created by setupUi.
void SimpleCurveProperties::setTitle(const QString& text)
{
    if (form->title != nullptr) {
        form->title->setText(text);
    }
}

void SimpleCurveProperties::setupForm()
{
    form->setupUi(this);
    // setupUi has just given the sheet its designed size, which becomes the upper limit.
    setMaximumSize(size());
    SheetControls::connectOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    connect(form->chkLogarithmicValues, &QCheckBox::toggled, this, &PropertySheet::slot_logarithmicScaled);
    createAnimation(isExpanded());
}

void SimpleCurveProperties::updateProperties()
{
    SheetControls::refreshCaptions(this, form->channelName, form->runScanCycle);
    SheetControls::refreshOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    if (Previewer* shown = getPreviewer()) {
        SheetControls::setChecked(form->chkLogarithmicValues, shown->isLogarithmicScaled());
        // The check box is hidden, not disabled, for data without logarithmic scaling.
        form->chkLogarithmicValues->setVisible(shown->isLogarithmicScalingAvailable());
        // The group follows its check box. isHidden() tells what was set on the box itself,
        // whereas isVisible() would also be false while the sheet is not on screen and would hide
        // the group by mistake.
        form->gbCharacteristics->setVisible(!form->chkLogarithmicValues->isHidden());
    }
}

// SPS curves.

SpsCurveProperties::SpsCurveProperties(QWidget* parent)
    : PropertySheet(parent), form(std::make_unique<Ui::SpsCurveProperties>())
{
}

SpsCurveProperties::~SpsCurveProperties() = default;

QWidget* SpsCurveProperties::getHeaderWidget()
{
    return form->title;
}

void SpsCurveProperties::setupForm()
{
    form->setupUi(this);
    setMaximumSize(size());
    SheetControls::connectOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    connect(form->chkAveraged, &QCheckBox::toggled, this, &SpsCurveProperties::slot_averaged);
    connect(form->chkLogarithmicValues, &QCheckBox::toggled, this, &PropertySheet::slot_logarithmicScaled);
    // Keeps a copy of the picture designed into the form before a refresh can replace it;
    // updateProperties passes it on as the default.
    defaultMiniDisplayPixmap = form->miniDisplay->pixmap(Qt::ReturnByValue);
    connect(form->miniDisplay, &MiniDisplay::sig_mouseDoubleClicked, this, &SpsCurveProperties::onMiniDisplayDoubleClicked);
    createAnimation(isExpanded());
}

void SpsCurveProperties::updateProperties()
{
    SheetControls::refreshCaptions(this, form->channelName, form->runScanCycle);
    SheetControls::refreshMiniDisplay(this, form->miniDisplay, form->lblDoubleClick, defaultMiniDisplayPixmap);
    SheetControls::refreshOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    if (Previewer* shown = getPreviewer()) {
        SheetControls::setChecked(form->chkLogarithmicValues, shown->isLogarithmicScaled());
        form->chkLogarithmicValues->setVisible(shown->isLogarithmicScalingAvailable());
    }
    // Only the averaging controls depend on this interface; a previewer without it leaves them as
    // they are.
    if (auto* sps = interfaceOf<PreviewSpsCurveProperties>(this)) {
        form->chkAveraged->setEnabled(sps->isAveragingAvailable());
        SheetControls::setChecked(form->chkAveraged, sps->isAveraged());
    }
}

void SpsCurveProperties::onMiniDisplayDoubleClicked()
{
    if (Previewer* linked = linkedPreviewerToInsert(getPreviewer(), PreviewerKind::SpsCurve)) {
        emit sig_insertSlot(linked);
    }
}

// Works in two steps: the flag is stored in the previewer, then applied through a second
// interface. A previewer that is not of the SPS kind, or that lacks the second interface, keeps
// the flag but is neither processed nor updated here.
void SpsCurveProperties::slot_averaged(bool averaged)
{
    if (auto* sps = interfaceOf<PreviewSpsCurveProperties>(this)) {
        sps->setAveraged(averaged);
    }
    auto* application = interfaceOf<AveragedSettingApplication>(this);
    if (isPreviewerKind(getPreviewer(), PreviewerKind::SpsCurve) && application != nullptr) {
        application->applyAveragedSetting();
        emit sig_update(getPreviewer());
    }
}

ForceCurveProperties::ForceCurveProperties(QWidget* parent) : SpsCurveProperties(parent) { }

ForceCurveProperties::~ForceCurveProperties() = default;

void ForceCurveProperties::setupForm()
{
    // The base fills the form and wires it; the title can only be replaced afterwards, since
    // setupUi creates the label and sets its designed text.
    SpsCurveProperties::setupForm();
    form->title->setText(QStringLiteral("Force Curve Properties"));
}

// Atom-manipulation curves.

AtMaCurveProperties::AtMaCurveProperties(QWidget* parent)
    : PropertySheet(parent), form(std::make_unique<Ui::AtMaCurveProperties>())
{
}

AtMaCurveProperties::~AtMaCurveProperties() = default;

QWidget* AtMaCurveProperties::getHeaderWidget()
{
    return form->title;
}

void AtMaCurveProperties::setupForm()
{
    form->setupUi(this);
    setMaximumSize(size());
    SheetControls::connectOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    defaultMiniDisplayPixmap = form->miniDisplay->pixmap(Qt::ReturnByValue);
    connect(form->miniDisplay, &MiniDisplay::sig_mouseDoubleClicked, this, &AtMaCurveProperties::onMiniDisplayDoubleClicked);
    createAnimation(isExpanded());
}

void AtMaCurveProperties::updateProperties()
{
    SheetControls::refreshCaptions(this, form->channelName, form->runScanCycle);
    SheetControls::refreshMiniDisplay(this, form->miniDisplay, form->lblDoubleClick, defaultMiniDisplayPixmap);
    SheetControls::refreshOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
}

void AtMaCurveProperties::onMiniDisplayDoubleClicked()
{
    if (Previewer* linked = linkedPreviewerToInsert(getPreviewer(), PreviewerKind::AtMaCurve)) {
        emit sig_insertSlot(linked);
    }
}

// A hit on the mini display takes the same path as the display's own signal and ends here; other
// double clicks keep the behaviour of the base sheet. The null test covers events that arrive
// before setupForm.
void AtMaCurveProperties::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (form->miniDisplay != nullptr && form->miniDisplay->geometry().contains(event->pos())) {
        onMiniDisplayDoubleClicked();
        return;
    }
    PropertySheet::mouseDoubleClickEvent(event);
}

// Electron-spectroscopy spectra.

ESpCurveProperties::ESpCurveProperties(QWidget* parent)
    : PropertySheet(parent), form(std::make_unique<Ui::ESpCurveProperties>())
{
}

ESpCurveProperties::~ESpCurveProperties() = default;

QWidget* ESpCurveProperties::getHeaderWidget()
{
    return form->title;
}

// Reads the previewer to choose the layout, so the previewer has to be set before this call. The
// choice is made once; updateProperties only asks isMiniDisplayShown() for its outcome.
void ESpCurveProperties::setupForm()
{
    form->setupUi(this);
    setMaximumSize(size());
    if (isPreviewerKind(getPreviewer(), PreviewerKind::ESpSpectra)) {
        const auto* spectra = interfaceOf<PreviewESpCurveProperties>(this);
        if (spectra != nullptr && spectra->hasCorrespondingImage()) {
            // Taken only in this branch, as the default picture is needed only when the mini
            // display is refreshed.
            defaultMiniDisplayPixmap = form->miniDisplay->pixmap(Qt::ReturnByValue);
            connect(form->miniDisplay, &MiniDisplay::sig_mouseDoubleClicked, this,
                    &ESpCurveProperties::onMiniDisplayDoubleClicked);
            setMiniDisplayShown(true);
        } else {
            // The overlays take the image's place; the form ends as far below them as designed.
            const int below = height() - bottomOf(form->gbOverlays);
            form->gbCorresponding->hide();
            form->gbOverlays->move(form->gbCorresponding->pos());
            // The distance below was measured before the move. With a form 400 high and overlays
            // ending at 380 it is 20; if they end at 200 after the move, the form becomes 220
            // high.
            resize(width(), bottomOf(form->gbOverlays) + below);
        }
    }
    SheetControls::connectOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    connect(form->chkAveraged, &QCheckBox::toggled, this, &ESpCurveProperties::slot_averaged);
    connect(form->rbKineticEnergy, &QRadioButton::toggled, this, &ESpCurveProperties::slot_kineticEnergySelected);
    connect(form->rbBindingEnergy, &QRadioButton::toggled, this, &ESpCurveProperties::slot_bindingEnergySelected);
    connect(form->rbCounts, &QRadioButton::toggled, this, &ESpCurveProperties::slot_countsSelected);
    connect(form->rbCountsPerSecond, &QRadioButton::toggled, this, &ESpCurveProperties::slot_countsPerSecSelected);
    // Comes last, when the form has its final height in both layouts.
    createAnimation(isExpanded());
}

void ESpCurveProperties::updateProperties()
{
    SheetControls::refreshCaptions(this, form->channelName, form->runScanCycle);
    // Without a corresponding image the group is hidden and no default picture was stored, so
    // there is nothing to refresh.
    if (isMiniDisplayShown()) {
        SheetControls::refreshMiniDisplay(this, form->miniDisplay, form->lblDoubleClick, defaultMiniDisplayPixmap);
    }
    SheetControls::refreshOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    auto* spectra = interfaceOf<PreviewESpCurveProperties>(this);
    if (spectra == nullptr) {
        return;
    }
    const bool bindingUnavailable = spectra->isBindingEnergyUnavailable();
    form->rbBindingEnergy->setEnabled(!bindingUnavailable);
    // The buttons show axis 0 as kinetic and 1 as binding; another value gives -1, which stands
    // for neither button. If binding energy is unavailable, kinetic is shown even for a stored 1,
    // and the stored value is not changed here.
    const int axis = spectra->getEnergyAxis();
    SheetControls::checkOnly({form->rbKineticEnergy, form->rbBindingEnergy},
                             axis == 0 || bindingUnavailable ? 0 : (axis == 1 ? 1 : -1));
    SheetControls::checkOnly({form->rbCounts, form->rbCountsPerSecond}, spectra->getCountsMode());
    form->chkAveraged->setEnabled(spectra->isAveragingAvailable());
    SheetControls::setChecked(form->chkAveraged, spectra->isAveraged());
}

// Shared by the four radio button slots: energy chooses whether value goes to the energy axis or
// to the counts mode.
void ESpCurveProperties::selectAxis(bool on, bool energy, int value)
{
    // Switching between two exclusive buttons sends toggled twice, once for the button going off
    // and once for the one going on. Ignoring the first gives one refresh per switch.
    if (!on) {
        return;
    }
    if (auto* spectra = interfaceOf<PreviewESpCurveProperties>(this)) {
        if (energy) {
            spectra->setEnergyAxis(value);
        } else {
            spectra->setCountsMode(value);
        }
    }
    // The scale is refreshed before the update is announced, so that listeners find it matching
    // the new axis. Without this interface the setting is stored but no update is sent.
    if (auto* scale = interfaceOf<ScaleRefresh>(this)) {
        scale->refreshScale();
        emit sig_update(getPreviewer());
    }
}

void ESpCurveProperties::slot_kineticEnergySelected(bool on)
{
    selectAxis(on, true, 0);
}

void ESpCurveProperties::slot_bindingEnergySelected(bool on)
{
    selectAxis(on, true, 1);
}

void ESpCurveProperties::slot_countsSelected(bool on)
{
    selectAxis(on, false, 0);
}

void ESpCurveProperties::slot_countsPerSecSelected(bool on)
{
    selectAxis(on, false, 1);
}

// Same two steps as for SPS curves: store the flag, then apply it and announce the update, the
// latter only for spectra whose previewer can apply it.
void ESpCurveProperties::slot_averaged(bool averaged)
{
    if (auto* spectra = interfaceOf<PreviewESpCurveProperties>(this)) {
        spectra->setAveraged(averaged);
    }
    auto* application = interfaceOf<AveragedSettingApplication>(this);
    if (isPreviewerKind(getPreviewer(), PreviewerKind::ESpSpectra) && application != nullptr) {
        application->applyAveragedSetting();
        emit sig_update(getPreviewer());
    }
}

void ESpCurveProperties::onMiniDisplayDoubleClicked()
{
    if (Previewer* linked = linkedPreviewerToInsert(getPreviewer(), PreviewerKind::ESpSpectra)) {
        emit sig_insertSlot(linked);
    }
}

}  // namespace Main
