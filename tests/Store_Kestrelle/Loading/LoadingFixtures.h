#ifndef TESTS_STORE_KESTRELLE_LOADING_LOADINGFIXTURES_H
#define TESTS_STORE_KESTRELLE_LOADING_LOADINGFIXTURES_H

// Recordings for the loading tests: written by the sample-data tool, cut into their chunks, and put
// together again with hand-made chunks where a test needs damage.

#include "Support/ChunkWalk.h"
#include "Support/ResultFileImage.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace LoadingFixtures {

using ResultImage::Fields;
using ResultImage::fourLetters;

// Writes a recording with the sample-data tool into the folder; returns the manifest's lines.
inline std::vector<std::string> writeSampleData(const std::string& folder, std::vector<std::string> options)
{
    options.push_back(folder);
    const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM, options);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0);
    return run.lines;
}

// The manifest lines of one type ("file", "bricklet", "marker"), split at the tabs.
inline std::vector<std::vector<std::string>> manifestEntries(const std::vector<std::string>& manifest,
                                                             const std::string& type)
{
    std::vector<std::vector<std::string>> entries;
    for (const std::string& line : manifest) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        fields.push_back(line.substr(start));
        if (!fields.empty() && fields[0] == type) {
            entries.push_back(fields);
        }
    }
    return entries;
}

inline std::string readBytes(const std::string& path)
{
    return readTextFile(path);
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    ResultImage::ResultFile::writeBytes(path, bytes);
}

// One chunk of a file as it stands there: id and all its bytes, header included.
struct Chunk {
    int32_t id;
    int64_t offset;
    std::string bytes;
};

// The chunks of a result file, in file order.
inline std::vector<Chunk> readChunks(const std::string& path)
{
    const ResultImage::Walk walk = ResultImage::walkChunks(path, false);
    const std::string bytes = readBytes(path);
    std::vector<Chunk> chunks;
    for (const ResultImage::ChunkEntry& entry : walk.headers) {
        const size_t size = 16 + static_cast<size_t>(entry.length);
        chunks.push_back(Chunk{entry.id, entry.offset, bytes.substr(static_cast<size_t>(entry.offset), size)});
    }
    return chunks;
}

// A whole chunk made by hand.
inline std::string makeChunk(int32_t id, const Fields& body)
{
    Fields header;
    header.addInt32(id).addInt32(static_cast<int32_t>(body.getSize())).addInt32(ResultImage::newYear2012).addInt32(0);
    return header.getData() + body.getData();
}

inline std::string chainChunk(const std::u16string& next, int32_t number = 2)
{
    return makeChunk(fourLetters("CHAI"), Fields().addSignature().addInt32(number).addString(next));
}

inline std::string referenceChunk(const std::u16string& dataFile)
{
    return makeChunk(fourLetters("BREF"), Fields().addSignature().addString(dataFile));
}

inline std::string endChunk()
{
    return makeChunk(fourLetters("EOED"), Fields());
}

inline std::string fileSeqChunk(int32_t number)
{
    return makeChunk(fourLetters("FSEQ"), Fields().addSignature().addInt32(number));
}

const std::string fileHeader = "TAVOZELB0101";

// A recording written by the sample-data tool into a folder of its own.
struct Recording {
    Recording(const TemporaryFolder& scratch, const std::string& name, const std::vector<std::string>& options)
        : folder(scratch.file(name)), manifest(writeSampleData(folder, options))
    {
        for (const auto& entry : manifestEntries(manifest, "file")) {
            files.push_back(entry[1]);
        }
        bricklets = manifestEntries(manifest, "bricklet").size();
    }

    std::string path(const std::string& fileName) const { return folder + "/" + fileName; }
    std::string first() const { return files.empty() ? std::string() : files.front(); }

    std::string folder;
    std::vector<std::string> manifest;
    // The result files in chain order, without folder.
    std::vector<std::string> files;
    size_t bricklets = 0;
};

// The chunks of a file up to the first of the id (that one excluded), as one string of bytes.
inline std::string chunksBefore(const std::vector<Chunk>& chunks, int32_t id)
{
    std::string bytes;
    for (const Chunk& chunk : chunks) {
        if (chunk.id == id) {
            break;
        }
        bytes += chunk.bytes;
    }
    return bytes;
}

}  // namespace LoadingFixtures

#endif
