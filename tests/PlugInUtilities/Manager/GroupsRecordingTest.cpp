// The manager through the real session: a recording of the sample-data tool with every kind of
// bricklet, exported by a plug-in on the export thread, lands group by group as its manifest says.
#include "Foundation/PlugIns/fixtures/TestControl.h"
#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include "Support/ExportSession.h"
#include "Support/PlugInInstallation.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Serves both the manifest lines and the journal entries. Empty fields between two separators are
// kept, but a separator at the end of the line adds no empty field.
std::vector<std::string> splitAt(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, separator);) {
        fields.push_back(field);
    }
    return fields;
}

// Translates the type names in the manifest to the session's type codes. It is read with `at`, so
// a name not listed here throws and fails the test instead of being counted under code 0.
const std::map<std::string, int> typeCodeOfName = {
    {"SPM Spectroscopy", 1},       {"Atom Manipulation", 2},      {"1D Curve", 3},
    {"2D SPM", 4},                 {"Path Spectroscopy", 5},      {"ESp Region", 6},
    {"Volume CITS", 7},            {"ESp SEM/SAM", 8},            {"Force Curve", 9},
    {"Phase/Amplitude Curve", 10}, {"Signal Over Time", 11},      {"Raw Path Spectroscopy", 12},
    {"ESp Snapshot Sequence", 13}, {"ESp Image Map", 14},         {"Interferometer Curve", 15},
    {"2D ESp", 16},
};

// The group of each type code for the tool's "xps" technique, whose path spectroscopy no
// multipoint processing takes.
const std::map<int, std::string> groupOfTypeCode = {
    {1, "spsCurves"},         {2, "atmaCurves"},           {3, "unspecificCurves"},    {4, "spmImages"},
    {5, "unsupportedBricklets"}, {6, "sweepSpectras"},     {7, "volumeCitsData"},      {8, "espImages"},
    {9, "unspecificCurves"},  {10, "phaseAmplitudeCurves"}, {11, "signalOverTimeCurves"},
    {12, "unsupportedBricklets"}, {13, "snapshotSpectras"}, {14, "espImages"},          {15, "unspecificCurves"},
    {16, "esp2DImages"},
};

class GroupsRecordingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The journal outlives a single test, and leftover entries would be added to the counts.
        TestControl::clearJournal();
        // The plug-in is copied before the session opens, so it is already in the installation
        // folder by then.
        std::filesystem::copy_file(GROUPS_PLUGIN, m_installation.plugInFolder() + "/Groups.so");
        m_session = openExportSession();
    }

    // Runs before the members are destroyed, so the installation folder still exists while the
    // session closes.
    void TearDown() override { closeExportSession(m_session); }

    PlugInInstallation m_installation;
    TemporaryFolder m_folder;
    Kestrelle::Session* m_session = nullptr;
};

TEST_F(GroupsRecordingTest, GroupSizesPerTypeCodeAreTheManifestCounts)
{
    ProgramOptions options;
    options.keepErrors = false;
    const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM, {"--chains", "2", "--points", "16", m_folder.file("recording")},
                                      options);
    // Without a complete recording the manifest is no reference, so the test stops here.
    ASSERT_EQ(run.exitCode, 0);
    std::map<int, int> manifest;
    int total = 0;
    for (const std::string& line : run.lines) {
        const std::vector<std::string> fields = splitAt(line, '\t');
        if (fields.size() == 9 && fields[0] == "bricklet") {
            // An entry comes into being with the first bricklet of its type, so the map has no
            // zero counts. The comparison at the end relies on that.
            ++manifest[typeCodeOfName.at(fields[6])];
            ++total;
        }
    }
    // Two empty maps would compare equal, so an empty recording has to be ruled out.
    ASSERT_GT(total, 0);
    ASSERT_TRUE(m_session->loadAllResultSets(Base::String(m_folder.file("recording"), false), false));

    Store::FilterDescriptor selection;
    void* context = nullptr;
    for (void* bricklet = m_session->getNextBricklet(&context, nullptr); bricklet != nullptr;
         bricklet = m_session->getNextBricklet(&context, nullptr)) {
        // The session hands out bricklets as untyped pointers to their descriptors. `push_front`
        // reverses the order of the walk, which does not matter here because the test compares
        // counts.
        selection._selection.push_front(static_cast<Store::BrickletDescriptor*>(bricklet));
    }
    ASSERT_TRUE(m_session->initiateExport(L"Groups", Base::String(m_installation.installFolder(), false), &selection));
    // The export runs on its own thread. The journal is complete once that has ended, so it must
    // not be read before this wait.
    m_session->waitForExporterTermination(L"Groups");

    std::map<int, int> filed;
    for (const std::string& entry : TestControl::getJournal()) {
        const std::vector<std::string> fields = splitAt(entry, '\t');
        // Both branches read the second field, so a shorter entry has to stop the test.
        ASSERT_GE(fields.size(), 2u) << entry;
        if (fields[0] == "group") {
            // A group entry has the form `group`, group name, type code, separated by tabs, one
            // for each filed bricklet.
            const int type = std::stoi(fields[2]);
            ++filed[type];
            EXPECT_EQ(fields[1], groupOfTypeCode.at(type)) << "type " << type;
        } else {
            // Entries of other kinds carry a count in the second field, which must cover all
            // bricklets of the recording.
            EXPECT_EQ(std::stoi(fields[1]), total) << entry;
        }
    }
    // Comparing whole maps catches both a type that was lost and one that appears without being in
    // the manifest.
    EXPECT_EQ(filed, manifest);
    // A bricklet that could not be described or filed would have left a message in the session.
    EXPECT_TRUE(m_session->getMessages().empty());
}

}  // namespace
