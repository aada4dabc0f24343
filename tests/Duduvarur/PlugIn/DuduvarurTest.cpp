// The flat-file plug-in as the session loads it and its export run: the empty selection, a bricklet
// that cannot be loaded, existing files, cancel, progress, failing writes and unexpected exceptions.
#include "PlugIns/Duduvarur/PlugIn/Duduvarur.h"
#include "Duduvarur/DuduvarurTestSupport.h"

#include "Base/Core/Exception.h"
#include "Base/Names/UserManager.h"
#include "Foundation/Session/Session.h"
#include "Support/RunProgram.h"
#include "Support/ScopedVariable.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <climits>
#include <stdexcept>

namespace {

using DuduvarurTests::FlatSession;
using DuduvarurTests::listFiles;
using DuduvarurTests::readBytes;
using DuduvarurTests::ScopedSetting;
using PlugIn::Duduvarur;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(DuduvarurModule, TheSessionLoadsTheModuleAsAnExporter)
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
    TemporaryFolder installation;
    const ScopedVariable variable("KESTRELLE_INSTALL_DIRECTORY", installation.path().c_str());
    std::filesystem::create_directories(installation.path() / "PlugIns");
    std::filesystem::copy_file(DUDUVARUR_MODULE, installation.path() / "PlugIns" / "Duduvarur.so");

    Kestrelle::Session session(true);
    EXPECT_THAT(session.getMessages(), IsEmpty());
    const std::vector<Kestrelle::Session::PlugInInfo> plugIns = session.getPlugInInfo();
    ASSERT_EQ(plugIns.size(), 1u);
    EXPECT_EQ(plugIns[0].name, L"Duduvarur");
    EXPECT_EQ(plugIns[0].version, L"v142101");
    EXPECT_EQ(plugIns[0].producer, L"Tavora");
    EXPECT_EQ(plugIns[0].type, L"Exporter");
    EXPECT_TRUE(plugIns[0].loaded);
    EXPECT_EQ(session.getDefaultExporter(), L"Duduvarur");
}

TEST(DuduvarurModule, TheFactoryIsAllTheModuleExports)
{
    void* module = ::dlopen(DUDUVARUR_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    const auto create = reinterpret_cast<PlugIn::CreateInstanceFunction>(::dlsym(module, "createInstance"));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(::dlsym(module, "_ZN6PlugIn8FlatFile9toUtf16ERKNSt7__cxx1112basic_stringIwSt11char_traitsIwESaIwEEE"),
              nullptr);
    const ProgramRun names = runProgram("nm", {"-D", "--defined-only", DUDUVARUR_MODULE});
    for (const std::string& line : names.lines) {
        const std::string name = line.substr(line.rfind(' ') + 1);
        EXPECT_TRUE(name == "createInstance" || line[line.rfind(' ') - 1] == 'A') << line;
    }
    std::unique_ptr<PlugIn::PlugInBase> plugIn(create());
    ASSERT_NE(plugIn, nullptr);
    std::wstring name, version, producer;
    plugIn->getInfo(&name, &version, &producer);
    EXPECT_EQ(name + L" " + version + L" " + producer, L"Duduvarur v142101 Tavora");
    EXPECT_EQ(plugIn->getTypeCode(), 0);
    plugIn.reset();
    ::dlclose(module);
}

TEST(DuduvarurPlugIn, ANullSessionIsRefused)
{
    Duduvarur plugIn;
    const std::wstring message = thrownMessage<Base::Exception>([&] { plugIn.runExport(nullptr, L"/tmp", nullptr); });
    EXPECT_EQ(message.rfind(L"Empty pointer to session object. - line ", 0), 0u);
    EXPECT_NE(message.find(L" in Duduvarur.cpp"), std::wstring::npos);
    EXPECT_FALSE(plugIn.isRunning());
}

// Bricklets of run 1 and scan cycles 1, 2, ... of channel Z in /data/Sample_0001.zelb.
class DuduvarurRunTest : public testing::Test {
protected:
    void* add(std::vector<int> contents)
    {
        FakeSession::Bricklet b;
        b.runCycle = 1;
        b.scanCycle = ++m_count;
        b.channel = L"Z";
        b.channelGroup = L"Topo";
        b.contents = std::move(contents);
        return session.add(b);
    }
    std::string file(int scan) const { return "Sample--1_" + std::to_string(scan) + ".Z_flat"; }
    std::wstring path(int scan) const { return (folder.path() / file(scan)).wstring(); }
    bool run() { return plugIn.runExport(&session, folder.path().wstring(), session.selection()); }

    FlatSession session;
    TemporaryFolder folder;
    // The plug-in's destructor may throw; the fixture's may not.
    std::unique_ptr<Duduvarur> m_plugIn = std::make_unique<Duduvarur>();
    Duduvarur& plugIn = *m_plugIn;
    int m_count = 0;
};

TEST_F(DuduvarurRunTest, AnEmptySelectionReportsOnlyZero)
{
    session.addMessage(L"from before");
    EXPECT_TRUE(run());
    EXPECT_THAT(session.getMessages(), IsEmpty());
    EXPECT_THAT(session.getProgress(), ElementsAre(0));
    EXPECT_THAT(listFiles(folder.path()), IsEmpty());
    EXPECT_TRUE(plugIn.isRunning());
    EXPECT_EQ(session.getOpenContextCount(), 0);
}

TEST_F(DuduvarurRunTest, AnUnloadableBrickletIsReportedAndTheOthersWritten)
{
    add({1, 2, 3});
    // Its five items are counted, but none can be loaded.
    session.extra(add({})).itemCount = 5;
    add({4, 5, 6, 7});
    EXPECT_FALSE(run());
    EXPECT_THAT(listFiles(folder.path()), ElementsAre(file(1), file(3)));
    EXPECT_THAT(
        session.getMessages(),
        ElementsAre(L"Unable to load raw data for Bricklet Topo (1, 2) of result set >/data/Sample_0001.zelb<"));
    // 3 of 12 items, then 7 of 12: rising, and never 100.
    EXPECT_THAT(session.getProgress(), ElementsAre(0, 25, 58));
}

TEST_F(DuduvarurRunTest, ProgressFollowsTheWrittenItemsAndAddsNoFinalReport)
{
    add({1});
    add({});
    add({1, 2});
    add({});
    EXPECT_FALSE(run());
    // 1 of 3 items, then 3 of 3; the unloadable ones without items change nothing.
    const std::vector<int> progress = session.getProgress();
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end());
    EXPECT_THAT(progress, ElementsAre(0, 33, 100));
}

TEST_F(DuduvarurRunTest, EmptyBrickletsReportNothingBeyondZero)
{
    for (int i = 0; i < 2; ++i) {
        void* bricklet = add({});
        session.extra(bricklet).loadedWhenEmpty = true;
    }
    EXPECT_TRUE(run());
    EXPECT_EQ(listFiles(folder.path()).size(), 2u);
    EXPECT_THAT(session.getProgress(), ElementsAre(0));
}

TEST_F(DuduvarurRunTest, ItemTotalsBeyondInt32)
{
    for (int i = 0; i < 3; ++i) {
        session.extra(add({1})).itemCount = INT_MAX;
    }
    EXPECT_TRUE(run());
    EXPECT_EQ(plugIn.getTotalItemCount(), 3LL * INT_MAX);
    EXPECT_EQ(plugIn.getHandledItemCount(), 3);
    EXPECT_THAT(session.getProgress(), ElementsAre(0));
}

TEST_F(DuduvarurRunTest, AnExistingFileWithoutOverwriteEndsTheRun)
{
    add({1});
    add({2});
    writeTextFile(folder.file(file(1)), "old");
    const ScopedSetting overwrite(Duduvarur::overwriteKey, false);
    EXPECT_FALSE(run());
    EXPECT_FALSE(plugIn.isOverwriteEnabled());
    EXPECT_THAT(session.getMessages(),
                ElementsAre(L"Unable to create output file >" + path(1) + L"<: File does already exist"));
    EXPECT_THAT(listFiles(folder.path()), ElementsAre(file(1)));
    EXPECT_EQ(readTextFile(folder.file(file(1))), "old");
}

TEST_F(DuduvarurRunTest, EachRunRereadsTheOverwriteKey)
{
    add({1});
    writeTextFile(folder.file(file(1)), "old");
    {
        const ScopedSetting overwrite(Duduvarur::overwriteKey, false);
        EXPECT_FALSE(run());
    }
    EXPECT_TRUE(run());
    EXPECT_TRUE(plugIn.isOverwriteEnabled());
    EXPECT_NE(readTextFile(folder.file(file(1))), "old");
}

TEST_F(DuduvarurRunTest, AFileOfTheRunIsNeverReplacedByALaterBricklet)
{
    add({1});
    void* second = add({2, 2});
    session.at(second).scanCycle = 1;
    add({3});
    EXPECT_FALSE(run());
    EXPECT_THAT(session.getMessages(),
                ElementsAre(L"Unable to create output file >" + path(1) + L"<: File does already exist"));
    EXPECT_THAT(listFiles(folder.path()), ElementsAre(file(1)));
    // The first bricklet's single item.
    EXPECT_EQ(readBytes(folder.path() / file(1)).find(std::string("\x01\x00\x00\x00\x01\x00\x00\x00", 8)) !=
                  std::string::npos,
              true);
}

TEST_F(DuduvarurRunTest, ACancelDuringTheFirstFileCompletesIt)
{
    add({1, 2});
    add({3});
    int calls = 0;
    session.setSpatialHook([&](void*) {
        if (++calls == 1) {
            plugIn.cancel();
        }
    });
    EXPECT_TRUE(run());
    EXPECT_THAT(listFiles(folder.path()), ElementsAre(file(1)));
    EXPECT_FALSE(plugIn.isRunning());
    EXPECT_THAT(session.getMessages(), IsEmpty());
    EXPECT_EQ(session.getOpenContextCount(), 0);

    // The cancelled file holds what an uncancelled run writes.
    const std::string cancelled = readBytes(folder.path() / file(1));
    session.setSpatialHook(nullptr);
    EXPECT_TRUE(run());
    EXPECT_EQ(readBytes(folder.path() / file(1)), cancelled);
    EXPECT_EQ(listFiles(folder.path()).size(), 2u);
}

TEST_F(DuduvarurRunTest, AnUnexpectedExceptionClosesAndRemovesTheFile)
{
    add({1});
    add({2});
    session.setSpatialHook([](void*) { throw std::runtime_error("session fault"); });
    EXPECT_FALSE(run());
    EXPECT_THAT(session.getMessages(), ElementsAre(L"Unknown error when exporting data!"));
    EXPECT_THAT(listFiles(folder.path()), IsEmpty());
    // The fake session fails the test at its end when a load has no unload.
}

// A session whose files fail after a number of bytes, as on a full disk.
class FailingStreamSession : public FlatSession {
public:
    bool createOutputFile(std::wstring path, bool binary, bool overwrite, FILE** file, bool throwOnError) override
    {
        if (!FlatSession::createOutputFile(path, binary, overwrite, file, throwOnError)) {
            return false;
        }
        std::fclose(*file);
        *file = DuduvarurTests::openFailingStream(Base::String(path).getString(false), limit);
        return *file != nullptr;
    }
    size_t limit = 0;
};

TEST(DuduvarurWrites, AFailedWriteRemovesTheFileAndEndsTheRun)
{
    // The whole file of the first bricklet is 8 KiB and a little: the limits fall before, inside and
    // after the stream's buffer, and in each section.
    for (const size_t limit : {0ul, 1ul, 7ul, 12ul, 200ul, 4096ul, 8000ul, 8300ul}) {
        FailingStreamSession session;
        session.limit = limit;
        FakeSession::Bricklet b;
        b.channel = L"Z";
        b.runCycle = 1;
        b.scanCycle = 1;
        b.contents.assign(2048, 7);
        b.experiment.experimentName = L"Exp";
        session.add(b);
        b.scanCycle = 2;
        session.add(b);
        TemporaryFolder folder;
        Duduvarur plugIn;
        EXPECT_FALSE(plugIn.runExport(&session, folder.path().wstring(), session.selection())) << limit;
        const std::wstring path = (folder.path() / "Sample--1_1.Z_flat").wstring();
        EXPECT_THAT(session.getMessages(), ElementsAre(L"Failed to write output file >" + path + L"< ")) << limit;
        EXPECT_THAT(listFiles(folder.path()), IsEmpty()) << limit;
    }
    // With room enough, the same file is written whole.
    FailingStreamSession session;
    session.limit = 1 << 20;
    FakeSession::Bricklet b;
    b.contents.assign(2048, 7);
    session.add(b);
    TemporaryFolder folder;
    Duduvarur plugIn;
    EXPECT_TRUE(plugIn.runExport(&session, folder.path().wstring(), session.selection()));
    EXPECT_EQ(listFiles(folder.path()).size(), 1u);
}

}  // namespace
