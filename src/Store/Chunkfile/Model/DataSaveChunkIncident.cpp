#include "Store/Chunkfile/Model/DataSaveChunkIncident.h"

namespace Store {

DataSaveChunkIncident::DataSaveChunkIncident(bool enabled)
    : ChunkIncident(ChunkCreationCause::cause_UserInitiated), m_enabled(enabled)
{
}

DataSaveChunkIncident::~DataSaveChunkIncident() = default;

ChunkIncidentCause::Kind DataSaveChunkIncident::getIncidentCause() const
{
    return m_enabled ? ChunkIncidentCause::inct_DataSaveEnabled : ChunkIncidentCause::inct_DataSaveDisabled;
}

}  // namespace Store
