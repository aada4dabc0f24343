#ifndef STORE_CHUNKEOED_H
#define STORE_CHUNKEOED_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

namespace Store {

// The end of an experiment's data; it carries nothing of its own.
class ChunkEOED : public BaseChunk {
public:
    ChunkEOED(const ChunkEOED& other);
    ChunkEOED& operator=(const ChunkEOED& other);
    ~ChunkEOED() override;

protected:
    explicit ChunkEOED(ChunkCreationCause::Kind cause);
};

}  // namespace Store

#endif
