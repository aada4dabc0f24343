#ifndef MAIN_PREVIEWERS_PREVIEWSLOT_H
#define MAIN_PREVIEWERS_PREVIEWSLOT_H

#include "Main/Previewers/DecisionMask.h"
#include "Main/Previewers/PreviewItem.h"

#include <QVector>
#include <QWidget>

#include <optional>

namespace Store {
class BrickletDescriptor;
}

namespace Main {

class Previewer;

// One square of the preview strip: shows up to four previewer ids, one tab each. Deletes itself
// when closed. The Qt parent of its property sheet, which talks back to it through signals and
// slots only.
class PreviewSlot : public QWidget {
    Q_OBJECT

public:
    // A slot not placed in a strip yet: its geometry is the widget's own.
    explicit PreviewSlot(QWidget* parent = nullptr);
    PreviewSlot(QWidget* parent, const QRect& rect);
    ~PreviewSlot() override;

    static int getMaxPreviewerCount() { return 4; }
    // Given at construction, never given again in the process.
    int64_t getSlotNumber() const { return slotNumber; }

    QVector<int> getPreviewerIds() const { return ids; }
    void setSlotGeometry(const QRect& rect);
    QRect getSlotGeometry() const { return slotRect; }
    bool containsPoint(const QPoint& point) const { return slotRect.contains(point); }

    void showDecisionMask(int allowed, const QPoint& position);
    void hideDecisionMask();
    int getDropDecision() const { return decisionMask.getDecision(); }

    void clearHover() { hovered = false; }
    bool isHovered() const { return hovered; }
    void setScalesVisible(bool visible) { scalesVisible = visible; }
    void emitUpdatePropertySheet(Previewer* previewer) { emit sig_updatePropertySheet(previewer); }
    void setActivePreviewerId(int id) { activeId = id; }
    int getActivePreviewerId() const { return activeId; }
    void updatePropertySheetOfOtherSlot() { }

    bool addPreviewer(Previewer* previewer);
    bool mergeSlot(PreviewSlot* slot);
    bool addPreviewerById(int id);
    void replaceByPreviewer(Previewer* previewer);
    void replaceBySlot(PreviewSlot* slot);
    void removePreviewer(int id);
    void removePreviewers(Previewer* previewer);

    // The tabs, in slot coordinates; the item under a point in the strip's coordinates.
    QVector<PreviewItem> getItems() const;
    std::optional<PreviewItem> findItemAt(const QPoint& stripPoint) const;

public slots:
    void slot_update() { update(); }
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
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool addIds(const QVector<int>& newIds);
    void removeAllIds();

    int64_t slotNumber;
    QVector<int> ids;
    QRect slotRect;
    DecisionMask decisionMask;
    int activeId = -1;
    bool hovered = false;
    bool scalesVisible = true;
};

}  // namespace Main

#endif
