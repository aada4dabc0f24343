#ifndef STORE_DATASAVECHUNKINCIDENT_H
#define STORE_DATASAVECHUNKINCIDENT_H

#include "Store/Chunkfile/Model/ChunkIncident.h"

namespace Store {

// Saving data was switched on or off while the experiment ran.
class DataSaveChunkIncident : public ChunkIncident {
public:
    explicit DataSaveChunkIncident(bool enabled);
    ~DataSaveChunkIncident() override;

    // inct_DataSaveEnabled or inct_DataSaveDisabled.
    ChunkIncidentCause::Kind getIncidentCause() const override;

private:
    bool m_enabled;
};

}  // namespace Store

#endif
