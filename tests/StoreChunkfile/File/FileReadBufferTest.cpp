#include "Store/Chunkfile/File/FileReadBuffer.h"

#include "Support/ResultFileImage.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using ResultImage::ResultFile;
using Store::FileReadBuffer;

std::string makeBytes(size_t size)
{
    std::string bytes;
    for (size_t i = 0; i < size; ++i) {
        bytes += static_cast<char>((i * 11 + i / 241) & 0xFF);
    }
    return bytes;
}

// The bytes at a position that the first read of the file starts at, before or after the first
// read, in a file read whole at once and in a larger one; then reads that pass the end of what was
// read at first, after the file grew.
TEST(FileReadBufferTest, ReadsTheBytesAtEveryPositionAndWhatTheFileGainedSince)
{
    TemporaryFolder folder;
    for (const size_t size : {size_t{700}, size_t{65536}, size_t{70000}}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const std::string path = folder.file("buffer.bin");
        const std::string bytes = makeBytes(size);
        ResultFile::writeBytes(path, bytes);
        FileReadBuffer buffer;
        ASSERT_TRUE(buffer.open(path));
        char read[8] = {};
        for (const size_t position : {size_t{300}, size_t{2}, size / 2, size_t{299}, size - 8}) {
            ASSERT_EQ(buffer.pubseekpos(static_cast<std::streamoff>(position), std::ios_base::in),
                      std::streampos(static_cast<std::streamoff>(position)));
            ASSERT_EQ(buffer.sgetn(read, 8), 8) << position;
            EXPECT_EQ(std::string(read, 8), bytes.substr(position, 8)) << position;
            EXPECT_EQ(buffer.getReadPosition(), static_cast<int64_t>(position + 8));
        }
        EXPECT_EQ(buffer.sgetn(read, 8), 0);
        std::ofstream(path, std::ios::binary | std::ios::app).write("appended", 8);
        ASSERT_EQ(buffer.pubseekpos(static_cast<std::streamoff>(size - 4), std::ios_base::in),
                  std::streampos(static_cast<std::streamoff>(size - 4)));
        ASSERT_EQ(buffer.sgetn(read, 8), 8);
        EXPECT_EQ(std::string(read, 8), bytes.substr(size - 4) + "appe");
    }
}

// A file that shrank after it was opened: the bytes it still has, then the end.
TEST(FileReadBufferTest, FileThatShrankAfterItWasOpenedEndsEarlier)
{
    TemporaryFolder folder;
    const std::string path = folder.file("shrinking.bin");
    const std::string bytes = makeBytes(4000);
    ResultFile::writeBytes(path, bytes);
    FileReadBuffer buffer;
    ASSERT_TRUE(buffer.open(path));
    ResultFile::writeBytes(path, bytes.substr(0, 100));
    char read[8] = {};
    ASSERT_EQ(buffer.pubseekpos(200, std::ios_base::in), std::streampos(200));
    EXPECT_EQ(buffer.sgetn(read, 8), 0);
    ASSERT_EQ(buffer.pubseekpos(96, std::ios_base::in), std::streampos(96));
    EXPECT_EQ(buffer.sgetn(read, 8), 4);
    EXPECT_EQ(std::string(read, 4), bytes.substr(96, 4));
}

}  // namespace
