#ifndef STORE_DSPFSMALLCHUNKWRITERS_H
#define STORE_DSPFSMALLCHUNKWRITERS_H

#include "Store/Chunkfile/Bodies/DSPFLayoutChunkWriter.h"
#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkChain.h"
#include "Store/Chunkfile/Model/ChunkEOED.h"
#include "Store/Chunkfile/Model/ChunkFileSeq.h"
#include "Store/Chunkfile/Model/ChunkIncident.h"

namespace Store {

// The link to the next file of a chain: sequence number and file name.
class DSPFChunkChainWriter : public DSPFLayoutChunkWriter<ChainBodyLayout> {
public:
    DSPFChunkChainWriter(ChunkChain* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkChainWriter() override;
};

// A file's sequence number in its chain.
class DSPFChunkFileSeqWriter : public DSPFLayoutChunkWriter<FileSeqBodyLayout> {
public:
    DSPFChunkFileSeqWriter(ChunkFileSeq* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkFileSeqWriter() override;
};

// The cause of an incident.
class DSPFChunkIncidentWriter : public DSPFLayoutChunkWriter<IncidentBodyLayout> {
public:
    DSPFChunkIncidentWriter(ChunkIncident* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkIncidentWriter() override;
};

// The end of the experiment's data: a header without a body.
class DSPFChunkEOEDWriter : public DSPFLayoutChunkWriter<EOEDBodyLayout> {
public:
    DSPFChunkEOEDWriter(ChunkEOED* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkEOEDWriter() override;
};

}  // namespace Store

#endif
