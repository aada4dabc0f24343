#ifndef MAIN_PREVIEWERS_MOUSEHANDLER_H
#define MAIN_PREVIEWERS_MOUSEHANDLER_H

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QDrag;
class QMouseEvent;

namespace Main {

class MouseHandlerInterface;
class PreviewSlot;

// Turns the strip's mouse events into its gestures. Shift mode (1): the left button grabs the strip
// on a slot and moves it sideways, the cursor kept at the press height, until the release or until
// the cursor leaves the strip. Drag mode (2): a press on a slot makes it the dragged slot and
// announces its active id; moving farther than the start distance drags one tab ("Tab", the
// previewer id) or the whole slot ("Slot", its number). A drag start over no slot is refused until
// the release. GUI thread only.
class MouseHandler : public QObject {
    Q_OBJECT

public:
    // Runs a drag to its end; by default QDrag::exec. Tests replace it so that nothing blocks.
    using DragExecutor = std::function<Qt::DropAction(QDrag* drag, Qt::DropActions actions)>;

    explicit MouseHandler(MouseHandlerInterface* strip);

    void handlePress(QMouseEvent* event);
    void handleRelease(QMouseEvent* event);
    void handleMove(QMouseEvent* event);

    // 1 when the left button is held, plus 2 when another one is.
    int getPressedButtons() const;
    // The global cursor position at the last move.
    QPoint getLastMovePosition() const { return move.pos; }

    static DragExecutor setDragExecutor(DragExecutor executor);

signals:
    void sig_activeItemId(int id);

private:
    struct ButtonRecord {
        int button;
        QPointer<PreviewSlot> item;
        bool pressed = false;
        QPoint pos;
    };

    void recordPress(QMouseEvent* event);
    void recordRelease(QMouseEvent* event);
    void recordMove(QMouseEvent* event);
    void recordRelease(Qt::MouseButton button);
    void startDrag(QMouseEvent* event);

    ButtonRecord* current = nullptr;
    ButtonRecord left{1, nullptr, false, QPoint()};
    ButtonRecord right{2, nullptr, false, QPoint()};
    ButtonRecord move{0, nullptr, false, QPoint()};
    MouseHandlerInterface* iface;
    QPoint pressPos;
    bool dragRefused = false;
};

}  // namespace Main

#endif
