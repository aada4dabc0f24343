#ifndef STORE_CHUNKFILESEQ_H
#define STORE_CHUNKFILESEQ_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

namespace Store {

// The number of a file within its chain.
class ChunkFileSeq : public BaseChunk {
public:
    ChunkFileSeq(const ChunkFileSeq& other);
    ChunkFileSeq& operator=(const ChunkFileSeq& other);
    ~ChunkFileSeq() override;

    virtual int getSequenceNumber() const = 0;

protected:
    explicit ChunkFileSeq(ChunkCreationCause::Kind cause);
};

}  // namespace Store

#endif
