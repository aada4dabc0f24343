#ifndef STORE_KESTRELLE_DSPFINCHUNKCHAIN_H
#define STORE_KESTRELLE_DSPFINCHUNKCHAIN_H

#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkChain.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

namespace Store {

// A Chain chunk read from a result file: the next file of the chain.
class DSPFInChunkChain : public ChunkChain, public DSPFBaseChunkReader {
public:
    DSPFInChunkChain();
    ~DSPFInChunkChain() override;

    // -1 until read.
    int getSequenceNumber() const override { return m_body.sequenceNumber; }
    // Without folder; the next file lies in the folder of this one.
    const Base::String& getFileName() const override { return m_body.fileName; }

    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

private:
    ChainBody m_body;
};

}  // namespace Store

#endif
