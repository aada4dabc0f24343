/*
 * Fills the settings form of a snapshot sequence and switches it between two arrangements of the
 * same group boxes. The set-up records both arrangements from the designed geometry, and later
 * switches replay them from that table. A toggled widget goes through a slot into the holder's
 * interface, followed by a scale refresh and the update signal; a refresh runs the other way, from
 * the holder into the widgets and the arrangement. Interfaces are looked up anew on each call and
 * tested for null. setupForm has to run before the methods that touch the form.
 */
#include "Main/PropertySheets/ESpSnapshotImageProperties.h"

#include "Main/Previewers/Previewer.h"
#include "Main/PropertySheets/MiniDisplay.h"
#include "Main/PropertySheets/PreviewInterfaces.h"
#include "Main/PropertySheets/SheetControls.h"

#include "ui_ESpSnapshotImageProperties.h"

#include <QCheckBox>
#include <QRadioButton>

namespace Main {

using SheetControls::bottomOf;
using SheetControls::interfaceOf;

namespace {

// Below the lowest group a layout leaves this margin.
constexpr int snapshotBottomMargin = 5;

}  // namespace

ESpSnapshotImageProperties::ESpSnapshotImageProperties(QWidget* parent)
    : PathSpectroscopyProperties(parent), form(std::make_unique<Ui::ESpSnapshotImageProperties>())
{
}

// Defaulted here because the header only forward-declares the generated form class, and unique_ptr
// needs the complete type to delete it.
ESpSnapshotImageProperties::~ESpSnapshotImageProperties() = default;

QWidget* ESpSnapshotImageProperties::getHeaderWidget()
{
    // Usable only after setupForm, since setupUi creates the title. This is the class's own form,
    // which hides the base classes' private members of the same name.
    return form->title;
}

void ESpSnapshotImageProperties::setupForm()
{
    form->setupUi(this);
    setMaximumSize(size());
    const auto* snapshot = interfaceOf<PreviewESpSnapshotImageProperties>(this);
    // The null test has to precede the call through the pointer. Without a corresponding image the
    // group is hidden and the mini display is not marked as shown.
    if (isPreviewerKind(getPreviewer(), PreviewerKind::ESpSnapshot) && snapshot != nullptr &&
        snapshot->hasCorrespondingImage()) {
        // Taken during set-up, before any refresh, because updateProperties hands this pixmap on
        // as the default picture.
        defaultMiniDisplayPixmap = form->miniDisplay->pixmap(Qt::ReturnByValue);
        // The handler is not virtual and is declared again in this class, so the class named here
        // decides which one runs.
        connect(form->miniDisplay, &MiniDisplay::sig_mouseDoubleClicked, this,
                &ESpSnapshotImageProperties::onMiniDisplayDoubleClicked);
        // Has to come before the curve arrangement is worked out below, which asks for this state
        // to find the lowest group.
        setMiniDisplayShown(true);
    } else {
        form->gbCorresponding->hide();
    }

    // Both arrangements must be recorded while the groups still stand where the form design put
    // them, so before the first applyDisplayLayout.
    Layout image;
    image.insert(QStringLiteral("Energy"), form->gbEnergy->geometry().topLeft());
    image.insert(QStringLiteral("Preview"), form->gbPreview->geometry().topLeft());
    image.insert(QStringLiteral("Detectors"), form->gbDetectors->geometry().topLeft());
    image.insert(QStringLiteral("Overlays"), form->gbOverlays->geometry().topLeft());
    // In image display the corresponding image takes the place of the hidden detector group.
    image.insert(QStringLiteral("Corresponding"), form->gbDetectors->geometry().topLeft());
    image.insert(QStringLiteral("Bottom"),
                 QPoint(width(), bottomOf(form->gbOverlays) + snapshotBottomMargin));
    layoutTable.insert(QStringLiteral("Image"), image);

    // The shift that puts the energy group at the height of the colour settings and takes the
    // other groups along. With tops at 40 and 200 it is (0, -160), and a group designed at 260
    // lands at 100.
    const QPoint up(0, form->gbColourSettings->geometry().top() - form->gbEnergy->geometry().top());
    Layout curve;
    curve.insert(QStringLiteral("Energy"), form->gbEnergy->geometry().topLeft() + up);
    curve.insert(QStringLiteral("Preview"), form->gbPreview->geometry().topLeft() + up);
    curve.insert(QStringLiteral("Detectors"), form->gbDetectors->geometry().topLeft() + up);
    curve.insert(QStringLiteral("Overlays"), form->gbOverlays->geometry().topLeft() + up);
    curve.insert(QStringLiteral("Corresponding"), form->gbCorresponding->geometry().topLeft() + up);
    // The corresponding group ends the form only if it shows, so a hidden one leaves no gap. A
    // lowest edge of 500 with a shift of -160 gives a height of 500 - 160 + 5 = 345.
    const int lowest = isMiniDisplayShown() ? bottomOf(form->gbCorresponding)
                                            : bottomOf(form->gbOverlays);
    curve.insert(QStringLiteral("Bottom"), QPoint(width(), lowest + up.y() + snapshotBottomMargin));
    layoutTable.insert(QStringLiteral("Curve"), curve);

    setupColourSettings(form.get(), QStringLiteral("Reset all colour settings"));
    SheetControls::connectOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    connect(form->chkCurveDisplay, &QCheckBox::toggled, this, &ESpSnapshotImageProperties::slot_curveDisplay);
    connect(form->rbCounts, &QRadioButton::toggled, this, &PathSpectroscopyProperties::slot_countsSelected);
    connect(form->rbCountsPerSecond, &QRadioButton::toggled, this, &PathSpectroscopyProperties::slot_countsPerSecSelected);
    connect(form->rbKineticEnergy, &QRadioButton::toggled, this, &ESpSnapshotImageProperties::slot_kineticEnergySelected);
    connect(form->rbBindingEnergy, &QRadioButton::toggled, this, &ESpSnapshotImageProperties::slot_bindingEnergySelected);
    connect(form->rbChannels, &QRadioButton::toggled, this, &ESpSnapshotImageProperties::slot_channelsSelected);
    createAnimation(isExpanded());
}

// Needs the table filled by setupForm: an unknown name yields an empty layout, whose points are
// all (0, 0), and the form would shrink to nothing. Whether the corresponding group shows is
// settled in setupForm and not changed here.
void ESpSnapshotImageProperties::applyDisplayLayout(bool curve)
{
    const Layout layout = layoutTable.value(curve ? QStringLiteral("Curve") : QStringLiteral("Image"));
    form->gbColourSettings->setVisible(!curve);
    form->gbDetectors->setVisible(curve);
    form->gbEnergy->move(layout.value(QStringLiteral("Energy")));
    form->gbPreview->move(layout.value(QStringLiteral("Preview")));
    form->gbDetectors->move(layout.value(QStringLiteral("Detectors")));
    form->gbOverlays->move(layout.value(QStringLiteral("Overlays")));
    form->gbCorresponding->move(layout.value(QStringLiteral("Corresponding")));
    const QPoint bottom = layout.value(QStringLiteral("Bottom"));
    // The limit goes first because resize is bounded by the maximum size; growing to a taller
    // arrangement would otherwise stop at the old limit.
    setMaximumSize(bottom.x(), bottom.y());
    resize(bottom.x(), bottom.y());
}

void ESpSnapshotImageProperties::updateProperties()
{
    SheetControls::refreshCaptions(this, form->channelName, form->runScanCycle);
    if (isMiniDisplayShown()) {
        SheetControls::refreshMiniDisplay(this, form->miniDisplay, form->lblDoubleClick, defaultMiniDisplayPixmap);
    }
    refreshColourSettings(form.get());
    SheetControls::refreshOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    auto* snapshot = interfaceOf<PreviewESpSnapshotImageProperties>(this);
    // Captions, colours and overlays are already refreshed at this point; without the interface
    // the remaining widgets keep their state.
    if (snapshot == nullptr) {
        return;
    }
    SheetControls::setChecked(form->chkCurveDisplay, snapshot->isCurveDisplay());
    const bool channelsUnavailable = snapshot->isChannelsUnavailable();
    const bool bindingUnavailable = snapshot->isBindingEnergyUnavailable();
    form->rbChannels->setEnabled(!channelsUnavailable);
    form->rbBindingEnergy->setEnabled(!bindingUnavailable);
    const int axis = snapshot->getEnergyAxis();
    int checked = -1;
    // An axis that the data cannot offer is shown as kinetic energy, while the holder's stored
    // axis stays as it is. Axis 1 without binding energy gives 0, axis 2 with channels available
    // stays 2, and a number outside 0 to 2 leaves -1, which matches no button.
    if (axis == 0 || (axis == 1 && bindingUnavailable) || (axis == 2 && channelsUnavailable)) {
        checked = 0;
    } else if (axis == 1 || axis == 2) {
        checked = axis;
    }
    // The place in the list is the axis number, so the order has to agree with the numbers the
    // three energy slots pass to selectEnergyAxis.
    SheetControls::checkOnly({form->rbKineticEnergy, form->rbBindingEnergy, form->rbChannels}, checked);
    SheetControls::checkOnly({form->rbCounts, form->rbCountsPerSecond}, snapshot->getCountsMode());
    applyDisplayLayout(snapshot->isCurveDisplay());
}

void ESpSnapshotImageProperties::onMiniDisplayDoubleClicked()
{
    if (!isPreviewerKind(getPreviewer(), PreviewerKind::ESpSnapshot)) {
        return;
    }
    if (auto* linked = interfaceOf<PreviewLinkedProperties>(this)) {
        if (Previewer* other = linked->getLinkedPreviewer()) {
            emit sig_insertSlot(other);
        }
    }
}

void ESpSnapshotImageProperties::slot_curveDisplay(bool curve)
{
    // The holder learns the new display first, so that the scale refresh and the update that
    // follow find it already set.
    if (auto* snapshot = interfaceOf<PreviewESpSnapshotImageProperties>(this)) {
        snapshot->setCurveDisplay(curve);
    }
    applyDisplayLayout(curve);
    if (auto* scale = interfaceOf<ScaleRefresh>(this)) {
        scale->refreshScale();
    }
    emit sig_update(getPreviewer());
}

void ESpSnapshotImageProperties::selectEnergyAxis(bool on, int axis)
{
    // Changing the choice toggles two radio buttons, one off and one on. Going from kinetic energy
    // to channels brings (false, 0) and (true, 2), and only the second is stored.
    if (!on) {
        return;
    }
    if (auto* snapshot = interfaceOf<PreviewESpSnapshotImageProperties>(this)) {
        snapshot->setEnergyAxis(axis);
    }
    if (auto* scale = interfaceOf<ScaleRefresh>(this)) {
        scale->refreshScale();
        emit sig_update(getPreviewer());
    }
}

void ESpSnapshotImageProperties::slot_channelsSelected(bool on)
{
    selectEnergyAxis(on, 2);
}

void ESpSnapshotImageProperties::slot_kineticEnergySelected(bool on)
{
    selectEnergyAxis(on, 0);
}

void ESpSnapshotImageProperties::slot_bindingEnergySelected(bool on)
{
    selectEnergyAxis(on, 1);
}

}  // namespace Main
