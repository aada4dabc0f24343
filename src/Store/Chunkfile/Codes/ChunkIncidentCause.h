#ifndef STORE_CHUNKINCIDENTCAUSE_H
#define STORE_CHUNKINCIDENTCAUSE_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Store/Chunkfile/Codes/ListOfAdditionalNames.h"

#include <vector>

namespace Store {

// What an incident chunk reports.
class ChunkIncidentCause {
public:
    enum Kind : int {
        inct_Unknown = 0,
        inct_ExperimentPaused = 1,
        inct_ExperimentResumed = 2,
        inct_ExperimentStopped = 3,
        inct_ExperimentRestarted = 4,
        inct_DataSaveDisabled = 5,
        inct_DataSaveEnabled = 6,
        inct_ScriptsActivated = 7,
        inct_ScriptsDeactivated = 8
    };

    class Names : public ListOfAdditionalNames<Kind> {
    public:
        Names();
    };

    static int getID(Kind kind) { return kind; }
    // The same value for 0 to 8, inct_Unknown for any other.
    static Kind getKind(int id);
    // "inct_ExperimentPaused" and so on; "inct_Unknown" for 0 and every value outside 1 to 8.
    static Base::String getName(Kind kind);
    // 1 to 8.
    static std::vector<Kind> getKinds();

private:
    static Base::Mutex m_mutex;
};

}  // namespace Store

#endif
