#include "Main/Previewers/PropertySheetFactory.h"

namespace Main {

PropertySheetFactory& PropertySheetFactory::getInstance()
{
    static PropertySheetFactory instance;
    return instance;
}

}  // namespace Main
