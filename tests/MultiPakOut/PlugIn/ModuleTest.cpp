// The MultiPak plug-in module as the session loads it: its only export, its identity, and an export
// through the module's own classes, beside the VAMAS module in one process when that one is built,
// whose classes bear the same names.
#include "PlugIns/MultiPakOut/PlugIn/MultiPakOut.h"

#include "Base/Names/UserManager.h"
#include "Foundation/PlugIns/PlugInBase.h"
#include "Foundation/Session/Session.h"
#include "Support/ESpExportFixtures.h"
#include "Support/MultiPakRead.h"
#include "Support/PlugInModule.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Loads the built plug-in module as a shared library and checks it from outside: how a session
// lists it, which symbols it exposes, and whether an export through it gives readable files. A
// small owner type opens a module, calls its factory and keeps handle and plug-in together, so
// that the plug-in goes before its code is unloaded. When the VAMAS module is built too, both are
// loaded at once and run in turn on one session, which would show if either used the other's
// classes. The login is needed once per process and is skipped when a user is already there.
void loginForModule()
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
}

// A loaded module and the plug-in its factory made; both released in the right order.
struct LoadedPlugIn {
    // RTLD_NOW resolves the module's symbols on loading, so a missing function fails here and not
    // in mid-export. RTLD_LOCAL keeps its symbols from serving libraries loaded later, which
    // matters because both modules have classes of the same names.
    explicit LoadedPlugIn(const char* path) : module(::dlopen(path, RTLD_NOW | RTLD_LOCAL))
    {
        // A constructor can't use ASSERT, which returns from the function on failure. It records
        // the failure and leaves plugIn null, so tests check that pointer before they use it.
        EXPECT_NE(module, nullptr) << ::dlerror();
        if (module == nullptr) {
            return;
        }
        // Looked up by its plain name, which works only while the factory has C linkage.
        const auto create = reinterpret_cast<PlugIn::CreateInstanceFunction>(::dlsym(module, "createInstance"));
        EXPECT_NE(create, nullptr);
        if (create != nullptr) {
            plugIn.reset(create());
        }
    }
    ~LoadedPlugIn()
    {
        // Must come before dlclose: the plug-in's destructor is code of the module. Left to the
        // member's own destruction, it would run after this body, when that code may already be
        // unmapped.
        plugIn.reset();
        if (module != nullptr) {
            ::dlclose(module);
        }
    }
    // Two owners would close the same handle twice.
    LoadedPlugIn(const LoadedPlugIn&) = delete;
    LoadedPlugIn& operator=(const LoadedPlugIn&) = delete;

    void* module;
    std::unique_ptr<PlugIn::PlugInBase> plugIn;
};

// Full paths in no defined order; the callers only count them or check each one alike.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    return files;
}

TEST(MultiPakOutModule, TheSessionLoadsTheModuleAsAnExporter)
{
    // Must exist before the session is made, because the plug-in list is read straight after the
    // session's construction.
    const ModuleInstallation installation({{MULTIPAKOUT_MODULE, "MultiPakOut.so"}});

    Kestrelle::Session session(true);
    EXPECT_THAT(session.getMessages(), testing::IsEmpty());
    const std::vector<Kestrelle::Session::PlugInInfo> plugIns = session.getPlugInInfo();
    ASSERT_EQ(plugIns.size(), 1u);
    EXPECT_EQ(plugIns[0].name, L"MultiPakOut");
    EXPECT_EQ(plugIns[0].version, L"v145001");
    EXPECT_EQ(plugIns[0].producer, L"Tavora");
    EXPECT_EQ(plugIns[0].type, L"Exporter");
    EXPECT_TRUE(plugIns[0].loaded);
}

TEST(MultiPakOutModule, TheFactoryIsAllTheModuleExports)
{
    LoadedPlugIn loaded(MULTIPAKOUT_MODULE);
    ASSERT_NE(loaded.plugIn, nullptr);
    // Mangled names of a plug-in method and of a base class destructor. Null means that both stay
    // hidden; dlsym also searches the libraries the module depends on, so they mustn't export them
    // either.
    EXPECT_EQ(::dlsym(loaded.module, "_ZN6PlugIn11MultiPakOut6cancelEv"), nullptr);
    EXPECT_EQ(::dlsym(loaded.module, "_ZN6PlugIn12ExporterBaseD2Ev"), nullptr);
    std::wstring name, version, producer;
    loaded.plugIn->getInfo(&name, &version, &producer);
    EXPECT_EQ(name + L" " + version + L" " + producer, L"MultiPakOut v145001 Tavora");
    EXPECT_EQ(loaded.plugIn->getTypeCode(), 0);
    // No export is running at this point, so cancel must also cope with having nothing to stop.
    loaded.plugIn->cancel();
}

TEST(MultiPakOutModule, ExportsThroughItsOwnClassesBesideTheVamasModule)
{
    loginForModule();
    FakeSession session;
    // Three sweeps that differ in counts, run cycle and file, which should give three separate
    // spectrum files.
    for (int factor = 1; factor <= 3; ++factor) {
        FakeSession::Bricklet bricklet = ESpExport::sweepShape(L"Cu 2p", true);
        bricklet.deployment[{L"Spectro", L"Experiment_Technique"}] = L"xps";
        bricklet.contents = ESpExport::sweepCounts(factor);
        bricklet.runCycle = factor;
        bricklet.scanCycle = 1;
        bricklet.file = L"/data/Sweep" + std::to_wstring(factor) + L"_0001.zelb";
        session.add(bricklet);
    }
    // Where the VAMAS module is built, both are loaded before the first export, so the equal class
    // names are already present together when it runs.
    LoadedPlugIn multiPak(MULTIPAKOUT_MODULE);
    ASSERT_NE(multiPak.plugIn, nullptr);
#ifdef VAMASOUT_MODULE
    LoadedPlugIn vamas(VAMASOUT_MODULE);
    ASSERT_NE(vamas.plugIn, nullptr);
#endif
    TemporaryFolder multiPakFolder;
    ASSERT_TRUE(multiPak.plugIn->runExport(&session, multiPakFolder.path().wstring(), session.selection()));
    EXPECT_THAT(session.getMessages(), testing::IsEmpty());
    const std::vector<std::filesystem::path> written = filesIn(multiPakFolder.path());
    ASSERT_EQ(written.size(), 3u);
    for (const std::filesystem::path& file : written) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(file.extension(), ".spe");
        expectReaderAccepts(file.string());
        EXPECT_EQ(readMultiPakFile(file.string()).value("FileType"), "SPECTRUM");
    }
#ifdef VAMASOUT_MODULE
    TemporaryFolder vamasFolder;
    ASSERT_TRUE(vamas.plugIn->runExport(&session, vamasFolder.path().wstring(), session.selection()));
    const std::vector<std::filesystem::path> vamasFiles = filesIn(vamasFolder.path());
    // Without this check an empty folder would skip the loop below and let the test pass with
    // nothing examined.
    ASSERT_FALSE(vamasFiles.empty());
    for (const std::filesystem::path& file : vamasFiles) {
        SCOPED_TRACE(file.string());
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the file begins with this text.
        EXPECT_EQ(readTextFile(file.string()).rfind("VAMAS Surface Chemical Analysis Standard Data Transfer Format", 0),
                  0u);
    }
    // And the MultiPak module again after the VAMAS one ran: still its own classes.
    TemporaryFolder again;
    // A third export, on the same MultiPak instance, to a new folder so that files of the first
    // run can't stand in for its output.
    ASSERT_TRUE(multiPak.plugIn->runExport(&session, again.path().wstring(), session.selection()));
    for (const std::filesystem::path& file : filesIn(again.path())) {
        EXPECT_EQ(readTextFile(file.string()).rfind("SOFH\r\n", 0), 0u);
    }
#endif
}

}  // namespace
