/*
 * Adds a marker text to the common chunk state, with its storage left to derived classes.
 */
#ifndef STORE_CHUNKMARKER_H
#define STORE_CHUNKMARKER_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/BaseChunk.h"

namespace Store {

// A marker text of a recording.
class ChunkMarker : public BaseChunk {
public:
    explicit ChunkMarker(ChunkCreationCause::Kind cause);
    ChunkMarker(const ChunkMarker& other);
    ChunkMarker& operator=(const ChunkMarker& other);
    ~ChunkMarker() override;

    // Returned by value, so the caller's text outlives the chunk.
    virtual Base::String getMarkerData() const = 0;
};

}  // namespace Store

#endif
