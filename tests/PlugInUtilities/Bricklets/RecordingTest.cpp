// Records made on the export thread from a recording of the sample-data tool, through the real
// session: what each record holds agrees with the tool's manifest and with the session's answers.
#include "Foundation/PlugIns/fixtures/TestControl.h"
#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include "Support/ExportSession.h"
#include "Support/PlugInInstallation.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// An empty field between two separators is kept, but one at the end of the line is lost, because
// std::getline finds nothing left to read: "a\t\tb" gives three fields, "a\t" gives one and an
// empty line none. The field counts 9 and 23 tested below therefore hold only when the last field
// has text.
std::vector<std::string> splitFields(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, separator);) {
        fields.push_back(field);
    }
    return fields;
}

// The address as a decimal number, the same notation that the journal uses in field 1 of a record,
// so the text serves as the key into the exported records.
std::string handleText(void* bricklet)
{
    return std::to_string(reinterpret_cast<uintptr_t>(bricklet));
}

// The chain as the session answers it, in the record's notation.
std::string chainOf(Kestrelle::Session& session, void* bricklet, void* selection, bool forward)
{
    std::string text;
    // The step is taken before anything is written, so the starting bricklet itself is not in the
    // text. Neighbours appear nearest first in both directions, joined by commas, and a bricklet
    // without neighbours gives "-".
    for (void* next = bricklet;;) {
        next = forward ? session.getSuccessorBricklet(next, selection) : session.getPredecessorBricklet(next, selection);
        if (next == nullptr) {
            break;
        }
        text += (text.empty() ? "" : ",") + handleText(next);
    }
    return text.empty() ? "-" : text;
}

// A path without a slash comes back whole: rfind then returns npos, and npos + 1 wraps to 0.
std::string fileName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// The manifest names a type while a record numbers it. The numbers run from 1 to 16 without 8, so
// no manifest type leads to 8. A name that is not listed makes at() throw, which fails the test.
const std::map<std::string, int> numberOfTypeName = {
    {"SPM Spectroscopy", 1},       {"Atom Manipulation", 2},      {"1D Curve", 3},
    {"2D SPM", 4},                 {"Path Spectroscopy", 5},      {"ESp Region", 6},
    {"Volume CITS", 7},            {"Force Curve", 9},            {"Phase/Amplitude Curve", 10},
    {"Signal Over Time", 11},      {"Raw Path Spectroscopy", 12}, {"ESp Snapshot Sequence", 13},
    {"ESp Image Map", 14},         {"Interferometer Curve", 15},  {"2D ESp", 16},
};

// Filled from a tab-separated "bricklet" line of the tool's output: fields 2, 3, 4 and 6 of nine.
// Channel, run and cycle together are the key that find() looks for.
struct ManifestEntry {
    std::string channel;
    int run = 0;
    int cycle = 0;
    std::string type;
};

// A test first calls write(), which fills m_files and m_manifest and loads the recording into the
// session, and then exportRecords(), which returns what the plug-in noted. The test compares those
// records with the manifest and with m_session.
class RecordingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // exportRecords() takes each journal entry for a record of its own export, so entries left
        // from an earlier test would fail its checks.
        TestControl::clearJournal();
        // copy_file throws if the target exists, so this counts on a plug-in folder without a
        // Records.so. The copy is in place before the session opens.
        std::filesystem::copy_file(RECORD_PLUGIN, m_installation.plugInFolder() + "/Records.so");
        m_session = openExportSession();
    }

    void TearDown() override { closeExportSession(m_session); }

    // The tool receives the options followed by the target folder. An ASSERT that fails in here
    // leaves only this method, and the calling test goes on with whatever has been loaded by then.
    void write(const std::vector<std::string>& options)
    {
        std::vector<std::string> arguments = options;
        arguments.push_back(m_folder.file("recording"));
        ProgramOptions programOptions;
        programOptions.keepErrors = false;
        const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM, arguments, programOptions);
        ASSERT_EQ(run.exitCode, 0);
        for (const std::string& line : run.lines) {
            const std::vector<std::string> fields = splitFields(line, '\t');
            // Lines of another kind or with another number of fields are skipped. Files are kept
            // by name alone, since the test compares them without their folder.
            if (fields.size() == 2 && fields[0] == "file") {
                m_files.insert(fileName(fields[1]));
            } else if (fields.size() == 9 && fields[0] == "bricklet") {
                m_manifest.push_back(ManifestEntry{fields[2], std::stoi(fields[3]), std::stoi(fields[4]), fields[6]});
            }
        }
        ASSERT_TRUE(m_session->loadAllResultSets(Base::String(m_folder.file("recording"), false), false));
    }

    // The journal's records, by handle, after an export of the selection.
    std::map<std::string, std::vector<std::string>> exportRecords(void* selection)
    {
        EXPECT_TRUE(m_session->initiateExport(L"Records", Base::String(m_installation.installFolder(), false), selection));
        // The journal is filled while the export runs on its own thread, so it may be read only
        // after this wait.
        m_session->waitForExporterTermination(L"Records");
        std::map<std::string, std::vector<std::string>> records;
        for (const std::string& entry : TestControl::getJournal()) {
            EXPECT_EQ(entry.rfind("record\t", 0), 0u) << entry;
            const std::vector<std::string> fields = splitFields(entry, '\t');
            // The word "record" and 22 values, indices 0 to 22. The map is keyed by handle, so a
            // second record for the same bricklet would replace the first.
            if (fields.size() == 23) {
                records[fields[1]] = fields;
            } else {
                ADD_FAILURE() << entry;
            }
        }
        return records;
    }

    // Returns the first match or nullptr. The pointer leads into m_manifest and is valid only
    // until write() adds further entries.
    const ManifestEntry* find(const std::string& channel, int run, int cycle) const
    {
        for (const ManifestEntry& entry : m_manifest) {
            if (entry.channel == channel && entry.run == run && entry.cycle == cycle) {
                return &entry;
            }
        }
        return nullptr;
    }

    PlugInInstallation m_installation;
    TemporaryFolder m_folder;
    Kestrelle::Session* m_session = nullptr;
    std::set<std::string> m_files;
    std::vector<ManifestEntry> m_manifest;
};

TEST_F(RecordingTest, EverySelectedBrickletGetsTheRecordTheManifestDescribes)
{
    write({"--chains", "1", "--points", "16", "--interims", "1"});
    // The selection leaves every third bricklet out, so that the chains within it end early.
    std::vector<void*> all;
    void* context = nullptr;
    // The context starts as null and carries the position from call to call, so both calls must be
    // given the same variable.
    for (void* bricklet = m_session->getNextBricklet(&context, nullptr); bricklet != nullptr;
         bricklet = m_session->getNextBricklet(&context, nullptr)) {
        all.push_back(bricklet);
    }
    ASSERT_FALSE(all.empty());
    Store::FilterDescriptor selection;
    std::vector<void*> selected;
    for (size_t i = 0; i < all.size(); ++i) {
        // Of seven bricklets, indices 0, 1, 3, 4 and 6 are selected and 2 and 5 are left out.
        // push_front reverses the order within the filter, which does no harm here because records
        // are looked up by handle.
        if (i % 3 != 2) {
            selected.push_back(all[i]);
            selection._selection.push_front(static_cast<Store::BrickletDescriptor*>(all[i]));
        }
    }

    const std::map<std::string, std::vector<std::string>> records = exportRecords(&selection);
    // Together with the lookup of each selected handle below, equal sizes prove that no bricklet
    // outside the selection got a record.
    ASSERT_EQ(records.size(), selected.size());
    int electronSpectroscopy = 0, marked = 0;
    for (void* bricklet : selected) {
        const auto found = records.find(handleText(bricklet));
        ASSERT_NE(found, records.end());
        const std::vector<std::string>& record = found->second;
        SCOPED_TRACE(record[6] + " " + record[3] + "-" + record[4]);
        const ManifestEntry* entry = find(record[6], std::stoi(record[3]), std::stoi(record[4]));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(std::stoi(record[2]), numberOfTypeName.at(entry->type));
        EXPECT_EQ(std::stoi(record[5]), m_session->getDimensionCount(bricklet));
        EXPECT_EQ(record[7], Base::String(m_session->getChannelGroupName(bricklet)).getString(false));
        EXPECT_EQ(m_files.count(fileName(record[8])), 1u) << record[8];
        // Fields 9 to 12 hold predecessors within the selection, predecessors without one, then
        // successors in the same two ways. The two forms differ where a neighbour was left out
        // above.
        EXPECT_EQ(record[9], chainOf(*m_session, bricklet, &selection, false));
        EXPECT_EQ(record[10], chainOf(*m_session, bricklet, nullptr, false));
        EXPECT_EQ(record[11], chainOf(*m_session, bricklet, &selection, true));
        EXPECT_EQ(record[12], chainOf(*m_session, bricklet, nullptr, true));

        const int type = std::stoi(record[2]);
        const bool esp = type == 5 || type == 6 || type == 8 || type == 12 || type == 13 || type == 14;
        if (!esp) {
            EXPECT_EQ(record[13], "");
            EXPECT_EQ(record[22], "3");
            EXPECT_EQ(record[21], "0");
            continue;
        }
        ++electronSpectroscopy;
        EXPECT_EQ(record[13], "xps");
        EXPECT_EQ(record[14], "Larkspan");
        std::wstring marker;
        m_session->getChunkMarkerMultiPointSupplementaryData(bricklet, marker);
        // Without a marker only the flag in field 15 is checked, and the fields after it are left
        // open.
        if (marker.empty()) {
            EXPECT_EQ(record[15], "0");
            continue;
        }
        ++marked;
        EXPECT_EQ(record[15], "1");
        EXPECT_EQ(record[16], "256,256");
        EXPECT_EQ(record[17], "1000,1000");
        EXPECT_EQ(record[18], "(10,20)(30,40)");
        EXPECT_EQ(record[19], "2");
        EXPECT_EQ(record[20], "1");
        if (type != 8 && type != 14) {
            EXPECT_EQ(record[21], "2");
        }
    }
    // The checks above sit in branches, so a recording without such bricklets or markers would
    // pass without having tested them.
    EXPECT_GT(electronSpectroscopy, 0);
    EXPECT_GT(marked, 0);
}

}  // namespace
