// The MultiPak exporter base over the fake session: file names and writing, the refusals before and
// after the session creates a file, and the shared header fillers.
#include "PlugIns/MultiPakOut/Exporters/ExporterBase.h"
#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"

#include "Base/Core/PackageName.h"
#include "Base/Names/UserManager.h"
#include "Support/FakeSession.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/MultiPakRead.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

using PlugIn::ExporterBase;
using PlugIn::MultiPakFile;
using PlugIn::MultiPakHeader;
using PlugIn::MultiPakRegionDescriptor;
using testing::ElementsAre;
using testing::ElementsAreArray;

void loginOnce()
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
}

// Counts the files the exporters ask it to create.
class CountingSession : public FakeSession {
public:
    bool createOutputFile(std::wstring path, bool binary, bool overwrite, FILE** file, bool throwOnError) override
    {
        ++created;
        return FakeSession::createOutputFile(std::move(path), binary, overwrite, file, throwOnError);
    }
    int created = 0;
};

class TestExporter : public ExporterBase {
public:
    TestExporter(Kestrelle::Session* session, PlugIn::BrickletInfo info)
        : ExporterBase(session, &m_running), m_info(std::move(info))
    {
    }
    const PlugIn::BrickletInfo& getBrickletInfo() const override { return m_info; }
    void* getBricklet() const override { return m_info.getBricklet(); }

private:
    bool m_running = true;
    PlugIn::BrickletInfo m_info;
};

// A complete file of one block holding the values.
MultiPakFile completeFile(const std::vector<double>& values, const wchar_t* type = L"SPECTRUM")
{
    MultiPakFile file;
    file.header[L"Platform"] = L"PC";
    file.header[L"Technique"] = L"XPS";
    file.header[L"FileType"] = type;
    file.header[L"FileDate"] = L"2026 01 15";
    file.header[L"NoSpectralReg"] = L"1";
    file.header[L"NoSpatialArea"] = L"1";
    ExporterBase::setBinaryHeaderWords(file, 1);
    MultiPakRegionDescriptor descriptor;
    descriptor.blockNumber = 1;
    descriptor.extents = {static_cast<uint32_t>(values.size()), 1, 1};
    descriptor.byteCount = static_cast<uint32_t>(values.size() * 8);
    ExporterBase::setRegionDataOffsets(file, {descriptor});
    file.dataBlocks = {MultiPakFile::toBlock(values)};
    return file;
}

class ExporterBaseTest : public testing::Test {
protected:
    ExporterBaseTest()
    {
        loginOnce();
        FakeSession::Bricklet bricklet;
        bricklet.file = L"/data/Sample_0001.zelb";
        bricklet.runCycle = 3;
        bricklet.scanCycle = 2;
        bricklet.channelGroup = L"ESp.Counts";
        bricklet.metaData = {L"Quorvex", L"4.2.1-rc2", L"Jane Doe", L"jdoe"};
        bricklet.creationTime.tm_year = 2012 - 1900;
        bricklet.creationTime.tm_mon = 2;
        bricklet.creationTime.tm_mday = 7;
        m_bricklet = session.add(bricklet);
    }

    PlugIn::BrickletInfo record(const wchar_t* technique = L"xps") const
    {
        PlugIn::BrickletInfo info;
        info.setTechnique(technique);
        info.setBricklet(m_bricklet);
        info.setChannelGroupName(L"ESp.Counts");
        info.setRunCycleCount(3);
        info.setScanCycleCount(2);
        info.setParentResultFileSpec(L"/data/Sample_0001.zelb");
        return info;
    }
    std::string fileIn(const std::string& name) const { return folder.file(name); }

    CountingSession session;
    TemporaryFolder folder;
    void* m_bricklet = nullptr;
};

TEST_F(ExporterBaseTest, OneFileOrOneFilePerExtraFile)
{
    const struct {
        size_t extraFiles;
        const wchar_t* suffix;
        std::vector<std::string> names;
    } cases[] = {
        {0, L"", {"Sample--3_2-ESp.spe"}},
        {0, L"_P", {"Sample--3_2-ESp_P.spe"}},
        {2, L"_P", {"Sample--3_2-ESp_P_1.spe", "Sample--3_2-ESp_P_2.spe"}},
        {3, L"", {"Sample--3_2-ESp_1.spe", "Sample--3_2-ESp_2.spe", "Sample--3_2-ESp_3.spe"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.names.front());
        TemporaryFolder target;
        TestExporter exporter(&session, record());
        exporter.getFile() = completeFile({-1.0});
        for (size_t i = 0; i < entry.extraFiles; ++i) {
            exporter.getExtraFiles().push_back(completeFile({static_cast<double>(i + 1), 0.5}));
        }
        const std::vector<Base::String> written =
            exporter.writeOutputFiles(record(), target.path().wstring(), entry.suffix, L".spe", true);
        std::vector<std::string> names;
        for (const auto& file : std::filesystem::directory_iterator(target.path())) {
            names.push_back(file.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, entry.names);
        ASSERT_EQ(written.size(), entry.names.size());
        for (size_t i = 0; i < written.size(); ++i) {
            // The embedded file only without extra files.
            const std::vector<double> expected =
                entry.extraFiles == 0 ? std::vector<double>{-1.0} : std::vector<double>{i + 1.0, 0.5};
            expectReaderAccepts(written[i].getString(false), {expected});
        }
    }
}

TEST_F(ExporterBaseTest, AFileWithoutAMandatoryFieldIsRefusedBeforeTheSessionIsAsked)
{
    TestExporter exporter(&session, record());
    MultiPakFile file = completeFile({1.0});
    file.header[L"FileDate"] = L"";
    LogCapture capture;
    EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>(
                  [&] { exporter.writeFile(Base::String(fileIn("x.spe"), false), true, file); }),
              L"Some mandatory parameters are missing.");
    EXPECT_THAT(LogTexts::traced(capture),
                ElementsAre("Error: Some mandatory parameters are missing. - line 148 in ExporterBase",
                            "Error: Some mandatory parameters are missing."));
    EXPECT_EQ(session.created, 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(ExporterBaseTest, DescriptorsThatDoNotTileTheDataAreRefusedBeforeTheSessionIsAsked)
{
    TestExporter exporter(&session, record());
    std::vector<std::function<void(MultiPakFile&)>> faults = {
        [](MultiPakFile& file) { file.regionDescriptors[0].byteCount += 8; },
        [](MultiPakFile& file) { file.regionDescriptors[0].dataOffset = 120; },
        [](MultiPakFile& file) { file.dataBlocks.push_back({}); },
        [](MultiPakFile& file) { file.binaryHeader.words[1] = 2; },
    };
    for (size_t i = 0; i < faults.size(); ++i) {
        SCOPED_TRACE(i);
        MultiPakFile file = completeFile({1.0, 2.0});
        faults[i](file);
        EXPECT_EQ(thrownMessage([&] { exporter.writeFile(Base::String(fileIn("x.spe"), false), true, file); }),
                  L"Invalid data.");
    }
    EXPECT_EQ(session.created, 0);
}

TEST_F(ExporterBaseTest, RefusalsOfTheSessionAndOfTheDiskNameTheReasonAndLeaveNoShortFile)
{
    TestExporter exporter(&session, record());
    const std::string existing = fileIn("present.spe");
    writeTextFile(existing, "keep");
    const Base::String existingName(existing, false);
    EXPECT_EQ(thrownMessage([&] { exporter.writeFile(existingName, false, completeFile({1.0})); }),
              L"Unable to create output file >" + existingName + L"<: File does already exist");
    EXPECT_EQ(readTextFile(existing), "keep");

    // Overwriting allowed: the file is replaced.
    exporter.writeFile(existingName, true, completeFile({2.0}));
    expectReaderAccepts(existing, {{2.0}});

    // The file system refuses to let the file grow past a limit: the short file goes again.
    const std::string big = fileIn("big.lin");
    const Base::String bigName(big, false);
    const MultiPakFile large = completeFile(std::vector<double>(100000, 1234.5));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 256 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const Base::String thrown = thrownMessage([&] { exporter.writeFile(bigName, true, large); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(thrown, L"Unable to create output file >" + bigName + L"<: Error accessing the output file.");
    EXPECT_FALSE(std::filesystem::exists(big));

    exporter.writeFile(bigName, true, large);
    expectReaderAccepts(big, {std::vector<double>(100000, 1234.5)});
}

TEST_F(ExporterBaseTest, DataOffsetsFollowTheDescriptorsAndNeverWrap)
{
    MultiPakFile file;
    ExporterBase::setBinaryHeaderWords(file, 3);
    EXPECT_THAT(file.binaryHeader.words, ElementsAre(1u, 3u, 288u, 16u));
    std::vector<MultiPakRegionDescriptor> descriptors(3);
    descriptors[0].byteCount = 40;
    descriptors[1].byteCount = 40;
    descriptors[2].byteCount = 8040;
    ExporterBase::setRegionDataOffsets(file, descriptors);
    ASSERT_EQ(file.regionDescriptors.size(), 3u);
    EXPECT_EQ(file.regionDescriptors[0].dataOffset, 304u);
    EXPECT_EQ(file.regionDescriptors[1].dataOffset, 344u);
    EXPECT_EQ(file.regionDescriptors[2].dataOffset, 384u);

    descriptors[0].byteCount = 0xfffffff0u;
    descriptors[1].byteCount = 0x100u;
    EXPECT_EQ(
        thrownMessage<PlugIn::MultiPakOut_Exception>([&] { ExporterBase::setRegionDataOffsets(file, descriptors); }),
        L"The data are too large for a MultiPak file: data offset exceeds 4294967295.");
    EXPECT_EQ(PlugIn::toDescriptorWord(0xffffffffull, L"byte count"), 0xffffffffu);
    EXPECT_THROW(PlugIn::toDescriptorWord(0x100000000ull, L"byte count"), PlugIn::MultiPakOut_Exception);
}

TEST_F(ExporterBaseTest, SoftwareVersionDatesAndAcquisitionFile)
{
    const struct {
        std::wstring name;
        std::wstring version;
        std::wstring expected;
    } cases[] = {
        {L"Abcdefghijklmnopq", L"1.0", L"Abcdefghijklmno"},  // 17 characters: the first 15
        {L"Abcdef", L"2.1.3-beta", L"Abcdef 2.1.3"},  // 12 characters
        {L"Abcdefghi", L"2.1.3", L"Abcdefghi 2.1.3"},  // exactly 15
        {L"Abcdefghij", L"2.1.3", L"Abcdefghij"},  // 16: the name alone
        {L"Quorvex", L"-7", L"Quorvex "},
    };
    for (const auto& entry : cases) {
        FakeSession::Bricklet bricklet;
        bricklet.metaData = {entry.name, entry.version, L"", L""};
        void* handle = session.add(bricklet);
        TestExporter exporter(&session, record());
        EXPECT_EQ(exporter.getSoftwareVersion(handle), entry.expected);
    }

    TestExporter exporter(&session, record());
    EXPECT_EQ(exporter.getAcquisitionDate(m_bricklet), L"2012 03 07");
    EXPECT_EQ(exporter.getAcqFilename(m_bricklet), L"Sample_0001.zelb");
    EXPECT_EQ(exporter.getOperator(m_bricklet), L"jdoe");
    // Local time (central Europe in the tests): 23:30 UTC on new year's eve is already the new year.
    const struct {
        std::time_t utc;
        const wchar_t* date;
    } clocks[] = {{1768469400, L"2026 01 15"}, {1798759800, L"2027 01 01"}};
    for (const auto& clock : clocks) {
        exporter.setClock([&] { return std::chrono::system_clock::from_time_t(clock.utc); });
        EXPECT_EQ(exporter.getFileDate(), clock.date);
    }
}

TEST_F(ExporterBaseTest, FileDescriptionKinds)
{
    const struct {
        int kind;
        const wchar_t* value;
    } cases[] = {{0, L"P -Au film"},           {1, L"B -Au film"},   {2, L"B1 -Au film"},
                 {3, L"B2 -Au film"},          {4, L"P-B -Au film"}, {5, L"(P-B)/B -Au film"},
                 {6, L"(P-B)/(P+B) -Au film"}, {7, L"Au film"},      {-1, L"Au film"}};
    for (const auto& entry : cases) {
        MultiPakHeader header;
        header[L"FileDesc"] = L"Au film";
        ExporterBase::prependFileDescKind(header, entry.kind);
        EXPECT_EQ(header[L"FileDesc"], entry.value) << entry.kind;
    }
    MultiPakHeader header;
    ExporterBase::prependFileDesc(header, L"first");
    ExporterBase::prependFileDesc(header, L"second ");
    EXPECT_EQ(header[L"FileDesc"], L"second first");
}

TEST_F(ExporterBaseTest, SourceAndBeamFieldsByTechnique)
{
    Base::ESpESCAScanParameters scan;
    scan._excitationSourceLabel = L"Al";
    scan._xRayPower = 200.0;
    scan._electronSourceEnergy = 3000.0;
    scan._electronSourceCurrent = 0.5;
    Base::ESpDEMScanParameters dem;
    dem._excitationSource = L"Mg";
    dem._xRayPower = 1486.6;
    const struct {
        const wchar_t* technique;
        std::vector<std::wstring> watt;  // XraySource, XrayPower
        std::vector<std::wstring> plain;  // the same from the DEM record
        std::vector<std::wstring> beam;  // EBeamEnergy, EBeamCurrent
    } cases[] = {
        {L"xps", {L"Al", L"200 W"}, {L"Mg", L"1486.5999999999999091"}, {L"", L""}},
        {L"aes", {L"", L""}, {L"", L""}, {L"3 keV", L"500000000 nA"}},
        {L"ups", {L"", L""}, {L"", L""}, {L"", L""}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(Base::String(entry.technique).getString(false));
        TestExporter exporter(&session, record(entry.technique));
        MultiPakHeader header;
        header[L"XrayBeamDiameter"] = L"1 mm";
        header[L"EBeamDiameter"] = L"2 mm";
        exporter.setXraySourceFieldsWatt(header, scan);
        EXPECT_EQ(std::vector<std::wstring>({header[L"XraySource"], header[L"XrayPower"]}), entry.watt);
        EXPECT_TRUE(header[L"XrayBeamDiameter"].empty());
        exporter.setEBeamFields(header, scan);
        EXPECT_EQ(std::vector<std::wstring>({header[L"EBeamEnergy"], header[L"EBeamCurrent"]}), entry.beam);
        EXPECT_EQ(header[L"EBeamDiameter"].empty(), !entry.beam[0].empty());
        MultiPakHeader demHeader;
        exporter.setXraySourceFields(demHeader, dem);
        EXPECT_EQ(std::vector<std::wstring>({demHeader[L"XraySource"], demHeader[L"XrayPower"]}), entry.plain);
    }

    Base::ESpConfigParameters config;
    config._samplePositionX = 1.25;
    config._samplePositionY = -3.0;
    config._samplePositionZ = 1000.04;
    config._sampleSurfaceNormalTheta = 30.0;
    config._sampleSurfaceNormalPhi = 45.96;
    MultiPakHeader header;
    ExporterBase::setStagePosition(header, config);
    EXPECT_EQ(header[L"StagePosition"], L"1.2 -3.0 1000.0 30.0 46.0");
}

Base::ESpConfigParameters commentedConfig()
{
    Base::ESpConfigParameters config;
    config._creationComment = {L"first line", L""};
    config._dataComments = {{L"  Au film ", L"   "}, {L"second comment"}};
    config._sourceComment = L"source";
    config._spectrometerComment = L"spectrometer";
    config._entranceSlit = L"1";
    config._exitSlit = L"2";
    config._aperture = 4;
    config._sourcePhi = 12.0;
    config._sourceTheta = 54.5;
    config._counterDeadTime = 0.125;
    config._xRayVoltage = 15000.0;
    config._ionSourceEnergy = 1000.0;
    config._ionSourceCurrent = 0.25;
    config._scatteringAngle = 135.0;
    config._ion = L"He+";
    return config;
}

TEST_F(ExporterBaseTest, CommentLinesInOrder)
{
    const std::vector<std::wstring> start = {L"CREATION COMMENT START",
                                             L"first line",
                                             L"",
                                             L"CREATION COMMENT END",
                                             L"DATA COMMENT START",
                                             L"  Au film ",
                                             L"   ",
                                             L"second comment",
                                             L"DATA COMMENT END",
                                             L"Source Comment: source",
                                             L"Spectrometer Comment: spectrometer"};
    const std::vector<std::wstring> angles = {L"Source Phi: 12", L"Source Theta: 54.5", L"Counter Dead Time: 0.125"};
    const struct {
        const wchar_t* technique;
        std::vector<std::wstring> slits;
        std::vector<std::wstring> source;
    } cases[] = {
        {L"xps", {L"Entrance Slit: 1 mm dia", L"Exit Slit: 5 x 11 mm"}, {L"X-Ray Voltage: 15000"}},
        {L"xps_tolvik", {L"Aperture: 4", L"Exit Slit: 5 x 11 mm"}, {L"X-Ray Voltage: 15000"}},
        {L"iss",
         {L"Entrance Slit: 1 mm dia", L"Exit Slit: 5 x 11 mm"},
         {L"Ion Source Energy: 1000", L"Ion Source Current: 0.25", L"Ion Scattering Angle: 135", L"Ion: He+"}},
        {L"aes", {L"Entrance Slit: 1 mm dia", L"Exit Slit: 5 x 11 mm"}, {}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(Base::String(entry.technique).getString(false));
        TestExporter exporter(&session, record(entry.technique));
        MultiPakHeader header;
        exporter.addComments(header, commentedConfig());
        std::vector<std::wstring> expected = start;
        expected.insert(expected.end(), entry.slits.begin(), entry.slits.end());
        expected.insert(expected.end(), angles.begin(), angles.end());
        expected.insert(expected.end(), entry.source.begin(), entry.source.end());
        const std::vector<Base::String>& lines = header.getList(L"Comment").values;
        EXPECT_EQ(std::vector<std::wstring>(lines.begin(), lines.end()), expected);
        EXPECT_EQ(header[L"FileDesc"], L"Au film second comment");
    }

    // Slit codes outside the tables, or no code at all, leave the label away.
    const struct {
        const wchar_t* entrance;
        const wchar_t* exit;
        const wchar_t* entranceLine;
        const wchar_t* exitLine;
    } slits[] = {{L"0", L"0", L"Entrance Slit: 1 x 12 mm", L"Exit Slit: 1 x 10 mm"},
                 {L"3", L"1", L"Entrance Slit: 6 mm dia", L"Exit Slit: 3 x 10 mm"},
                 {L"4", L"3", L"Entrance Slit: 6 x 12 mm", L"Exit Slit: "},
                 {L"7", L"-1", L"Entrance Slit: ", L"Exit Slit: "},
                 {L"", L"wide", L"Entrance Slit: ", L"Exit Slit: "}};
    for (const auto& slit : slits) {
        TestExporter exporter(&session, record(L"aes"));
        Base::ESpConfigParameters config;
        config._entranceSlit = slit.entrance;
        config._exitSlit = slit.exit;
        MultiPakHeader header;
        exporter.addComments(header, config);
        EXPECT_THAT(header.getList(L"Comment").values,
                    ElementsAre(slit.entranceLine, slit.exitLine, L"Source Phi: 0", L"Source Theta: 0",
                                L"Counter Dead Time: 0"));
        EXPECT_TRUE(header[L"FileDesc"].empty());
    }
}

TEST_F(ExporterBaseTest, LongDataCommentsStayWholeWhileTheDescriptionStopsGrowing)
{
    Base::ESpConfigParameters config;
    std::vector<Base::String> comment;
    for (int i = 0; i < 10000; ++i) {
        comment.push_back(L"line " + std::to_wstring(i) + L" of a long comment");
    }
    config._dataComments = {comment};
    TestExporter exporter(&session, record(L"aes"));
    MultiPakHeader header;
    header[L"FileDesc"] = L"kept";
    exporter.addComments(header, config);
    const std::vector<Base::String>& lines = header.getList(L"Comment").values;
    ASSERT_EQ(lines.size(), 10000u + 2u + 5u);
    EXPECT_EQ(lines[1], L"line 0 of a long comment");
    EXPECT_EQ(lines[10000], L"line 9999 of a long comment");
    // Lines are taken while the description is 255 characters or shorter: the first that passes it ends it.
    const Base::String& description = header[L"FileDesc"];
    EXPECT_GT(description.size(), 255u);
    EXPECT_LT(description.size(), 255u + 30u);
    EXPECT_EQ(description.rfind(L"kept line 0 of a long comment line 1 ", 0), 0u);

    // The whole header goes into a file that the reader accepts.
    MultiPakFile file = completeFile({1.0});
    file.header.getList(L"Comment") = header.getList(L"Comment");
    file.header[L"FileDesc"] = description;
    exporter.writeFile(Base::String(fileIn("long.spe"), false), true, file);
    const MultiPakRead read = readMultiPakFile(fileIn("long.spe"));
    EXPECT_EQ(read.values("Comment").size(), lines.size());
    expectReaderAccepts(fileIn("long.spe"), {{1.0}});
}

}  // namespace
