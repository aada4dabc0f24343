#ifndef STORE_CHUNKCHAIN_H
#define STORE_CHUNKCHAIN_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

namespace Store {

// The last chunk of a file that another file of the chain follows.
class ChunkChain : public BaseChunk {
public:
    ChunkChain(const ChunkChain& other);
    ChunkChain& operator=(const ChunkChain& other);
    ~ChunkChain() override;

    // The number of the next file.
    virtual int getSequenceNumber() const = 0;
    // The next file's name, without folder.
    virtual const Base::String& getFileName() const = 0;

protected:
    // Always made with the cause Mandatory.
    ChunkChain();
};

}  // namespace Store

#endif
