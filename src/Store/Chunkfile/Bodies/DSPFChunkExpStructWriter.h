#ifndef STORE_DSPFCHUNKEXPSTRUCTWRITER_H
#define STORE_DSPFCHUNKEXPSTRUCTWRITER_H

#include "Store/Chunkfile/Bodies/DSPFLayoutChunkWriter.h"
#include "Store/Chunkfile/Bodies/ExperimentBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkExpStruct.h"

namespace Store {

// The experiment structure: general texts, then the element instances and the connections of every
// structure of the chunk, in the chunk's order. Each distinct source of a structure's connections is
// one entry that lists all of its targets.
class DSPFChunkExpStructWriter : public DSPFLayoutChunkWriter<ExpStructBodyLayout> {
public:
    DSPFChunkExpStructWriter(ChunkExpStruct* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkExpStructWriter() override;
};

}  // namespace Store

#endif
