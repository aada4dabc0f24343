#ifndef STORE_DSPFCHUNKEXPSTRUCTWRITER_H
#define STORE_DSPFCHUNKEXPSTRUCTWRITER_H

#include "Store/Chunkfile/ChunkExpStruct.h"
#include "Store/Chunkfile/DSPFLayoutChunkWriter.h"
#include "Store/Chunkfile/ExperimentBodyLayouts.h"

namespace Store {

// The experiment structure: the chunk's texts, the element instances of every structure the chunk
// lists with their deployment parameters, and the connections of their ports, one entry per
// distinct source with all of its targets.
class DSPFChunkExpStructWriter : public DSPFLayoutChunkWriter<ExpStructBodyLayout> {
public:
    DSPFChunkExpStructWriter(ChunkExpStruct* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkExpStructWriter() override;
};

}  // namespace Store

#endif
