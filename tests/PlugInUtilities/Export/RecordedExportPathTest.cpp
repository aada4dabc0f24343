// Export names of the bricklets of recordings, through the real session: a bricklet in a data file of
// its own and one inside a file of its chain, the first or a later one, get the same name, the stem
// the tool's manifest gives; no two bricklets share one.
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Export/ExportUtilities.h"

#include "Base/Names/UserManager.h"
#include "Foundation/Session/Session.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test runs on the real session with no result sets loaded. The sample-data program writes a
// recording into the scratch folder, and its printed manifest is the reference for what the
// session reports.
class RecordedExportPathTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The user manager is one instance for the whole process, so an earlier test may already
        // have logged a user in.
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"tester", L"");
        }
        m_session = getSessionObject(false);
        m_session->eraseResultSets();
    }

    void TearDown() override
    {
        // The result sets go first, while the session is still held. After the release the pointer
        // must not be used again.
        m_session->eraseResultSets();
        releaseSessionObject();
    }

    // Writes and loads the recording; the manifest's data file of each bricklet by channel, run and cycle.
    std::map<std::string, std::string> load(const std::string& name, std::vector<std::string> options)
    {
        const std::string folder = m_scratch.file(name);
        // The folder is appended after the options, as the last argument of the program.
        options.push_back(folder);
        ProgramOptions programOptions;
        programOptions.keepErrors = false;
        const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM, options, programOptions);
        EXPECT_EQ(run.exitCode, 0);
        std::map<std::string, std::string> dataFiles;
        for (const std::string& line : run.lines) {
            std::vector<std::string> fields;
            std::stringstream stream(line);
            // Fields are separated by tabs. `getline` yields empty fields between two tabs but
            // none after a closing tab, so such a line comes out one field short.
            for (std::string field; std::getline(stream, field, '\t');) {
                fields.push_back(field);
            }
            // Other lines of the output are skipped. The key joins channel, run and cycle, as in
            // `channel 3_2`, and the test has to build it in the same form to find the entry.
            if (fields.size() == 9 && fields[0] == "bricklet") {
                dataFiles[fields[2] + " " + fields[3] + "_" + fields[4]] = fields[7];
            }
        }
        // An expectation, because the fatal assertions need a function returning void and this one
        // returns the map.
        EXPECT_TRUE(m_session->loadAllResultSets(Base::String(folder, false), false));
        return dataFiles;
    }

    TemporaryFolder m_scratch;
    // Obtained in SetUp and given back with `releaseSessionObject`, not deleted here.
    Kestrelle::Session* m_session = nullptr;
};

TEST_F(RecordedExportPathTest, DataFilesAndChainFilesGiveOneName)
{
    // The same recording is made twice, with and without data files for the bricklets, and the
    // same name formula must hold for both.
    for (const char* dataFiles : {"on", "off"}) {
        SCOPED_TRACE(dataFiles);
        // Bricklets of the first pass would otherwise be walked again in the second and looked up
        // in the wrong manifest.
        m_session->eraseResultSets();
        // Files of 4 KB: the chain goes on in several files, each of which holds bricklets.
        const std::map<std::string, std::string> manifest =
            load(std::string("recording-") + dataFiles,
                 {"--chains", "1", "--points", "4", "--kinds", "curves,spectra", "--interims", "0", "--data-files",
                  dataFiles, "--max-file-length", "4096"});
        std::set<std::wstring> resultFiles;
        std::set<std::wstring> names;
        int bricklets = 0;
        // The walk keeps its place in the context, which starts as null. The loop ends when the
        // session returns a null bricklet.
        void* context = nullptr;
        for (void* bricklet = m_session->getNextBricklet(&context, nullptr); bricklet != nullptr;
             bricklet = m_session->getNextBricklet(&context, nullptr)) {
            ++bricklets;
            const std::string run = std::to_string(m_session->getRunCycleCount(bricklet));
            const std::string cycle = std::to_string(m_session->getScanCycleCount(bricklet));
            const std::string channel = Base::String(m_session->getChannelName(bricklet)).getString(false);
            const auto entry = manifest.find(channel + " " + run + "_" + cycle);
            // Must stop the test on a miss, since `entry->second` is read below and the end
            // iterator cannot be dereferenced.
            ASSERT_NE(entry, manifest.end()) << channel;
            const std::wstring group = m_session->getChannelGroupName(bricklet);
            const std::wstring stem = L"Sample-Chain1--" + Base::String(run + "_" + cycle, false);
            if (std::string(dataFiles) == "on") {
                // `rfind` with position 0 tests for a prefix. The added dot keeps a stem ending in
                // `1_1` from matching a file whose stem ends in `1_10`.
                EXPECT_EQ(entry->second.rfind(Base::String(stem).getString(false) + ".", 0), 0u) << entry->second;
            } else {
                // The manifest writes a dash for a bricklet without a data file of its own.
                EXPECT_EQ(entry->second, "-");
            }
            PlugIn::BrickletInfo info;
            info.setBricklet(bricklet);
            const std::wstring name = PlugIn::makeBrickletExportPath(m_session, info, L"/export");
            // The group counts up to its first dot. Without a dot `find` returns `npos`, and
            // `substr` then takes the whole group.
            EXPECT_EQ(name, m_session->makePath(L"/export", stem + L"-" + group.substr(0, group.find(L'.'))));
            // `insert` reports false for a name already in the set, which would mean that two
            // bricklets export to the same file.
            EXPECT_TRUE(names.insert(name).second) << Base::String(name).getString(false);
            resultFiles.insert(m_session->getResultDataFileSpec(bricklet));
        }
        // Without this check an empty walk would pass, as all the other expectations sit inside
        // the loop.
        EXPECT_GT(bricklets, 10);
        if (std::string(dataFiles) == "off") {
            // With at least two result files, some bricklets lie in a later file of the chain, so
            // the shared stem is tested beyond the first file.
            EXPECT_GE(resultFiles.size(), 2u);
        }
    }
}

}  // namespace
