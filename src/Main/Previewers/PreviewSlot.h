#ifndef MAIN_PREVIEWERS_PREVIEWSLOT_H
#define MAIN_PREVIEWERS_PREVIEWSLOT_H

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <cstdint>

class QAction;

namespace Store {
class BrickletDescriptor;
}

namespace Main {

class DecisionMask;
class Previewer;
class PreviewSlotTabs;
class PreviewTools;
class SlotSheetFactory;

// One square of the preview strip: shows up to four previewer ids as tabs, paints the active one,
// routes middle-button drags, tool tips and hover to its previewer's tools, offers a context menu,
// opens the property sheet of its active previewer and, while something is dragged over it, shows
// the decision mask. It holds ids only; the previewers live in the preview manager. Its rectangle is
// in the strip's coordinates. Deletes itself when closed. GUI thread only.
class PreviewSlot : public QWidget {
    Q_OBJECT

public:
    // A slot not placed in a strip yet: its geometry is the widget's own.
    explicit PreviewSlot(QWidget* parent = nullptr);
    PreviewSlot(QWidget* parent, const QRect& rect);
    ~PreviewSlot() override;

    static int getMaxPreviewerCount() { return 4; }
    // Given at construction, never given again in the process; what a drag of the slot carries.
    int64_t getSlotNumber() const { return slotNumber; }

    // The holder of the property sheet that every slot asks; null (the default) opens no sheet.
    static SlotSheetFactory* setSheetFactory(SlotSheetFactory* factory);
    static SlotSheetFactory* getSheetFactory();

    QVector<int> getPreviewerIds() const { return ids; }
    void setSlotGeometry(const QRect& rect);
    QRect getSlotGeometry() const { return slotRect; }
    // Edges included.
    bool containsPoint(const QPoint& point) const { return slotRect.contains(point); }

    // The operation chosen on the decision mask at its last paint, 0 for none.
    int getDropDecision() const { return chosenDropOperation; }
    void showDecisionMask(int operations, const QPoint& position);
    void hideDecisionMask();
    DecisionMask* getDecisionMask() const { return decisionMask; }

    void setHoverPosition(const QPoint& position);
    void clearHover();
    bool isHovered() const { return hover; }
    // Sets the hover position (strip coordinates) and answers whether a tab lies there.
    bool hasTabAt(int x, int y);
    int getTabIdAt(const QPoint& position) const;
    PreviewSlotTabs* getTabs() const { return tabs; }

    void setActivePreviewerId(int id) { activeId = id; }
    int getActivePreviewerId() const { return activeId; }

    // Below five ids together, all of the previewer's ids are added; otherwise none.
    bool addPreviewer(Previewer* previewer);
    // Every id of the other slot, without the limit of four; true when each had a previewer.
    bool mergeSlot(PreviewSlot* slot);
    bool addPreviewerById(int id);
    void replaceByPreviewer(Previewer* previewer);
    void replaceBySlot(PreviewSlot* slot);
    // The previewer's widgets for this slot close when no other id of the slot is the previewer's.
    void removePreviewer(int id);
    // Removes every id of the previewer and has the preview manager delete it.
    void removePreviewers(Previewer* previewer);

    void showPropertySheet(QWidget* sheet);
    // The tab found by the last paint under the hover position becomes active; an open sheet is made
    // again for it. Answers the active id.
    int refreshPropertySheet();
    void updatePropertySheetOfOtherSlot();
    void emitUpdatePropertySheet(Previewer* previewer) { emit sig_updatePropertySheet(previewer); }
    void setScalesVisible(bool visible);

public slots:
    void slot_update();
    void slot_exportThisSlot();
    void slot_convertThisSlot();
    void slot_removeThisSlot();
    void slot_removeDuplicateSlots();
    void slot_removeAllSlots();
    void slot_leftAlignStripe();
    void slot_properties();
    void slot_closePropertySheet();
    void slot_remakePropertySheet();
    // The sheet asks for a new slot beside this one, showing the previewer.
    void slot_insertSlot(Previewer* previewer);

signals:
    void sig_exportSelectedBricklet(const Store::BrickletDescriptor*, QVector<const Store::BrickletDescriptor*>);
    void sig_convertSelectedBricklet(const Store::BrickletDescriptor*, QVector<const Store::BrickletDescriptor*>);
    void sig_removeThisSlot(PreviewSlot*);
    void sig_removeDuplicateSlots();
    void sig_removeAllSlots();
    void sig_leftAlignStripe();
    void sig_insertSlot(PreviewSlot*, Previewer*);
    void sig_keyPressEvent(QKeyEvent*);
    void sig_keyReleaseEvent(QKeyEvent*);
    void sig_update(Previewer*);
    // A previewer's settings changed elsewhere: its sheet shows them anew.
    void sig_updatePropertySheet(Previewer*);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void appendIdSorted(int id);
    void paintPreviewer(QPainter* painter);
    // The tools of the previewer last found for the active id; null when there was none or it is gone.
    PreviewTools* getTools() const;
    void pushOverrideCursor(Qt::CursorShape shape);
    void emitForActivePreviewer(bool exportIt);
    void createActions();

    int64_t slotNumber;
    QRect slotRect;
    QVector<int> ids;
    DecisionMask* decisionMask;
    PreviewSlotTabs* tabs;
    // The previewer whose tools the mouse drives; guarded, as the manager may delete it meanwhile.
    QPointer<Previewer> toolPreviewer;
    int overrideCursors = 0;
    int activeId = 0;
    int hoveredTab = 0;
    bool hover = false;
    int dropOperations = 0;
    QPoint hoverPos;
    QPoint lastGlobalPos;
    int chosenDropOperation = 0;
    QAction* exportAction = nullptr;
    QAction* convertAction = nullptr;
    QAction* removeAction = nullptr;
    QAction* removeDuplicatesAction = nullptr;
    QAction* removeAllAction = nullptr;
    QAction* leftAlignAction = nullptr;
    QAction* propertiesAction = nullptr;
};

}  // namespace Main

#endif
