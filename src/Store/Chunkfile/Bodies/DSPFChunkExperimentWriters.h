#ifndef STORE_DSPFCHUNKEXPERIMENTWRITERS_H
#define STORE_DSPFCHUNKEXPERIMENTWRITERS_H

#include "Store/Chunkfile/Bodies/DSPFLayoutChunkWriter.h"
#include "Store/Chunkfile/Bodies/ExperimentBodyLayouts.h"
#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkExpStructMod.h"
#include "Store/Chunkfile/Model/ChunkExperiment.h"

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
