#ifndef STORE_KESTRELLE_DSPFINCHUNKEXPSTRUCTMOD_H
#define STORE_KESTRELLE_DSPFINCHUNKEXPSTRUCTMOD_H

#include "Store/Chunkfile/Model/ChunkExpStructMod.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

namespace Store {

// A chunk without content of its own: the reader steps over whatever body the header announces.
class DSPFInChunkExpStructMod : public ChunkExpStructMod, public DSPFBaseChunkReader {
public:
    DSPFInChunkExpStructMod();
    ~DSPFInChunkExpStructMod() override;
};

}  // namespace Store

#endif
