#include "Support/ChunkWalk.h"
#include "Support/ResultFileImage.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <random>
#include <set>
#include <string>
#include <unistd.h>

namespace {

using ResultImage::ChunkEntry;
using ResultImage::Fields;
using ResultImage::fourLetters;
using ResultImage::newYear2012;
using ResultImage::ResultFile;
using ResultImage::Walk;
using ResultImage::walkChunks;

// A recording with chunks of every kind, an unknown id, empty bodies and odd stamps and causes.
ResultFile makeRecording()
{
    ResultFile image;
    image.addChunk(fourLetters("META"), Fields().addString(u"Creator").addString(u"1.0").addInt32(newYear2012))
        .addChunk(fourLetters("EXPD"), Fields().addSignature().addString(u"Experiment"))
        .addChunk(fourLetters("FSEQ"), Fields().addSignature().addInt32(1))
        .addChunk(fourLetters("EXPS"), Fields().addSignature())
        .addChunk(fourLetters("EEPA"), Fields().addSignature().addInt32(0))
        .addChunk(fourLetters("CCSY"), Fields().addSignature().addInt64(1), newYear2012 + 1, 1)
        .addChunk(fourLetters("VIEW"), Fields().addArray("view"))
        .addChunk(fourLetters("PROC"), Fields())
        .addChunk(fourLetters("BKLT"), Fields().addBytes(std::string(1000, '\x7F')), newYear2012 + 2)
        .addChunk(fourLetters("BREF"), Fields().addString(u"data"))
        .addChunk(fourLetters("SMOD"), Fields(), -1, 7)
        .addChunk(fourLetters("PMOD"), Fields().addDoubleValue(2.5))
        .addChunk(0x12345678, Fields().addInt32(-1), static_cast<int32_t>(0x80000000u), 1)
        .addChunk(fourLetters("INCI"), Fields().addSignature().addInt32(6), newYear2012, 1)
        .addChunk(fourLetters("MARK"), Fields().addString(u"marker"))
        .addChunk(fourLetters("CHAI"), Fields().addSignature().addInt32(2).addString(u"run_0002.zelb"))
        .addChunk(fourLetters("EOED"));
    return image;
}

// The chunks as the reader reports them: a cause other than 1 reads as Mandatory (0).
std::vector<ChunkEntry> asRead(std::vector<ChunkEntry> chunks)
{
    for (ChunkEntry& chunk : chunks) {
        chunk.cause = chunk.cause == 1 ? 1 : 0;
    }
    return chunks;
}

const char* modeName(bool mapped)
{
    return mapped ? "memory-mapped" : "stream";
}

TEST(ChunkWalkTest, BothModesGiveTheChunksOfTheFile)
{
    TemporaryFolder folder;
    const ResultFile image = makeRecording();
    image.writeTo(folder.file("run_0001.zelb"));
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(modeName(mapped));
        const Walk walk = walkChunks(folder.file("run_0001.zelb"), mapped);
        ASSERT_TRUE(walk.opened);
        EXPECT_TRUE(walk.cleanEnd);
        EXPECT_EQ(walk.endOffset, static_cast<int64_t>(image.getSize()));
        EXPECT_EQ(walk.headers, asRead(image.getChunks()));
    }
}

// A recording still being written may stop exactly behind any chunk: that is a clean end. One that
// stops inside a header or a body is damaged; the walk stops at the start of that chunk.
TEST(ChunkWalkTest, EndBehindAChunkIsCleanEndInsideOneIsAnError)
{
    TemporaryFolder folder;
    const std::string path = folder.file("run_0001.zelb");
    const ResultFile image = makeRecording();
    const std::vector<ChunkEntry> chunks = asRead(image.getChunks());
    std::set<size_t> boundaries;
    for (const ChunkEntry& chunk : chunks) {
        boundaries.insert(static_cast<size_t>(chunk.offset));
    }
    // Every cut within the first chunks, and a few further on.
    std::vector<size_t> cuts;
    for (size_t cut = 12; cut <= static_cast<size_t>(chunks[3].offset) + 20; ++cut) {
        cuts.push_back(cut);
    }
    for (size_t cut : {size_t(chunks[8].offset + 17), size_t(chunks[8].offset + 1015), image.getSize() - 1}) {
        cuts.push_back(cut);
    }
    for (size_t cut : cuts) {
        ResultFile::writeBytes(path, image.getData().substr(0, cut));
        const bool clean = boundaries.count(cut) == 1;
        // The chunk that the cut falls into, or behind which it falls.
        size_t inside = 0;
        while (inside + 1 < chunks.size() && static_cast<size_t>(chunks[inside + 1].offset) <= cut) {
            ++inside;
        }
        for (bool mapped : {false, true}) {
            SCOPED_TRACE("cut at " + std::to_string(cut) + " (" + modeName(mapped) + ")");
            const Walk walk = walkChunks(path, mapped);
            ASSERT_TRUE(walk.opened);
            EXPECT_EQ(walk.cleanEnd, clean);
            EXPECT_EQ(walk.endOffset, clean ? static_cast<int64_t>(cut) : chunks[inside].offset);
            EXPECT_EQ(walk.chunksRead, static_cast<int64_t>(inside));
            // Only whole headers are listed: those of the chunks read, and the cut one's when complete.
            const size_t complete = clean ? inside : inside + (cut - chunks[inside].offset >= 16 ? 1 : 0);
            EXPECT_EQ(walk.headers, std::vector<ChunkEntry>(chunks.begin(), chunks.begin() + complete));
        }
    }
}

// Truncations and byte flips of a valid image: each walk ends, cleanly or not, and both modes agree
// on every header, on how the walk ended and where.
TEST(ChunkWalkTest, DamagedImagesWalkAlikeInBothModes)
{
    TemporaryFolder folder;
    const std::string path = folder.file("damaged.zelb");
    const std::string valid = makeRecording().getData();
    std::mt19937 random(20120101);
    for (int round = 0; round < 400; ++round) {
        std::string bytes = valid;
        const int flips = static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            const size_t at = 12 + random() % (bytes.size() - 12);
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
        }
        if (random() % 2 == 0) {
            bytes.resize(12 + random() % (bytes.size() - 11));
        }
        ResultFile::writeBytes(path, bytes);
        SCOPED_TRACE("round " + std::to_string(round));
        const Walk stream = walkChunks(path, false);
        const Walk mapped = walkChunks(path, true);
        ASSERT_TRUE(stream.opened);
        ASSERT_TRUE(mapped.opened);
        EXPECT_EQ(stream.headers, mapped.headers);
        EXPECT_EQ(stream.cleanEnd, mapped.cleanEnd);
        EXPECT_EQ(stream.endOffset, mapped.endOffset);
        EXPECT_EQ(stream.chunksRead, mapped.chunksRead);
        // A clean walk accounts for every byte of the file.
        if (stream.cleanEnd) {
            int64_t covered = 12;
            for (const ChunkEntry& chunk : stream.headers) {
                EXPECT_EQ(chunk.offset, covered);
                covered += 16 + chunk.length;
            }
            EXPECT_EQ(covered, static_cast<int64_t>(bytes.size()));
        }
    }
}

// Positions are 64-bit: a sparse file whose chunks lie beyond 4 GiB is walked to its end.
TEST(ChunkWalkTest, ChunksBeyondFourGibibytes)
{
    TemporaryFolder folder;
    const std::string path = folder.file("large.zelb");
    const int32_t bodyLength = 0x7FFFFFF0;
    std::vector<ChunkEntry> chunks;
    int64_t offset = 12;
    for (int i = 0; i < 3; ++i) {
        chunks.push_back(ChunkEntry{offset, fourLetters("BKLT"), bodyLength, newYear2012 + i, 0});
        offset += 16 + static_cast<int64_t>(bodyLength);
    }
    for (int i = 0; i < 3; ++i) {
        chunks.push_back(ChunkEntry{offset, fourLetters("MARK"), 4, newYear2012, 1});
        offset += 16 + 4;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, offset), 0);
    ASSERT_EQ(::pwrite(fd, "TAVOZELB0101", 12, 0), 12);
    for (const ChunkEntry& chunk : chunks) {
        const std::string header = Fields()
                                       .addInt32(chunk.id)
                                       .addInt32(chunk.length)
                                       .addInt32(chunk.timeStamp)
                                       .addInt32(chunk.cause)
                                       .getData();
        ASSERT_EQ(::pwrite(fd, header.data(), 16, chunk.offset), 16);
    }
    ::close(fd);
    ASSERT_GT(chunks.back().offset, int64_t(4) << 30);
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(modeName(mapped));
        const Walk walk = walkChunks(path, mapped);
        ASSERT_TRUE(walk.opened);
        EXPECT_TRUE(walk.cleanEnd);
        EXPECT_EQ(walk.endOffset, offset);
        EXPECT_EQ(walk.headers, chunks);
    }
}

}  // namespace
