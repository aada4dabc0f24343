#ifndef STORE_CHUNKMETA_H
#define STORE_CHUNKMETA_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

#include <cstdint>

namespace Store {

// A result file's first chunk: who made the file and when.
class ChunkMeta : public BaseChunk {
public:
    ChunkMeta(const ChunkMeta& other);
    ChunkMeta& operator=(const ChunkMeta& other);
    ~ChunkMeta() override;

    virtual const Base::String& getFileCreatorName() const = 0;
    virtual const Base::String& getFileCreatorVersion() const = 0;
    virtual const Base::String& getFileUserName() const = 0;
    virtual const Base::String& getFileAccountName() const = 0;
    // The file's creation time, in seconds since 1970.
    virtual int64_t getTimeStamp() const = 0;
    // Length of the public key.
    virtual int getKeyLength() const = 0;

protected:
    explicit ChunkMeta(ChunkCreationCause::Kind cause);
};

}  // namespace Store

#endif
