#ifndef MAIN_CENTRAL_CENTRALWIDGET_H
#define MAIN_CENTRAL_CENTRALWIDGET_H

#include "Main/Bridge/ExpResultsListener.h"
#include "Main/Central/Distributor.h"
#include "Main/Central/PreviewStripInterfaces.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QList>
#include <QPointer>
#include <QStateMachine>
#include <QVector>
#include <QWidget>

// The strip's signals carry bricklets, also through queued connections.
Q_DECLARE_METATYPE(const Store::BrickletDescriptor*)

// qobject_cast finds the strip's bases under their names.
Q_DECLARE_INTERFACE(Main::ExpResultsListenerImpl, "ExpResultsListenerImpl")

class QAction;

namespace Base {
class Message;
}

namespace Main {

class ContinuationArrow;
class MouseHandler;
class Previewer;
class PreviewSlot;
class SlotDropContext;
class WorkModeHandler;

// The main window's central widget: the strip of preview slots side by side, scrolled by two arrows
// and a kinetic animation or dragged with an open hand; it takes drops of previewers, slots and
// tabs and follows the result store so that slots go with their bricklets.
class CentralWidget : public QWidget,
                      public MouseHandlerInterface,
                      public WorkModeHandlerInterface,
                      public AdoptPreviewObjectInterface,
                      public ExpResultsListenerImpl {
    Q_OBJECT
    Q_PROPERTY(int stripePos READ getStripePos WRITE setStripePos)
    Q_INTERFACES(Main::MouseHandlerInterface Main::WorkModeHandlerInterface Main::AdoptPreviewObjectInterface
                     Main::ExpResultsListenerImpl)

public:
    explicit CentralWidget(QWidget* parent = nullptr);
    ~CentralWidget() override;

    // Shows the previewer in the strip; returns the decision code, 0 when no slot took it.
    int insertPreviewer(Previewer* previewer, const QPoint& position);
    int dropSlot(PreviewSlot* source, const QPoint& position);
    void moveTab(int tabId, PreviewSlot* target);
    void notifyPreviewSlots(const Previewer* previewer, int mode);

    void alignLeftTo(PreviewSlot* slot);
    void alignRightTo(PreviewSlot* slot);
    bool removeSlot(PreviewSlot* slot);

    QRect slotRect(int index) const;
    int getStripWidth() const;
    PreviewSlot* getLeftmostSlot() const;
    PreviewSlot* getRightmostSlot() const;
    PreviewSlot* slotAtIndex(int index) const;
    int getStripeOffset() const { return stripeOffset; }
    void setStripeOffset(int value);
    int getStripePos() const { return stripePos; }
    void setStripePos(int value);
    bool isScrolling() const { return scrolling; }
    ContinuationArrow* getLeftArrow() const { return leftArrow; }
    ContinuationArrow* getRightArrow() const { return rightArrow; }
    // The running scroll machine, null when none runs.
    QStateMachine* getScrollMachine() const { return scrollMachine; }
    QList<QAction*> getContextActions() const;

    // AdoptPreviewObjectInterface
    PreviewSlot* createSlot(int index, bool ensureVisible) override;
    PreviewSlot* appendSlot() override;
    int indexOfSlot(PreviewSlot* slot) const override;
    QVector<PreviewSlot*>& getPreviewSlots() override { return stripSlots; }
    bool isRightmostSlot(PreviewSlot* slot) const override;
    bool isLeftmostSlot(PreviewSlot* slot) const override;
    void showSlot(PreviewSlot* slot) override;
    int getSlotSpacing() const override;
    int getHalfSlotStep(PreviewSlot* slot) const override;
    int getSlotStep(PreviewSlot* slot) const override;
    int& getStripeOffsetRef() override { return stripeOffset; }

    // MouseHandlerInterface
    QVector<PreviewSlot*> copyPreviewSlots() const override { return stripSlots; }
    PreviewSlot* slotAt(const QPoint& point) const override;
    void clearSlotHovers() override;
    int getWorkMode() const override;
    void setWorkMode(int mode) override;
    void setGrabPosition(const QPoint& point) override;
    void dragStripeTo(const QPoint& point) override;
    void setStripeCursor(const QCursor& cursor) override;
    bool containsGlobalPosition(const QPoint& globalPoint) const override;
    void takeFocus() override;
    QDrag* createDrag() override;
    void setDragSourceSlot(PreviewSlot* slot) override { dragSourceSlot = slot; }
    PreviewSlot* getDragSourceSlot() const override { return dragSourceSlot; }

    // WorkModeHandlerInterface
    int getPressedButtons() const override;
    bool isCursorInside() const override;
    void refreshSlotHovers() override;

    // ExpResultsListenerImpl
    void onExpResultBrickletAdded(const Store::BrickletDescriptor& bricklet) override;
    void onExpResultBrickletBeginRemove(const Store::BrickletDescriptor& bricklet) override;
    // The previewers of every bricklet of the set go at once, as if each bricklet's announcement had
    // come: nothing of the strip reads a descriptor the store is taking apart.
    void onExpResultBrickletsBeginClear(const Store::ExpResult& expResult) override;
    void onExpResultsBeginClear() override;

signals:
    void sig_startScroll();
    void sig_stopScroll();
    void sig_brickletSelected(const Store::BrickletDescriptor*, QVector<const Store::BrickletDescriptor*>);
    void sig_exportSelectedBricklet(const Store::BrickletDescriptor*, QVector<const Store::BrickletDescriptor*>);
    void sig_convertSelectedBricklet(const Store::BrickletDescriptor*, QVector<const Store::BrickletDescriptor*>);
    void sig_accelerationFinished();
    void sig_previewedBricklets(QList<const Store::BrickletDescriptor*>);

public slots:
    void slot_removeThisSlot(PreviewSlot* slot);
    void slot_removeDuplicateSlots();
    void slot_removeAllSlots();
    void slot_rightAlignStripe();
    void slot_leftAlignStripe();
    void slot_insertSlot(PreviewSlot* slot, Previewer* previewer);
    void slot_activeItemId(int id);
    void slot_keyPressEvent(QKeyEvent* event);
    void slot_keyReleaseEvent(QKeyEvent* event);
    void slot_focusChanged(QWidget* oldWidget, QWidget* newWidget);
    void slot_show(Previewer* previewer);
    void slot_startScroll();
    void slot_stopScroll();
    void slot_accelerationFinished();
    void slot_moveStripeLeft();
    void slot_moveStripeRight();
    void slot_sendPreviewedBricklets();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Takes the ids of every previewer whose bricklet is gone out of the slots (a slot left empty goes)
    // and deletes the previewers no slot shows any more.
    template <typename Gone> void removePreviewersOf(const Gone& gone);
    // The inbox's callbacks: ask the slots showing a previewer to repaint or rebuild their sheet.
    class InboxListener {
    public:
        explicit InboxListener(CentralWidget* owner) : widget(owner) { }
        void onUpdatePreviewSlotsRequested(const Base::String& type, const Base::Message& message);
        void onUpdatePropertySheetRequested(const Base::String& type, const Base::Message& message);
        void notifyPreviewSlots(const Previewer* previewer, int mode);

    private:
        CentralWidget* widget;
    };

    // Applies a decision for a dropped previewer (or, without one, the dropped slot); the slot that
    // now holds the item, or null.
    PreviewSlot* applyDecision(int code, PreviewSlot* target, const SlotDropContext& context, Previewer* previewer,
                               PreviewSlot* droppedSlot);
    void layoutSlots();
    void hideDecisionMasks();
    void removeSlotAt(int index);
    void buildScrollMachine();
    void releaseScrollMachine();
    // The strip's own slot with that number, or null.
    PreviewSlot* findSlotByNumber(int64_t number) const;

    InboxListener inboxListener;
    Distributor<InboxListener>* inbox = nullptr;
    QAction* alignLeftAction = nullptr;
    QAction* removeDuplicatesAction = nullptr;
    QAction* removeAllAction = nullptr;
    QVector<PreviewSlot*> stripSlots;
    double spacingFactor = 6.0;
    double spacingReference = 500.0;
    int grabX = 0;
    int stripeOffset = 0;
    MouseHandler* mouseHandler = nullptr;
    WorkModeHandler* workModeHandler = nullptr;
    PreviewSlot* dragSourceSlot = nullptr;
    ContinuationArrow* leftArrow = nullptr;
    ContinuationArrow* rightArrow = nullptr;
    int draggedPlaceCount = 0;
    int freePlaces = 4;
    int scrollStartOffset = 0;
    int stripePos = 0;
    bool scrolling = false;
    bool stopPending = false;
    QPointer<QStateMachine> scrollMachine;
};

}  // namespace Main

#endif
