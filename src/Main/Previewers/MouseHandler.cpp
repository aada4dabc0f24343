/*
 * Tracks the buttons and the slot under the cursor, and from these shifts the strip or starts a
 * drag. Each handler first records its event, which sets current, and then acts by the strip's
 * work mode; a move that starts a drag is the exception and skips the record.
 */
#include "Main/Previewers/MouseHandler.h"

#include "Main/Central/PreviewStripInterfaces.h"
#include "Main/Previewers/PreviewMimeData.h"
#include "Main/Previewers/PreviewSlot.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QDrag>
#include <QMouseEvent>

namespace Main {
namespace {

Qt::DropAction executeDrag(QDrag* drag, Qt::DropActions actions)
{
    return drag->exec(actions);
}

// One executor is shared by every MouseHandler.
MouseHandler::DragExecutor& dragExecutor()
{
    static MouseHandler::DragExecutor executor = executeDrag;
    return executor;
}

}  // namespace

MouseHandler::MouseHandler(MouseHandlerInterface* strip) : iface(strip) { }

MouseHandler::DragExecutor MouseHandler::setDragExecutor(DragExecutor executor)
{
    // An empty function brings back the default; the former executor is returned so that the
    // caller can restore it.
    return std::exchange(dragExecutor(), executor ? std::move(executor) : DragExecutor(executeDrag));
}

int MouseHandler::getPressedButtons() const
{
    return (left.pressed ? 1 : 0) | (right.pressed ? 2 : 0);
}

void MouseHandler::recordPress(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        left.pressed = true;
        current = &left;
        // Global, because handleMove holds the cursor at this height with QCursor::setPos, which
        // takes screen coordinates.
        left.pos = QCursor::pos();
    } else {
        // The middle and every other button count as the right one.
        right.pressed = true;
        current = &right;
    }
    current->item = iface->slotAt(event->pos());
}

void MouseHandler::recordRelease(Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        left.pressed = false;
        current = &left;
    } else {
        right.pressed = false;
        current = &right;
    }
}

void MouseHandler::recordRelease(QMouseEvent* event)
{
    recordRelease(event->button());
    current->item = iface->slotAt(event->pos());
}

void MouseHandler::recordMove(QMouseEvent* event)
{
    move.pos = QCursor::pos();
    current = &move;
    current->item = iface->slotAt(event->pos());
}

void MouseHandler::handlePress(QMouseEvent* event)
{
    recordPress(event);
    const int mode = iface->getWorkMode();
    if (mode == 1) {
        if (current == &left && !right.pressed && !left.item.isNull()) {
            iface->setGrabPosition(event->pos());
            qInfo().noquote() << "closed hand cursor set";
            iface->setStripeCursor(QCursor(Qt::ClosedHandCursor));
        }
    } else if (mode == 2) {
        pressPos = event->pos();
        PreviewSlot* slot = iface->slotAt(event->pos());
        if (slot != nullptr) {
            iface->setDragSourceSlot(slot);
            emit sig_activeItemId(slot->getActivePreviewerId());
        }
    }
}

void MouseHandler::handleRelease(QMouseEvent* event)
{
    recordRelease(event);
    dragRefused = false;
    if (iface->getWorkMode() == 1 && current == &left) {
        qInfo().noquote() << "open hand cursor set";
        iface->setStripeCursor(QCursor(Qt::OpenHandCursor));
    }
}

void MouseHandler::startDrag(QMouseEvent* event)
{
    PreviewSlot* slot = iface->slotAt(event->pos());
    // The refusal sticks: after one start over no slot, later moves of the same press are refused
    // too, even over a slot, until handleRelease clears the flag.
    if (slot == nullptr || dragRefused) {
        dragRefused = true;
        qWarning().noquote() << "MouseHandler: Drop action not performed; shifting PreviewSlot failed";
        return;
    }
    QDrag* drag = iface->createDrag();
    // A tab is looked up in the slot under the cursor now; a whole slot is the one noted at the
    // press, with the slot under the cursor as the fallback.
    if (slot->hasTabAt(event->pos().x(), event->pos().y())) {
        drag->setMimeData(new PreviewMimeData(PreviewMimeData::TabFormat, slot->getTabIdAt(event->pos())));
    } else {
        PreviewSlot* dragged = iface->getDragSourceSlot();
        drag->setMimeData(new PreviewMimeData(PreviewMimeData::SlotFormat,
                                              dragged != nullptr ? dragged->getSlotNumber() : slot->getSlotNumber()));
    }
    // The executor is copied: a drag may replace it while it runs.
    const DragExecutor execute = dragExecutor();
    execute(drag, Qt::MoveAction);
    // The release happened inside the drag's own loop, where the strip never saw it.
    recordRelease(Qt::LeftButton);
}

void MouseHandler::handleMove(QMouseEvent* event)
{
    const int mode = iface->getWorkMode();
    // The event's own buttons are checked too, as left.pressed stays set if a release went
    // elsewhere. With a start distance of 10, a move of 6 across and 4 down starts no drag, 7 and
    // 4 does.
    if ((mode & 2) != 0 && left.pressed && (event->buttons() & Qt::LeftButton) != 0
        && (event->pos() - pressPos).manhattanLength() > QApplication::startDragDistance()) {
        startDrag(event);
        return;
    }
    recordMove(event);
    iface->takeFocus();
    if ((mode & 1) == 0) {
        return;
    }
    const QPoint global = event->globalPos();
    if (!left.pressed) {
        return;
    }
    QCursor::setPos(QCursor::pos().x(), left.pos.y());
    // item is null when the press missed the slots or its slot has been deleted since (QPointer);
    // the strip is then not shifted.
    if (!left.item.isNull() && iface->containsGlobalPosition(global)) {
        iface->dragStripeTo(event->pos());
        return;
    }
    if (iface->containsGlobalPosition(global)) {
        return;
    }
    // Leaving the strip ends the grab; coming back with the button still down does not resume it,
    // a new press is needed.
    left.pressed = false;
    qInfo().noquote() << "open hand cursor set";
    iface->setStripeCursor(QCursor(Qt::OpenHandCursor));
}

}  // namespace Main
