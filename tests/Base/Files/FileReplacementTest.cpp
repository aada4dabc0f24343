#include "Base/Files/FileReplacement.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A file written through a symbolic link lands where the link points, and the link stays a link:
// settings kept in another folder (a link from the application-data folder) go on being shared.
TEST(FileReplacementTest, WritingThroughALinkChangesTheFileItNames)
{
    TemporaryFolder folder;
    writeTextFile(folder.file("elsewhere/kept.cfg"), "old");
    fs::create_symlink("elsewhere/step.cfg", folder.path() / "chain.cfg");
    fs::create_symlink("kept.cfg", folder.path() / "elsewhere/step.cfg");
    fs::create_symlink("elsewhere/not-yet.cfg", folder.path() / "dangling.cfg");

    struct Case {
        const char* link;
        const char* file;
    };
    const Case cases[] = {
        {"chain.cfg", "elsewhere/kept.cfg"},
        {"dangling.cfg", "elsewhere/not-yet.cfg"},
    };
    for (const Case& c : cases) {
        bool notCreated = true;
        EXPECT_EQ(Base::replaceFileContent(folder.file(c.link), std::string("new ") + c.link, &notCreated), 0)
            << c.link;
        EXPECT_FALSE(notCreated) << c.link;
        EXPECT_TRUE(fs::is_symlink(folder.path() / c.link)) << c.link;
        EXPECT_EQ(readTextFile(folder.file(c.file)), std::string("new ") + c.link) << c.link;
    }
}

// Links that lead round in a circle name no file: the write fails as an open would, and neither
// link is replaced by a file of its own.
TEST(FileReplacementTest, LinksThatLoopAreRefusedAndLeftAlone)
{
    TemporaryFolder folder;
    fs::create_symlink("b.cfg", folder.path() / "a.cfg");
    fs::create_symlink("a.cfg", folder.path() / "b.cfg");
    fs::create_symlink("self.cfg", folder.path() / "self.cfg");

    for (const char* link : {"a.cfg", "self.cfg"}) {
        EXPECT_EQ(Base::replaceFileContent(folder.file(link), "new"), ELOOP) << link;
    }
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        EXPECT_TRUE(fs::is_symlink(entry.symlink_status())) << entry.path();
        ++entries;
    }
    EXPECT_EQ(entries, 3u);
}

}  // namespace
