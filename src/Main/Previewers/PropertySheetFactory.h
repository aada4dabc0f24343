#ifndef MAIN_PREVIEWERS_PROPERTYSHEETFACTORY_H
#define MAIN_PREVIEWERS_PROPERTYSHEETFACTORY_H

class QWidget;

namespace Main {

// The single holder of the property sheet beside the preview.
class PropertySheetFactory {
public:
    static PropertySheetFactory& getInstance();

    // Null while no sheet exists.
    QWidget* getPropertySheet() const { return nullptr; }

private:
    PropertySheetFactory() = default;
};

}  // namespace Main

#endif
