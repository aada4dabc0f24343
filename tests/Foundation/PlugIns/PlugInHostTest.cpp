// Plug-in discovery, the registry's description and unloading, with the test plug-ins copied into a
// test installation.
#include "Base/Names/UserManager.h"
#include "Base/System/Library.h"
#include "Foundation/PlugIns/fixtures/TestControl.h"
#include "Foundation/Session/Session.h"

#include "Support/LogCapture.h"
#include "Support/PlugInInstallation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

using Kestrelle::Session;
using testing::ElementsAre;
using testing::IsEmpty;

std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::vector<std::string> namesOf(const std::vector<Session::PlugInInfo>& infos)
{
    std::vector<std::string> names;
    for (const auto& info : infos) {
        names.push_back(Base::String(info.name).getString(false));
    }
    return names;
}

size_t countEntries(const std::string& entry)
{
    const auto journal = TestControl::getJournal();
    return static_cast<size_t>(std::count(journal.begin(), journal.end(), entry));
}

class PlugInHostTest : public testing::Test {
protected:
    PlugInHostTest()
    {
        // A session logs a user in when nobody is; that would switch the log files under a LogCapture.
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"tester", L"");
        }
        TestControl::clearJournal();
    }

    PlugInInstallation m_installation;
};

// Every kind of module the folder may hold, at once: the two good ones are registered, each of the
// others gives its one text, in the order of the folder listing (by name, case ignored).
TEST_F(PlugInHostTest, DiscoveryRegistersTheGoodModulesAndReportsEachBadOneInOrder)
{
    const std::string alpha = m_installation.install("Alpha");
    const std::string twin = m_installation.install("AlphaTwin");
    const std::string duduvarur = m_installation.install("Duduvarur");
    const std::string junk = m_installation.addFile("junk.so", "not a module");
    const std::string noFactory = m_installation.install("NoFactory");
    const std::string nullFactory = m_installation.install("NullFactory");
    const std::string typeOne = m_installation.install("TypeOne");
    m_installation.addFile("readme.txt", "not a module either");

    Session session(true);
    const std::vector<std::string> journal = TestControl::getJournal();

    EXPECT_THAT(
        session.getMessages(),
        ElementsAre(L"Cannot use plug-in 'Alpha' (version '2.0', producer 'Kestrelle Tests'): another plug-in of "
                    L"the same name is already in use.",
                    L"Unable to load plug-in '" + wide(junk) + L"'.",
                    L"The factory function of plug-in '" + wide(noFactory) + L"' was not found.",
                    L"The factory function of plug-in '" + wide(nullFactory) + L"' has failed.",
                    L"Plug-in 'TypeOne' (version '1.0', producer 'Kestrelle Tests') uses unknown or unsupported "
                    L"type code '1'."));

    const std::vector<Session::PlugInInfo> infos = session.getPlugInInfo();
    ASSERT_EQ(infos.size(), 2u);
    const std::pair<std::string, std::string> expected[] = {{"Alpha", alpha}, {"Duduvarur", duduvarur}};
    for (size_t i = 0; i < infos.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(infos[i].fileSpec, wide(expected[i].second));
        EXPECT_EQ(infos[i].name, wide(expected[i].first));
        EXPECT_EQ(infos[i].version, L"1.0");
        EXPECT_EQ(infos[i].producer, L"Kestrelle Tests");
        EXPECT_EQ(infos[i].type, L"Exporter");
        EXPECT_TRUE(infos[i].loaded);
        EXPECT_EQ(infos[i].loadError, L"");
    }
    EXPECT_EQ(session.getPlugInModuleCount(), 2);
    EXPECT_EQ(session.getPlugInPath(), wide(m_installation.plugInFolder()));

    // A refused module is destroyed and unloaded at once; one that was initialized is finalized first.
    EXPECT_THAT(journal,
                ElementsAre("Alpha create", "Alpha getInfo", "Alpha getTypeCode", "Alpha initialize",
                            "AlphaTwin create", "AlphaTwin getInfo", "AlphaTwin getTypeCode", "AlphaTwin destroy",
                            "Duduvarur create", "Duduvarur getInfo", "Duduvarur getTypeCode", "Duduvarur initialize",
                            "NullFactory null factory", "TypeOne create", "TypeOne getInfo", "TypeOne getTypeCode",
                            "TypeOne initialize", "TypeOne finalize", "TypeOne destroy"));
    for (const std::string& refused : {twin, noFactory, nullFactory, typeOne}) {
        EXPECT_FALSE(isModuleLoaded(refused)) << refused;
    }
    EXPECT_TRUE(isModuleLoaded(alpha));
}

// Of two modules with one plug-in name, the one listed first keeps it: the listing is by file name
// without regard to case ("alpha.so" before "Beta.so"), not by byte order nor by file time.
TEST_F(PlugInHostTest, TheModuleListedFirstByNameIgnoringCaseKeepsADuplicateName)
{
    m_installation.install("AlphaTwin", "Beta.so");
    m_installation.install("Alpha", "alpha.so");
    const auto older =
        std::filesystem::last_write_time(m_installation.plugInFolder() + "/alpha.so") - std::chrono::hours(1);
    std::filesystem::last_write_time(m_installation.plugInFolder() + "/alpha.so", older);

    Session session(true);

    ASSERT_EQ(session.getPlugInInfo().size(), 1u);
    EXPECT_EQ(session.getPlugInInfo()[0].version, L"1.0");
    EXPECT_THAT(session.getMessages(), ElementsAre(testing::HasSubstr(L"(version '2.0'")));
}

TEST_F(PlugInHostTest, AnEmptyPlugInFolderGivesNoPlugInsAndNoMessage)
{
    Session session(true);

    EXPECT_THAT(session.getMessages(), IsEmpty());
    EXPECT_THAT(session.getPlugInInfo(), IsEmpty());
    EXPECT_EQ(session.getPlugInModuleCount(), 0);
    EXPECT_EQ(session.getDefaultExporter(), L"");
    EXPECT_EQ(session.getPlugInPath(), wide(m_installation.plugInFolder()));
}

// Only regular files are modules: a folder and a dangling link with the extension are passed over.
TEST_F(PlugInHostTest, EntriesThatAreNoFilesArePassedOver)
{
    std::filesystem::create_directory(m_installation.plugInFolder() + "/folder.so");
    std::filesystem::create_symlink(m_installation.plugInFolder() + "/missing",
                                    m_installation.plugInFolder() + "/link.so");
    m_installation.install("Alpha", "upper.SO");

    Session session(true);

    EXPECT_THAT(session.getMessages(), IsEmpty());
    EXPECT_THAT(namesOf(session.getPlugInInfo()), ElementsAre("Alpha"));
}

// Without a plug-in folder, or without an installation folder at all, the session is made without
// plug-ins; nothing is searched instead (never the working directory), and a warning is logged.
TEST_F(PlugInHostTest, AMissingPlugInFolderGivesASessionWithoutPlugIns)
{
    struct Case {
        const char* name;
        bool removeFolder;
        const char* installation;  // null: the test installation
    };
    const Case cases[] = {{"missing folder", true, nullptr}, {"no installation", false, "/"}};
    const std::string workingFolder = std::filesystem::current_path().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlugInInstallation installation;
        installation.install("Alpha");
        if (c.removeFolder) {
            std::filesystem::remove_all(installation.plugInFolder());
        }
        // A module in the working directory must stay untouched.
        TemporaryFolder working;
        std::filesystem::copy_file(std::string(FOUNDATION_TEST_PLUGINS) + "/Alpha.so", working.file("Alpha.so"));
        ASSERT_EQ(::chdir(working.path().c_str()), 0);
        ScopedVariable variable("KESTRELLE_INSTALL_DIRECTORY",
                                c.installation ? c.installation : installation.installFolder().c_str());
        TestControl::clearJournal();
        LogCapture capture;
        capture.setLevel(Base::Errlog, L"Foundation", Base::Warning);
        {
            Session session(true);
            EXPECT_THAT(session.getMessages(), IsEmpty());
            EXPECT_THAT(session.getPlugInInfo(), IsEmpty());
            if (!c.removeFolder) {
                EXPECT_EQ(session.getPlugInPath(), L"");
            }
        }
        ASSERT_EQ(::chdir(workingFolder.c_str()), 0);
        EXPECT_THAT(TestControl::getJournal(), IsEmpty());
        EXPECT_THAT(capture.getErrlogMessages(Base::Warning),
                    ElementsAre(testing::HasSubstr("SessionInternal: no plug-ins are loaded: the plug-in folder >")));
    }
}

TEST_F(PlugInHostTest, TheDefaultExporterIsDuduvarurWhenRegisteredElseTheFirstByName)
{
    struct Case {
        std::vector<std::string> modules;
        std::wstring expected;
    };
    const Case cases[] = {{{"Alpha", "Duduvarur"}, L"Duduvarur"},
                          {{"Gamma", "Beta"}, L"Beta"},
                          {{"LowerDuduvarur", "Gamma"}, L"Gamma"},
                          {{"Duduvarur"}, L"Duduvarur"},
                          {{}, L""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.modules));
        PlugInInstallation installation;
        for (const std::string& module : c.modules) {
            installation.install(module);
        }
        Session session(true);
        EXPECT_EQ(session.getDefaultExporter(), c.expected);
    }
}

// The registry is made once, but the type code is the plug-in's answer of the moment.
TEST_F(PlugInHostTest, EveryDescriptionAsksThePlugInForItsTypeCodeAgain)
{
    m_installation.install("Alpha");
    Session session(true);
    const size_t atStart = countEntries("Alpha getTypeCode");

    session.getPlugInInfo();
    session.getPlugInInfo();

    EXPECT_EQ(countEntries("Alpha getTypeCode"), atStart + 2);
}

// A module that throws is refused like any other, with its file and the exception's text, and the
// modules after it still load.
TEST_F(PlugInHostTest, AThrowingModuleIsRefusedAndDiscoveryGoesOn)
{
    const std::string thrower = m_installation.install("Thrower", "Early.so");
    m_installation.install("Gamma");

    Session session(true);

    EXPECT_THAT(
        session.getMessages(),
        ElementsAre(L"Loading plug-in '" + wide(thrower) + L"' has failed: The factory cannot make its plug-in"));
    EXPECT_THAT(namesOf(session.getPlugInInfo()), ElementsAre("Gamma"));
    EXPECT_FALSE(isModuleLoaded(thrower));
}

// At the end of the session every plug-in is finalized, destroyed and unloaded, in name order; a
// plug-in that throws there is logged and the others still go.
TEST_F(PlugInHostTest, UnloadingFinalizesDestroysAndUnloadsEveryPlugInEvenWhenOneThrows)
{
    const std::string alpha = m_installation.install("Alpha");
    const std::string omega = m_installation.install("Omega", "Aardvark.so");
    const std::string gamma = m_installation.install("Gamma");
    LogCapture capture;
    {
        Session session(true);
        ASSERT_EQ(session.getPlugInModuleCount(), 3);
        TestControl::clearJournal();
    }
    EXPECT_THAT(TestControl::getJournal(),
                ElementsAre("Alpha finalize", "Alpha destroy", "Gamma finalize", "Gamma destroy", "Omega finalize",
                            "Omega destroy"));
    for (const std::string& module : {alpha, omega, gamma}) {
        EXPECT_FALSE(isModuleLoaded(module)) << module;
    }
    const auto errors = capture.getErrlogMessages(Base::Error);
    EXPECT_THAT(errors, testing::Contains(testing::HasSubstr("The plug-in cannot be finalized")));
    EXPECT_THAT(errors, testing::Contains(testing::HasSubstr("The plug-in cannot be destroyed")));
}

// Plug-ins export only their factory; two plug-ins with a function of one name each keep their own.
TEST_F(PlugInHostTest, PlugInsExportOnlyTheirFactoryAndKeepTheirOwnFunctions)
{
    const std::string alpha = m_installation.install("Alpha");
    const std::string duduvarur = m_installation.install("Duduvarur");
    for (const std::string& path : {alpha, duduvarur}) {
        Base::Library library(wide(path));
        ASSERT_TRUE(library.load());
        EXPECT_NE(library.getProcedureAddress(L"createInstance"), nullptr);
        EXPECT_EQ(library.getProcedureAddress(L"testPlugInOwnName"), nullptr);
    }

    Session session(true);

    EXPECT_THAT(namesOf(session.getPlugInInfo()), ElementsAre("Alpha", "Duduvarur"));
}

}  // namespace
