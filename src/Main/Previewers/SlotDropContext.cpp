/*
 * Turns a drop position and the strip's slots into a drop decision, first asking the slots in
 * order and then letting the strip's outer edges override their answer.
 */
#include "Main/Previewers/SlotDropContext.h"

#include "Main/Previewers/PreviewSlot.h"

namespace Main {

SlotDropContext::SlotDropContext(AdoptPreviewObjectInterface* strip_, const QPoint& position_, bool previewerDrop_,
                                 const QVector<PreviewSlot*>& slots_)
    : strip(strip_), position(position_), previewerDrop(previewerDrop_), dropSlots(slots_)
{
}

int SlotDropContext::decide(PreviewSlot*& target) const
{
    target = nullptr;
    if (position.isNull() || dropSlots.isEmpty()) {
        return Join;
    }
    int result = None;
    for (PreviewSlot* slot : dropSlots) {
        target = slot;
        if (slot->containsPoint(position)) {
            result = slot->getDropDecision();
            if (result != None) {
                break;
            }
        }
    }
    // Checked after the loop, so a position beyond either end wins over a slot's own choice, while
    // `target` keeps the slot last visited.
    if (position.x() > dropSlots.back()->getSlotGeometry().right()) {
        return Join;
    }
    if (position.x() < dropSlots.front()->getSlotGeometry().left()) {
        return Prepend;
    }
    return result;
}

}  // namespace Main
