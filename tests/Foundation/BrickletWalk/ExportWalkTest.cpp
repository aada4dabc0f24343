// An export plug-in walks its selection on the export thread, through the session's table, and meets
// what the sample-data tool's manifest says was written: each selected bricklet once, in store order,
// with the code of its kind and the views of its channel.
#include "Recordings.h"

#include "Foundation/PlugIns/fixtures/TestControl.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include "Support/PlugInInstallation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

using Kestrelle::Session;
using Recordings::wide;

// The view types of each channel the tool writes: its own view and the group holding it.
const std::map<std::string, std::string> viewsOfChannel = {
    {"Z", "3"},        {"I", "3"},           {"I(V)", "5"},
    {"Df(t)", "9"},    {"Fz", "6"},          {"Amp", "0,10"},
    {"Phase", "10,0"}, {"Auxiliary", "2"},   {"Interferometer", "8"},
    {"CITS", "5"},     {"Ztip", "7"},        {"Channeltron", "11"},
    {"SEM", "15"},     {"Snapshot", "12"},   {"LineScan", "13"},
    {"SemSam", "14"},  {"Path", "0"},        {"Qualified", "2"},
    {"Linear", "2"},   {"MultiLinear", "2"}, {"Empty", "2"},
};

// The number the plug-in's journal line must carry for each kind name of the manifest. The numbers
// are written out instead of taken from the session's enum, so a change of the enum's values shows
// up here. The lookup uses at(), which throws on a name without a row, so a new kind of the tool
// needs one.
const std::map<std::string, int> numberOfTypeName = {
    {"SPM Spectroscopy", 1},
    {"Atom Manipulation", 2},
    {"1D Curve", 3},
    {"2D SPM", 4},
    {"Path Spectroscopy", 5},
    {"ESp Region", 6},
    {"Volume CITS", 7},
    {"Force Curve", 9},
    {"Phase/Amplitude Curve", 10},
    {"Signal Over Time", 11},
    {"Raw Path Spectroscopy", 12},
    {"ESp Snapshot Sequence", 13},
    {"ESp Image Map", 14},
    {"Interferometer Curve", 15},
    {"2D ESp", 16},
};

// Each test gets a fixture object of its own, and with it its own installation holding the walk
// plug-in.
class ExportWalkTest : public Recordings::SessionTest {
protected:
    // Replaces the base's SetUp without calling it, because the session is asked for with true
    // instead of false; the erase is therefore repeated here. The plug-in is copied first, so that
    // it is in place whenever the session looks into the folder.
    void SetUp() override
    {
        // The first test reads journal lines by index, so a line left by an earlier test would
        // shift them all.
        TestControl::clearJournal();
        // Without an overwrite option copy_file throws when the target exists, so this relies on a
        // plug-in folder that holds no Walk.so yet.
        std::filesystem::copy_file(WALK_PLUGIN, m_installation.plugInFolder() + "/Walk.so");
        m_session = getSessionObject(true);
        m_session->eraseResultSets();
    }

    void TearDown() override
    {
        // Must come before the base's TearDown, which erases the result sets and releases the
        // session an export still running would be using.
        m_session->waitForExporterTermination(L"");
        Recordings::SessionTest::TearDown();
    }

    // Destroyed with the fixture, after TearDown, so the folder outlasts the test's use of the
    // session.
    PlugInInstallation m_installation;
};

TEST_F(ExportWalkTest, ThePlugInWalksItsSelectionAsTheManifestSays)
{
    const Recordings::Recording& two = Recordings::twoChains();
    ASSERT_TRUE(m_session->loadAllResultSets(wide(two.folder), false));
    // The selection: every bricklet of the second chain and the first of the first chain, listed in
    // reverse.
    const std::vector<void*> all = Recordings::walk(*m_session, nullptr);
    // Handed to the export by address, so it has to live until the wait below has returned.
    Store::FilterDescriptor selection;
    std::vector<void*> expected;
    for (void* bricklet : all) {
        const Recordings::Bricklet* entry = Recordings::find(two, bricklet);
        ASSERT_NE(entry, nullptr);
        // Takes a chain 1 bricklet only while nothing is taken yet, which relies on chain 1 coming
        // first in the walk. A walk a1, a2, b1, b2 gives the expected a1, b1, b2 and the selection
        // b2, b1, a1.
        if (entry->chain == 2 || (entry->chain == 1 && expected.empty())) {
            expected.push_back(bricklet);
            selection._selection.push_front(static_cast<Store::BrickletDescriptor*>(bricklet));
        }
    }
    ASSERT_EQ(expected.size(), two.loadable(2) + 1);

    ASSERT_TRUE(m_session->initiateExport(L"Walk", wide(m_installation.installFolder()), &selection));
    m_session->waitForExporterTermination(L"Walk");

    const std::vector<std::string> journal = TestControl::getJournal();
    // Guards the fixed indexes and back() below.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "walk thread pool");
    EXPECT_EQ(journal[1], "walk count " + std::to_string(two.loadable()));
    EXPECT_EQ(journal.back(), "walk end null");
    ASSERT_EQ(journal.size(), expected.size() + 3);
    for (size_t b = 0; b < expected.size(); ++b) {
        const Recordings::Bricklet* entry = Recordings::find(two, expected[b]);
        SCOPED_TRACE(entry->channel);
        std::istringstream fields(journal[b + 2]);
        std::string walkWord, brickletWord, views;
        uintptr_t handle = 0;
        // No row of the table holds -1, so a line that ends before its code fails the comparison.
        int code = -1;
        fields >> walkWord >> brickletWord >> handle >> code >> views;
        EXPECT_EQ(handle, reinterpret_cast<uintptr_t>(expected[b]));
        EXPECT_EQ(code, numberOfTypeName.at(entry->type));
        EXPECT_EQ(views, viewsOfChannel.at(entry->channel));
    }
}

TEST_F(ExportWalkTest, FilesNamedAfterBrickletsStayInTheOutputFolder)
{
    const Recordings::Recording& two = Recordings::twoChains();
    ASSERT_TRUE(m_session->loadAllResultSets(wide(two.folder), false));
    // The output folder lies two levels down, so that "../../x" would land inside the installation if
    // a name could leave it.
    const std::filesystem::path output = std::filesystem::path(m_installation.installFolder()) / "out" / "walk";
    // Created before the entries are listed, so that both new folders count as present beforehand.
    std::filesystem::create_directories(output);
    const std::set<std::filesystem::path> before = [&] {
        std::set<std::filesystem::path> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_installation.installFolder())) {
            entries.insert(entry.path());
        }
        return entries;
    }();

    ASSERT_TRUE(m_session->initiateExport(L"Walk", wide(output.string()), nullptr));
    m_session->waitForExporterTermination(L"Walk");

    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(output)) {
        // The iterator does not descend, so a name that made a subfolder is caught here.
        ASSERT_TRUE(entry.is_regular_file()) << entry.path();
        // Binary mode keeps the carriage return, so the bytes are compared as written.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(contents, "exported\r\n") << entry.path();
        written.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(written.size(), 5u);
    const std::string firstChannel = Recordings::find(two, Recordings::walk(*m_session, nullptr).front())->channel;
    EXPECT_NE(std::find(written.begin(), written.end(), firstChannel), written.end());
    // Nothing appeared anywhere else in the installation.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_installation.installFolder())) {
        // Skips the output folder and its direct entries; whatever else is found must have been
        // there before the export.
        if (entry.path().parent_path() != output && entry.path() != output) {
            EXPECT_TRUE(before.count(entry.path()) != 0 || entry.path() == output.parent_path()) << entry.path();
        }
    }
}

}  // namespace
