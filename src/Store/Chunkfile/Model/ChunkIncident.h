/*
 * Adds one question to a chunk, the cause of the incident, and leaves the answer to derived
 * classes.
 */
#ifndef STORE_CHUNKINCIDENT_H
#define STORE_CHUNKINCIDENT_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Codes/ChunkIncidentCause.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

namespace Store {

// Something that happened to a running experiment.
class ChunkIncident : public BaseChunk {
public:
    ChunkIncident(const ChunkIncident& other);
    ChunkIncident& operator=(const ChunkIncident& other);
    ~ChunkIncident() override;

    // Separate from getChunkCreationCause, which BaseChunk answers from its own field.
    virtual ChunkIncidentCause::Kind getIncidentCause() const = 0;

protected:
    explicit ChunkIncident(ChunkCreationCause::Kind cause);
};

}  // namespace Store

#endif
