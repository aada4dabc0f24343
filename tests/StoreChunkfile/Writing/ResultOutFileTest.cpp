// What the writer manager asks of the out file beyond the typed writes: its length, cutting it back
// after a failed write, and a failed creation told apart from other refusals.
#include "Store/Chunkfile/Output/DSPFResultOutFile.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultOutFileTest, CutBackToAnEarlierLength)
{
    TemporaryFolder folder;
    const std::string path = folder.file("B_0001.zelb");
    Store::DSPFResultOutFile file(Base::String(path, false), 100);
    EXPECT_EQ(file.getLength(), 12u);
    file.writeInt32(1);
    file.writeString(L"abc");
    EXPECT_EQ(file.getLength(), 26u);
    EXPECT_EQ(static_cast<int64_t>(file.getRemainingLength()), 74);
    EXPECT_TRUE(file.cutAndClose(16));
    EXPECT_TRUE(file.isClosed());
    EXPECT_EQ(file.getLength(), 0u);
    EXPECT_EQ(readTextFile(path), std::string("TAVOZELB0101\1\0\0\0", 16));
}

TEST(ResultOutFileTest, FailedCreationHasItsOwnKind)
{
    TemporaryFolder folder;
    const Base::String path(folder.file("missing/B_0001.zelb"), false);
    EXPECT_EQ(thrownMessage<Store::ResultFileCreationException>([&] { Store::DSPFResultOutFile file(path, 100); }),
              L"Unable to create result file >" + path + L"<");
    EXPECT_EQ(thrownMessage<Store::ResultStoreException>([&] { Store::DSPFResultOutFile file(path, 100); }),
              L"Unable to create result file >" + path + L"<");
}

}  // namespace
