/*
 * Maps files through Base::MemoryMappedFile and compares the view's address and length with what
 * was written to disk. The tests cover ordinary content, a missing file, a folder, an empty file
 * and a file larger than 32 bits can count. wideText converts the narrow paths that
 * TemporaryFolder returns into the strings the class takes.
 */
#include "Support/TemporaryFolder.h"

#include "Base/Core/Exception.h"
#include "Base/System/MemoryMappedFile.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

Base::String wideText(const std::string& text)
{
    return Base::String(text, false);
}

TEST(MemoryMappedFileTest, MapsTheWholeFileAndKeepsWritesToTheViewPrivate)
{
    TemporaryFolder folder;
    const std::string path = folder.file("data \u00e9.bin");
    // The explicit length is needed because the content holds a zero byte: 4 bytes plus the 7 of "
    // mapped" make 11, where a plain C string would end after 2.
    const std::string content("\x01\x02\0\xff mapped", 11);
    writeTextFile(path, content);

    Base::MemoryMappedFile file(wideText(path));
    void* address = nullptr;
    uint64_t length = 0;
    file.getAccessInfo(&address, &length);
    ASSERT_EQ(length, content.size());
    EXPECT_EQ(file.getLength(), content.size());
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(address), length), content);

    // The view must accept the write, yet the file on disk must keep its first byte.
    static_cast<char*>(address)[0] = 'X';
    EXPECT_EQ(readTextFile(path), content);
}

TEST(MemoryMappedFileTest, FailureIsReportedAndAnEmptyFileMapsEmpty)
{
    TemporaryFolder folder;
    EXPECT_TRUE(throwsWith<Base::FileAccessException>(
        [&] { Base::MemoryMappedFile missing(wideText(folder.file("missing.bin"))); },
        [&](const Base::FileAccessException& exception) {
            EXPECT_EQ(exception.getReason(), Base::FileAccessException::FileAccessNotFound);
            EXPECT_EQ(exception.getFileName(), wideText(folder.file("missing.bin")));
        }));
    // An empty name gives the path of the folder itself. It exists, so the reason must be the
    // general error and not "not found".
    EXPECT_TRUE(throwsWith<Base::FileAccessException>(
        [&] { Base::MemoryMappedFile folderItself(wideText(folder.file(""))); },
        [](const Base::FileAccessException& exception) {
            EXPECT_EQ(exception.getReason(), Base::FileAccessException::FileAccessError) << exception.getMessage();
        }));

    writeTextFile(folder.file("empty.bin"), "");
    Base::MemoryMappedFile empty(wideText(folder.file("empty.bin")));
    // Both values start out wrong on purpose, so the checks below fail if getAccessInfo leaves
    // either untouched.
    void* address = &folder;
    uint64_t length = 1;
    empty.getAccessInfo(&address, &length);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(address, nullptr);
}

TEST(MemoryMappedFileTest, LengthBeyondFourGibibytesIsKept)
{
    TemporaryFolder folder;
    const std::string path = folder.file("large.bin");
    // 4294967306 bytes: a length cut to 32 bits would come out as 10.
    const uint64_t size = (uint64_t(1) << 32) + 10;
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // Sparse: only the last bytes take space.
        if (::pwrite(fd, "tail", 4, static_cast<off_t>(size - 4)) != 4) {
            ::close(fd);
            // The skip returns from the test, so the descriptor has to be closed before it.
            GTEST_SKIP() << "the temporary file system cannot hold a sparse 4 GiB file";
        }
        ::close(fd);
    }
    Base::MemoryMappedFile file(wideText(path));
    ASSERT_EQ(file.getLength(), size);
    void* address = nullptr;
    uint64_t length = 0;
    file.getAccessInfo(&address, &length);
    // The tail starts at offset 4294967302. Cut to 32 bits that would be 6, inside the hole, which
    // reads as zeros.
    EXPECT_EQ(std::memcmp(static_cast<const char*>(address) + size - 4, "tail", 4), 0);
}

}  // namespace
