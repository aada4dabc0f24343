/*
 * Carries settings both ways between a form's controls and its previewer: user changes go out
 * through the sheet's slots, and the refresh functions read the previewer's state back into the
 * controls with their signals blocked.
 */
#include "Main/PropertySheets/SheetControls.h"

#include "Main/Preview/PreviewProperties.h"
#include "Main/Previewers/Previewer.h"
#include "Main/PropertySheets/MiniDisplay.h"
#include "Main/PropertySheets/PreviewInterfaces.h"
#include "Main/PropertySheets/PropertySheet.h"

#include <QCheckBox>

namespace Main {
namespace SheetControls {

void checkOnly(const QList<QAbstractButton*>& buttons, int index)
{
    for (QAbstractButton* button : buttons) {
        const QSignalBlocker blocker(button);
        const bool exclusive = button->autoExclusive();
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is
        // lifted for the moment; otherwise an index of -1 would leave the old choice checked.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(exclusive);
    }
    if (index >= 0 && index < buttons.size()) {
        setChecked(buttons.at(index), true);
    }
}

void connectOverlays(PropertySheet* sheet, QCheckBox* runScanCycle, QCheckBox* channelName, QCheckBox* axes)
{
    // The toggled signal also fires when code changes a box, which is why refreshOverlays sets the
    // boxes through setChecked.
    QObject::connect(runScanCycle, &QCheckBox::toggled, sheet, &PropertySheet::slot_runScanCycleState);
    QObject::connect(channelName, &QCheckBox::toggled, sheet, &PropertySheet::slot_channelNameState);
    QObject::connect(axes, &QCheckBox::toggled, sheet, &PropertySheet::slot_axesState);
}

void refreshOverlays(PropertySheet* sheet, QCheckBox* runScanCycle, QCheckBox* channelName, QCheckBox* axes)
{
    Previewer* previewer = sheet->getPreviewer();
    if (previewer == nullptr) {
        return;
    }
    setChecked(runScanCycle, previewer->isRunScanCycleShown());
    setChecked(channelName, previewer->isChannelNameShown());
    setChecked(axes, previewer->isAxesShown());
}

void refreshCaptions(PropertySheet* sheet, QLabel* channelName, QLabel* runScanCycle)
{
    setText(channelName, sheet->getChannelNameText());
    setText(runScanCycle, sheet->getRunScanCycleText());
}

void refreshMiniDisplay(PropertySheet* sheet, MiniDisplay* display, QWidget* hint, const QPixmap& defaultPixmap)
{
    // The cast gives null both for a missing previewer and for one that is not linked; display and
    // hint then stay as they were.
    auto* linked = dynamic_cast<PreviewLinkedProperties*>(sheet->getPreviewer());
    if (linked == nullptr) {
        return;
    }
    // The picture is made for the display's present size, so the display must have its final size
    // by now.
    const QPixmap picture = linked->createMiniDisplayPixmap(display->size());
    const QSignalBlocker displayBlocker(display);
    if (picture.isNull()) {
        display->setPixmap(defaultPixmap);
        hint->setEnabled(false);
    } else {
        display->setPixmap(picture);
        hint->setEnabled(true);
    }
}

}  // namespace SheetControls
}  // namespace Main
