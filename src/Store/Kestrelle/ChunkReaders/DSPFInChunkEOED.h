#ifndef STORE_KESTRELLE_DSPFINCHUNKEOED_H
#define STORE_KESTRELLE_DSPFINCHUNKEOED_H

#include "Store/Chunkfile/Model/ChunkEOED.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

namespace Store {

// A chunk without content of its own: the reader steps over whatever body the header announces.
class DSPFInChunkEOED : public ChunkEOED, public DSPFBaseChunkReader {
public:
    DSPFInChunkEOED();
    ~DSPFInChunkEOED() override;
};

}  // namespace Store

#endif
