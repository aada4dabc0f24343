#ifndef STORE_DSPFCHUNKPARAMETERWRITERS_H
#define STORE_DSPFCHUNKPARAMETERWRITERS_H

#include "Store/Chunkfile/Bodies/DSPFLayoutChunkWriter.h"
#include "Store/Chunkfile/Bodies/ParameterBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkEEParamMod.h"
#include "Store/Chunkfile/Model/ChunkEEParams.h"
#include "Store/Chunkfile/Output/DSPFParameterWriter.h"

namespace Store {

// The parameters of all element instances, instances in ascending order of their names, the
// parameters of each in the chunk's order. A parameter whose value cannot be stored refuses the
// whole chunk before anything is written.
class DSPFChunkEEParamsWriter : public DSPFLayoutChunkWriter<EEParamsBodyLayout>, public DSPFParameterWriter {
public:
    DSPFChunkEEParamsWriter(ChunkEEParams* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkEEParamsWriter() override;

    // Warns of every parameter that cannot be stored.
    int getBodyLength() override;
};

// One changed parameter with the axis positions at which it changed, in ascending order of the axis.
class DSPFChunkEEParamModWriter : public DSPFLayoutChunkWriter<EEParamModBodyLayout>, public DSPFParameterWriter {
public:
    DSPFChunkEEParamModWriter(ChunkEEParamMod* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkEEParamModWriter() override;

    int getBodyLength() override;
};

}  // namespace Store

#endif
