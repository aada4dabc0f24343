#ifndef STORE_CHUNKPROCESSOR_H
#define STORE_CHUNKPROCESSOR_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

#include <map>

namespace Store {

// A processor of a view.
class ChunkProcessor : public BaseChunk {
public:
    explicit ChunkProcessor(ChunkCreationCause::Kind cause);
    ChunkProcessor(const ChunkProcessor& other);
    ChunkProcessor& operator=(const ChunkProcessor& other);
    ~ChunkProcessor() override;

    virtual Base::String getProcessorName() const = 0;
    virtual Base::String getProcessorTypeName() const = 0;
    virtual Base::String getCaption() const = 0;
    // Parameter name to value text.
    virtual std::map<Base::String, Base::String> getProcessorParameters() const = 0;
};

}  // namespace Store

#endif
