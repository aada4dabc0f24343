/*
 * Builds and refreshes the form of phase/amplitude curves in its separated and combined display.
 * setupForm() makes the live form and two hidden copies that serve only as layout templates;
 * updateProperties() reads the previewer through its interfaces and ends in
 * applySeparatedLayout(), which moves the live widgets to the places of the matching copy.
 * Toggling the separation changes the previewer first and asks for a new sheet a moment later. A
 * double click on the mini display hands the linked previewer on through sig_insertSlot.
 */
#include "Main/PropertySheets/PhaseAmplitudeCurveProperties.h"

#include "Main/Preview/CurvePreviewer.h"
#include "Main/Previewers/Previewer.h"
#include "Main/PropertySheets/MiniDisplay.h"
#include "Main/PropertySheets/PreviewInterfaces.h"
#include "Main/PropertySheets/PreviewerKind.h"
#include "Main/PropertySheets/SheetControls.h"

#include "ui_PhaseAmplitudeCurveProperties.h"
#include "ui_PhaseAmplitudeCurveSeparatedProperties.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QTimer>

#include <utility>
#include <vector>

namespace Main {

using SheetControls::interfaceOf;

namespace {

// The remake runs from the event loop, after the toggle has returned.
constexpr int remakeDelayMs = 1;
// Curve flags: bit 0 hides the Q factor in the separated display, bit 2 always.
constexpr int separatedWithoutQFactor = 1 << 0;
constexpr int withoutQFactor = 1 << 2;

// The live form and a copy are paired by position in this list, so the order has to be the same
// for both Ui classes; index 8, for instance, is the mini display in each. As a template it needs
// only equal member names, so a widget added here must exist in both forms.
template <class Form> std::vector<QWidget*> phaseAmplitudeLayoutWidgets(Form* form)
{
    return {form->gbOverlays,    form->gbCharacteristics,    form->chkRunScanCycle, form->chkChannelName,
            form->chkAxes,       form->chkSeparate,          form->chkLogarithmicValues, form->runScanCycle,
            form->miniDisplay,   form->gbCorresponding,      form->lblDoubleClick, form->gbCurveCharacteristics};
}

}  // namespace

// Only the Ui structures are made here; their widgets come into being in setupForm().
PhaseAmplitudeCurveProperties::PhaseAmplitudeCurveProperties(QWidget* parent)
    : PropertySheet(parent), form(std::make_unique<Ui::PhaseAmplitudeCurveProperties>()),
      separatedCopy(std::make_unique<Ui::PhaseAmplitudeCurveSeparatedProperties>()),
      combinedCopy(std::make_unique<Ui::PhaseAmplitudeCurveProperties>())
{
}

// Defaulted here, where the Ui classes are complete, because the header only declares them and
// unique_ptr needs the full type to delete.
PhaseAmplitudeCurveProperties::~PhaseAmplitudeCurveProperties() = default;

QWidget* PhaseAmplitudeCurveProperties::getHeaderWidget()
{
    return form->title;
}

void PhaseAmplitudeCurveProperties::setupForm()
{
    form->setupUi(this);
    setMaximumSize(size());
    // The hosts are children of the sheet, which deletes them together with the copied widgets;
    // the unique_ptrs own only the Ui structures. setupUi gives a host its design size, so the
    // size is read straight after it.
    separatedHost = new QWidget(this);
    separatedHost->hide();
    separatedCopy->setupUi(separatedHost);
    separatedFormSize = separatedHost->size();
    combinedHost = new QWidget(this);
    combinedHost->hide();
    combinedCopy->setupUi(combinedHost);
    combinedFormSize = combinedHost->size();

    SheetControls::connectOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    connect(form->chkSeparate, &QCheckBox::toggled, this, &PhaseAmplitudeCurveProperties::slot_separate);
    connect(form->chkLogarithmicValues, &QCheckBox::toggled, this, &PhaseAmplitudeCurveProperties::slot_logarithmicScaled);
    if (const auto* curves = interfaceOf<PreviewPhaseAmplitudeCurveProperties>(this)) {
        // resize() is bounded by the maximum size, so the limit taken from the live form is
        // replaced before the size of the current layout is set.
        setMaximumSize(separatedFormSize);
        resize(curves->isSeparated() ? separatedFormSize : combinedFormSize);
    }
    connect(form->miniDisplay, &MiniDisplay::sig_mouseDoubleClicked, this,
            &PhaseAmplitudeCurveProperties::onMiniDisplayDoubleClicked);
    // The title that getHeaderWidget() answers exists only after setupUi, so the animation is made
    // last.
    createAnimation(isExpanded());
}

void PhaseAmplitudeCurveProperties::updateProperties()
{
    // A null host means that setupForm() has not run and there are no controls to fill yet.
    if (separatedHost == nullptr) {
        return;
    }
    SheetControls::refreshCaptions(this, form->channelName, form->runScanCycle);
    if (auto* linked = interfaceOf<PreviewLinkedProperties>(this)) {
        // The size comes from the separated copy, because the live display may still have the
        // geometry of the combined layout.
        const QPixmap picture = linked->createMiniDisplayPixmap(separatedCopy->miniDisplay->size());
        if (picture.isNull()) {
            // Without a linked picture the one set in the separated copy stands in, and the
            // double-click hint is greyed out.
            linkedCurvePixmap = separatedCopy->miniDisplay->pixmap(Qt::ReturnByValue);
            form->lblDoubleClick->setEnabled(false);
        } else {
            linkedCurvePixmap = picture;
            form->lblDoubleClick->setEnabled(true);
        }
    }
    SheetControls::refreshOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    Previewer* shown = getPreviewer();
    if (shown != nullptr && !shown->isLogarithmicScalingAvailable()) {
        form->chkLogarithmicValues->hide();
    }
    auto* curves = interfaceOf<PreviewPhaseAmplitudeCurveProperties>(this);
    if (curves == nullptr) {
        return;
    }
    const bool separated = curves->isSeparated();
    SheetControls::setChecked(form->chkSeparate, separated);
    form->chkSeparate->setEnabled(curves->isSeparationAvailable());
    SheetControls::setText(form->qFactorLabel, QString::number(curves->getQFactor(), 'g', 6));
    const int flags = curves->getCurveFlags();
    // With flags 1 the controls go in the separated display only: combined, bit 0 is not looked at
    // and 1 & 4 is 0. With flags 4 they go in both.
    if ((separated && (flags & separatedWithoutQFactor) != 0) || (flags & withoutQFactor) != 0) {
        form->chkLogarithmicValues->hide();
        form->gbCurveCharacteristics->hide();
    }
    SheetControls::setChecked(form->chkLogarithmicValues, shown->isLogarithmicScaled());
    // Comes after the picture has been stored, since the separated layout shows linkedCurvePixmap.
    applySeparatedLayout(separated);
}

// Geometry is copied for all listed widgets, but visibility, texts and fonts are handled only for
// the mini display, its group and the hint, which belong to the separated layout alone.
void PhaseAmplitudeCurveProperties::applySeparatedLayout(bool separated)
{
    const std::vector<QWidget*> live = phaseAmplitudeLayoutWidgets(form.get());
    const std::vector<QWidget*> model =
        separated ? phaseAmplitudeLayoutWidgets(separatedCopy.get()) : phaseAmplitudeLayoutWidgets(combinedCopy.get());
    for (std::size_t i = 0; i < live.size(); ++i) {
        live[i]->setGeometry(model[i]->geometry());
    }
    if (separated) {
        form->miniDisplay->setPixmap(linkedCurvePixmap);
        form->miniDisplay->show();
        form->gbCorresponding->setTitle(separatedCopy->gbCorresponding->title());
        form->gbCorresponding->setFont(separatedCopy->gbCorresponding->font());
        form->gbCorresponding->show();
        form->lblDoubleClick->setText(separatedCopy->lblDoubleClick->text());
        form->lblDoubleClick->setFont(separatedCopy->lblDoubleClick->font());
        form->lblDoubleClick->show();
    } else {
        form->miniDisplay->setPixmap(QPixmap());
        form->miniDisplay->hide();
        form->gbCorresponding->hide();
        form->lblDoubleClick->hide();
    }
}

// Does nothing unless the sheet's own previewer is a phase/amplitude curve with a linked partner.
void PhaseAmplitudeCurveProperties::onMiniDisplayDoubleClicked()
{
    Previewer* shown = getPreviewer();
    auto* linked = interfaceOf<PreviewLinkedProperties>(this);
    if (!isPreviewerKind(shown, PreviewerKind::PhaseAmplitudeCurve) || linked == nullptr) {
        return;
    }
    Previewer* partner = linked->getLinkedPreviewer();
    if (partner == nullptr) {
        return;
    }
    if (auto* partnerCurves = dynamic_cast<PreviewPhaseAmplitudeCurveProperties*>(partner);
        partnerCurves != nullptr && isPreviewerKind(partner, PreviewerKind::PhaseAmplitudeCurve)) {
        // Set before the partner is handed on, so that it is already in the separated display when
        // it gets its slot.
        partnerCurves->setSeparated(true);
    }
    emit sig_insertSlot(partner);
}

void PhaseAmplitudeCurveProperties::mouseDoubleClickEvent(QMouseEvent* event)
{
    // MiniDisplay accepts the double clicks it receives itself; this covers those delivered to the
    // sheet at the same place.
    if (form->miniDisplay != nullptr && form->miniDisplay->geometry().contains(event->pos())) {
        onMiniDisplayDoubleClicked();
        return;
    }
    PropertySheet::mouseDoubleClickEvent(event);
}

void PhaseAmplitudeCurveProperties::slot_separate(bool separated)
{
    if (auto* curves = interfaceOf<PreviewPhaseAmplitudeCurveProperties>(this)) {
        curves->setSeparated(separated);
    }
    // The sheet is the timer's context object, so the call is dropped if the sheet is destroyed
    // before it is due.
    QTimer::singleShot(remakeDelayMs, this, &PhaseAmplitudeCurveProperties::slot_sendSignalToRemake);
}

void PhaseAmplitudeCurveProperties::slot_logarithmicScaled(bool scaleLogarithmic)
{
    // The base's switch once: its scale update and its single update request serve this form too.
    PropertySheet::slot_logarithmicScaled(scaleLogarithmic);
}

void PhaseAmplitudeCurveProperties::slot_sendSignalToRemake()
{
    emit sig_remakePropertySheet();
}

}  // namespace Main
