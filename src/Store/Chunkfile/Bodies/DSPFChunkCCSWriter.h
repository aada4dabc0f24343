#ifndef STORE_DSPFCHUNKCCSWRITER_H
#define STORE_DSPFCHUNKCCSWRITER_H

#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"
#include "Store/Chunkfile/Bodies/DSPFLayoutChunkWriter.h"
#include "Store/Chunkfile/Model/ChunkCCS.h"

namespace Store {

// The coordinate and channel system: dictionary, characteristics, scan values generated from each
// scan description, and transfer functions.
class DSPFChunkCCSWriter : public DSPFLayoutChunkWriter<CCSBodyLayout> {
public:
    DSPFChunkCCSWriter(ChunkCCS* chunk, bool ownsChunk, DSPFResultOutFile* file);
    ~DSPFChunkCCSWriter() override;

protected:
    // Traces the body's format description first.
    void encodeBody(DSPFBodyEncoder& encoder) override;
};

}  // namespace Store

#endif
