#ifndef MAIN_PREVIEWERS_SLOTDROPCONTEXT_H
#define MAIN_PREVIEWERS_SLOTDROPCONTEXT_H

#include <QPoint>
#include <QVector>

namespace Main {

class AdoptPreviewObjectInterface;
class PreviewSlot;

// Where something dropped on (or handed to) the strip goes.
class SlotDropContext {
public:
    enum Decision { None = 0, Add = 1, Replace = 2, Insert = 4, Join = 8, Prepend = 16 };

    SlotDropContext(AdoptPreviewObjectInterface* strip, const QPoint& position, bool previewerDrop,
                    const QVector<PreviewSlot*>& dropSlots);

    // The decision code (a DecisionMask::DropOperation or 0): Join right of the last slot (or without
    // a position or slots), Prepend left of the first, else the operation chosen on the first slot
    // under the position that has one. `target` becomes the slot where the search ended (the last
    // slot when none had a choice); null without slots.
    int decide(PreviewSlot*& target) const;

    AdoptPreviewObjectInterface* getStrip() const { return strip; }
    bool isPreviewerDrop() const { return previewerDrop; }

private:
    AdoptPreviewObjectInterface* strip;
    QPoint position;
    bool previewerDrop;
    QVector<PreviewSlot*> dropSlots;
};

}  // namespace Main

#endif
