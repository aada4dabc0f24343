#ifndef TESTS_SUPPORT_WRITTENFILE_H
#define TESTS_SUPPORT_WRITTENFILE_H

// What a written result file holds, chunk by chunk, read with the library's reader and the body
// layouts of the small kinds: for tests of the writing side. Header only: it needs StoreChunkfile.

#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"
#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace WrittenFile {

struct Chunk {
    // The four letters of the kind ("META"), "????" for an id of no kind.
    std::string id;
    int32_t length = 0;
    int64_t timeStamp = 0;
    // The small bodies as text: FSEQ "n", CHAI "n name", MARK its text, BREF the data file's name,
    // INCI the cause's name; empty for every other kind.
    std::string body;
};

inline std::string letters(Store::ChunkKinds::KindOfChunk kind)
{
    if (kind == Store::ChunkKinds::chnk_Unknown) {
        return "????";
    }
    const uint32_t id = static_cast<uint32_t>(kind);
    return std::string{static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8),
                       static_cast<char>(id)};
}

inline std::string narrow(const Base::String& text)
{
    return text.getString(false);
}

class SmallBodyReader : public Store::DSPFBaseChunkReader {
public:
    bool readBody(Store::DSPFResultInFile& file, Store::ChunkKinds::KindOfChunk kind, int length,
                  enDetailLevel) override
    {
        Store::DSPFBodyDecoder decoder(file, length);
        switch (kind) {
        case Store::ChunkKinds::chnk_FileSeq: {
            Store::FileSeqBody body;
            const bool read = Store::FileSeqBodyLayout::decode(decoder, body, 1);
            return remember(read, std::to_string(body.sequenceNumber));
        }
        case Store::ChunkKinds::chnk_Chain: {
            Store::ChainBody body;
            const bool read = Store::ChainBodyLayout::decode(decoder, body, 1);
            return remember(read, std::to_string(body.sequenceNumber) + " " + narrow(body.fileName));
        }
        case Store::ChunkKinds::chnk_Marker: {
            Store::MarkerBody body;
            const bool read = Store::MarkerBodyLayout::decode(decoder, body, 1);
            return remember(read, narrow(body.markerData));
        }
        case Store::ChunkKinds::chnk_BrickletReference: {
            Store::BrickletReferenceBody body;
            const bool read = Store::BrickletReferenceBodyLayout::decode(decoder, body, 1);
            return remember(read, narrow(body.fileName));
        }
        case Store::ChunkKinds::chnk_Incident: {
            Store::IncidentBody body;
            const bool read = Store::IncidentBodyLayout::decode(decoder, body, 1);
            return remember(read, narrow(Store::ChunkIncidentCause::getName(body.cause)));
        }
        default: m_body.clear(); return true;
        }
    }

    // Called once the body is decoded: the arguments of one call are evaluated in no fixed order.
    bool remember(bool read, const std::string& body)
    {
        m_body = body;
        return read;
    }

    std::string m_body;
};

// Every chunk of the file in order; stops at the first that cannot be read.
inline std::vector<Chunk> readChunks(const std::string& path)
{
    std::vector<Chunk> chunks;
    Store::DSPFResultInFile file(Base::String(path, false));
    if (!file.open()) {
        return chunks;
    }
    while (file.getBytesLeft() > 0) {
        const int64_t start = file.whereAmI();
        SmallBodyReader reader;
        Store::ChunkKinds::KindOfChunk kind = Store::ChunkKinds::chnk_Unknown;
        int length = 0;
        int timeStamp = 0;
        Store::ChunkCreationCause::Kind cause = Store::ChunkCreationCause::cause_Mandatory;
        if (!reader.readHeader(file, kind, length, timeStamp, cause) || !file.stepTo(start)) {
            break;
        }
        if (!reader.readChunk(file, Store::DSPFBaseChunkReader::Body)) {
            break;
        }
        chunks.push_back(Chunk{letters(kind), length, timeStamp, reader.m_body});
    }
    return chunks;
}

// The kinds alone, in order.
inline std::vector<std::string> kinds(const std::vector<Chunk>& chunks)
{
    std::vector<std::string> result;
    for (const Chunk& chunk : chunks) {
        result.push_back(chunk.id);
    }
    return result;
}

}  // namespace WrittenFile

#endif
