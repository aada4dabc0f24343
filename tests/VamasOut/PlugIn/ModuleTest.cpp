// The VAMAS plug-in as a module: what the session finds in it, what it exports, and a second build of
// its sources beside it in one process.
#include "DispatchSupport.h"
#include "Foundation/Session/Session.h"
#include "Support/ESpExportFixtures.h"
#include "Support/PlugInModule.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

TEST(VamasOutModule, TheSessionLoadsTheModuleAsAnExporter)
{
    // Must be in place before the session is constructed, which is when the plug-ins are looked
    // up, and must outlive it; the order of declaration gives both.
    const ModuleInstallation installation({{VAMASOUT_MODULE, "VamasOut.so"}});

    Kestrelle::Session session(true);
    EXPECT_THAT(session.getMessages(), testing::IsEmpty());
    const std::vector<Kestrelle::Session::PlugInInfo> plugIns = session.getPlugInInfo();
    // Stops the test here if the count is wrong, as the lines below index the first element.
    ASSERT_EQ(plugIns.size(), 1u);
    EXPECT_EQ(plugIns[0].name, L"VamasOut");
    EXPECT_EQ(plugIns[0].version, L"v145102");
    EXPECT_EQ(plugIns[0].producer, L"Tavora");
    EXPECT_EQ(plugIns[0].type, L"Exporter");
    EXPECT_TRUE(plugIns[0].loaded);
}

TEST(VamasOutModule, TheFactoryIsAllTheModuleExports)
{
    // An exact match, so a further symbol that becomes visible in either module fails the test.
    // The probe adds one function, through which the test collects the files its hook saw.
    EXPECT_THAT(exportedNames(VAMASOUT_MODULE), ElementsAre("createInstance"));
    EXPECT_THAT(exportedNames(VAMASOUT_PROBE_MODULE), UnorderedElementsAre("createInstance", "takeWrittenVamasFiles"));

    const LoadedModule module(VAMASOUT_MODULE);
    ASSERT_NE(module.get(), nullptr) << ::dlerror();
    // The mangled name of a member function of the plug-in class: the loader must not find it
    // either, which confirms the list above by a second route.
    EXPECT_EQ(::dlsym(module.get(), "_ZN6PlugIn8VamasOut6cancelEv"), nullptr);
    // Declared after the module so that it is destroyed first; its destructor is code inside that
    // module.
    std::unique_ptr<PlugIn::PlugInBase> plugIn = module.create();
    ASSERT_NE(plugIn, nullptr);
    std::wstring name, version, producer;
    plugIn->getInfo(&name, &version, &producer);
    EXPECT_EQ(name + L" " + version + L" " + producer, L"VamasOut v145102 Tavora");
    EXPECT_EQ(plugIn->getTypeCode(), 0);
    // Called with no export running. Nothing is compared afterwards; the calls only have to return
    // without throwing or crashing.
    plugIn->initialize();
    plugIn->cancel();
    plugIn->finalize();
}

// The same selection exported by the plug-in and by its second build: the same files, and the second
// build's hook sees each of its files once and nothing of the unit that failed.
TEST(VamasOutModule, TheSecondBuildWritesTheSameFilesAndHandsEachOnce)
{
    FakeSession session;
    FakeSession::Bricklet sweep = ESpExport::sweepShape(L"C1s", true);
    sweep.runCycle = 1;
    sweep.scanCycle = 1;
    sweep.file = L"/data/Sweep_0001.zelb";
    sweep.deployment[{L"Spectro", L"Experiment_Technique"}] = L"xps";
    sweep.contents = ESpExport::sweepCounts();
    session.add(sweep);
    // An image without data: its unit fails.
    session.add(VamasDispatch::brickletOf(Kestrelle::Session::BTC_ESpSEMSAM, 2, L"ixps"));
    // Copied once the sweep is complete, so the two differ only in run cycle and file. That makes
    // them separate units, and two files are expected below.
    FakeSession::Bricklet second = sweep;
    second.runCycle = 3;
    second.file = L"/data/Other_0001.zelb";
    session.add(second);

    const LoadedModule original(VAMASOUT_MODULE);
    const LoadedModule probe(VAMASOUT_PROBE_MODULE);
    ASSERT_NE(original.get(), nullptr) << ::dlerror();
    ASSERT_NE(probe.get(), nullptr) << ::dlerror();
    // The compiler cannot check this cast from the void pointer of dlsym: the signature has to
    // match the function in the probe module exactly.
    const auto take =
        reinterpret_cast<void (*)(std::vector<std::wstring>*)>(::dlsym(probe.get(), "takeWrittenVamasFiles"));
    ASSERT_NE(take, nullptr);
    std::unique_ptr<PlugIn::PlugInBase> first = original.create();
    std::unique_ptr<PlugIn::PlugInBase> other = probe.create();
    std::wstring name, version, producer;
    other->getInfo(&name, &version, &producer);
    EXPECT_EQ(name, L"VamasOutProbe");
    EXPECT_EQ(version, L"v145102");

    // The block time stamps are whole seconds: both exports within one second give the same files.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // New folders for each attempt, so that files of a discarded attempt are neither found by
        // the exporters nor counted.
        TemporaryFolder originalFolder;
        TemporaryFolder probeFolder;
        std::vector<std::wstring> handed;
        // Takes away what a discarded attempt left with the probe, which would otherwise be
        // counted with this attempt's files.
        take(&handed);
        const std::time_t before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        EXPECT_TRUE(first->runExport(&session, originalFolder.path().wstring(), session.selection()));
        // A copy, because the second export uses the same session and replaces its messages.
        const std::vector<std::wstring> originalMessages = session.getMessages();
        EXPECT_TRUE(other->runExport(&session, probeFolder.path().wstring(), session.selection()));
        // The clock was read before the first export and is read again after the second. Equal
        // seconds mean that both ran within one; a pair running from 10.9 to 11.1 is thrown away
        // and repeated.
        if (std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) != before) {
            continue;
        }
        EXPECT_EQ(session.getMessages(), originalMessages);
        ASSERT_EQ(originalMessages.size(), 1u) << testing::PrintToString(originalMessages);
        EXPECT_THAT(originalMessages[0], testing::StartsWith(L"Error when trying to export >/data/Unit2_0001.zelb<: "));

        std::set<std::string> names;
        // Walks only the first folder. The two counts after the loop complete the comparison: with
        // two names here and two files there, the probe cannot have written an extra one.
        for (const auto& entry : std::filesystem::directory_iterator(originalFolder.path())) {
            const std::string fileName = entry.path().filename().string();
            names.insert(fileName);
            EXPECT_EQ(readTextFile(entry.path().string()), readTextFile((probeFolder.path() / fileName).string()))
                << fileName;
        }
        EXPECT_EQ(names.size(), 2u);
        EXPECT_EQ(countFiles(probeFolder), 2u);

        take(&handed);
        std::set<std::string> handedNames;
        for (const std::wstring& file : handed) {
            const std::filesystem::path path(Base::String(file).getString(false));
            EXPECT_EQ(path.parent_path(), probeFolder.path());
            EXPECT_TRUE(std::filesystem::exists(path));
            handedNames.insert(path.filename().string());
        }
        // The size catches a file handed over twice, which the set would hide; the set then shows
        // that they are the same two names.
        EXPECT_EQ(handed.size(), 2u);
        EXPECT_EQ(handedNames, names);
        // One pair within a second is enough. The failure below is reached only when all five
        // attempts crossed a second boundary.
        return;
    }
    FAIL() << "no two exports within one second";
}

}  // namespace
