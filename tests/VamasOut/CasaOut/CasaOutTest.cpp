// The CasaXPS build of the VAMAS plug-in as the session loads it: its texts, what it exports, and the
// hand-over of every written file to a fake CasaXPS, against the VAMAS plug-in's own files.
#include "VamasOut/HandOver/CasaXpsFakes.h"

#include "Foundation/PlugIns/PlugInBase.h"
#include "Foundation/Session/Session.h"
#include "Support/ESpExportFixtures.h"
#include "Support/PlugInModule.h"
#include "Support/ScopedVariable.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using CasaXpsFakes::CasaXpsTest;
using CasaXpsFakes::FakeCasaServer;
using testing::ElementsAre;
using testing::IsEmpty;

// Two sweep groups of two result files: two VAMAS files.
void addSweeps(FakeSession& session)
{
    FakeSession::Bricklet sweep = ESpExport::sweepShape(L"C1s", true);
    sweep.runCycle = 1;
    sweep.scanCycle = 1;
    sweep.file = L"/data/Sweep_0001.zelb";
    sweep.deployment[{L"Spectro", L"Experiment_Technique"}] = L"xps";
    sweep.contents = ESpExport::sweepCounts();
    session.add(sweep);
    // The copy keeps all but the run cycle and the file, so these two fields alone make the second
    // sweep group a separate one: the cycles are 1/1 for the first and 3/1 for the second.
    FakeSession::Bricklet second = sweep;
    second.runCycle = 3;
    second.file = L"/data/Other_0001.zelb";
    session.add(second);
}

// The files of a folder by name with their bytes.
std::map<std::string, std::string> filesOf(const std::filesystem::path& folder)
{
    // Keyed by name, so two folders compare equal whatever order the directory is walked in, and a
    // comparison covers names and bytes together. The hand-over tests also use the name order to
    // build their expected lists.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = readTextFile(entry.path().string());
    }
    return files;
}

TEST(CasaOutModule, TheSessionLoadsTheModuleAsAnExporter)
{
    // Declared ahead of the session, which looks for its plug-ins while it is made; the reverse
    // order of destruction also keeps the installation in place until the session is gone.
    const ModuleInstallation installation({{CASAOUT_MODULE, "CasaOut.so"}, {VAMASOUT_MODULE, "VamasOut.so"}});

    Kestrelle::Session session(true);
    EXPECT_THAT(session.getMessages(), IsEmpty());
    std::map<std::wstring, Kestrelle::Session::PlugInInfo> byName;
    for (const Kestrelle::Session::PlugInInfo& info : session.getPlugInInfo()) {
        byName[info.name] = info;
    }
    // Has to stop the test here: the operator[] below would insert an empty record for a missing
    // plug-in and report wrong texts instead of its absence.
    ASSERT_EQ(byName.count(L"CasaOut"), 1u);
    EXPECT_EQ(byName[L"CasaOut"].version, L"v145102");
    EXPECT_EQ(byName[L"CasaOut"].producer, L"Tavora");
    EXPECT_EQ(byName[L"CasaOut"].type, L"Exporter");
    EXPECT_TRUE(byName[L"CasaOut"].loaded);
    EXPECT_TRUE(byName[L"VamasOut"].loaded);
    EXPECT_THAT(exportedNames(CASAOUT_MODULE), ElementsAre("createInstance"));
}

// Runs the plain and the handing plug-in over one selection and keeps both folders, results and
// message lists, so that a test can take the VAMAS plug-in's output as the expected value.
class CasaOutTest : public CasaXpsTest {
protected:
    // Exports the sweeps through the VAMAS plug-in and through CasaOut made with the environment
    // given, within one second (the files' time stamps are whole seconds); false when no attempt
    // kept within a second.
    // With a server, the connections of earlier attempts (perRun each) are counted in handedBefore.
    bool exportBoth(const std::map<std::string, std::string>& environment, FakeCasaServer* server = nullptr,
                    size_t perRun = 0)
    {
        // A test may call this more than once with one session; adding the sweeps again would
        // double the selection and with it the expected files.
        if (!m_sweepsAdded) {
            addSweeps(session);
            m_sweepsAdded = true;
        }
        std::vector<std::unique_ptr<ScopedVariable>> variables;
        for (const auto& variable : environment) {
            variables.push_back(std::make_unique<ScopedVariable>(variable.first.c_str(), variable.second.c_str()));
        }
        // The modules are declared before the plug-ins made from them, so the plug-ins are
        // destroyed first, while the code they run is still loaded.
        const LoadedModule vamas(VAMASOUT_MODULE);
        const LoadedModule casa(CASAOUT_MODULE);
        EXPECT_NE(casa.get(), nullptr) << ::dlerror();
        std::unique_ptr<PlugIn::PlugInBase> plain = vamas.createInitialized();
        std::unique_ptr<PlugIn::PlugInBase> handing = casa.createInitialized();
        // The environment is read when the plug-in is made.
        variables.clear();
        // A pair of exports counts only when the clock shows the same whole second before the
        // first and after the second. Starting at 0.9 s and ending at 1.1 s gives 0 and 1, so both
        // folders are emptied and the pair is run again.
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Removes the folder itself along with its files, which is why both are created again
            // below. Files of an attempt that was given up would otherwise enter the comparison.
            std::filesystem::remove_all(vamasFolder.path());
            std::filesystem::remove_all(casaFolder.path());
            std::filesystem::create_directories(vamasFolder.path());
            std::filesystem::create_directories(casaFolder.path());
            const std::time_t before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
            vamasResult = plain->runExport(&session, vamasFolder.path().wstring(), session.selection());
            // Copied before the other plug-in runs on the same session, so its messages cannot get
            // into this list.
            vamasMessages = session.getMessages();
            if (server != nullptr) {
                // Taken between the two exports, so it marks where this attempt's connections
                // begin. With two per run, the third attempt (index 2) asks for 4.
                handedBefore = server->getConnections(static_cast<size_t>(attempt) * perRun).size();
            }
            casaResult = handing->runExport(&session, casaFolder.path().wstring(), session.selection());
            casaMessages = session.getMessages();
            if (std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) == before) {
                // Done only for the attempt that counts, since a further attempt would run the
                // same instance again.
                handing->finalize();
                return true;
            }
        }
        return false;
    }
    std::wstring casaFile(const std::string& name) const { return (casaFolder.path() / name).wstring(); }

    TemporaryFolder vamasFolder;
    TemporaryFolder casaFolder;
    // These results and messages are those of the last attempt; a repeated attempt overwrites
    // them.
    bool vamasResult = false;
    bool casaResult = false;
    std::vector<std::wstring> vamasMessages;
    std::vector<std::wstring> casaMessages;
    // Stays 0 when no server is passed to exportBoth.
    size_t handedBefore = 0;
    bool m_sweepsAdded = false;
};

TEST_F(CasaOutTest, WithoutTheVariablesTheFilesAreTheVamasPlugInsByteForByte)
{
    // Two ways to have no hand-over: neither variable set, and a location together with port 0.
    // Both variables are cleared in each round, so values from the surrounding environment cannot
    // decide the outcome.
    for (const auto& environment : std::vector<std::map<std::string, std::string>>{
             {}, {{"KESTRELLE_CASA_XPS_LOCATION", folder.path().string()}, {"KESTRELLE_CASA_XPS_PORT", "0"}}}) {
        ::unsetenv("KESTRELLE_CASA_XPS_LOCATION");
        ::unsetenv("KESTRELLE_CASA_XPS_PORT");
        ASSERT_TRUE(exportBoth(environment));
        EXPECT_TRUE(vamasResult);
        EXPECT_TRUE(casaResult);
        EXPECT_THAT(vamasMessages, IsEmpty());
        EXPECT_THAT(casaMessages, IsEmpty());
        const std::map<std::string, std::string> files = filesOf(vamasFolder.path());
        EXPECT_EQ(files.size(), 2u);
        EXPECT_EQ(filesOf(casaFolder.path()), files);
        // Holds for the second round too: a location alone does not start the program when the
        // port is 0.
        EXPECT_THAT(getStarts(), IsEmpty());
    }
}

TEST_F(CasaOutTest, EveryWrittenFileIsHandedOverOnItsOwnConnection)
{
    startByHand();
    FakeCasaServer server;
    ASSERT_TRUE(exportBoth({{"KESTRELLE_CASA_XPS_LOCATION", folder.path().string()},
                            {"KESTRELLE_CASA_XPS_PORT", std::to_string(server.getPort())}},
                           &server, 2));
    EXPECT_TRUE(casaResult);
    EXPECT_THAT(casaMessages, IsEmpty());
    const std::map<std::string, std::string> files = filesOf(casaFolder.path());
    EXPECT_EQ(files, filesOf(vamasFolder.path()));
    // Built in name order, because the map is sorted; the received list is brought into the same
    // order before the comparison.
    std::vector<std::string> expected;
    for (const auto& file : files) {
        expected.push_back("OPEN_VAMASFILE " + (casaFolder.path() / file.first).string() + "\r\nDISCONNECT\r\n");
    }
    // The count covers the earlier attempts as well: after two of them it is 4 + 2 = 6, and the
    // first 4 are skipped below.
    const std::vector<std::string> all = server.getConnections(handedBefore + expected.size());
    // Guards the iterator arithmetic in the next statement, which would run past the end of a
    // shorter list.
    ASSERT_GE(all.size(), handedBefore);
    std::vector<std::string> connections(all.begin() + static_cast<std::ptrdiff_t>(handedBefore), all.end());
    std::sort(connections.begin(), connections.end());
    EXPECT_EQ(connections, expected);
}

TEST_F(CasaOutTest, AFailedHandOverChangesNeitherResultNorFiles)
{
    startByHand();
    FakeCasaServer server("ERROR\n");
    // No server is passed on, so connections are not counted; this test looks at messages and
    // files only.
    ASSERT_TRUE(exportBoth({{"KESTRELLE_CASA_XPS_LOCATION", folder.path().string()},
                            {"KESTRELLE_CASA_XPS_PORT", std::to_string(server.getPort())}}));
    EXPECT_TRUE(casaResult);
    const std::map<std::string, std::string> files = filesOf(casaFolder.path());
    EXPECT_EQ(files, filesOf(vamasFolder.path()));
    std::vector<std::wstring> expected;
    for (const auto& file : files) {
        expected.push_back(L"Error when trying to forward >" + casaFile(file.first) + L"< to CasaXPS");
    }
    // Sorted because the expected texts follow the file names, while the messages come in the
    // order of the export.
    std::vector<std::wstring> messages = casaMessages;
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, expected);
}

TEST_F(CasaOutTest, APortThatIsNoNumberIsTheGroupExportersFailureAndTheFileStays)
{
    // The plug-in can still be made with this port; the text is rejected during the export, once
    // for each sweep group.
    ASSERT_TRUE(
        exportBoth({{"KESTRELLE_CASA_XPS_LOCATION", folder.path().string()}, {"KESTRELLE_CASA_XPS_PORT", "abc"}}));
    EXPECT_TRUE(casaResult);
    // The file is complete before the port is evaluated, so the failure costs the hand-over and
    // not the data.
    EXPECT_EQ(filesOf(casaFolder.path()), filesOf(vamasFolder.path()));
    const std::wstring reason =
        L"<: Failed to initialise Integer value object: >abc< is not an integer value representation";
    // Exactly two messages, each naming the result file of its group and not the VAMAS file
    // written from it.
    EXPECT_THAT(casaMessages,
                testing::UnorderedElementsAre(L"Error when trying to export >/data/Sweep_0001.zelb" + reason,
                                              L"Error when trying to export >/data/Other_0001.zelb" + reason));
    EXPECT_THAT(getStarts(), IsEmpty());
}

}  // namespace
