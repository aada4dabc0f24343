#include "Store/Chunkfile/Codes/ChunkIncidentCause.h"

namespace Store {

Base::Mutex ChunkIncidentCause::m_mutex(true);

ChunkIncidentCause::Names::Names() : ListOfAdditionalNames<Kind>(L"inct_Unknown")
{
    addName(inct_ExperimentPaused, L"inct_ExperimentPaused");
    addName(inct_ExperimentResumed, L"inct_ExperimentResumed");
    addName(inct_ExperimentStopped, L"inct_ExperimentStopped");
    addName(inct_ExperimentRestarted, L"inct_ExperimentRestarted");
    addName(inct_DataSaveDisabled, L"inct_DataSaveDisabled");
    addName(inct_DataSaveEnabled, L"inct_DataSaveEnabled");
    addName(inct_ScriptsActivated, L"inct_ScriptsActivated");
    addName(inct_ScriptsDeactivated, L"inct_ScriptsDeactivated");
}

ChunkIncidentCause::Kind ChunkIncidentCause::getKind(int id)
{
    return id >= inct_Unknown && id <= inct_ScriptsDeactivated ? static_cast<Kind>(id) : inct_Unknown;
}

Base::String ChunkIncidentCause::getName(Kind kind)
{
    Base::MutexWrapper lock(m_mutex);
    static const Names names;
    return names.getName(kind);
}

std::vector<ChunkIncidentCause::Kind> ChunkIncidentCause::getKinds()
{
    return {inct_ExperimentPaused, inct_ExperimentResumed, inct_ExperimentStopped, inct_ExperimentRestarted,
            inct_DataSaveDisabled, inct_DataSaveEnabled,   inct_ScriptsActivated,  inct_ScriptsDeactivated};
}

}  // namespace Store
