/*
 * Sorts the selected bricklets into groups and then exports them as images; the manager has to run
 * first, because the exporter is constructed with the groups it returns.
 */
#include "PlugIns/Utilities/Export/ExportUtilities.h"

#include "PlugIns/Utilities/Manager/BrickletManager.h"
#include "PlugIns/Utilities/Pixmaps/PixmapExporter.h"

namespace PlugIn {

void exportBrickletImages(Kestrelle::Session* session, void* selection, const Base::String& imageFormat,
                          const Base::String& targetFolder, bool overwrite, const std::atomic<bool>* runningFlag)
{
    BrickletManager manager(session, selection);
    BrickletGroups* groups = manager.run();
    PixmapExporter exporter(groups, session, imageFormat, targetFolder, overwrite, runningFlag);
    exporter.run();
}

}  // namespace PlugIn
