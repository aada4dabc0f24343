#ifndef STORE_CONTROLCHUNKINCIDENT_H
#define STORE_CONTROLCHUNKINCIDENT_H

#include "Store/Chunkfile/Model/ChunkIncident.h"

namespace Store {

// An experiment was paused, resumed, stopped or restarted (causes 1 to 4); queued by the chunk
// manager, made by the user. Whatever cause it is given, it reports.
class ExperimentControlChunkIncident : public ChunkIncident {
public:
    explicit ExperimentControlChunkIncident(int cause);
    ~ExperimentControlChunkIncident() override;

    ChunkIncidentCause::Kind getIncidentCause() const override;

private:
    int m_cause;
};

// The experiment's scripts were activated or deactivated (causes 7 and 8).
class ScriptControlChunkIncident : public ChunkIncident {
public:
    explicit ScriptControlChunkIncident(int cause);
    ~ScriptControlChunkIncident() override;

    ChunkIncidentCause::Kind getIncidentCause() const override;

private:
    int m_cause;
};

}  // namespace Store

#endif
