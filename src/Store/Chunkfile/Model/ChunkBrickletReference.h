#ifndef STORE_CHUNKBRICKLETREFERENCE_H
#define STORE_CHUNKBRICKLETREFERENCE_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

#include <cstdint>
#include <map>

namespace Store {

class ChunkBricklet;

// Stands in a result file for a bricklet written to a data file of its own.
class ChunkBrickletReference : public BaseChunk {
public:
    ChunkBrickletReference(const ChunkBrickletReference& other);
    ChunkBrickletReference& operator=(const ChunkBrickletReference& other);
    ~ChunkBrickletReference() override;

    virtual ChunkBricklet* getBricklet() const = 0;
    // Base name of the result file.
    virtual Base::String getBaseName() const = 0;
    virtual Base::String getDirectory() const = 0;
    virtual uint64_t getMaxFileLength() const = 0;
    // Channel name to file-type postfix.
    virtual std::map<Base::String, Base::String> getFileTypePostfixes() const = 0;

protected:
    explicit ChunkBrickletReference(ChunkCreationCause::Kind cause);
};

}  // namespace Store

#endif
