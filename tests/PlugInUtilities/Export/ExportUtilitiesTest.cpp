// Export file names of bricklets, names and numbers of parameter texts, and the list writers.
#include "PlugIns/Utilities/Export/ExportUtilities.h"

#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "Support/FakeSession.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using PlugIn::BrickletInfo;
using testing::ElementsAre;

// One row of the table below. `run` and `scan` go to the fake bricklet, not to the record, so a
// row can show whether the cycles in the expected name come from the session or from the data
// file's own name.
struct PathCase {
    const char* name;
    std::wstring dataFile;
    std::wstring parentFile;
    int run;
    int scan;
    std::wstring group;
    std::wstring expected;  // the file name in the target folder
};

TEST(ExportPathTest, NamesOfExportFiles)
{
    // A chain file's stem loses its last five characters, here `_0001`, before the cycles are
    // added: `Sample_0001` with run 3 and scan 2 becomes `Sample--3_2`. A stem of five characters
    // or fewer leaves nothing, hence the expected `--3_2-I` for `abc` and `abcde`.
    const std::wstring chain = L"/data/Sample_0001.zelb";
    // The first row has cycles 9 and 9 but expects `3_2`, because a data file of its own supplies
    // the whole stem and the cycles are not added again. A file of another chain is treated the
    // same way and keeps its `_0003`. The group is cut at its first dot, so `I.Spec` gives `I`,
    // while `....` and `../x` give an empty group after the dash. A separator left in the group
    // turns into an underscore.
    const std::vector<PathCase> cases = {
        {"separate data file", L"/data/Sample--3_2.Izelb", chain, 9, 9, L"I.Spec", L"Sample--3_2-I"},
        {"data in the chain file", chain, chain, 3, 2, L"I.Spec", L"Sample--3_2-I"},
        {"data in a later file of the chain", L"/data/Sample_0003.zelb", chain, 3, 2, L"I.Spec", L"Sample--3_2-I"},
        {"data in a file of another chain", L"/data/Other_0003.zelb", chain, 3, 2, L"I.Spec", L"Other_0003-I"},
        {"group without dot", L"/data/Sample--3_2.Izelb", chain, 3, 2, L"Spec", L"Sample--3_2-Spec"},
        {"group of dots", L"/data/Sample--3_2.Izelb", chain, 3, 2, L"....", L"Sample--3_2-"},
        {"data file without dot", L"/data/Sample--3_2", chain, 3, 2, L"I.Spec", L"Sample--3_2-I"},
        {"negative cycles", chain, chain, -1, -2147483647 - 1, L"Z", L"Sample---1_-2147483648-Z"},
        {"a chain name shorter than five characters", L"/data/abc.zelb", L"/data/abc.zelb", 3, 2, L"I", L"--3_2-I"},
        {"a chain name of five characters", L"/data/abcde.zelb", L"/data/abcde.zelb", 3, 2, L"I", L"--3_2-I"},
        {"group climbing out", L"/data/Sample--3_2.Izelb", chain, 3, 2, L"../x", L"Sample--3_2-"},
        {"group with a separator", L"/data/Sample--3_2.Izelb", chain, 3, 2, L"a/b", L"Sample--3_2-a_b"},
        {"backslash paths", L"C:\\data\\Sample--3_2.Izelb", chain, 3, 2, L"I.Spec", L"Sample--3_2-I"},
        {"no data file of its own", L"", chain, 3, 2, L"I", L"Sample--3_2-I"},
    };
    for (const PathCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A fresh session for each row keeps the bricklets of earlier rows out of the lookup.
        FakeSession session;
        FakeSession::Bricklet bricklet;
        bricklet.dataFile = entry.dataFile;
        bricklet.file = entry.parentFile;
        bricklet.runCycle = entry.run;
        bricklet.scanCycle = entry.scan;
        bricklet.channelGroup = entry.group;
        BrickletInfo info;
        info.setBricklet(session.add(bricklet));
        // The record's own copies are not consulted.
        info.setRunCycleCount(77);
        // Decoys: a name built from the record would contain 77 or `Wrong`, and the comparison
        // below would fail.
        info.setChannelGroupName(L"Wrong.Group");
        const std::wstring path = PlugIn::makeBrickletExportPath(&session, info, L"/target");
        // The target is passed without a closing separator, so this also checks that exactly one
        // is put between folder and name.
        EXPECT_EQ(path, L"/target/" + entry.expected);
    }
}

// Whatever a result file names, the export file stays one file in the target folder.
TEST(ExportPathTest, NamesFromResultFilesStayInTheTargetFolder)
{
    // The rows mix separators of both kinds, dots, empty names and a very long name. No exact
    // result is expected for them, just that the name cannot lead out of the folder.
    const std::vector<std::pair<std::wstring, std::wstring>> names = {
        {L"/data/..\\..\\x.Izelb", L"../.."},
        {L"/data/a\\b.c", L"a/b/c"},
        {L"/data/" + std::wstring(10000, L'n') + L".Izelb", std::wstring(10000, L'g')},
        {L"/data/..", L"."},
        {L"/", L""},
    };
    for (const auto& [dataFile, group] : names) {
        FakeSession session;
        FakeSession::Bricklet bricklet;
        bricklet.dataFile = dataFile;
        bricklet.channelGroup = group;
        BrickletInfo info;
        info.setBricklet(session.add(bricklet));
        // Here the target already ends in a separator, unlike in the test above.
        const std::wstring path = PlugIn::makeBrickletExportPath(&session, info, L"/target/");
        // An assertion rather than an expectation, since `substr(8)` below throws on a path
        // shorter than the eight characters of `/target/`.
        ASSERT_EQ(path.rfind(L"/target/", 0), 0u);
        const std::wstring name = path.substr(8);
        EXPECT_EQ(name.find_first_of(L"/\\"), std::wstring::npos) << Base::String(name).getString(false);
        // A name of one or two dots has no separator and would pass the check above, yet it
        // denotes the folder itself or its parent.
        EXPECT_NE(name, L"..");
        EXPECT_NE(name, L".");
    }
}

TEST(SplitNameAndNumberTest, NamesAndNumbers)
{
    // Each row is the input, the expected name and the expected number. A blank takes precedence
    // over a digit as the place to split: `P1 2` gives `P1` and `2`. Without a blank the split is
    // at the first digit that is not the first character, so `A12B` gives `A` and `12B`, but `2nd`
    // stays whole. Three words give two empty texts.
    const std::vector<std::vector<std::wstring>> cases = {
        {L"Peak 2", L"Peak", L"2"}, {L"Peak2", L"Peak", L"2"}, {L"2nd", L"2nd", L""}, {L"A12B", L"A", L"12B"},
        {L"a b c", L"", L""},       {L"", L"", L""},           {L" x ", L"x", L""},   {L"Peak  2", L"Peak", L"2"},
        {L"Peak", L"Peak", L""},    {L"P1 2", L"P1", L"2"},    {L"x9", L"x", L"9"},   {L"   ", L"", L""},
    };
    for (const std::vector<std::wstring>& entry : cases) {
        // Both outputs start with a leftover text, so a path that returns without assigning them
        // shows up, for example for the empty input.
        Base::String first = L"stale", second = L"stale";
        PlugIn::splitNameAndNumber(entry[0], first, second);
        EXPECT_EQ(first, entry[1]) << Base::String(entry[0]).getString(false);
        EXPECT_EQ(second, entry[2]) << Base::String(entry[0]).getString(false);
    }
}

TEST(ListWritersTest, DoublesInTheStreamsFormat)
{
    using PlugIn::operator<<;
    // The using declaration is needed because argument-dependent lookup for a
    // `std::vector<double>` searches `std` alone and would not find the operator in `PlugIn`.
    std::ostringstream plain;
    plain << std::vector<double>{1.0, 2.0, 3.0};
    EXPECT_EQ(plain.str(), "1\n2\n3");

    std::ostringstream formatted;
    // The brackets make a stray line break before the first or after the last number visible.
    formatted << std::fixed << std::setprecision(2) << "[" << std::vector<double>{0.5, -1.25} << "]";
    EXPECT_EQ(formatted.str(), "[0.50\n-1.25]");
    // The caller's settings stay in force.
    formatted << 1.0;
    // The lone 1.0 would read `1` here if the list writer had reset the precision or the fixed
    // notation.
    EXPECT_EQ(formatted.str(), "[0.50\n-1.25]1.00");

    std::ostringstream empty;
    empty << std::vector<double>{};
    EXPECT_EQ(empty.str(), "");
}

TEST(ListWritersTest, TextPairsInTheAnsiCodePage)
{
    using PlugIn::operator<<;
    std::ostringstream stream;
    // Pairs are flattened: first and second each take a line of their own, with no line break
    // after the last text.
    stream << std::vector<std::pair<Base::String, Base::String>>{{L"a", L"b"}, {L"c", L"d"}};
    EXPECT_EQ(stream.str(), "a\nb\nc\nd");

    std::ostringstream ansi;
    // The micro sign exists in the code page as the single byte B5. The capital omega does not and
    // is replaced by a question mark.
    ansi << std::vector<std::pair<Base::String, Base::String>>{{L"\u00b5m", L"\u03a9"}};
    EXPECT_EQ(ansi.str(), "\xb5m\n?");

    std::ostringstream none;
    none << std::vector<std::pair<Base::String, Base::String>>{};
    EXPECT_EQ(none.str(), "");
}

}  // namespace
