#ifndef STORE_KESTRELLE_DSPFINCHUNKINCIDENT_H
#define STORE_KESTRELLE_DSPFINCHUNKINCIDENT_H

#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkIncident.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

namespace Store {

// An Incident chunk read from a result file; a stored cause outside 1 to 8 reads as unknown.
class DSPFInChunkIncident : public ChunkIncident, public DSPFBaseChunkReader {
public:
    DSPFInChunkIncident();
    ~DSPFInChunkIncident() override;

    ChunkIncidentCause::Kind getIncidentCause() const override { return m_body.cause; }

    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

private:
    IncidentBody m_body;
};

}  // namespace Store

#endif
