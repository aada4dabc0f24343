#ifndef STORE_KESTRELLE_DSPFINCHUNKFILESEQ_H
#define STORE_KESTRELLE_DSPFINCHUNKFILESEQ_H

#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/Model/ChunkFileSeq.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

namespace Store {

// A FileSeq chunk read from a result file: the file's number in its chain.
class DSPFInChunkFileSeq : public ChunkFileSeq, public DSPFBaseChunkReader {
public:
    DSPFInChunkFileSeq();
    ~DSPFInChunkFileSeq() override;

    // -1 until read.
    int getSequenceNumber() const override { return m_body.sequenceNumber; }

    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override;

private:
    FileSeqBody m_body;
};

}  // namespace Store

#endif
