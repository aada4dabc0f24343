#ifndef MAIN_PROPERTYSHEETS_SHEETCONTROLS_H
#define MAIN_PROPERTYSHEETS_SHEETCONTROLS_H

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QSignalBlocker>
#include <QString>
#include <QWidget>

class QCheckBox;

namespace Main {

class PropertySheet;
class MiniDisplay;

// What every form does with its controls while it refreshes them: each control's signals are blocked
// while it is set, so that a refresh never writes back to the previewer.
namespace SheetControls {

// The previewer's interface, null when it lacks it or the sheet has no previewer.
template <class Interface, class Sheet> Interface* interfaceOf(Sheet* sheet)
{
    return dynamic_cast<Interface*>(sheet->getPreviewer());
}

// Checks the button at the index and clears the others of the exclusive group, all with signals
// blocked; an index outside the list checks none.
void checkOnly(const QList<QAbstractButton*>& buttons, int index);

inline void setChecked(QAbstractButton* button, bool checked)
{
    const QSignalBlocker blocker(button);
    button->setChecked(checked);
}

// The first row below the widget, in its parent's coordinates.
inline int bottomOf(const QWidget* widget)
{
    return widget->y() + widget->height();
}

inline void setText(QLabel* label, const QString& text)
{
    const QSignalBlocker blocker(label);
    label->setText(text);
}

// The run/scan-cycle, channel-name and axes boxes to the base slots.
void connectOverlays(PropertySheet* sheet, QCheckBox* runScanCycle, QCheckBox* channelName, QCheckBox* axes);
// The three boxes from the sheet's previewer; nothing without one.
void refreshOverlays(PropertySheet* sheet, QCheckBox* runScanCycle, QCheckBox* channelName, QCheckBox* axes);
// The caption labels.
void refreshCaptions(PropertySheet* sheet, QLabel* channelName, QLabel* runScanCycle);
// The linked picture in the mini display, when the previewer is linked: a null picture shows the
// default one and disables the hint.
void refreshMiniDisplay(PropertySheet* sheet, MiniDisplay* display, QWidget* hint, const QPixmap& defaultPixmap);

}  // namespace SheetControls

}  // namespace Main

#endif
