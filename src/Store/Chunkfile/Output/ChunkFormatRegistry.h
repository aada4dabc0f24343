#ifndef STORE_CHUNKFORMATREGISTRY_H
#define STORE_CHUNKFORMATREGISTRY_H

#include "Store/Chunkfile/Codes/ChunkKinds.h"
#include "Store/Chunkfile/Output/ChunkFormatDescription.h"

#include <map>
#include <memory>

namespace Store {

// One format description per chunk kind, Meta to EOED, made from the kinds' body layouts. Built
// once, on first use from any thread, and only read afterwards.
class ChunkFormatRegistry {
public:
    static const ChunkFormatRegistry& getInstance();

    // Null for Magic, for 0 and for any value that is no chunk kind.
    const ChunkFormatDescription* getDescription(ChunkKinds::KindOfChunk kind) const;

    ChunkFormatRegistry(const ChunkFormatRegistry&) = delete;
    ChunkFormatRegistry& operator=(const ChunkFormatRegistry&) = delete;

private:
    ChunkFormatRegistry();

    std::map<int, std::unique_ptr<ChunkFormatDescription>> m_descriptions;
};

// The registry's description of a kind, or null.
const ChunkFormatDescription* getChunkFormatDescription(ChunkKinds::KindOfChunk kind);

}  // namespace Store

#endif
