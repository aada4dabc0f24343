/*
 * Turns a double click with any button on the label into sig_mouseDoubleClicked().
 */
#include "Main/PropertySheets/MiniDisplay.h"

#include <QMouseEvent>

namespace Main {

MiniDisplay::MiniDisplay(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) { }

MiniDisplay::MiniDisplay(const QString& text, QWidget* parent, Qt::WindowFlags flags) : QLabel(text, parent, flags) { }

MiniDisplay::~MiniDisplay() = default;

void MiniDisplay::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit sig_mouseDoubleClicked();
    // An accepted event is not passed on to the parent form, so one double click is not handled
    // twice.
    event->accept();
}

}  // namespace Main
