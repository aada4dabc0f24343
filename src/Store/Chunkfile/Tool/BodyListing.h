#ifndef STORE_BODYLISTING_H
#define STORE_BODYLISTING_H

#include "Store/Chunkfile/Codes/ChunkKinds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Store {
class DSPFResultInFile;
}

// The decoded fields of one chunk body, as lines below the chunk's line in chunkwalk's listing. A
// brief listing counts a bricklet's data items and a scan's values instead of showing them. A body
// that does not read gives one line that says why.
class BodyListing {
public:
    explicit BodyListing(bool brief) : m_brief(brief) { }

    // Reads the body that starts at bodyOffset; the file's position is behind the chunk afterwards.
    std::vector<std::string> list(Store::DSPFResultInFile& file, Store::ChunkKinds::KindOfChunk kind,
                                  int64_t bodyOffset, int length) const;

private:
    bool m_brief;
};

#endif
