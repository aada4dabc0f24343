/*
 * Runs Directory against real files in temporary folders and checks folder contents, return values
 * and exceptions. Modification times are set explicitly, since they decide the listing order, the
 * stamp in a backup's name and which files a purge removes. Creation is tested first, then
 * listing, then backup and purge singly, and at last backupFiles, which combines the two. The
 * working directory belongs to the whole process, so the test that changes it puts it back before
 * it goes on.
 */
#include "Base/Files/Directory.h"

#include "FileTimes.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using Base::Directory;
using Base::String;
namespace fs = std::filesystem;

String wide(const std::string& text)
{
    return String(text, false);
}

std::string currentFolder()
{
    // Given a null buffer, getcwd allocates one of the right size, which has to be released with
    // free once the text is copied.
    char* cwd = ::getcwd(nullptr, 0);
    const std::string folder(cwd);
    std::free(cwd);
    return folder;
}

std::vector<std::string> listFolder(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order. Sorting compares characters, so expected lists put
    // f10.bak before f2.bak, and README before run.
    std::sort(names.begin(), names.end());
    return names;
}

class DirectoryTest : public ::testing::Test {
protected:
    // A file whose last write lies the given number of days (and seconds) in the past.
    void writeAged(const std::string& name, double daysAgo)
    {
        writeTextFile(m_folder.file(name), name);
        // Set after the write, which would itself stamp the file with the current time. Fractions
        // of a day count: 0.5 becomes 43200 seconds.
        setModificationTime(m_folder.file(name), std::time(nullptr) - static_cast<time_t>(daysAgo * 86400));
    }

    TemporaryFolder m_folder;
};

TEST_F(DirectoryTest, DotNamesTheWorkingDirectory)
{
    const Directory here(L".");
    const std::string cwd = currentFolder();
    EXPECT_TRUE(here.exists());
    // The dot is resolved to the full path, and the result ends in a slash. Only the name is
    // formed here; no backup folder has to exist.
    EXPECT_EQ(here.getBackupPath(), wide(cwd) + L"/Backup/");
}

TEST_F(DirectoryTest, CreatesEveryMissingLevelWithoutMovingTheProcess)
{
    const std::string before = currentFolder();
    fs::create_directory(m_folder.path() / "a");
    Directory nested(wide(m_folder.file("a/b/c")));
    EXPECT_FALSE(nested.exists());
    nested.create();
    EXPECT_TRUE(nested.exists());
    EXPECT_TRUE(fs::is_directory(m_folder.path() / "a/b/c"));
    EXPECT_EQ(currentFolder(), before);

    // Both separators split the path, so this makes three levels, x, y and z, below the folder
    // itself.
    nested.create(L"x\\y/z");
    EXPECT_TRUE(fs::is_directory(m_folder.path() / "a/b/c/x/y/z"));
    EXPECT_EQ(currentFolder(), before);

    // A relative path is created below the working directory.
    ASSERT_EQ(::chdir(m_folder.path().c_str()), 0);
    Directory relative(L"r1/r2");
    relative.create();
    // Restored before the check, so that later tests start from the usual working directory.
    ASSERT_EQ(::chdir(before.c_str()), 0);
    EXPECT_TRUE(fs::is_directory(m_folder.path() / "r1/r2"));
}

TEST_F(DirectoryTest, CreationRefusals)
{
    writeTextFile(m_folder.file("plain"), "x");
    Directory onFile(wide(m_folder.file("plain")));
    // A plain file already bearing the name is left alone without an error, and exists() still
    // answers false because it is not a directory.
    onFile.create();
    EXPECT_FALSE(onFile.exists());
    EXPECT_TRUE(fs::is_regular_file(m_folder.path() / "plain"));

    // A file in the middle of the path is an error, not a silent success.
    Directory below(wide(m_folder.file("plain/sub")));
    EXPECT_EQ(thrownMessage<Base::SystemIOException>([&] { below.create(); }),
              L"Error on file: " + wide(m_folder.file("plain/sub")) + L": Not a directory");

    // Creating a subfolder requires the folder itself to exist; it is not made along the way,
    // unlike the missing levels in a plain create().
    Directory absent(wide(m_folder.file("absent")));
    EXPECT_EQ(thrownMessage<Base::FileNotFoundException>([&] { absent.create(L"x"); }),
              L"No such file or directory: " + wide(m_folder.file("absent")));
    EXPECT_FALSE(fs::exists(m_folder.path() / "absent"));

    Directory unreachable(wide(m_folder.file("nowhere")));
    EXPECT_EQ(thrownMessage<Base::IOException>([&] { unreachable.diveIn(); }),
              L"Cannot change working directory to: " + wide(m_folder.file("nowhere")));
}

// Listed oldest first, or by name without each entry's time.
TEST_F(DirectoryTest, ListsOldestFirstOrByName)
{
    // Ages of 7, 3 and 1 days give the order b.log, D.LOG, a.log. The oldest file, c.txt, is there
    // to be filtered out by the pattern.
    writeAged("a.log", 1);
    writeAged("b.log", 7);
    writeAged("c.txt", 30);
    writeAged("D.LOG", 3);
    const Directory folder(wide(m_folder.path().string()));
    EXPECT_EQ(folder.getEntryList(L"*.log"), (std::vector<String>{L"b.log", L"D.LOG", L"a.log"}));
    // A pattern with a separator of either kind matches nothing; it does not raise an error.
    EXPECT_TRUE(folder.getEntryList(L"sub\\*.log").empty());
    EXPECT_TRUE(folder.getEntryList(L"sub/*.log").empty());
    // An empty pattern matches everything: four files and the two dot entries make 6.
    const std::vector<String> all = folder.getEntryList(L"");
    EXPECT_EQ(all.size(), 6u);  // "." and ".." are listed as the platform reports them

    // D.LOG matches and comes last, so both the match and the name order ignore case; plain
    // character order would put the capital first.
    EXPECT_EQ(folder.getEntryNames(L"*.log"), (std::vector<String>{L"a.log", L"b.log", L"D.LOG"}));
    EXPECT_TRUE(folder.getEntryNames(L"sub/*.log").empty());
    std::vector<String> named = folder.getEntryNames(L"");
    std::vector<String> timed = all;
    std::sort(named.begin(), named.end());
    std::sort(timed.begin(), timed.end());
    EXPECT_EQ(named, timed);

    EXPECT_TRUE(folder.hasEntry(L"*.LOG"));
    EXPECT_FALSE(folder.hasEntry(L"*.zelb"));
    EXPECT_FALSE(folder.hasEntry(L"sub/*.log"));

    const Directory absent(wide(m_folder.file("absent")));
    // The missing folder is reported even for a pattern that would give an empty list in an
    // existing one.
    EXPECT_THROW(absent.getEntryList(L"bad\\pattern"), Base::FileNotFoundException);
    EXPECT_THROW(absent.getEntryNames(L"*.log"), Base::FileNotFoundException);
    EXPECT_THROW(absent.hasEntry(L"*.log"), Base::FileNotFoundException);
    EXPECT_THROW(absent.isReadable(), Base::FileNotFoundException);
}

TEST_F(DirectoryTest, BackupStampsTheLastWriteTime)
{
    const std::string log = m_folder.file("run.log");
    writeTextFile(log, "first");
    // The stamp is this local time, so 15:30:12 on 5 January 2024 becomes 20240105_153012, placed
    // before the extension.
    setModificationTime(log, localSeconds(2024, 1, 5, 15, 30, 12));
    Directory folder(wide(m_folder.path().string()));
    EXPECT_TRUE(folder.backupFile(L"run.log"));
    EXPECT_FALSE(fs::exists(log));
    EXPECT_EQ(readTextFile(m_folder.file("Backup/run-20240105_153012.log")), "first");

    // A later file with the same time replaces that backup.
    writeTextFile(log, "second");
    setModificationTime(log, localSeconds(2024, 1, 5, 15, 30, 12));
    EXPECT_TRUE(folder.backupFile(L"run.log"));
    EXPECT_EQ(readTextFile(m_folder.file("Backup/run-20240105_153012.log")), "second");

    // Without an extension the stamp simply ends the name.
    writeTextFile(m_folder.file("README"), "r");
    setModificationTime(m_folder.file("README"), localSeconds(2023, 12, 31, 23, 59, 58));
    EXPECT_TRUE(folder.backupFile(L"README"));
    EXPECT_TRUE(fs::exists(m_folder.path() / "Backup/README-20231231_235958"));

    // The earlier backup moved the file away, so there is nothing left to back up: the answer is
    // false, and the list below shows no extra entry.
    EXPECT_FALSE(folder.backupFile(L"run.log"));
    EXPECT_EQ(listFolder(m_folder.path() / "Backup"),
              (std::vector<std::string>{"README-20231231_235958", "run-20240105_153012.log"}));
}

TEST_F(DirectoryTest, PurgeByAgeAndCount)
{
    // A negative value switches that limit off, while a count of 0 keeps no match at all. With
    // both limits on, a file must satisfy each: for 3 days and 2 files, age removes f5, f10 and
    // f20, then the count removes f2.
    struct Case {
        int days;
        int count;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {-1, -1, {"f0.bak", "f1.bak", "f10.bak", "f2.bak", "f20.bak", "f5.bak", "keep.txt"}},
        {-1, 3, {"f0.bak", "f1.bak", "f2.bak", "keep.txt"}},
        {7, -1, {"f0.bak", "f1.bak", "f2.bak", "f5.bak", "keep.txt"}},
        {3, 2, {"f0.bak", "f1.bak", "keep.txt"}},
        {-1, 0, {"keep.txt"}},
        // 0 days takes every file older than the current second, but not one written later.
        {0, -1, {"future.bak", "keep.txt"}},
        {0, 4, {"future.bak", "keep.txt"}},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        for (int age : {0, 1, 2, 5, 10, 20}) {
            const std::string name = folder.file("f" + std::to_string(age) + ".bak");
            writeTextFile(name, "x");
            // The extra minute puts even the file of age 0 clearly in the past, so that a limit of
            // 0 days takes it.
            setModificationTime(name, std::time(nullptr) - age * 86400 - 60);
        }
        if (c.days == 0) {
            writeTextFile(folder.file("future.bak"), "x");
            setModificationTime(folder.file("future.bak"), std::time(nullptr) + 3600);
        }
        // By far the oldest file, yet it survives every case because it does not match the
        // pattern.
        writeTextFile(folder.file("keep.txt"), "x");
        setModificationTime(folder.file("keep.txt"), std::time(nullptr) - 100 * 86400);
        Directory directory(wide(folder.path().string()));
        directory.purge(L"*.BAK", c.days, c.count);
        EXPECT_EQ(listFolder(folder.path()), c.left) << "days " << c.days << " count " << c.count;
    }

    Directory absent(wide(m_folder.file("absent")));
    // With both limits off, purge does nothing and does not miss the folder; a count limit makes
    // it fail.
    EXPECT_NO_THROW(absent.purge(L"*", -1, -1));
    EXPECT_THROW(absent.purge(L"*", -1, 3), Base::FileNotFoundException);
}

TEST_F(DirectoryTest, BackupFilesThenPurgesTheBackups)
{
    Directory folder(wide(m_folder.path().string()));
    // Writes the same three names again with times one day apart, so each round yields three new
    // backup names.
    const auto writeLogs = [&](int firstDay) {
        for (int i = 0; i < 3; ++i) {
            const std::string name = m_folder.file("app_" + std::to_string(i) + ".log");
            writeTextFile(name, "x");
            setModificationTime(name, localSeconds(2024, 2, firstDay + i, 10, 0, 0));
        }
    };
    writeLogs(1);
    // Zero for both limits means no purge here: all three old backups stay.
    EXPECT_TRUE(folder.backupFiles(L"app_*.log", 0, 0));
    EXPECT_EQ(listFolder(m_folder.path() / "Backup").size(), 3u);
    writeLogs(11);
    // Six backups now exist, from 1 to 3 and 11 to 13 February. Keeping four leaves the second
    // round and the one of 3 February.
    EXPECT_TRUE(folder.backupFiles(L"app_*.log", -1, 4));
    // The four newest backups stay.
    EXPECT_EQ(listFolder(m_folder.path() / "Backup"),
              (std::vector<std::string>{"app_0-20240211_100000.log", "app_1-20240212_100000.log",
                                        "app_2-20240203_100000.log", "app_2-20240213_100000.log"}));
    // With days 0 and a count the age limit of 0 days applies: every backup older than the
    // current second goes, however few there are.
    writeLogs(21);
    EXPECT_TRUE(folder.backupFiles(L"app_*.log", 0, 5));
    EXPECT_TRUE(listFolder(m_folder.path() / "Backup").empty());

    // Every single backup failing still reports success.
    TemporaryFolder other;
    // A plain file named Backup prevents the backup folder from being made, so x.log cannot be
    // moved and stays in place.
    writeTextFile(other.file("Backup"), "a file in the way");
    writeTextFile(other.file("x.log"), "x");
    Directory blocked(wide(other.path().string()));
    EXPECT_TRUE(blocked.backupFiles(L"*.log", 7, 50));
    EXPECT_TRUE(fs::exists(other.path() / "x.log"));
}

}  // namespace
