#ifndef MAIN_PREVIEWERS_PROPERTYSHEETFACTORY_H
#define MAIN_PREVIEWERS_PROPERTYSHEETFACTORY_H

#include "Main/PropertySheets/PropertySheet.h"
#include "Main/PropertySheets/SheetObtaining.h"

#include <QPointer>

class QWidget;

namespace Main {

class Previewer;

// The single holder of the property sheet beside the preview.
class PropertySheetFactory {
public:
    static PropertySheetFactory& getInstance();

    // Null while no sheet exists, or after the sheet was destroyed by another owner.
    QWidget* getPropertySheet() const { return sheet.data(); }

    // The present sheet, made, kept or replaced so that it is exactly of class T and shows the
    // previewer; a new sheet gets the parent (a kept one is never re-parented). Force makes a new sheet.
    template <class T> PropertySheet* obtainSheet(QWidget* parent, Previewer* previewer, bool force)
    {
        return obtainHeldSheet<T>(sheet, parent, previewer, force);
    }

private:
    PropertySheetFactory() = default;

    QPointer<PropertySheet> sheet;
};

}  // namespace Main

#endif
