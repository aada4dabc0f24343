#ifndef STORE_DEFAULTCHUNKEOED_H
#define STORE_DEFAULTCHUNKEOED_H

#include "Store/Chunkfile/Model/ChunkEOED.h"

namespace Store {

// The end chunk that closes a recording.
class DefaultChunkEOED : public ChunkEOED {
public:
    DefaultChunkEOED();
    ~DefaultChunkEOED() override;
};

}  // namespace Store

#endif
