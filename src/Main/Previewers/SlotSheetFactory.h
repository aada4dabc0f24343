#ifndef MAIN_PREVIEWERS_SLOTSHEETFACTORY_H
#define MAIN_PREVIEWERS_SLOTSHEETFACTORY_H

class QWidget;

namespace Main {

class PreviewSlot;

// What a preview slot asks of the holder of the one property sheet: a sheet for the previewer of an
// id, shown under the slot, made anew, or deleted. The holder owns the sheet.
class SlotSheetFactory {
public:
    virtual ~SlotSheetFactory() = default;
    // The present sheet; null while there is none.
    virtual QWidget* getPropertySheet() = 0;
    // A sheet for the previewer of the id with the slot as its parent; null when none is made.
    virtual QWidget* createPropertySheet(PreviewSlot* slot, int id) = 0;
    // The present sheet made again for the previewer of the id; null when none is made.
    virtual QWidget* remakePropertySheet(PreviewSlot* slot, int id) = 0;
    virtual void deletePropertySheet() = 0;
};

}  // namespace Main

#endif
