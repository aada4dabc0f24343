#include "Main/Previewers/PropertySheetFactory.h"

#include "Main/Previewers/PreviewManager.h"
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

using Obtain = PropertySheet* (*)(PropertySheetFactory& factory, QWidget* parent, Previewer* previewer, bool force);

template <class T> PropertySheet* obtainForm(PropertySheetFactory& factory, QWidget* parent, Previewer* previewer, bool force)
{
    return factory.obtainSheet<T>(parent, previewer, force);
}

// How the step runs for a row: once, always with force, or once more with force when a reused sheet
// shows the corresponding image while the previewer has none, or the other way round.
enum class Pass { Once, Fresh, MatchCorrespondingImage };

struct FormRow {
    PreviewerKind kind;
    Obtain obtain;
    Pass pass;
    // The simple-curve sheet's title for its kind; null for the other forms.
    const char* title;
};

// More derived previewer classes come before their bases.
const FormRow formRows[] = {
    {PreviewerKind::SpmImage, obtainForm<SpmImageProperties>, Pass::Once, nullptr},
    {PreviewerKind::ESpRawDemImage, obtainForm<XPSImageProperties>, Pass::Once, nullptr},
    {PreviewerKind::ESpSnapshot, obtainForm<ESpSnapshotImageProperties>, Pass::MatchCorrespondingImage, nullptr},
    {PreviewerKind::ESpImage, obtainForm<SemImageProperties>, Pass::Once, nullptr},
    {PreviewerKind::ESpDemImage, obtainForm<SamImageProperties>, Pass::Once, nullptr},
    {PreviewerKind::ForceCurve, obtainForm<ForceCurveProperties>, Pass::Once, nullptr},
    {PreviewerKind::SpsCurve, obtainForm<SpsCurveProperties>, Pass::Once, nullptr},
    {PreviewerKind::AtMaCurve, obtainForm<AtMaCurveProperties>, Pass::Once, nullptr},
    {PreviewerKind::PhaseAmplitudeCurve, obtainForm<PhaseAmplitudeCurveProperties>, Pass::Fresh, nullptr},
    {PreviewerKind::InterferometerCurve, obtainForm<SimpleCurveProperties>, Pass::Once, "Interferometer Curve Properties"},
    {PreviewerKind::SignalOverTimeCurve, obtainForm<SimpleCurveProperties>, Pass::Once, "Signal Over Time Curve Properties"},
    {PreviewerKind::SimpleCurve, obtainForm<SimpleCurveProperties>, Pass::Once, "Curve Properties"},
    {PreviewerKind::ESpDemMultipoint, obtainForm<PathSpectroscopyProperties>, Pass::MatchCorrespondingImage, nullptr},
    {PreviewerKind::ESpSpectra, obtainForm<ESpCurveProperties>, Pass::MatchCorrespondingImage, nullptr},
    {PreviewerKind::VolumeCITS, obtainForm<VolumeCITSProperties>, Pass::Once, nullptr},
};

bool hasCorrespondingImage(Previewer* previewer)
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
    static PropertySheetFactory instance;
    return instance;
}

PropertySheetFactory::~PropertySheetFactory() = default;

void PropertySheetFactory::resetPlacement()
{
    position = QPoint();
    firstPlacement = true;
}

PropertySheet* PropertySheetFactory::createPropertySheet(QWidget* parent, int previewerId)
{
    Previewer* previewer = PreviewManager::getInstance().findPreviewer(previewerId);
    storePosition();
    PropertySheet* made = obtainFor(parent, previewer);
    if (made != nullptr) {
        place(parent);
    }
    return sheet.data();
}

PropertySheet* PropertySheetFactory::obtainFor(QWidget* parent, Previewer* previewer)
{
    for (const FormRow& row : formRows) {
        if (!isPreviewerKind(previewer, row.kind)) {
            continue;
        }
        PropertySheet* before = sheet.data();
        PropertySheet* obtained = row.obtain(*this, parent, previewer, row.pass == Pass::Fresh);
        if (row.pass == Pass::MatchCorrespondingImage && obtained != nullptr && obtained == before &&
            hasCorrespondingImage(previewer) != obtained->showsCorrespondingImage()) {
            obtained = row.obtain(*this, parent, previewer, true);
        }
        if (row.title != nullptr) {
            if (auto* simple = dynamic_cast<SimpleCurveProperties*>(sheet.data())) {
                simple->setTitle(QString::fromLatin1(row.title));
            }
        }
        return obtained;
    }
    // No form: the sheet of the previewer shown before must not stay as an orphan window.
    if (PropertySheet* held = sheet.data()) {
        sheet = nullptr;
        discardPropertySheet(held, parent);
    }
    return nullptr;
}

PropertySheet* PropertySheetFactory::remakePropertySheet(QWidget* parent, int previewerId)
{
    if (sheet.isNull()) {
        return nullptr;
    }
    return createPropertySheet(parent, previewerId);
}

void PropertySheetFactory::deletePropertySheet()
{
    PropertySheet* held = sheet.data();
    if (held == nullptr) {
        return;
    }
    storePosition();
    sheet = nullptr;
    discardPropertySheet(held, nullptr);
}

void PropertySheetFactory::storePosition()
{
    if (!sheet.isNull()) {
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
        position = QPoint(parentTopLeft.x(), std::max(0, parentTopLeft.y() - held->height()));
        firstPlacement = false;
    }
    held->setGeometry(QRect(position, held->size()));
}

}  // namespace Main
