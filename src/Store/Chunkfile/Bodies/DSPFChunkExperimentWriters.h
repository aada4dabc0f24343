#ifndef STORE_DSPFCHUNKEXPERIMENTWRITERS_H
#define STORE_DSPFCHUNKEXPERIMENTWRITERS_H

#include "Store/Chunkfile/ChunkExpStructMod.h"
#include "Store/Chunkfile/ChunkExperiment.h"
#include "Store/Chunkfile/DSPFLayoutChunkWriter.h"
#include "Store/Chunkfile/ExperimentBodyLayouts.h"
#include "Store/Chunkfile/SmallBodyLayouts.h"

namespace Store {

// The experiment's and its project's names, versions and paths.
class DSPFChunkExperimentWriter : public DSPFLayoutChunkWriter<ExperimentBodyLayout> {
public:
    DSPFChunkExperimentWriter(ChunkExperiment* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkExperimentWriter() override;
};

// A change of the experiment structure: a header without a body.
class DSPFChunkExpStructModWriter : public DSPFLayoutChunkWriter<ExpStructModBodyLayout> {
public:
    DSPFChunkExpStructModWriter(ChunkExpStructMod* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkExpStructModWriter() override;
};

}  // namespace Store

#endif
