/*
 * Manages the single property sheet: picks the form that fits a previewer, reuses or replaces the
 * current sheet, and keeps its place on screen. A create call looks up the previewer, saves the
 * old sheet's position, lets the table choose and obtain the form, then places the result. The
 * sheet is held through a pointer that can become null by itself, so methods check it before use.
 * Position and first-placement flag outlive the individual sheets, which lets a new sheet appear
 * where the last one stood.
 */
#include "Main/Previewers/PropertySheetFactory.h"

#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/PreviewSlot.h"
#include "Main/Previewers/Previewer.h"
#include "Main/PropertySheets/CurveProperties.h"
#include "Main/PropertySheets/ESpImageProperties.h"
#include "Main/PropertySheets/ESpSnapshotImageProperties.h"
#include "Main/PropertySheets/ImageProperties.h"
#include "Main/PropertySheets/PhaseAmplitudeCurveProperties.h"
#include "Main/PropertySheets/PreviewInterfaces.h"
#include "Main/PropertySheets/PreviewerKind.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace Main {

namespace {

using SheetObtain = PropertySheet* (*)(PropertySheetFactory& factory, QWidget* parent, Previewer* previewer,
                                       bool force);

// Turns the member template into plain functions with one signature, so that the table can hold a
// different sheet class in each row.
template <class T>
PropertySheet* obtainSheetForm(PropertySheetFactory& factory, QWidget* parent, Previewer* previewer, bool force)
{
    return factory.obtainSheet<T>(parent, previewer, force);
}

// How the step runs for a row: once, always with force, or once more with force when a reused sheet
// shows the corresponding image while the previewer has none, or the other way round.
enum class SheetPass { Once, Fresh, MatchCorrespondingImage };

// One table row: which previewers it serves, how their sheet is obtained, and under which rule for
// reuse. A new form needs a row placed before any row whose kind also matches its previewers,
// because the first match wins.
struct SheetFormRow {
    PreviewerKind kind;
    SheetObtain obtain;
    SheetPass pass;
    // The simple-curve sheet's title for its kind; null for the other forms.
    const char* title;
};

// More derived previewer classes come before their bases.
const SheetFormRow sheetFormRows[] = {
    {PreviewerKind::SpmImage, obtainSheetForm<SpmImageProperties>, SheetPass::Once, nullptr},
    {PreviewerKind::ESpRawDemImage, obtainSheetForm<XPSImageProperties>, SheetPass::Once, nullptr},
    {PreviewerKind::ESpSnapshot, obtainSheetForm<ESpSnapshotImageProperties>, SheetPass::MatchCorrespondingImage,
     nullptr},
    {PreviewerKind::ESpImage, obtainSheetForm<SemImageProperties>, SheetPass::Once, nullptr},
    {PreviewerKind::ESpDemImage, obtainSheetForm<SamImageProperties>, SheetPass::Once, nullptr},
    {PreviewerKind::ForceCurve, obtainSheetForm<ForceCurveProperties>, SheetPass::Once, nullptr},
    {PreviewerKind::SpsCurve, obtainSheetForm<SpsCurveProperties>, SheetPass::Once, nullptr},
    {PreviewerKind::AtMaCurve, obtainSheetForm<AtMaCurveProperties>, SheetPass::Once, nullptr},
    {PreviewerKind::PhaseAmplitudeCurve, obtainSheetForm<PhaseAmplitudeCurveProperties>, SheetPass::Fresh, nullptr},
    {PreviewerKind::InterferometerCurve, obtainSheetForm<SimpleCurveProperties>, SheetPass::Once,
     "Interferometer Curve Properties"},
    {PreviewerKind::SignalOverTimeCurve, obtainSheetForm<SimpleCurveProperties>, SheetPass::Once,
     "Signal Over Time Curve Properties"},
    {PreviewerKind::SimpleCurve, obtainSheetForm<SimpleCurveProperties>, SheetPass::Once, "Curve Properties"},
    {PreviewerKind::ESpDemMultipoint, obtainSheetForm<PathSpectroscopyProperties>, SheetPass::MatchCorrespondingImage,
     nullptr},
    {PreviewerKind::ESpSpectra, obtainSheetForm<ESpCurveProperties>, SheetPass::MatchCorrespondingImage, nullptr},
    {PreviewerKind::VolumeCITS, obtainSheetForm<VolumeCITSProperties>, SheetPass::Once, nullptr},
};

// Asks the previewer through whichever of the two interfaces it implements. A null previewer, or
// one with neither interface, counts as having no corresponding image.
bool sheetPreviewerHasCorrespondingImage(Previewer* previewer)
{
    if (const auto* snapshot = dynamic_cast<PreviewESpSnapshotImageProperties*>(previewer)) {
        return snapshot->hasCorrespondingImage();
    }
    if (const auto* spectra = dynamic_cast<PreviewESpCurveProperties*>(previewer)) {
        return spectra->hasCorrespondingImage();
    }
    return false;
}

}  // namespace

PropertySheetFactory& PropertySheetFactory::getInstance()
{
    // Built on the first call and destroyed at program exit.
    static PropertySheetFactory instance;
    return instance;
}

PropertySheetFactory::~PropertySheetFactory() = default;

// Makes the next placement start from the parent widget again; a position stored in between is
// overwritten by it.
void PropertySheetFactory::resetPlacement()
{
    position = QPoint();
    firstPlacement = true;
}

PropertySheet* PropertySheetFactory::createPropertySheet(QWidget* parent, int previewerId)
{
    Previewer* previewer = PreviewManager::getInstance().findPreviewer(previewerId);
    // Must run before the sheet is obtained, because that step may replace the old sheet and its
    // position would be lost.
    storePosition();
    PropertySheet* made = obtainFor(parent, previewer);
    if (made != nullptr) {
        place(parent);
    }
    // Returns the sheet now held, which is null after obtainFor has discarded it for lack of a
    // form.
    return sheet.data();
}

// Walks the table and stops at the first row whose kind fits, even if that row yields no sheet.
// The discard at the end is reached only when no row fits.
PropertySheet* PropertySheetFactory::obtainFor(QWidget* parent, Previewer* previewer)
{
    for (const SheetFormRow& row : sheetFormRows) {
        if (!isPreviewerKind(previewer, row.kind)) {
            continue;
        }
        // Remembered to tell reuse from a new sheet: an unchanged pointer after the call means the
        // old one was kept.
        PropertySheet* before = sheet.data();
        PropertySheet* obtained = row.obtain(*this, parent, previewer, row.pass == SheetPass::Fresh);
        // Only a reused sheet can disagree with the previewer here. If it was built with a
        // corresponding image and the new previewer has none, the second call forces a fresh
        // sheet.
        if (row.pass == SheetPass::MatchCorrespondingImage && obtained != nullptr && obtained == before &&
            sheetPreviewerHasCorrespondingImage(previewer) != obtained->showsCorrespondingImage()) {
            obtained = row.obtain(*this, parent, previewer, true);
        }
        // Several kinds share the simple-curve form, so the title is set on each pass, also on a
        // reused sheet that may still carry another kind's title.
        if (row.title != nullptr) {
            if (auto* simple = dynamic_cast<SimpleCurveProperties*>(sheet.data())) {
                simple->setTitle(QString::fromLatin1(row.title));
            }
        }
        return obtained;
    }
    // No form: the sheet of the previewer shown before must not stay as an orphan window.
    if (PropertySheet* held = sheet.data()) {
        // The member is cleared before the discard, so code reached from there no longer finds
        // this sheet as the current one.
        sheet = nullptr;
        discardPropertySheet(held, parent);
    }
    return nullptr;
}

// Refreshes an open sheet for another previewer but never opens one: with no sheet held, nothing
// is created.
PropertySheet* PropertySheetFactory::remakePropertySheet(QWidget* parent, int previewerId)
{
    if (sheet.isNull()) {
        return nullptr;
    }
    return createPropertySheet(parent, previewerId);
}

PropertySheet* PropertySheetFactory::createPropertySheet(PreviewSlot* slot, int id)
{
    // The cast selects the QWidget overload; passing the slot itself would call this same function
    // without end.
    return createPropertySheet(static_cast<QWidget*>(slot), id);
}

PropertySheet* PropertySheetFactory::remakePropertySheet(PreviewSlot* slot, int id)
{
    return remakePropertySheet(static_cast<QWidget*>(slot), id);
}

void PropertySheetFactory::deletePropertySheet()
{
    PropertySheet* held = sheet.data();
    if (held == nullptr) {
        return;
    }
    // Reads the position through the member, so it has to come before the member is cleared. The
    // next sheet then opens at the same spot.
    storePosition();
    sheet = nullptr;
    discardPropertySheet(held, nullptr);
}

void PropertySheetFactory::storePosition()
{
    if (!sheet.isNull()) {
        // Uses the geometry without the window frame, matching setGeometry in place(), so the
        // sheet does not drift by the frame's size each time.
        position = sheet->geometry().topLeft();
    }
}

void PropertySheetFactory::place(QWidget* parent)
{
    PropertySheet* held = sheet.data();
    if (held == nullptr) {
        return;
    }
    if (firstPlacement) {
        const QPoint parentTopLeft = parent != nullptr ? parent->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
        // The first sheet sits directly above the parent, left edges aligned, but not above screen
        // coordinate 0. With the parent at (300, 500) and a height of 420 it goes to (300, 80);
        // with the parent's top at 200 it goes to y 0.
        position = QPoint(parentTopLeft.x(), std::max(0, parentTopLeft.y() - held->height()));
        firstPlacement = false;
    }
    // Only the position is imposed; the sheet keeps its own size.
    held->setGeometry(QRect(position, held->size()));
}

}  // namespace Main
