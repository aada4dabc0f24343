// The curve text plug-in as the session loads it, its flags and keys, the text file writer and the
// export run: grouping, progress, cancellation, refusals and failures.
#include "PlugIns/CurveTextOut/PlugIn/CurveTextOut.h"
#include "CurveTextOut/CurveTextOutTestSupport.h"

#include "Base/Core/Exception.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "Support/PlugInModule.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

using CurveTextOutTests::makeCurveBricklet;
using CurveTextOutTests::ScopedSetting;
using CurveTextOutTests::TextSession;
using PlugIn::CurveTextOut;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto forceCurve = Kestrelle::Session::BTC_ForceCurve;
constexpr auto image = Kestrelle::Session::BTC_2DSPM;
// Tail of a refusal message. The tests put "Cannot export >" and the bricklet's file path in
// front, so the leading "<" closes the bracket around that path.
const std::wstring refusalEnd = L"< with the CurveTextOut. Only curves can be exported.";

TEST(CurveTextOutModule, TheSessionLoadsTheModuleAsAnExporter)
{
    // Declared before the session, so it is in place when the session's constructor runs and is
    // destroyed after the session.
    const ModuleInstallation installation({{CURVETEXTOUT_MODULE, "CurveTextOut.so"}});

    Kestrelle::Session session(true);
    EXPECT_THAT(session.getMessages(), IsEmpty());
    const std::vector<Kestrelle::Session::PlugInInfo> plugIns = session.getPlugInInfo();
    // An assertion that ends the test, because the lines below index element 0.
    ASSERT_EQ(plugIns.size(), 1u);
    EXPECT_EQ(plugIns[0].name, L"CurveTextOut");
    EXPECT_EQ(plugIns[0].version, L"v140501");
    EXPECT_EQ(plugIns[0].producer, L"Tavora");
    EXPECT_EQ(plugIns[0].type, L"Exporter");
    EXPECT_TRUE(plugIns[0].loaded);
}

TEST(CurveTextOutModule, TheFactoryIsAllTheModuleExports)
{
    // RTLD_NOW resolves the module's undefined functions at load, so a missing one shows up here
    // as a null handle and not at a later call. RTLD_LOCAL keeps the module's symbols out of the
    // lookups of other libraries.
    void* module = ::dlopen(CURVETEXTOUT_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    const auto create = reinterpret_cast<PlugIn::CreateInstanceFunction>(::dlsym(module, "createInstance"));
    ASSERT_NE(create, nullptr);
    // The mangled name of PlugIn::CurveTextOut::readConfiguration(). A lookup through the handle
    // covers the module and its dependencies, so null means that none of them exports the method.
    EXPECT_EQ(::dlsym(module, "_ZN6PlugIn12CurveTextOut17readConfigurationEv"), nullptr);
    std::unique_ptr<PlugIn::PlugInBase> plugIn(create());
    ASSERT_NE(plugIn, nullptr);
    std::wstring name, version, producer;
    plugIn->getInfo(&name, &version, &producer);
    EXPECT_EQ(name + L" " + version + L" " + producer, L"CurveTextOut v140501 Tavora");
    EXPECT_EQ(plugIn->getTypeCode(), 0);
    // The object has to go before dlclose: its destructor is code of the module, which may no
    // longer be mapped afterwards.
    plugIn.reset();
    ::dlclose(module);
}

TEST(CurveTextOutPlugIn, ANewPlugInIsIdleWithItsFourFlagsSet)
{
    CurveTextOut plugIn;
    EXPECT_FALSE(plugIn.isRunning());
    EXPECT_TRUE(plugIn.isOverwriteEnabled());
    EXPECT_TRUE(plugIn.isDeLog());
    EXPECT_TRUE(plugIn.isSotConcatenate());
    EXPECT_TRUE(plugIn.isSpsAverage());
    EXPECT_EQ(plugIn.getSession(), nullptr);
    EXPECT_TRUE(plugIn.getTargetFolder().empty());
    // Cancelling without a run has to be harmless and must leave the plug-in idle.
    plugIn.cancel();
    EXPECT_FALSE(plugIn.isRunning());
}

TEST(CurveTextOutPlugIn, EachRunRereadsItsKeys)
{
    CurveTextOut plugIn;
    TextSession session;
    {
        // The four settings last until the closing brace, so the first run sees every key off and
        // the run after the block sees them on again, with the same plug-in object.
        const ScopedSetting overwrite(CurveTextOut::overwriteKey, false);
        const ScopedSetting deLog(CurveTextOut::deLogKey, false);
        const ScopedSetting concatenate(CurveTextOut::sotConcatenateKey, false);
        const ScopedSetting average(CurveTextOut::spsAverageKey, false);
        // Nothing was added to the session, so the run has no object to write and the folder is
        // not needed. What remains to observe is the flags and the target folder that the run
        // takes over.
        EXPECT_TRUE(plugIn.runExport(&session, L"/tmp/none", session.selection()));
        EXPECT_FALSE(plugIn.isOverwriteEnabled() || plugIn.isDeLog() || plugIn.isSotConcatenate() ||
                     plugIn.isSpsAverage());
        EXPECT_FALSE(plugIn.isRunning());
    }
    EXPECT_TRUE(plugIn.runExport(&session, L"/tmp/other", session.selection()));
    EXPECT_TRUE(plugIn.isOverwriteEnabled() && plugIn.isDeLog() && plugIn.isSotConcatenate() && plugIn.isSpsAverage());
    EXPECT_EQ(plugIn.getTargetFolder(), Base::String(L"/tmp/other"));
}

TEST(CurveTextOutPlugIn, ANullSessionIsRefusedBeforeTheRunStarts)
{
    CurveTextOut plugIn;
    // The exception text continues with a line number and the source file. The checks match the
    // start and the file name separately, so the number may change without breaking the test.
    const std::wstring message = thrownMessage<Base::Exception>([&] { plugIn.runExport(nullptr, L"/tmp", nullptr); });
    EXPECT_EQ(message.rfind(L"Empty pointer to session object. - line ", 0), 0u)
        << std::string(message.begin(), message.end());
    EXPECT_NE(message.find(L" in CurveTextOut.cpp"), std::wstring::npos);
    EXPECT_FALSE(plugIn.isRunning());
}

// A session whose file creation can fail quietly or hand out a file that cannot be written.
class FailingFileSession : public TextSession {
public:
    // QuietFailure returns false without throwing, recording a message or touching the file
    // pointer. FullDisk hands out a stream that opens but cannot take data. Normal passes the call
    // on to the base class.
    enum Mode { Normal, QuietFailure, FullDisk };
    bool createOutputFile(std::wstring path, bool binary, bool overwrite, FILE** file, bool throwOnError) override
    {
        // Recorded ahead of the switch, so the flag is kept for the failing modes too.
        m_binary = binary;
        switch (m_mode) {
        case QuietFailure: return false;
        // On Linux /dev/full opens normally and fails every write with "no space left on device".
        // As stdio buffers, the error may surface as late as the flush or the close.
        case FullDisk: *file = std::fopen("/dev/full", "w"); return *file != nullptr;
        case Normal: break;
        }
        return TextSession::createOutputFile(path, binary, overwrite, file, throwOnError);
    }
    void setMode(Mode mode) { m_mode = mode; }
    bool wasBinary() const { return m_binary; }

private:
    Mode m_mode = Normal;
    // Starts as true, so that a false from wasBinary() proves that a file was requested in text
    // mode.
    bool m_binary = true;
};

// Fixture for calling writeTextFile directly. No runExport takes place, so the constructor itself
// hands over the session and the target folder and reads the keys.
class CurveTextFileTest : public testing::Test {
protected:
    CurveTextFileTest()
    {
        m_info.setBricklet(m_session.add(makeCurveBricklet(forceCurve, 3, {1})));
        m_plugIn.setSession(&m_session);
        m_plugIn.setTargetFolder(m_folder.path().wstring());
        m_plugIn.readConfiguration();
    }

    // Members are destroyed in reverse order: the plug-in, declared last, goes before the session
    // it points to and the folder it writes to.
    TemporaryFolder m_folder;
    FailingFileSession m_session;
    PlugIn::BrickletInfo m_info;
    // Owned through a pointer: the plug-in's destructor may throw, a fixture's may not.
    std::unique_ptr<CurveTextOut> m_owner = std::make_unique<CurveTextOut>();
    // Bound to the object of m_owner, so it must stay declared after it.
    CurveTextOut& m_plugIn = *m_owner;
};

TEST_F(CurveTextFileTest, TheIndexNamesTheFileAndLinesEndInCarriageReturnLineFeed)
{
    struct Case {
        int index;
        std::string name;
    };
    // Run cycle 3, scan cycle 1 and channel group I(V) give "Sample--3_1-I(V)". Index 4 appends
    // "_4" and -1 appends nothing; 0 counts as a real index and appends "_0".
    const Case cases[] = {{-1, "Sample--3_1-I(V).txt"}, {4, "Sample--3_1-I(V)_4.txt"}, {0, "Sample--3_1-I(V)_0.txt"}};
    for (const Case& c : cases) {
        // Each "\n" must reach the disk as "\r\n", the empty line included, so 7 characters become
        // 10 bytes. Text mode does not translate line ends on Linux, so the carriage returns have
        // to come from the writer.
        EXPECT_TRUE(m_plugIn.writeTextFile(m_info, c.index, "# a\n\nb\n"));
        EXPECT_EQ(CurveTextOutTests::readFile(m_folder.path() / c.name), "# a\r\n\r\nb\r\n") << c.name;
    }
    EXPECT_FALSE(m_session.wasBinary());
    EXPECT_THAT(m_session.getRecordedMessages(), IsEmpty());
}

TEST_F(CurveTextFileTest, AnExistingFileStaysUnlessOverwritingIsAllowed)
{
    // Must equal the name the writer builds for m_info with index -1, otherwise the two would not
    // collide.
    const std::filesystem::path path = m_folder.path() / "Sample--3_1-I(V).txt";
    writeTextFile(path.string(), "old");
    {
        const ScopedSetting overwrite(CurveTextOut::overwriteKey, false);
        // The plug-in keeps the flags it read last, so a changed key takes effect only after
        // another read.
        m_plugIn.readConfiguration();
        EXPECT_FALSE(m_plugIn.writeTextFile(m_info, -1, "new\n"));
    }
    EXPECT_EQ(CurveTextOutTests::readFile(path), "old");
    EXPECT_THAT(m_session.getRecordedMessages(),
                ElementsAre(L"Unable to create output file >" + path.wstring() + L"<: File does already exist"));
    // The scoped setting has ended; this read brings the overwrite flag back to true.
    m_plugIn.readConfiguration();
    EXPECT_TRUE(m_plugIn.writeTextFile(m_info, -1, "new\n"));
    EXPECT_EQ(CurveTextOutTests::readFile(path), "new\r\n");
}

TEST_F(CurveTextFileTest, CreationAndWriteFailuresBecomeMessagesWithoutAFile)
{
    const std::wstring path = (m_folder.path() / "Sample--3_1-I(V).txt").wstring();
    m_session.setMode(FailingFileSession::QuietFailure);
    EXPECT_FALSE(m_plugIn.writeTextFile(m_info, -1, "x\n"));
    m_session.setMode(FailingFileSession::FullDisk);
    // 65536 characters exceed a usual stdio buffer, so data reaches the device before the file is
    // closed.
    EXPECT_FALSE(m_plugIn.writeTextFile(m_info, -1, std::string(1 << 16, 'x') + "\n"));
    EXPECT_THAT(m_session.getRecordedMessages(),
                ElementsAre(L"Error when trying to create the file >" + path + L"<.",
                            L"Failed to write output file >" + path + L"<"));
    EXPECT_THAT(CurveTextOutTests::listFiles(m_folder.path()), IsEmpty());
}

// Fixture for whole runs: a test adds bricklets to the session, calls run() and then looks at the
// files, the messages and the progress values.
class CurveTextRunTest : public testing::Test {
protected:
    // Returns the session's handle for the curve, the same pointer that the sample name hook
    // receives.
    void* addCurve(int runCycle, std::vector<int> contents = {1, 2, 3},
                   Kestrelle::Session::BrickletTypeCode type = forceCurve)
    {
        return m_session.add(makeCurveBricklet(type, runCycle, std::move(contents)));
    }
    // The file path matters because the refusal message quotes it.
    void* addImage(int runCycle, const std::wstring& file)
    {
        FakeSession::Bricklet bricklet;
        bricklet.type = image;
        bricklet.runCycle = runCycle;
        bricklet.dimensions = 2;
        bricklet.file = file;
        return m_session.add(bricklet);
    }
    // The selection is fetched at the call, so bricklets have to be added before it.
    bool run() { return m_plugIn.runExport(&m_session, m_folder.path().wstring(), m_session.selection()); }
    std::vector<std::string> files() const { return CurveTextOutTests::listFiles(m_folder.path()); }

    TemporaryFolder m_folder;
    TextSession m_session;
    // Owned through a pointer: the plug-in's destructor may throw, a fixture's may not.
    std::unique_ptr<CurveTextOut> m_owner = std::make_unique<CurveTextOut>();
    CurveTextOut& m_plugIn = *m_owner;
};

TEST_F(CurveTextRunTest, AnEmptySelectionIsDoneWithoutAWord)
{
    EXPECT_TRUE(run());
    EXPECT_THAT(m_session.getProgress(), IsEmpty());
    EXPECT_THAT(m_session.getRecordedMessages(), IsEmpty());
    EXPECT_THAT(files(), IsEmpty());
    EXPECT_FALSE(m_plugIn.isRunning());
}

TEST_F(CurveTextRunTest, ImagesAreRefusedAfterTheCurvesAreWritten)
{
    addImage(1, L"/data/Image_0001.zelb");
    addCurve(2);
    EXPECT_TRUE(run());
    EXPECT_THAT(files(), ElementsAre("Sample--2_1-I(V).txt"));
    EXPECT_THAT(m_session.getRecordedMessages(), ElementsAre(L"Cannot export >/data/Image_0001.zelb" + refusalEnd));
    // One value for two bricklets: the refused image does not count towards the progress.
    EXPECT_THAT(m_session.getProgress(), ElementsAre(0));
}

TEST_F(CurveTextRunTest, RefusedOnlySelectionsGiveOneMessagePerBricklet)
{
    // Refused only: one message per bricklet, no progress.
    FakeSession::Bricklet first;
    // No file is set here, so the first expected message shows the default path of a fake
    // bricklet, /data/Sample_0001.zelb.
    first.type = image;
    first.dimensions = 2;
    first.runCycle = 1;
    FakeSession::Bricklet second = first;
    second.runCycle = 2;
    second.file = L"/data/Other_0001.zelb";
    FakeSession::Bricklet twoDimensionalESp = first;
    twoDimensionalESp.type = Kestrelle::Session::BTC_2DESp;
    twoDimensionalESp.runCycle = 3;
    twoDimensionalESp.file = L"/data/ESp_0001.zelb";
    // Added first although its message is expected last, so the messages do not simply follow the
    // order of adding.
    m_session.add(twoDimensionalESp);
    m_session.add(first);
    m_session.add(second);
    EXPECT_TRUE(run());
    EXPECT_THAT(m_session.getProgress(), IsEmpty());
    // The 2D ESp bricklet is refused too, after the others.
    EXPECT_THAT(m_session.getRecordedMessages(),
                ElementsAre(L"Cannot export >/data/Sample_0001.zelb" + refusalEnd,
                            L"Cannot export >/data/Other_0001.zelb" + refusalEnd,
                            L"Cannot export >/data/ESp_0001.zelb" + refusalEnd));
}

TEST_F(CurveTextRunTest, ProgressIsTheShareHandedOverBeforeEachObject)
{
    // The counter hides the member function run() inside the loop; the call after the loop reaches
    // the function again.
    for (int run = 1; run <= 4; ++run) {
        addCurve(run);
    }
    EXPECT_TRUE(run());
    // The share is objects done x 100 / 4, reported before each object is written: 0, 25, 50, 75.
    // No closing 100 is sent.
    EXPECT_THAT(m_session.getProgress(), ElementsAre(0, 25, 50, 75));
    EXPECT_EQ(files().size(), 4u);
}

TEST_F(CurveTextRunTest, AFailingObjectEndsTheRunWithOneMessage)
{
    // Signal-over-time curves of runs 1, 2 and 3; the second has a section without data.
    addCurve(1, {1, 2}, Kestrelle::Session::BTC_SignalOverTime);
    // Without contents the trigger axis has zero values, which makes this object fail.
    addCurve(2, {}, Kestrelle::Session::BTC_SignalOverTime);
    addCurve(3, {5, 6}, Kestrelle::Session::BTC_SignalOverTime);
    // A failure ends the run before the refusals, so this image gets no message, unlike after a
    // cancel.
    addImage(4, L"/data/Image_0001.zelb");
    EXPECT_FALSE(run());
    EXPECT_THAT(files(), ElementsAre("Sample--1_1-I(V)_1.txt"));
    EXPECT_THAT(m_session.getRecordedMessages(), ElementsAre(L"Unknown error when exporting data!"));
    // The second object reports 1 x 100 / 3 = 33 and then fails; the third is not begun, while the
    // file of the first stays.
    EXPECT_THAT(m_session.getProgress(), ElementsAre(0, 33));
    EXPECT_FALSE(m_plugIn.isRunning());
}

TEST_F(CurveTextRunTest, ACancelCompletesTheObjectInHandAndStillRefuses)
{
    void* first = addCurve(1);
    addCurve(2);
    addCurve(3);
    addImage(4, L"/data/Image_0001.zelb");
    // The hook fires while the writer asks for the sample name of the first curve, so the cancel
    // arrives in the middle of that object.
    m_session.setSampleNameHook([&](void* bricklet) {
        if (bricklet == first) {
            m_plugIn.cancel();
        }
    });
    // A cancelled run still counts as successful; false is what the failing object above gives.
    EXPECT_TRUE(run());
    EXPECT_THAT(files(), ElementsAre("Sample--1_1-I(V).txt"));
    EXPECT_EQ(CurveTextOutTests::readFile(m_folder.path() / "Sample--1_1-I(V).txt").substr(0, 12), "# Curve Data");
    EXPECT_THAT(m_session.getRecordedMessages(), ElementsAre(L"Cannot export >/data/Image_0001.zelb" + refusalEnd));
    EXPECT_THAT(m_session.getProgress(), ElementsAre(0));
    EXPECT_FALSE(m_plugIn.isRunning());
}

TEST_F(CurveTextRunTest, ACreationFailureLeavesTheRunGoing)
{
    addCurve(1);
    addCurve(2);
    const std::filesystem::path existing = m_folder.path() / "Sample--1_1-I(V).txt";
    writeTextFile(existing.string(), "old");
    // No readConfiguration call is needed here, because runExport reads the keys itself.
    const ScopedSetting overwrite(CurveTextOut::overwriteKey, false);
    EXPECT_TRUE(run());
    EXPECT_EQ(CurveTextOutTests::readFile(existing), "old");
    EXPECT_THAT(files(), ElementsAre("Sample--1_1-I(V).txt", "Sample--2_1-I(V).txt"));
    EXPECT_THAT(m_session.getRecordedMessages(),
                ElementsAre(L"Unable to create output file >" + existing.wstring() + L"<: File does already exist"));
    // The 50 shows that the second curve was handed over although the first could not be created.
    EXPECT_THAT(m_session.getProgress(), ElementsAre(0, 50));
}

TEST_F(CurveTextRunTest, HostileNamesStayOneFileInTheTargetFolder)
{
    struct Case {
        std::wstring group;
        std::wstring file;
    };
    // Group and file both enter the file name. The cases bring separators, parent folder parts and
    // empty strings into it.
    const Case cases[] = {
        {L"../../escape", L"/data/Sample_0001.zelb"},
        {L"a/b", L"/data/../x/Name_0001.zelb"},
        {L"", L""},
        {L"..", L"/data/.._0001.zelb"},
    };
    int run = 1;
    for (const Case& c : cases) {
        // A run cycle of its own, 1 to 4, keeps the names distinct even where group and file are
        // empty.
        FakeSession::Bricklet bricklet = makeCurveBricklet(forceCurve, run++, {1, 2});
        bricklet.channelGroup = c.group;
        bricklet.file = c.file;
        m_session.add(bricklet);
    }
    // The local counter hides the member function, hence this->.
    EXPECT_TRUE(this->run());
    // A file that landed outside the folder, or two that shared a name, would lower the count.
    EXPECT_EQ(files().size(), std::size(cases));
    // A separator left in a name would show up here as a subfolder, which is not a regular file.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.path())) {
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
    }
    EXPECT_THAT(m_session.getRecordedMessages(), IsEmpty());
}

}  // namespace
