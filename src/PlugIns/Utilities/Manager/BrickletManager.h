#ifndef PLUGINUTILITIES_BRICKLETMANAGER_H
#define PLUGINUTILITIES_BRICKLETMANAGER_H

#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"

#include <vector>

namespace PlugIn {

// The first step of every export: reads the records of the export selection from the session and
// sorts them into the typed groups. It owns the records, so it outlives everything that works on a
// group. It runs on the export thread only.
class BrickletManager {
public:
    BrickletManager(Kestrelle::Session* session, void* selection);
    BrickletManager(const BrickletManager&) = delete;
    BrickletManager& operator=(const BrickletManager&) = delete;

    // Reads and files the selection anew; the pointers of an earlier run become invalid. A bricklet
    // that cannot be described or filed costs only that bricklet: it becomes a session message.
    BrickletGroups* run();

    const std::vector<BrickletInfo>& getBrickletInfos() const { return m_brickletInfos; }

    // Files records into emptied groups and sorts them. A region-multipoint record without set id is
    // dropped from the records with a session message; a null record leaves as the classification
    // error.
    static void classifyBricklets(std::vector<BrickletInfo>& records, BrickletGroups& groups,
                                  Kestrelle::Session* session);

private:
    void collectBricklets();

    std::vector<BrickletInfo> m_brickletInfos;
    void* m_selection;
    Kestrelle::Session* m_session;
    BrickletGroups m_groups;
};

// The session message of a bricklet that is not exported.
std::wstring makeExportErrorMessage(Kestrelle::Session* session, void* bricklet, const std::wstring& reason);

}  // namespace PlugIn

#endif
