#ifndef MAIN_PREVIEWERS_MOUSEHANDLER_H
#define MAIN_PREVIEWERS_MOUSEHANDLER_H

#include <QObject>
#include <QPoint>

class QMimeData;
class QMouseEvent;

namespace Main {

class MouseHandlerInterface;
class PreviewSlot;

// The strip's mouse: in open-hand mode (1) pressing and moving drag the strip; in drag mode (2)
// moving a pressed slot or tab beyond the drag distance drags it, and a click on a tab announces
// its id.
class MouseHandler : public QObject {
    Q_OBJECT

public:
    explicit MouseHandler(MouseHandlerInterface* strip);

    void handlePress(QMouseEvent* event);
    void handleRelease(QMouseEvent* event);
    void handleMove(QMouseEvent* event);

    // 1 left, 2 right.
    int getPressedButtons() const { return pressedButtons; }
    QPoint getLastMovePosition() const { return lastMovePosition; }

    // What a drag from the last press carries: "Tab" with the tab's id when it was on a tab, else
    // "Slot" with the slot's number; null without a pressed slot.
    QMimeData* createDragData() const;

signals:
    void sig_activeItemId(int id);

private:
    MouseHandlerInterface* strip;
    int pressedButtons = 0;
    QPoint pressPosition;
    QPoint lastMovePosition;
    int pressedItemId = -1;
    bool dragStarted = false;
};

}  // namespace Main

#endif
