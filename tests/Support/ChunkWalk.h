#ifndef TESTS_SUPPORT_CHUNKWALK_H
#define TESTS_SUPPORT_CHUNKWALK_H

// Walks a result file chunk by chunk with the result-file library, for tests of the library and of
// what is built on it. Header only: it needs StoreChunkfile, which only the store tests link.

#include "Support/ResultFileImage.h"

#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ResultImage {

// Steps over every body and records each complete header with the id as it stands in the file.
class HeaderRecorder : public Store::DSPFBaseChunkReader {
public:
    bool readHeader(Store::DSPFResultInFile& file, Store::ChunkKinds::KindOfChunk& kind, int& length, int& timeStamp,
                    Store::ChunkCreationCause::Kind& cause) override
    {
        const int64_t offset = file.whereAmI();
        int id = 0;
        file.readInt32NoStep(id);
        if (!DSPFBaseChunkReader::readHeader(file, kind, length, timeStamp, cause)) {
            return false;
        }
        m_headers.push_back(ChunkEntry{offset, id, length, timeStamp, static_cast<int32_t>(cause)});
        return true;
    }

    std::vector<ChunkEntry> m_headers;
};

struct Walk {
    bool opened = false;
    // The file ends exactly behind the last chunk read.
    bool cleanEnd = false;
    // Where the walk stopped: the end of the file, or the start of the chunk that failed.
    int64_t endOffset = 0;
    // Every header read completely, the failing chunk's included.
    std::vector<ChunkEntry> headers;
    int64_t chunksRead = 0;
};

// Reads chunk after chunk at the given detail level until the file ends or a chunk fails.
template <class Reader = HeaderRecorder>
Walk walkChunks(const std::string& path, bool memoryMapped,
                Store::DSPFBaseChunkReader::enDetailLevel level = Store::DSPFBaseChunkReader::HeaderOnly)
{
    Walk walk;
    Store::DSPFResultInFile file(Base::String(path, false), memoryMapped);
    walk.opened = file.open();
    if (!walk.opened) {
        return walk;
    }
    Reader reader;
    while (true) {
        walk.endOffset = file.whereAmI();
        if (file.getBytesLeft() == 0) {
            walk.cleanEnd = true;
            break;
        }
        if (!reader.readChunk(file, level)) {
            break;
        }
        ++walk.chunksRead;
    }
    walk.headers = reader.m_headers;
    return walk;
}

}  // namespace ResultImage

#endif
