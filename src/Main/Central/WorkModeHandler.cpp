/*
 * Keeps the strip's current mode and lets a held Shift override it: a press remembers the mode and
 * switches to 1, and the release restores what was remembered.
 */
#include "Main/Central/WorkModeHandler.h"

#include "Main/Central/PreviewStripInterfaces.h"

#include <QKeyEvent>

namespace Main {

WorkModeHandler::WorkModeHandler(WorkModeHandlerInterface* strip_) : strip(strip_) { }

void WorkModeHandler::setWorkMode(int newMode)
{
    mode = newMode;
    shiftActive = false;
    strip->setStripeCursor(QCursor(mode == 1 ? Qt::OpenHandCursor : Qt::ArrowCursor));
}

void WorkModeHandler::handleKeyPress(QKeyEvent* event)
{
    if (event == nullptr) {
        return;
    }
    if (event->key() == Qt::Key_Shift && mode != 1 && strip->getPressedButtons() != 1 && strip->isCursorInside()) {
        previousMode = mode;
        setWorkMode(1);
        // Set after setWorkMode(), which clears the flag; the other way round, the release would
        // find it false and leave the strip in mode 1.
        shiftActive = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void WorkModeHandler::handleKeyRelease(QKeyEvent* event)
{
    if (event == nullptr) {
        return;
    }
    if (event->key() == Qt::Key_Shift && shiftActive) {
        setWorkMode(previousMode);
        strip->refreshSlotHovers();
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace Main
