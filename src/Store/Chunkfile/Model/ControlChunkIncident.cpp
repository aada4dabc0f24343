#include "Store/Chunkfile/Model/ControlChunkIncident.h"

namespace Store {

ExperimentControlChunkIncident::ExperimentControlChunkIncident(int cause)
    : ChunkIncident(ChunkCreationCause::cause_UserInitiated), m_cause(cause)
{
}

ExperimentControlChunkIncident::~ExperimentControlChunkIncident() = default;

ChunkIncidentCause::Kind ExperimentControlChunkIncident::getIncidentCause() const
{
    return static_cast<ChunkIncidentCause::Kind>(m_cause);
}

ScriptControlChunkIncident::ScriptControlChunkIncident(int cause)
    : ChunkIncident(ChunkCreationCause::cause_UserInitiated), m_cause(cause)
{
}

ScriptControlChunkIncident::~ScriptControlChunkIncident() = default;

ChunkIncidentCause::Kind ScriptControlChunkIncident::getIncidentCause() const
{
    return static_cast<ChunkIncidentCause::Kind>(m_cause);
}

}  // namespace Store
