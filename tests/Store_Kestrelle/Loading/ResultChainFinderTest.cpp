// Finding the chains of a load's file list: first files, data files, folder patterns, and the lines
// written for what is skipped.
#include "Store/Kestrelle/Loading/ResultChainFinder.h"
#include "Support/LoggedTexts.h"
#include "Support/TemporaryFolder.h"
#include "Support/WithoutPermissionOverride.h"

#include "Store/Markup/Core/PackageName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

namespace {

using Store::ResultChainFinder;
using ::testing::ElementsAreArray;

// One list of a load and what must come of it. File names are written relative to the row's
// folder, which does not exist until the loop makes it, so the test puts the folder in front of
// them later.
struct FinderRow {
    const char* name;
    std::vector<std::string> files;
    // Parts of the list, each below the folder ("" names the folder itself with "*_0001.zelb").
    std::vector<std::string> parts;
    // Expected chains: first file -> data files.
    std::map<std::string, std::set<std::string>> chains;
    // The expected log lines in full and in order. An empty list demands that nothing is logged at
    // the captured level.
    std::vector<std::string> errors;
};

// Which data files a chain ends up with depends on how it was named. With X_0001.zelb in the list
// the set stays empty, whether X--1_1.Z_zelb stands before or behind it. With data files alone in
// the list, the set holds just those named: X--3_1.Z_zelb lies in the folder too but is not
// expected.
TEST(ResultChainFinderTest, FileListCases)
{
    const FinderRow rows[] = {
        {"folder of two chains",
         {"a_0001.zelb", "b_0001.zelb", "a_0002.zelb", "a--1_1.Z_zelb"},
         {"*_0001.zelb"},
         {{"a_0001.zelb", {}}, {"b_0001.zelb", {}}},
         {}},
        {"first file, then data file",
         {"X_0001.zelb", "X--1_1.Z_zelb"},
         {"X_0001.zelb", "X--1_1.Z_zelb"},
         {{"X_0001.zelb", {}}},
         {}},
        {"data file, then first file",
         {"X_0001.zelb", "X--1_1.Z_zelb"},
         {"X--1_1.Z_zelb", "X_0001.zelb"},
         {{"X_0001.zelb", {}}},
         {}},
        {"two data files",
         {"X_0001.zelb", "X--1_1.Z_zelb", "X--2_1.Z_zelb", "X--3_1.Z_zelb"},
         {"X--1_1.Z_zelb", "X--2_1.Z_zelb"},
         {{"X_0001.zelb", {"X--1_1.Z_zelb", "X--2_1.Z_zelb"}}},
         {}},
        {"data files by pattern",
         {"X_0001.zelb", "X--1_1.Z_zelb", "X--2_1.I_zelb"},
         {"*--*.*zelb"},
         {{"X_0001.zelb", {"X--1_1.Z_zelb", "X--2_1.I_zelb"}}},
         {}},
        {"further file alone",
         {"X_0001.zelb", "X_0002.zelb"},
         {"X_0002.zelb"},
         {},
         {"Error: DSPFResultSetCollector: >X_0002.zelb< is not a QUORVEX result file."}},
        {"data file without its chain",
         {"Y--1_1.Z_zelb"},
         {"Y--1_1.Z_zelb"},
         {},
         {"Error: DSPFResultSetCollector: No Result File Chain >Y_0001.zelb< found for Result Data Files "
          ">Y--1_1.Z_zelb<."}},
        {"upper-case first file", {"X_0001.ZELB"}, {"*_0001.zelb"}, {{"X_0001.ZELB", {}}}, {}},
        {"data file of an upper-case first file",
         {"X_0001.ZELB", "X--1_1.Z_zelb"},
         {"X--1_1.Z_zelb"},
         {{"X_0001.ZELB", {"X--1_1.Z_zelb"}}},
         {}},
        {"exact case preferred",
         {"X_0001.ZELB", "X_0001.zelb", "X--1_1.Z_zelb"},
         {"X--1_1.Z_zelb"},
         {{"X_0001.zelb", {"X--1_1.Z_zelb"}}},
         {}},
        {"empty folder", {}, {"*_0001.zelb"}, {}, {}},
    };
    for (const FinderRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row keeps the files of earlier rows out of the patterns.
        TemporaryFolder folder;
        for (const std::string& file : row.files) {
            writeTextFile(folder.file(file), "x");
        }
        // Builds the list as a load receives it: full paths or patterns joined by ';', with no
        // separator at the front.
        Base::String list;
        for (const std::string& part : row.parts) {
            if (!list.empty()) {
                list += L";";
            }
            list += Base::String(folder.file(part), false);
        }
        LogCapture capture;
        capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Success);
        ResultChainFinder::ChainMap chains;
        // The return value tells whether a chain was found, not whether the list was free of
        // errors: it is false for the empty folder, which logs nothing.
        EXPECT_EQ(ResultChainFinder::findChains(list, chains), !row.chains.empty());
        ResultChainFinder::ChainMap expected;
        for (const auto& chain : row.chains) {
            std::set<Base::String> dataFiles;
            for (const std::string& dataFile : chain.second) {
                dataFiles.insert(Base::String(dataFile, false));
            }
            // The two sides of the map differ in form: the key is the first file with its folder,
            // the data files are bare names.
            expected.emplace(Base::String(folder.file(chain.first), false), dataFiles);
        }
        EXPECT_EQ(chains, expected);
        EXPECT_THAT(LogTexts::errlogged(capture), ElementsAreArray(row.errors));
    }
}

// Skipped entries are logged oldest first, as the folder lists them by time, and the chains beside
// them are found all the same.
TEST(ResultChainFinderTest, SkippedEntriesAreLoggedOldestFirst)
{
    TemporaryFolder folder;
    const time_t now = std::time(nullptr);
    // The second number is the age in days. B is the oldest and A the youngest of the skipped
    // files, so the order by time, B before A, is the opposite of the order by name.
    const std::pair<const char*, int> files[] = {
        {"X_0001.zelb", 5}, {"X--1_1.Z_zelb", 5}, {"A--1_1.Z_zelb", 1}, {"B--1_1.Z_zelb", 10}};
    for (const auto& file : files) {
        writeTextFile(folder.file(file.first), "x");
        // The times are set after the writing, which would otherwise stamp the file with the
        // present. The second entry is the modification time; 10 days become 864000 seconds before
        // now.
        struct timespec times[2] = {{now - file.second * 86400, 0}, {now - file.second * 86400, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.file(file.first).c_str(), times, 0), 0);
    }
    LogCapture capture;
    capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Success);
    ResultChainFinder::ChainMap chains;
    // The pattern takes the three data files but not X_0001.zelb, so X's chain is found through
    // its data file alone.
    EXPECT_TRUE(ResultChainFinder::findChains(Base::String(folder.file("*--*.*zelb"), false), chains));
    const ResultChainFinder::ChainMap expected{
        {Base::String(folder.file("X_0001.zelb"), false), {Base::String(L"X--1_1.Z_zelb")}}};
    EXPECT_EQ(chains, expected);
    const std::string missing = "Error: DSPFResultSetCollector: No Result File Chain >";
    // The message quotes the list entry as it was given, here the pattern, and not the data file
    // that matched it.
    const std::string tail = "< found for Result Data Files >*--*.*zelb<.";
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAreArray({missing + "B_0001.zelb" + tail, missing + "A_0001.zelb" + tail}));
}

TEST(ResultChainFinderTest, MissingFolderIsLoggedAndTheRestFound)
{
    TemporaryFolder folder;
    writeTextFile(folder.file("a_0001.zelb"), "x");
    // The slash belongs to the expected text, as the log line names the directory with its
    // trailing separator.
    const std::string missing = folder.file("none") + "/";
    LogCapture capture;
    capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Success);
    ResultChainFinder::ChainMap chains;
    // The folder that does not exist comes first, so the second part is reached only if the search
    // goes on after the error.
    const Base::String list =
        Base::String(missing + "*_0001.zelb;", false) + Base::String(folder.file("*_0001.zelb"), false);
    EXPECT_TRUE(ResultChainFinder::findChains(list, chains));
    EXPECT_EQ(chains.size(), 1u);
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAreArray({"Error: DSPFResultSetCollector: Directory >" + missing + "< does not exist."}));
}

TEST(ResultChainFinderTest, UnreadableFolderIsLogged)
{
    TemporaryFolder folder;
    const std::string locked = folder.file("locked");
    // The file has to be in place before the mode is taken away, as nothing can be created in the
    // folder afterwards.
    writeTextFile(locked + "/a_0001.zelb", "x");
    ::chmod(locked.c_str(), 0);
    LogCapture capture;
    capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Success);
    ResultChainFinder::ChainMap chains;
    {
        // Mode 0 does not stop a process that may override permissions, such as one run by root,
        // so the call is made without that right. The inner block gives it back before the mode is
        // restored.
        WithoutPermissionOverride asAnyUser;
        EXPECT_FALSE(ResultChainFinder::findChains(Base::String(locked + "/*_0001.zelb", false), chains));
    }
    ::chmod(locked.c_str(), 0700);
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAreArray({"Error: DSPFResultSetCollector: Directory >" + locked + "/< is not readable."}));
}

}  // namespace
