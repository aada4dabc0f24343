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
    for (PreviewSlot* slot : dropSlots) {
        if (slot->containsPoint(position) && slot->getDropDecision() != 0) {
            target = slot;
            return slot->getDropDecision();
        }
    }
    if (position.x() > dropSlots.back()->getSlotGeometry().right()) {
        return Join;
    }
    if (position.x() < dropSlots.front()->getSlotGeometry().left()) {
        return Prepend;
    }
    return None;
}

}  // namespace Main
