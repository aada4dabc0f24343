#ifndef MAIN_PREVIEWERS_PROPERTYSHEETFACTORY_H
#define MAIN_PREVIEWERS_PROPERTYSHEETFACTORY_H

#include "Main/Previewers/SlotSheetFactory.h"
#include "Main/PropertySheets/PropertySheet.h"
#include "Main/PropertySheets/SheetObtaining.h"

#include <QPoint>
#include <QPointer>

class QWidget;

namespace Main {

class Previewer;
class PreviewSlot;

// The single holder of the property sheet beside the preview: picks the form by the previewer's kind,
// reuses the sheet for the next previewer of the same form, replaces it otherwise, and places every
// sheet where the user left the last one. It never owns the sheet in Qt's sense (the preview slot
// given as parent does). The preview slots reach it as their sheet factory. GUI thread only.
class PropertySheetFactory : public SlotSheetFactory {
public:
    static PropertySheetFactory& getInstance();
    // Leaves a held sheet to its parent.
    ~PropertySheetFactory() override;

    PropertySheetFactory(const PropertySheetFactory&) = delete;
    PropertySheetFactory& operator=(const PropertySheetFactory&) = delete;

    // Null while no sheet exists, or after the sheet was destroyed by another owner.
    PropertySheet* getPropertySheet() const { return sheet.data(); }
    PropertySheet* getPropertySheet() override { return sheet.data(); }

    // The sheet of the previewer with the id, made or reused and placed; null (and no sheet held)
    // for an id without a previewer or a previewer without a form. The parent is the preview slot
    // that will show it.
    PropertySheet* createPropertySheet(QWidget* parent, int previewerId);
    // As createPropertySheet, but only while a sheet is held; null otherwise.
    PropertySheet* remakePropertySheet(QWidget* parent, int previewerId);
    // The same for a preview slot that asks for its sheet.
    PropertySheet* createPropertySheet(PreviewSlot* slot, int id) override;
    PropertySheet* remakePropertySheet(PreviewSlot* slot, int id) override;
    // Remembers where the held sheet is and removes it; while a call from the sheet runs (its own
    // close click), it is hidden and deleted by the event loop.
    void deletePropertySheet() override;

    // The present sheet, made, kept or replaced so that it is exactly of class T and shows the
    // previewer; a new sheet gets the parent (a kept one is never re-parented). Force makes a new sheet.
    template <class T> PropertySheet* obtainSheet(QWidget* parent, Previewer* previewer, bool force)
    {
        return obtainHeldSheet<T>(sheet, parent, previewer, force);
    }

    // The global top-left of the next sheet, and whether none has been placed yet in this run.
    QPoint getPosition() const { return position; }
    bool isFirstPlacement() const { return firstPlacement; }
    // Forgets the placement, as at the start of the program; for tests.
    void resetPlacement();

private:
    PropertySheetFactory() = default;

    // Steps 3 to 7: the sheet of the previewer's form, null without one.
    PropertySheet* obtainFor(QWidget* parent, Previewer* previewer);
    void storePosition();
    void place(QWidget* parent);

    QPointer<PropertySheet> sheet;
    QPoint position;
    bool firstPlacement = true;
};

}  // namespace Main

#endif
