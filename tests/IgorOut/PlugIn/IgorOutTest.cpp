// The IGOR export plug-in as the session loads it, its flags and keys, and the operations its
// writers share: file stems, wave names, the end of every note, and opening and closing wave files.
#include "PlugIns/IgorOut/PlugIn/IgorOut.h"
#include "IgorOut/IgorOutTestSupport.h"
#include "PlugIns/IgorOut/Layout/WaveLayout.h"
#include "PlugIns/IgorOut/WaveFile/IgorWaveFile.h"

#include "Foundation/Session/Session.h"
#include "Support/PlugInModule.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <memory>

namespace {

using IgorOutTests::ScopedSetting;
using PlugIn::IgorOut;

// The installation is built before the session, so the module is in place when the session looks
// for plug-ins. It is also destroyed after the session, because locals go in reverse order.
TEST(IgorOutModule, TheSessionLoadsTheModuleAsAnExporter)
{
    const ModuleInstallation installation({{IGOROUT_MODULE, "IgorOut.so"}});

    Kestrelle::Session session(true);
    // Checked ahead of the plug-in list, so a module that fails to load shows the session's own
    // message first.
    EXPECT_THAT(session.getMessages(), testing::IsEmpty());
    const std::vector<Kestrelle::Session::PlugInInfo> plugIns = session.getPlugInInfo();
    // The size is asserted, not just expected, because the lines below index element 0, which an
    // empty list does not have.
    ASSERT_EQ(plugIns.size(), 1u);
    EXPECT_EQ(plugIns[0].name, L"IgorOut");
    EXPECT_EQ(plugIns[0].version, L"v142101");
    EXPECT_EQ(plugIns[0].producer, L"Tavora");
    EXPECT_EQ(plugIns[0].type, L"Exporter");
    EXPECT_TRUE(plugIns[0].loaded);
}

TEST(IgorOutModule, TheFactoryIsAllTheModuleExports)
{
    // RTLD_NOW resolves every undefined function here, so a missing dependency fails at this line
    // with a dlerror text and not in a later call. RTLD_LOCAL keeps the module's symbols out of
    // the lookup of libraries loaded later.
    void* module = ::dlopen(IGOROUT_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    // The lookup uses the plain name, so the factory needs C linkage. The cast is unchecked: its
    // signature has to agree with CreateInstanceFunction.
    const auto create = reinterpret_cast<PlugIn::CreateInstanceFunction>(::dlsym(module, "createInstance"));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(::dlsym(module, "_ZN6PlugIn7IgorOut15readConfigurationEv"), nullptr);
    // The caller owns what the factory returns and deletes it through the base class.
    std::unique_ptr<PlugIn::PlugInBase> plugIn(create());
    ASSERT_NE(plugIn, nullptr);
    std::wstring name, version, producer;
    plugIn->getInfo(&name, &version, &producer);
    EXPECT_EQ(name + L" " + version + L" " + producer, L"IgorOut v142101 Tavora");
    EXPECT_EQ(plugIn->getTypeCode(), 0);
    plugIn->cancel();
    // The instance has to go before dlclose: its destructor and virtual table live in the module,
    // and deleting it after the unload would call into unmapped code.
    plugIn.reset();
    ::dlclose(module);
}

TEST(IgorOutPlugIn, ANewPlugInIsIdleWithTheDefaultFlags)
{
    IgorOut plugIn;
    EXPECT_FALSE(plugIn.isRunning());
    EXPECT_TRUE(plugIn.isOverwriteEnabled());
    EXPECT_FALSE(plugIn.isRawExport());
    EXPECT_TRUE(plugIn.isSotConcatenate());
    EXPECT_FALSE(plugIn.isSpsAverage());
    EXPECT_FALSE(plugIn.isCreatorInfoSuppressed());
    EXPECT_EQ(plugIn.getSession(), nullptr);
    // Cancelling with no session set and no run started has to be harmless and leave the plug-in
    // idle.
    plugIn.cancel();
    EXPECT_FALSE(plugIn.isRunning());
}

// The flags are read from the settings during runExport and kept in the plug-in. The getters are
// therefore called after the block, when the settings are back to their other values, and still
// give those of the run.
TEST(IgorOutPlugIn, ARunReadsItsKeysAndEndsIdle)
{
    FakeSession session;
    IgorOut plugIn;
    {
        // Each setting takes the opposite of the default for the length of the block. The third
        // argument is the value in force afterwards, as the second run shows.
        ScopedSetting overwrite(IgorOut::overwriteKey, false, true);
        ScopedSetting raw(IgorOut::rawExportKey, true, false);
        ScopedSetting sps(IgorOut::spsAverageKey, true, false);
        ScopedSetting sot(IgorOut::sotConcatenateKey, false, true);
        ScopedSetting creator(IgorOut::suppressCreatorInfoKey, true, false);
        plugIn.runExport(&session, L"/target", session.selection());
    }
    EXPECT_FALSE(plugIn.isRunning());
    EXPECT_FALSE(plugIn.isOverwriteEnabled());
    EXPECT_TRUE(plugIn.isRawExport());
    EXPECT_TRUE(plugIn.isSpsAverage());
    EXPECT_FALSE(plugIn.isSotConcatenate());
    EXPECT_TRUE(plugIn.isCreatorInfoSuppressed());
    // The session pointer and the target folder also outlast the run, so the session has to live
    // as long as anything may still use them.
    EXPECT_EQ(plugIn.getSession(), &session);
    EXPECT_EQ(plugIn.getTargetFolder(), L"/target");

    // The next run reads them again.
    plugIn.runExport(&session, L"/other", session.selection());
    EXPECT_TRUE(plugIn.isOverwriteEnabled());
    EXPECT_FALSE(plugIn.isRawExport());
    EXPECT_TRUE(plugIn.isSotConcatenate());
}

// Gives the plug-in a session and a target folder directly, so its file and note operations can be
// called without runExport. The flags then keep their defaults until a test calls
// readConfiguration.
class IgorOutFilesTest : public testing::Test {
protected:
    IgorOutFilesTest()
    {
        m_plugIn->setSession(&m_session);
        m_plugIn->setTargetFolder(Base::String(m_folder.path().string(), false));
    }

    // Adds a bricklet with run cycle 3 and scan cycle 1, which appear as 3_1 in file stems and as
    // 3-1 in wave names. The returned handle is what the plug-in's naming methods take.
    void* addBricklet(const std::wstring& file, const std::wstring& dataFile, const std::wstring& group)
    {
        FakeSession::Bricklet bricklet;
        bricklet.file = file;
        bricklet.dataFile = dataFile;
        bricklet.channelGroup = group;
        bricklet.runCycle = 3;
        bricklet.scanCycle = 1;
        return m_session.add(bricklet);
    }

    // Members are destroyed in reverse order, so the plug-in goes first, while the session it
    // points to and the folder still exist.
    TemporaryFolder m_folder;
    FakeSession m_session;
    // Behind a pointer: the plug-in interface lets its destructor throw, a test fixture's may not.
    std::unique_ptr<IgorOut> m_plugIn = std::make_unique<IgorOut>();
};

TEST_F(IgorOutFilesTest, FileStemsNameDataFileCyclesAndTheFullChannelGroup)
{
    struct Case {
        std::wstring file, dataFile, group, stem;
    };
    // Without a usable data file the stem comes from the file: folder, extension and the last five
    // characters go, so scan_0001 gives scan, then two dashes, the cycles and the group. ab_1 has
    // only four characters and leaves nothing, hence --3_1-Z. The data file scan_0002.part.zelb
    // gives scan_0002 and no cycles, while scan_0002.zelb changes nothing. The backslash path is
    // split like the others.
    const Case cases[] = {
        {L"/data/scan_0001.zelb", L"", L"Z", L"scan--3_1-Z"},
        {L"/data/scan_0001.zelb", L"/data/scan_0001.zelb", L"I.fwd", L"scan--3_1-I.fwd"},
        {L"/data/scan_0001.zelb", L"/data/scan_0002.part.zelb", L"I.fwd", L"scan_0002-I.fwd"},
        {L"/data/scan_0001.zelb", L"/data/scan_0002.zelb", L"I.fwd", L"scan--3_1-I.fwd"},
        {L"C:\\results\\day_0001.zelb", L"", L"Z", L"day--3_1-Z"},
        {L"/data/ab_1.zelb", L"", L"Z", L"--3_1-Z"},
        {L"/data/noextension_0001", L"", L"Z", L"noextension--3_1-Z"},
    };
    for (const Case& c : cases) {
        void* bricklet = addBricklet(c.file, c.dataFile, c.group);
        // The session joins folder and stem here too, so the test does not depend on how the path
        // is put together.
        EXPECT_EQ(m_plugIn->makeFileStem(bricklet), m_session.makePath(m_plugIn->getTargetFolder(), c.stem))
            << Base::String(c.file).getString(false);
    }
    EXPECT_EQ(m_plugIn->makeWaveBaseName(addBricklet(L"/data/a_0001.zelb", L"", L"I.fwd")), L"I.fwd 3-1");
}

TEST_F(IgorOutFilesTest, EveryNoteEndsWithTheCreatorAndTheRawModeLines)
{
    // Passed without a line end: the trailer adds the carriage return itself.
    const char* rawLine = "ATTENTION: raw export mode enabled!";
    struct Case {
        bool suppress, raw;
        std::string trailer;
    };
    // The two flags act independently. With both lines present the creator comes first, and with
    // neither the trailer is empty, without a stray carriage return.
    const Case cases[] = {
        {false, false, "Export created by IgorOut v142101\r"},
        {true, false, ""},
        {false, true, "Export created by IgorOut v142101\rATTENTION: raw export mode enabled!\r"},
        {true, true, "ATTENTION: raw export mode enabled!\r"},
    };
    for (const Case& c : cases) {
        ScopedSetting suppress(IgorOut::suppressCreatorInfoKey, c.suppress, false);
        ScopedSetting raw(IgorOut::rawExportKey, c.raw, false);
        // Needed in each round, because makeNoteTrailer goes by the flags last read and not by the
        // settings themselves.
        m_plugIn->readConfiguration();
        EXPECT_EQ(m_plugIn->makeNoteTrailer(rawLine), c.trailer);
    }
}

// A wave file that was not written completely does not stay behind; an existing file is kept
// without the overwrite permission.
TEST_F(IgorOutFilesTest, WaveFilesAreCreatedOnlyWhereAllowedAndRemovedUnlessComplete)
{
    const Base::String path(m_folder.file("wave.ibw"), false);
    FILE* file = nullptr;
    ASSERT_TRUE(m_plugIn->createWaveFile(path, &file));
    std::fputs("complete", file);
    // The last argument is the caller's word that everything was written. Closing also sets the
    // caller's pointer to null, so it can't be used or closed twice.
    EXPECT_TRUE(m_plugIn->closeWaveFile(path, &file, true));
    EXPECT_EQ(file, nullptr);
    EXPECT_TRUE(std::filesystem::exists(m_folder.file("wave.ibw")));

    {
        ScopedSetting overwrite(IgorOut::overwriteKey, false, true);
        // The flag read here stays off after the block has ended, until the configuration is read
        // again further down.
        m_plugIn->readConfiguration();
    }
    EXPECT_FALSE(m_plugIn->createWaveFile(path, &file));
    EXPECT_EQ(file, nullptr);
    ASSERT_EQ(m_session.getMessages().size(), 1u);
    // Only the start is compared, since the reason after the colon may vary with the system.
    EXPECT_THAT(Base::String(m_session.getMessages()[0]).getString(false),
                testing::StartsWith("Unable to create output file >" + m_folder.file("wave.ibw") + "<: "));
    // The old content proves that the refused call did not open the file for writing, which would
    // have emptied it.
    EXPECT_EQ(readTextFile(m_folder.file("wave.ibw")), "complete");
    m_plugIn->readConfiguration();

    const Base::String partial(m_folder.file("partial.ibw"), false);
    ASSERT_TRUE(m_plugIn->createWaveFile(partial, &file));
    std::fputs("half", file);
    EXPECT_FALSE(m_plugIn->closeWaveFile(partial, &file, false));
    EXPECT_EQ(file, nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("partial.ibw")));

    // A write error that only shows in the stream's state.
    const Base::String failed(m_folder.file("failed.ibw"), false);
    ASSERT_TRUE(m_plugIn->createWaveFile(failed, &file));
    char byte = 0;
    EXPECT_EQ(std::fread(&byte, 1, 1, file), 0u);  // reading a stream opened for writing sets its error
    // The caller claims completeness, but the error state of the stream overrules it and the file
    // is removed.
    EXPECT_FALSE(m_plugIn->closeWaveFile(failed, &file, true));
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("failed.ibw")));

    EXPECT_FALSE(m_plugIn->closeWaveFile(failed, &file, true));  // no file: nothing to close
}

TEST_F(IgorOutFilesTest, TheWaveNoteStartsWithTheWaveNameAndStaysInTheAnsiCodePage)
{
    // The micro sign has to come out as the single byte b5, where UTF-8 would give two. The name
    // gets its carriage return from makeWaveNote, while the two texts bring their own. The raw
    // line is passed but left out, as raw mode is off.
    EXPECT_EQ(m_plugIn->makeWaveNote(L"I 3-1 \u00b5", "Channel: I\r", "Stripped lines: 2\r", "raw!"),
              "I 3-1 \xb5\rChannel: I\rStripped lines: 2\rExport created by IgorOut v142101\r");
}

// One wave file from a layout: refused before a file exists, removed when any write fails.
TEST_F(IgorOutFilesTest, AWaveFileIsWrittenWholeOrNotAtAll)
{
    PlugIn::WaveLayout layout(nullptr, nullptr);
    layout.dimensionCount = 1;
    layout.pointsPerLine = 2;
    const std::vector<double> values = {1.0, 2.0};
    const auto writeValues = [&](PlugIn::IgorWaveFile& wave, FILE* file) {
        return wave.writeBytes(file, values.size() * sizeof(double), values.data());
    };
    // Calls prepare anew for each use, so the wave sees the layout as last changed. A plain return
    // of the wave would give back a copy; std::ref keeps the caller's object, whose note is read
    // afterwards.
    const auto prepared = [&](PlugIn::IgorWaveFile& wave) {
        wave.prepare(&layout, L"w", false);
        wave.setNote(m_plugIn->makeWaveNote(L"w", "", "", nullptr));
        return std::ref(wave);
    };

    const Base::String path(m_folder.file("w.ibw"), false);
    PlugIn::IgorWaveFile wave;
    EXPECT_EQ(m_plugIn->writeWaveFile(path, prepared(wave), writeValues), IgorOut::WaveWritten);
    // 384 bytes of headers, two doubles of 8 bytes each, then the note. The layout has no long
    // units, so nothing follows it.
    EXPECT_EQ(std::filesystem::file_size(m_folder.file("w.ibw")), 384u + 16u + wave.getNote().size());

    const Base::String failed(m_folder.file("failed.ibw"), false);
    PlugIn::IgorWaveFile failing;
    EXPECT_EQ(m_plugIn->writeWaveFile(failed, prepared(failing),
                                      [](PlugIn::IgorWaveFile&, FILE*) { return PlugIn::IgorWaveFile::writeError; }),
              IgorOut::WaveWriteFailed);
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("failed.ibw")));

    PlugIn::IgorWaveFile throwing;
    // The exception reaches the caller unchanged, but only after the half-written file has been
    // closed and removed.
    EXPECT_THROW(m_plugIn->writeWaveFile(failed, prepared(throwing),
                                         [](PlugIn::IgorWaveFile&, FILE*) -> int { throw std::bad_alloc(); }),
                 std::bad_alloc);
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("failed.ibw")));

    // Zero dimensions, and two dimensions without a direction, are refused before any file is
    // created. That is a different result from a failed write.
    layout.dimensionCount = 0;
    PlugIn::IgorWaveFile refused;
    EXPECT_EQ(m_plugIn->writeWaveFile(failed, prepared(refused), writeValues), IgorOut::WaveRefused);
    layout.dimensionCount = 2;  // and no direction selected
    EXPECT_EQ(m_plugIn->writeWaveFile(failed, prepared(refused), writeValues), IgorOut::WaveRefused);
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("failed.ibw")));
    // Up to here no outcome has left a message: neither the success, the failed write, the
    // exception nor the refusals.
    EXPECT_THAT(m_session.getMessages(), testing::IsEmpty());

    // The layout has to be valid again, or the refusal would come before the attempt to create the
    // file.
    layout.dimensionCount = 1;
    {
        ScopedSetting overwrite(IgorOut::overwriteKey, false, true);
        m_plugIn->readConfiguration();
    }
    const auto before = std::filesystem::file_size(m_folder.file("w.ibw"));
    PlugIn::IgorWaveFile existing;
    EXPECT_EQ(m_plugIn->writeWaveFile(path, prepared(existing), writeValues), IgorOut::WaveNotCreated);
    EXPECT_EQ(std::filesystem::file_size(m_folder.file("w.ibw")), before);
    EXPECT_EQ(m_session.getMessages().size(), 1u);
}

}  // namespace
