#include "Main/Previewers/MouseHandler.h"

#include "Main/Central/PreviewStripInterfaces.h"
#include "Main/Previewers/PreviewMimeData.h"
#include "Main/Previewers/PreviewSlot.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>

namespace Main {
namespace {

int buttonBits(Qt::MouseButtons buttons)
{
    return ((buttons & Qt::LeftButton) != 0 ? 1 : 0) | ((buttons & Qt::RightButton) != 0 ? 2 : 0);
}

}  // namespace

MouseHandler::MouseHandler(MouseHandlerInterface* strip_) : strip(strip_) { }

void MouseHandler::handlePress(QMouseEvent* event)
{
    pressedButtons = buttonBits(event->buttons());
    pressPosition = event->pos();
    pressedItemId = -1;
    dragStarted = false;
    strip->takeFocus();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (strip->getWorkMode() == 1) {
        strip->setGrabPosition(event->pos());
        strip->setStripeCursor(QCursor(Qt::ClosedHandCursor));
        return;
    }
    PreviewSlot* slot = strip->slotAt(event->pos());
    strip->setDragSourceSlot(slot);
    if (slot != nullptr) {
        const std::optional<PreviewItem> item = slot->findItemAt(event->pos());
        pressedItemId = item ? item->getItemId() : -1;
    }
}

void MouseHandler::handleRelease(QMouseEvent* event)
{
    const bool click = event->button() == Qt::LeftButton && !dragStarted && pressedItemId >= 0;
    pressedButtons = buttonBits(event->buttons());
    if (strip->getWorkMode() == 1) {
        strip->setStripeCursor(QCursor(Qt::OpenHandCursor));
    }
    if (click) {
        emit sig_activeItemId(pressedItemId);
    }
    pressedItemId = -1;
}

void MouseHandler::handleMove(QMouseEvent* event)
{
    lastMovePosition = event->globalPos();
    if ((pressedButtons & 1) == 0) {
        return;
    }
    if (strip->getWorkMode() == 1) {
        strip->dragStripeTo(event->pos());
        return;
    }
    if (dragStarted || (event->pos() - pressPosition).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    QMimeData* data = createDragData();
    if (data == nullptr) {
        return;
    }
    dragStarted = true;
    QDrag* drag = strip->createDrag();
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    pressedButtons = 0;
    strip->setDragSourceSlot(nullptr);
}

QMimeData* MouseHandler::createDragData() const
{
    PreviewSlot* slot = strip->getDragSourceSlot();
    if (slot == nullptr) {
        return nullptr;
    }
    if (pressedItemId >= 0) {
        return new PreviewMimeData(PreviewMimeData::TabFormat, pressedItemId);
    }
    return new PreviewMimeData(PreviewMimeData::SlotFormat, slot->getSlotNumber());
}

}  // namespace Main
