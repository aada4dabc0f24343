#ifndef STORE_CHUNKVIEW_H
#define STORE_CHUNKVIEW_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Store {

// A view of a channel and the processors it runs.
class ChunkView : public BaseChunk {
public:
    explicit ChunkView(ChunkCreationCause::Kind cause);
    ChunkView(const ChunkView& other);
    ChunkView& operator=(const ChunkView& other);
    ~ChunkView() override;

    virtual Base::String getViewName() const = 0;
    // The eight-letter view type code.
    virtual Base::String getViewTypeName() const = 0;
    // The same code as a number, first letter most significant.
    virtual int64_t getViewType() const = 0;
    virtual Base::String getCaption() const = 0;
    virtual int64_t getChannelID() const = 0;
    // Parameter name to value text.
    virtual std::map<Base::String, Base::String> getViewParameters() const = 0;
    // Processor instance names.
    virtual std::vector<Base::String> getProcessors() const = 0;
};

}  // namespace Store

#endif
