#ifndef STORE_CHUNKEXPSTRUCTMOD_H
#define STORE_CHUNKEXPSTRUCTMOD_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

namespace Store {

// A change of the experiment structure; it carries nothing of its own.
class ChunkExpStructMod : public BaseChunk {
public:
    ChunkExpStructMod(const ChunkExpStructMod& other);
    ChunkExpStructMod& operator=(const ChunkExpStructMod& other);
    ~ChunkExpStructMod() override;

protected:
    explicit ChunkExpStructMod(ChunkCreationCause::Kind cause);
};

}  // namespace Store

#endif
