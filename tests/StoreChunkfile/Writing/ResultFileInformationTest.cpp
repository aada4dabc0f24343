// Folder, base name and maximum length of a chain of result files.
#include "WritingEnvironment.h"

#include "Base/Names/UserManager.h"
#include "Store/Chunkfile/Model/ChunkClock.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Writing/ResultFileInformation.h"
#include "Support/ScopedVariable.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using Store::ResultFileInformation;
using ::testing::MatchesRegex;

namespace {

using Component = ResultFileInformation::NameComponentType;

// 2014-12-16 12:00:00 UTC.
const int64_t december16 = 1418731200;

// Builds an information with the fixed names P, E and D, so that a test spells out just the
// folder, the two day flags and the name parts it is about. Errors of the constructor pass through
// to the caller.
ResultFileInformation make(const Base::String& folder, bool daily, bool iso,
                           std::vector<Component> components = {ResultFileInformation::ProjectName,
                                                                ResultFileInformation::ExperimentName},
                           const Base::String& sample = L"", const Base::String& custom = L"")
{
    // The constructor takes exactly six name positions. Shorter lists are padded, so
    // {CustomNamePart} becomes that part and five times NoComponent; without this the indexing
    // below would run past the end.
    components.resize(6, ResultFileInformation::NoComponent);
    return ResultFileInformation(L"P", L"E", folder, sample, L"D", custom, daily, iso, components[0], components[1],
                                 components[2], components[3], components[4], components[5], 1000, false);
}

// Day and time in paths depend on the clock and the time zone, so the fixture pins both. The time
// zone is a member: it is set before SetUp and lasts until after TearDown, and noon UTC is 16
// December on every machine.
class ResultFileInformationTest : public ::testing::Test {
protected:
    void SetUp() override { Store::setFixedChunkClockTime(december16); }
    void TearDown() override { Store::releaseChunkClock(); }

    ScopedVariable timeZone{"TZ", "UTC"};
};

TEST_F(ResultFileInformationTest, MaximumLengthComesFromTheConfiguration)
{
    struct Row {
        int configured;
        uint64_t expected;
    };
    // Zero selects the default of 536870912 bytes (512 MiB), and a positive setting is taken as it
    // is. A negative int is widened with its sign to 64 bits: -1 becomes all ones, and the
    // smallest int becomes 0xFFFFFFFF80000000. That smallest value is written as a subtraction
    // because 2147483648 does not fit an int.
    const Row rows[] = {
        {0, 536870912},
        {1048576, 1048576},
        // A negative setting is a limit larger than any file.
        {-1, std::numeric_limits<uint64_t>::max()},
        {-2147483647 - 1, 0xFFFFFFFF80000000ULL},
    };
    // Checked before the loop changes anything: an untouched configuration has to give the same
    // limit as a setting of 0.
    EXPECT_EQ(ResultFileInformation(L"P", L"E").getMaxFileLength(), 536870912u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.configured);
        WritingEnvironment::setMaxFileLength(row.configured);
        EXPECT_EQ(ResultFileInformation(L"P", L"E").getMaxFileLength(), row.expected);
        EXPECT_EQ(ResultFileInformation().getMaxFileLength(), row.expected);
    }
    // The setting is global and would otherwise shorten the files of later tests. The checks above
    // are EXPECTs, which do not leave the function, so this line is reached even when one fails.
    WritingEnvironment::setMaxFileLength(0);
}

TEST_F(ResultFileInformationTest, DailyFolderNamesTheDayInEnglish)
{
    // The flags are daily, then iso. The second one just picks the spelling of the day: with daily
    // off, as in the third case, it has no effect and no day is appended.
    EXPECT_EQ(make(L"/Results/", true, false).getFilePath(), L"/Results/16-Dec-2014");
    EXPECT_EQ(make(L"/Results/", true, true).getFilePath(), L"/Results/2014-12-16");
    EXPECT_EQ(make(L"/Results/", false, true).getFilePath(), L"/Results");
}

TEST_F(ResultFileInformationTest, FolderIsNormalised)
{
    // Runs of separators shrink to one and the one at the end is dropped. Backslashes count as
    // separators too, and a relative folder stays relative.
    EXPECT_EQ(make(L"//Results///data/", false, false).getFilePath(), L"/Results/data");
    EXPECT_EQ(make(L"\\Results\\\\\\data\\", false, false).getFilePath(), L"/Results/data");
    EXPECT_EQ(make(L"Results//data", false, false).getFilePath(), L"Results/data");
}

TEST_F(ResultFileInformationTest, DefaultsUseTheConfiguredFolderAndDailyFolders)
{
    ResultFileInformation information(L"P", L"E");
    EXPECT_EQ(information.getFilePath(), Base::String(WritingEnvironment::getResultFolder(), false) + L"/16-Dec-2014");
    EXPECT_FALSE(information.isBrickletsInResultFile());
    EXPECT_EQ(information.getNameComponents(),
              (std::vector<Component>{ResultFileInformation::UserName, ResultFileInformation::DateWithMonthName,
                                      ResultFileInformation::Time, ResultFileInformation::ProjectName,
                                      ResultFileInformation::ExperimentName, ResultFileInformation::NoComponent}));
}

TEST_F(ResultFileInformationTest, DefaultNameWithAndWithoutUser)
{
    // Created before the login below, yet its name contains anna while she is logged in. The name
    // is thus put together when asked for, not at construction, which is why withUser is fetched
    // before the logout.
    ResultFileInformation information(L"Proj", L"Exp");
    // Nobody logged in: no user part and no separator for it.
    EXPECT_THAT(Base::String(information.getFileName()).getString(false),
                MatchesRegex("[0-9]{4}[A-Z][a-z]{2}[0-9]{2}-[0-9]{6}_Proj-Exp"));
    Base::UserManager::getInstance().login(L"anna", L"");
    const std::string withUser = Base::String(information.getFileName()).getString(false);
    Base::UserManager::getInstance().logout();
    EXPECT_THAT(withUser, MatchesRegex("anna_[0-9]{4}[A-Z][a-z]{2}[0-9]{2}-[0-9]{6}_Proj-Exp"));
}

TEST_F(ResultFileInformationTest, LongNamesAreCutToTheRoomLeft)
{
    // The folder has 200 characters and the separator adds one. With a limit of 256 for the whole
    // path, 55 of the 80 characters of the name remain: 200 + 1 + 55 = 256.
    const Base::String folder = L"/" + Base::String(199, L'f');
    ResultFileInformation information =
        make(folder, false, false, {ResultFileInformation::CustomNamePart}, L"", Base::String(80, L'n'));
    EXPECT_EQ(information.getFileName(), Base::String(55, L'n'));
    EXPECT_EQ(information.getFileSpec().size(), 256u);
}

TEST_F(ResultFileInformationTest, FolderWithoutRoomIsRefused)
{
    // At 255 the folder and its separator already fill the 256 characters, leaving none for a
    // name; 300 is beyond the limit by itself. The exception comes from constructing the
    // information, before any path is asked for.
    for (const size_t length : {255u, 300u}) {
        SCOPED_TRACE(length);
        const Base::String folder = L"/" + Base::String(length - 1, L'f');
        EXPECT_EQ(thrownMessage<Store::ResultStoreException>([&] { make(folder, false, false); }),
                  L"Invalid result file path length: " + std::to_wstring(length) + L" characters not supported");
    }
}

TEST_F(ResultFileInformationTest, NameComponents)
{
    // A single part with an empty text gives an empty name, not an error.
    EXPECT_EQ(make(L"/R", false, false, {ResultFileInformation::CustomNamePart}).getFileName(), L"");
    EXPECT_EQ(make(L"/R", false, false,
                   {ResultFileInformation::SampleName, ResultFileInformation::DataSetName,
                    ResultFileInformation::CustomNamePart},
                   L"S", L"C")
                  .getFileName(),
              L"S-D-C");
    // Names typed by users never lead out of the folder.
    EXPECT_EQ(make(L"/R", false, false, {ResultFileInformation::SampleName}, L"../up").getFileSpec(), L"/R/.._up");

    ResultFileInformation information = make(L"/R", false, false);
    // Seven entries for six positions: the surplus seventh is accepted and the name stays E-P. The
    // swapped order of the first two shows up in the name.
    information.setNameComponents({ResultFileInformation::ExperimentName, ResultFileInformation::ProjectName,
                                   ResultFileInformation::NoComponent, ResultFileInformation::NoComponent,
                                   ResultFileInformation::NoComponent, ResultFileInformation::NoComponent,
                                   ResultFileInformation::SampleName});
    EXPECT_EQ(information.getFileName(), L"E-P");
    EXPECT_EQ(ResultFileInformation::getDefaultNameComponents(),
              (std::vector<Component>{ResultFileInformation::UserName, ResultFileInformation::DateWithMonthName,
                                      ResultFileInformation::Time, ResultFileInformation::ProjectName,
                                      ResultFileInformation::ExperimentName}));
}

TEST_F(ResultFileInformationTest, EnforcedPathAndNameStay)
{
    ResultFileInformation information = make(L"/R", true, true);
    // The text is split at its last separator into folder /E/x and name chain. Both then stay as
    // given: neither the daily flag nor the clock, moved on by a day of 86400 seconds, changes
    // them.
    information.enforceFileSpec(L"/E/x/chain");
    Store::setFixedChunkClockTime(december16 + 86400);
    EXPECT_EQ(information.getFilePath(), L"/E/x");
    EXPECT_EQ(information.getFileName(), L"chain");
    EXPECT_EQ(information.getFileSpec(), L"/E/x/chain");

    ResultFileInformation daily = make(L"/R", true, true);
    // Enforcing just the folder replaces /R but keeps the daily subfolder, which follows the moved
    // clock: the 17th, not the 16th.
    daily.enforceFilePath(L"/F");
    EXPECT_EQ(daily.getFilePath(), L"/F/2014-12-17");
}

TEST_F(ResultFileInformationTest, CopiesTakeEverythingButTheNames)
{
    const ResultFileInformation other = ResultFileInformation(
        L"P", L"E", L"/R", L"S", L"D", L"C", false, true, ResultFileInformation::ProjectName,
        ResultFileInformation::ExperimentName, ResultFileInformation::SampleName, ResultFileInformation::CustomNamePart,
        ResultFileInformation::NoComponent, ResultFileInformation::NoComponent, 4711, true);
    ResultFileInformation twoNames(L"P2", L"E2", other);
    // The sample name is empty now; its part is still separated.
    EXPECT_EQ(twoNames.getFileSpec(), L"/R/P2-E2--C");
    EXPECT_EQ(twoNames.getMaxFileLength(), 4711u);
    EXPECT_TRUE(twoNames.isBrickletsInResultFile());
    // The constructor with four names replaces the sample as well, hence S3. D3 does not show
    // because the copied name parts include no DataSetName; C and the folder come from the source
    // object.
    ResultFileInformation fourNames(L"P3", L"E3", L"S3", L"D3", other);
    EXPECT_EQ(fourNames.getFileSpec(), L"/R/P3-E3-S3-C");
}

TEST_F(ResultFileInformationTest, AlreadyExistingLooksForTheChainsFiles)
{
    TemporaryFolder folder;
    ResultFileInformation information = make(Base::String(folder.path().wstring()), false, false);
    EXPECT_FALSE(information.alreadyExisting());
    // Number 2 alone is enough: the search does not depend on a file numbered 1. The base name P-E
    // comes from the default parts of make().
    writeTextFile(folder.file("P-E_0002.zelb"), "");
    EXPECT_TRUE(information.alreadyExisting());
    // A folder that does not exist counts as holding no files and raises no error.
    EXPECT_FALSE(make(Base::String(folder.file("missing"), false), false, false).alreadyExisting());
}

}  // namespace
