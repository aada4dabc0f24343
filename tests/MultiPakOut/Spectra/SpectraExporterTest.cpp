// The MultiPak sweep and snapshot exporters over units of the fake session and the real processors:
// the SPECTRUM and DEPTHPRO files they write (checked by the independent reader), their region lines,
// comments, the cancel flag and the units they refuse.
#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/MultiPakOut/Spectra/SnapshotExporter.h"
#include "PlugIns/MultiPakOut/Spectra/SweepExporter.h"
#include "PlugIns/Utilities/ESpProcessing/ChannelCorrections.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"

#include "Base/Names/UserManager.h"
#include "Support/ESpExportFixtures.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/MultiPakExportRun.h"
#include "Support/MultiPakRead.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ESpExport;
using testing::ElementsAre;

// Logs in once per process: an existing current user is kept, so the fixture can call this before
// each test without a second login.
void loginOnce()
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
}

// Works on its own copy, so the caller's counts stay unscaled. The product is formed from left to
// right, and the default second factor of 1.0 leaves the first product exactly as it was.
std::vector<double> scaled(std::vector<double> values, double first, double second = 1.0)
{
    for (double& value : values) {
        value = value * first * second;
    }
    return values;
}

// The processor's own result for the unit, as the exporter receives it.
template <class Processor> std::vector<double> processed(SpectraUnit& unit)
{
    // Runs a second processor over the same unit, so the expected counts do not come from the
    // exporter under test. EXPECT_TRUE does not stop the function: after a failed process() the
    // test goes on with whatever the result holds.
    Processor processor(&unit.session, unit.spectra.get());
    EXPECT_TRUE(processor.process());
    return processor.getResult().values;
}

// The header lines shared by every file of the fixtures' configuration (XPS, analyser at constant
// energy, the fixtures' sample and source settings), as key: value.
std::map<std::string, std::string> sharedHeader()
{
    return {{"Platform", "PC"},
            {"Technique", "XPS"},
            {"SoftwareVersion", "Quorvex 4.2.1"},
            {"FileDate", "2026 01 15"},
            {"AcqFileDate", "2012 03 07"},
            {"AcqFilename", "Sample_0001.zelb"},
            {"Operator", "jdoe"},
            {"StagePosition", "0.0 0.0 0.0 30.0 45.0"},
            {"SampleDesc", "Sample A"},
            {"XraySource", "Al"},
            {"XrayPower", "200 W"},
            {"SourceAnalyzerAngle", "54.75 d"},
            {"AnalyzerMode", "FAT"},
            {"AnalyzerWorkFcn", "4.25 eV"},
            {"IntensityRecal", "no"},
            {"IntensityCalCoeff", "20 0.5"},
            {"EnergyRecal", "no"},
            {"NoSpectralReg", "1"},
            {"FileDesc", "a data comment"}};
}

// Compares the whole set of single-valued header lines, so a surplus key fails the test just as a
// missing one does. The three keys that may repeat are left out and are compared by the tests as
// ordered lists. Each remaining line must contain ": "; without it the key would be the whole line
// and the substr for the value would throw std::out_of_range.
void expectHeader(const MultiPakRead& read, std::map<std::string, std::string> expected)
{
    std::map<std::string, std::string> singles;
    for (const std::string& line : read.headerLines) {
        const std::string key = line.substr(0, line.find(": "));
        if (key != "Comment" && key != "SpectralRegDef" && key != "SpatialAreaDef") {
            // A map would hide a repeated key by overwriting its value, so the repetition is
            // reported before the value is stored.
            EXPECT_EQ(singles.count(key), 0u) << key;
            singles[key] = line.substr(key.size() + 2);
        }
    }
    // insert() keeps an entry that is already there, so a value passed by the caller wins over the
    // shared one with the same key.
    for (auto& entry : sharedHeader()) {
        expected.insert(entry);
    }
    EXPECT_EQ(singles, expected);
}

// The fourteen comment lines that precede a spectra exporter's own, in file order, since they are
// compared as a vector. The data comment keeps its leading spaces and its blank line here, while
// the FileDesc header line holds the trimmed text.
std::vector<std::string> configurationComments()
{
    return {"CREATION COMMENT START",
            "first line",
            "second line",
            "CREATION COMMENT END",
            "DATA COMMENT START",
            "  a data comment",
            "   ",
            "DATA COMMENT END",
            "Entrance Slit: 1 mm dia",
            "Exit Slit: 5 x 11 mm",
            "Source Phi: 12",
            "Source Theta: 54.5",
            "Counter Dead Time: 0",
            "X-Ray Voltage: 0"};
}

// GoogleTest builds a new fixture object for each test, so each test gets its own empty folder and
// a logged-in user before its body runs.
class SpectraExporterTest : public testing::Test {
protected:
    SpectraExporterTest() { loginOnce(); }
    TemporaryFolder folder;
};

TEST_F(SpectraExporterTest, ASweepGroupBecomesASpectrumFileOfCountsPerSecond)
{
    auto unit = sweepGroup(L"C 1s", false);
    const std::vector<double> summed = processed<PlugIn::ESpSweepSpectraProcessor>(*unit);
    // The exporter is given the address of this flag, so the flag has to be declared before the
    // exporter and outlive it.
    bool running = true;
    PlugIn::SweepExporter exporter(unit->spectra.get(), &unit->session, &running);
    const std::string path = runMultiPakExport(exporter, unit->firstRecord(), folder, L".spe");
    // An empty path means that the export wrote nothing. The test has to stop here, because
    // everything below reads the file.
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::path(path).filename(), "Sample--1_1-ESp.spe");

    // Summed counts / 3 sweeps / 0.2 s.
    const std::vector<double> perSecond = scaled(scaled(summed, 1.0 / 3.0), 1.0 / 0.2);
    // The reciprocals are applied one after the other, sweeps first, because another order could
    // round differently in the last bit. The recording test scales its sweep groups in the same
    // way.
    expectReaderAccepts(path, {perSecond});
    const MultiPakRead read = readMultiPakFile(path);
    // Header lines and descriptor words mean something only in a file that was parsed, so the test
    // stops if the reader found it invalid.
    ASSERT_TRUE(read.valid);
    expectHeader(read, {{"FileType", "SPECTRUM"}, {"NoSpatialArea", "1"}});
    std::vector<std::string> comments = configurationComments();
    // The exporter's own lines follow those of the configuration; the group has no notes, so no
    // "Notes: " line appears between them.
    comments.insert(comments.end(), {"Sweep Count: 3", "Magnification Mode: Medium"});
    EXPECT_EQ(read.values("Comment"), comments);
    EXPECT_THAT(read.values("SpectralRegDef"),
                ElementsAre("1 1 C1s 111 8 -1.000 1483.5 1476.5 1483.5 1476.5 0.200 10.00 none"));
    EXPECT_THAT(read.values("SpatialAreaDef"), ElementsAre("1 Area1 1 (0.0 0.0 0.0 0.0 0.0)"));

    // One descriptor: 1, 0, 0, layout 1, code 1, (8, 1, 1), "pts" "sar", "c/s", "f8", 64 bytes at 112.
    EXPECT_EQ(read.word(4), 1u);
    const uint32_t words[] = {1, 0, 0, 1, 1, 8, 1, 1};
    // The first eight fields are 32-bit words, so field i lies at byte 4 * i of the descriptor;
    // the texts start at byte 32.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(read.descriptorWord(0, 4 * i), words[i]) << i;
    }
    EXPECT_EQ(read.descriptorText(0, 32, 8), "pts");
    EXPECT_EQ(read.descriptorText(0, 40, 8), "sar");
    EXPECT_EQ(read.descriptorText(0, 48, 8), "");
    EXPECT_EQ(read.descriptorText(0, 56, 16), "c/s");
    EXPECT_EQ(read.descriptorText(0, 72, 4), "f8");
    // The size is 8 points of 8 bytes each. The offset of 112 is 16 leading bytes plus one
    // descriptor of 96 bytes; the depth profile with its three descriptors starts its data at 16 +
    // 3 * 96 = 304.
    EXPECT_EQ(read.descriptorWord(0, 76), 64u);
    EXPECT_EQ(read.descriptorWord(0, 80), 112u);
    EXPECT_EQ(read.descriptorWord(0, 84), 0u);
}

// fillFile gets the counts directly, so the arithmetic is checked without a processor: 300 / 3
// sweeps / 0.5 s = 200 and 30 / 3 / 0.5 = 20.
TEST_F(SpectraExporterTest, SummedCountsAveragedOverSweepsPerSecond)
{
    auto unit = sweepGroup(L"C 1s", false);
    bool running = true;
    PlugIn::SweepExporter exporter(unit->spectra.get(), &unit->session, &running);
    fixMultiPakExportTime(exporter);
    Base::ESpESCAScanParameters scan;
    scan._sweepCount = 3;
    scan._dwellTime = 0.5;
    scan._numOutputPts = 2;
    exporter.fillFile({300.0, 30.0}, scan);
    const auto& file = exporter.getFile();
    // writeFile is handed the content that fillFile built, so the single data block is checked
    // before anything goes to disk.
    ASSERT_EQ(file.dataBlocks.size(), 1u);
    const std::string path = folder.file("counts.spe");
    exporter.writeFile(Base::String(path, false), true, file);
    expectReaderAccepts(path, {{200.0, 20.0}});
}

// The point count is the range divided by the step, plus one: 100 / 0.5 + 1 = 201. For xps and ups
// the energies are subtracted from the excitation energy, so 1153.5 to 1253.5 at 1253.5 becomes
// 100.0 to 0.0 and the step turns negative; for aes they are printed as they are. An empty or
// blank species gives the name "Sur".
TEST_F(SpectraExporterTest, RegionLinesOfSweptRegions)
{
    // The decimals of the printed step depend on the width of the range and not on the step
    // itself: 0.7 eV gives four, 10 and 20 eV give three, 100 eV gives two and 1000 eV gives one.
    const struct {
        const wchar_t* technique;
        const wchar_t* species;
        const wchar_t* transition;
        double excitation, start, end, step, dwell, passEnergy;
        const char* line;
    } cases[] = {
        {L"xps", L"C", L"1s", 1253.5, 1153.5, 1253.5, 0.5, 0.1, 20.0,
         "1 1 C1s 111 201 -0.50 100.0 0.0 100.0 0.0 0.100 20.00 none"},
        {L"aes", L"", L"", 0.0, 100.0, 1100.0, 1.0, 0.05, 50.0,
         "1 1 Sur 111 1001 1.0 100.0 1100.0 100.0 1100.0 0.050 50.00 none"},
        {L"ups", L" ", L"", 21.2, 1.2, 21.2, 0.05, 1.0, 5.0,
         "1 1 Sur 111 401 -0.050 20.0 0.0 20.0 0.0 1.000 5.00 none"},
        // No step: the count is taken from the range alone.
        {L"aes", L"Au", L"4f", 0.0, 80.0, 90.0, 0.0, 0.5, 10.0,
         "1 1 Au4f 111 11 0.000 80.0 90.0 80.0 90.0 0.500 10.00 none"},
        // 0.7 / 0.1 is 6.999...: still seven intervals, eight points.
        {L"aes", L"", L"", 0.0, 280.0, 280.7, 0.1, 0.1, 20.0,
         "1 1 Sur 111 8 0.1000 280.0 280.7 280.0 280.7 0.100 20.00 none"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.line);
        // The technique belongs to the unit and not to the scan parameters, so each case needs a
        // unit of its own. It is destroyed at the end of the pass, before the next session is
        // opened. The counts play no part in the region line.
        SpectraUnit unit(sweepShape(L"", false), {sweepCounts()}, entry.technique);
        bool running = true;
        PlugIn::SweepExporter exporter(unit.spectra.get(), &unit.session, &running);
        Base::ESpESCAScanParameters scan;
        scan._species = entry.species;
        scan._transition = entry.transition;
        scan._excitationEnergy = entry.excitation;
        scan._startEnergy = entry.start;
        scan._endEnergy = entry.end;
        scan._stepEnergy = entry.step;
        scan._dwellTime = entry.dwell;
        scan._caeCrrValue = entry.passEnergy;
        EXPECT_EQ(exporter.getSpectralRegDef(1, scan).getString(false), entry.line);
    }
}

// The point count is an integer taken from range and step, and converting a NaN or an infinite
// quotient to an integer is undefined in C++. Each case spoils one of start, end and step and
// leaves the excitation energy valid, so that no other value can cause the refusal.
TEST_F(SpectraExporterTest, EnergiesThatAreNotNumbersRefuseTheRegionLine)
{
    auto unit = sweepGroup(L"C 1s", false);
    bool running = true;
    PlugIn::SweepExporter exporter(unit->spectra.get(), &unit->session, &running);
    const double nan = std::nan("");
    for (const auto& energies :
         std::vector<std::vector<double>>{{nan, 10.0, 1.0}, {0.0, INFINITY, 1.0}, {0.0, 10.0, nan}}) {
        Base::ESpESCAScanParameters scan;
        scan._excitationEnergy = 1486.5;
        scan._startEnergy = energies[0];
        scan._endEnergy = energies[1];
        scan._stepEnergy = energies[2];
        EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>([&] { exporter.getSpectralRegDef(1, scan); }),
                  L"Invalid energy axis.");
    }
}

// Empty notes and a magnification mode of -1 give no line, while the sweep count is written even
// when it is 0. A mode without a name, such as 5, keeps its label with nothing behind it.
TEST_F(SpectraExporterTest, NotesSweepCountAndMagnificationComments)
{
    const struct {
        const wchar_t* notes;
        int sweeps;
        int magnification;
        std::vector<std::string> lines;
    } cases[] = {
        {L"", 1, -1, {"Sweep Count: 1"}},
        {L"noted", 4, 0, {"Notes: noted", "Sweep Count: 4", "Magnification Mode: Low"}},
        {L"", 0, 2, {"Sweep Count: 0", "Magnification Mode: High"}},
        {L"", 2, 5, {"Sweep Count: 2", "Magnification Mode: "}},
    };
    // One unit serves all cases, because the varied values come in through the scan parameters and
    // each pass fills a new header.
    auto unit = sweepGroup(L"", false);
    bool running = true;
    PlugIn::SweepExporter exporter(unit->spectra.get(), &unit->session, &running);
    for (const auto& entry : cases) {
        Base::ESpESCAScanParameters scan;
        scan._notes = entry.notes;
        scan._sweepCount = entry.sweeps;
        scan._magnificationMode = entry.magnification;
        PlugIn::MultiPakHeader header;
        exporter.addSpectraComments(header, scan);
        std::vector<std::string> lines;
        for (const Base::String& line : header.getList(L"Comment").values) {
            lines.push_back(line.getString(false));
        }
        // The base's comments come first and end with the source's own lines.
        ASSERT_GE(lines.size(), entry.lines.size());
        // Just the tail is compared, since the base has put its lines into the same list. With its
        // fourteen lines and three of the exporter's, the tail starts at index 14.
        EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(entry.lines.size()), lines.end()),
                  entry.lines);
        // The line just before the tail has to be the last one of the base, which shows that
        // nothing was slipped in between the two groups.
        EXPECT_EQ(lines[lines.size() - entry.lines.size() - 1], "X-Ray Voltage: 0");
    }
}

TEST_F(SpectraExporterTest, ASnapshotSequenceBecomesADepthProfileOfOneCyclePerSnapshot)
{
    // Two bricklets of 50 snapshots of eight channels.
    SpectraUnit unit(snapshotShape(L"O 1s", false, 50),
                     {snapshotCounts(0, 50 * snapshotChannels), snapshotCounts(1, 50 * snapshotChannels)});
    const std::vector<double> counts = processed<PlugIn::ESpSnapshotSpectraProcessor>(unit);
    // The processor joins the two bricklets into one sequence, 2 * 50 snapshots of eight channels,
    // so the file has to hold 100 cycles and not 50.
    ASSERT_EQ(counts.size(), 100u * snapshotChannels);
    bool running = true;
    PlugIn::SnapshotExporter exporter(unit.spectra.get(), &unit.session, &running);
    const std::string path = runMultiPakExport(exporter, unit.firstRecord(), folder, L".pro");
    ASSERT_FALSE(path.empty());

    std::vector<double> times;
    for (int i = 0; i < 100; ++i) {
        // A cycle takes the dwell time of 0.5 s plus a further 0.25 s, so the last one starts at
        // 99 * 0.75 = 74.25 s. Multiplying by the index avoids the rounding that a running sum
        // would collect.
        times.push_back(i * (0.5 + 0.25));
    }
    // The blocks are the cycle times, one zero per cycle, and the counts with the channels varying
    // fastest. Only the dwell time divides the counts; the extra 0.25 s does not enter the rate.
    expectReaderAccepts(path, {times, std::vector<double>(100, 0.0), scaled(counts, 1.0 / 0.5)});
    const MultiPakRead read = readMultiPakFile(path);
    ASSERT_TRUE(read.valid);
    // The profile announces no spatial area, so the file must not contain a SpatialAreaDef line
    // either, which the next check covers.
    expectHeader(read, {{"FileType", "DEPTHPRO"}, {"NoDpDataCyc", "100"}, {"NoDepthReg", "0"}, {"NoSpatialArea", "0"}});
    EXPECT_TRUE(read.values("SpatialAreaDef").empty());
    // Binding energies of the eight channels on the line -0.2 + 0.05 k at pass energy 20 around 400 eV.
    EXPECT_THAT(read.values("SpectralRegDef"),
                ElementsAre("1 1 O1s 111 8 -1.000 1089.5 1082.5 1089.5 1082.5 0.500 20.00 none"));
    EXPECT_EQ(read.values("Comment").back(), "Magnification Mode: Medium");

    EXPECT_EQ(read.word(0), 1u);
    EXPECT_EQ(read.word(4), 3u);
    EXPECT_EQ(read.word(8), 288u);
    EXPECT_EQ(read.word(12), 16u);
    // Columns 0 to 7 are the words at byte 4 * column, and columns 15 to 17 are those at bytes 76,
    // 80 and 84. The zeros between them only fill the row and are not compared; the texts have
    // their own checks. Sizes and offsets chain: 100 doubles are 800 bytes, so the blocks start at
    // 304, 304 + 800 = 1104 and 1104 + 800 = 1904, and the last takes 8 * 100 * 8 = 6400 bytes.
    const uint32_t expected[3][18] = {{1, 1, 0, 0, 8, 100, 1, 1, 0, 0, 0, 0, 0, 0, 0, 800, 304, 2},
                                      {2, 1, 0, 0, 2, 100, 1, 1, 0, 0, 0, 0, 0, 0, 0, 800, 1104, 2},
                                      {3, 1, 0, 1, 1, 8, 100, 1, 0, 0, 0, 0, 0, 0, 0, 6400, 1904, 0}};
    for (size_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(read.descriptorWord(d, 4 * i), expected[d][i]) << i;
        }
        EXPECT_EQ(read.descriptorText(d, 32, 8), "cyc");
        EXPECT_EQ(read.descriptorText(d, 40, 8), "reg");
        EXPECT_EQ(read.descriptorText(d, 56, 16), d == 0 ? "s" : "c/s");
        EXPECT_EQ(read.descriptorWord(d, 76), expected[d][15]);
        EXPECT_EQ(read.descriptorWord(d, 80), expected[d][16]);
        EXPECT_EQ(read.descriptorWord(d, 84), expected[d][17]);
    }
}

// With one energy window, channel k, counted from 1, lies at centre + (constant + slope * k) *
// pass energy. For k = 1 that is 400 + (-0.0645 + 0.001) * 20 = 398.73, for k = 128 it is 401.27,
// and 2.54 / 127 gives the step of 0.02. A single channel gets the centre energy itself and a step
// of zero.
TEST_F(SpectraExporterTest, SnapshotRegionLines)
{
    PlugIn::ChannelCorrections setup;
    setup._dispersionSlope = 0.001;
    setup._dispersionLineConstant = -0.0645;
    // An axis description without energies makes the exporter fall back on the dispersion line or,
    // with several windows, on the scan's start and end.
    const PlugIn::AxisInfo none;
    const struct {
        const wchar_t* technique;
        int channels;
        int windows;
        double start, end;
        int points;
        const char* line;
    } cases[] = {
        // 128 channels from the dispersion line: 398.73 to 401.27 eV in 127 steps.
        {L"aes", 128, 1, 0.0, 0.0, 128, "1 1 Sur 111 128 0.0200 398.7 401.3 398.7 401.3 0.500 20.00 none"},
        {L"sam_aes", 1, 1, 0.0, 0.0, 1, "1 1 Sur 111 1 0.0000 400.0 400.0 400.0 400.0 0.500 20.00 none"},
        // 50 channels: 398.73 to 399.71 eV, whose quotient by the step falls just short of 49.
        {L"aes", 50, 1, 0.0, 0.0, 50, "1 1 Sur 111 50 0.0200 398.7 399.7 398.7 399.7 0.500 20.00 none"},
        // Several energy windows: the region's start and end over the stitched points.
        {L"xps", 8, 5, 100.0, 108.0, 16, "1 1 Sur 111 17 -0.500 1386.5 1378.5 1386.5 1378.5 0.500 20.00 none"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.line);
        // The excitation energy is 1486.5 in all cases, yet it is subtracted only for xps: the
        // technique of the unit decides, not the value in the scan.
        SpectraUnit unit(snapshotShape(L"", false), {snapshotCounts(0, 24)}, entry.technique);
        bool running = true;
        PlugIn::SnapshotExporter exporter(unit.spectra.get(), &unit.session, &running);
        Base::ESpESCAScanParameters scan;
        scan._numChannels = entry.channels;
        scan._sumScanPts = entry.windows;
        scan._centreEnergy = 400.0;
        scan._startEnergy = entry.start;
        scan._endEnergy = entry.end;
        scan._excitationEnergy = 1486.5;
        scan._dwellTime = 0.5;
        scan._caeCrrValue = 20.0;
        EXPECT_EQ(exporter.getSnapshotRegDef(1, scan, setup, 20.0, none, entry.points).getString(false), entry.line);
    }
}

TEST_F(SpectraExporterTest, ChannelAxisEnergiesGiveTheSnapshotRange)
{
    auto unit = snapshotSequence(L"", false, -0.2, 0.05, {{L"Start_Energy", L"395"}, {L"End_Energy", L"402"}});
    bool running = true;
    PlugIn::SnapshotExporter exporter(unit->spectra.get(), &unit->session, &running);
    const std::string path = runMultiPakExport(exporter, unit->firstRecord(), folder, L".pro");
    const MultiPakRead read = readMultiPakFile(path);
    EXPECT_THAT(read.values("SpectralRegDef"),
                ElementsAre("1 1 Sur 111 8 -1.000 1091.5 1084.5 1091.5 1084.5 0.500 20.00 none"));
    expectReaderAccepts(path);
}

// Eight values over two cycles make four channels per cycle. The dwell time of 0.25 s multiplies
// the counts by 4, and as no further time per snapshot is set, the second cycle starts at 0.25 s.
TEST_F(SpectraExporterTest, WithoutAChannelAxisTheCycleLengthIsTheChannelCount)
{
    auto unit = snapshotSequence(L"", false);
    bool running = true;
    PlugIn::SnapshotExporter exporter(unit->spectra.get(), &unit->session, &running);
    fixMultiPakExportTime(exporter);
    Base::ESpESCAScanParameters scan;
    scan._numChannels = 4;
    scan._extraAxisLength = 2;
    scan._dwellTime = 0.25;
    const PlugIn::AxisInfo none;
    exporter.fillFile({1, 2, 3, 4, 5, 6, 7, 8}, scan, PlugIn::ChannelCorrections(), none, -1, 1);
    // The counts are the third region, after the times and the zeros. Their extents run from the
    // fastest index to the slowest: channels, cycles, 1.
    const auto& descriptor = exporter.getFile().regionDescriptors.at(2);
    EXPECT_THAT(descriptor.extents, ElementsAre(4u, 2u, 1u));
    const std::string path = folder.file("channels.pro");
    exporter.writeFile(Base::String(path, false), true, exporter.getFile());
    expectReaderAccepts(path, {{0.0, 0.25}, {0.0, 0.0}, {4, 8, 12, 16, 20, 24, 28, 32}});
}

TEST_F(SpectraExporterTest, NothingIsWrittenForACancelledOrEmptyUnit)
{
    // Both exporters watch this one flag. It is already false when they start, so each has to give
    // up before it creates a file.
    bool running = false;
    {
        // One session at a time.
        auto snapshots = snapshotSequence(L"", false);
        PlugIn::SnapshotExporter snapshotExporter(snapshots->spectra.get(), &snapshots->session, &running);
        EXPECT_EQ(runMultiPakExport(snapshotExporter, snapshots->firstRecord(), folder, L".pro"), "");
    }
    auto sweeps = sweepGroup(L"C 1s", false);
    PlugIn::SweepExporter sweepExporter(sweeps->spectra.get(), &sweeps->session, &running);
    EXPECT_EQ(runMultiPakExport(sweepExporter, sweeps->firstRecord(), folder, L".spe"), "");

    // The exporter holds the flag's address, so this lets the same sweepExporter run again. From
    // here on, only the emptied group can be the reason for the refusal.
    running = true;
    sweeps->spectra->clearMembers();
    EXPECT_FALSE(sweepExporter.exportData());
    // The capture begins after exportData, so that the log check sees just the lines written by
    // the getBrickletInfo call.
    LogCapture capture;
    EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>([&] { sweepExporter.getBrickletInfo(); }),
              L"No sweeps available.");
    EXPECT_THAT(LogTexts::traced(capture),
                ElementsAre("Error: No sweeps available. - line 25 in SpectraExporter", "Error: No sweeps available."));
    // The folder belongs to this test alone, so a single leftover file would come from one of the
    // refused exports.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Dividing a double by zero raises no error but gives infinity or NaN, which would end up in the
// file as counts. Each sweep case therefore has one bad divisor, and the message has to name it
// with its value.
TEST_F(SpectraExporterTest, DivisorsThatAreZeroOrNotFiniteRefuseTheUnit)
{
    const double nan = std::nan("");
    const struct {
        int sweeps;
        double dwell;
        const wchar_t* message;
    } sweepCases[] = {
        {0, 0.5, L"Invalid sweep count: 0."},
        {3, 0.0, L"Invalid dwell time: 0."},
        {3, nan, L"Invalid dwell time: nan."},
        {3, -INFINITY, L"Invalid dwell time: -inf."},
    };
    bool running = true;
    {
        // One session at a time.
        auto unit = sweepGroup(L"C 1s", false);
        for (const auto& entry : sweepCases) {
            // A new exporter per case keeps a refused fill from leaving anything behind for the
            // next one.
            PlugIn::SweepExporter exporter(unit->spectra.get(), &unit->session, &running);
            Base::ESpESCAScanParameters scan;
            scan._sweepCount = entry.sweeps;
            scan._dwellTime = entry.dwell;
            EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>([&] { exporter.fillFile({1.0}, scan); }),
                      entry.message);
        }
    }
    auto snapshots = snapshotSequence(L"", false);
    PlugIn::SnapshotExporter exporter(snapshots->spectra.get(), &snapshots->session, &running);
    // The same scan is used for all the refusals below. Each step repairs the previous fault
    // before it adds the next, so their order matters. The dwell time is not set yet and is still
    // zero, which is the first fault.
    Base::ESpESCAScanParameters scan;
    scan._extraAxisLength = 1;
    scan._numChannels = 1;
    const PlugIn::AxisInfo none;
    EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>(
                  [&] { exporter.fillFile({1.0}, scan, PlugIn::ChannelCorrections(), none, -1, 1); }),
              L"Invalid dwell time: 0.");
    scan._dwellTime = 1.0;
    // Zero cycles would make the number of values per cycle a division by zero.
    scan._extraAxisLength = 0;
    EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>(
                  [&] { exporter.fillFile({1.0}, scan, PlugIn::ChannelCorrections(), none, -1, 1); }),
              L"Invalid data.");
    // Values that do not divide into the announced cycles make no consistent file.
    scan._extraAxisLength = 2;
    // Three values cannot be shared evenly between two cycles, so no whole channel count fits.
    EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>([&] {
                  exporter.fillFile({1.0, 2.0, 3.0}, scan, PlugIn::ChannelCorrections(), none, -1, 1);
              }),
              L"Invalid data.");
    // A retard ratio of zero would divide the centre energy by it.
    scan._extraAxisLength = 1;
    // One value in one cycle divides evenly again and the dwell time is valid, so only the retard
    // ratio is left to be refused.
    scan._caeCrrMode = 1;
    scan._caeCrrValue = 0.0;
    EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>(
                  [&] { exporter.fillFile({1.0}, scan, PlugIn::ChannelCorrections(), none, -1, 1); }),
              L"Invalid CAE/CRR value: 0.");
}

TEST_F(SpectraExporterTest, StitchedSnapshotsNeedTheirEnergyIndexParameters)
{
    // Three of the energy index parameters are there, so the message has to name the one that is
    // lacking. The list is passed by address and therefore lives outside the inner block.
    const Texts lacking = {{L"Start_Energy", L"100"}, {L"End_Energy", L"108"}, {L"Step_Energy", L"2"}};
    bool running = true;
    {
        // One session at a time.
        auto unit = stitchedSnapshot(false, &lacking);
        PlugIn::SnapshotExporter exporter(unit->spectra.get(), &unit->session, &running);
        EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>([&] { exporter.exportData(); }),
                  L"Cannot stitch the snapshots: the parameter 'Transmission_Value' is missing.");
    }

    // With them, each cycle holds the stitched points.
    auto whole = stitchedSnapshot(false);
    PlugIn::SnapshotExporter stitched(whole->spectra.get(), &whole->session, &running);
    const std::string path = runMultiPakExport(stitched, whole->firstRecord(), folder, L".pro");
    ASSERT_FALSE(path.empty());
    const MultiPakRead read = readMultiPakFile(path);
    EXPECT_EQ(read.value("NoDpDataCyc"), "3");
    // Bytes 20 and 24 of the third descriptor are the first two extents of the counts: the
    // stitched points of a cycle, then the three cycles.
    EXPECT_EQ(read.descriptorWord(2, 20), static_cast<uint32_t>(stitchedPoints));
    EXPECT_EQ(read.descriptorWord(2, 24), 3u);
    expectReaderAccepts(path);
}

// The comparison with stored files also catches changes that the other tests do not look at, so an
// intended change of the output needs new stored files. The independent reader checks the same
// output, so a stored file alone cannot make an unreadable one pass.
TEST_F(SpectraExporterTest, GoldenSpectrumAndDepthProfile)
{
    bool running = true;
    {
        // One session at a time.
        auto sweeps = sweepGroup(L"C 1s", false);
        PlugIn::SweepExporter sweepExporter(sweeps->spectra.get(), &sweeps->session, &running);
        const std::string spectrum = runMultiPakExport(sweepExporter, sweeps->firstRecord(), folder, L".spe");
        expectGoldenMultiPakFile(spectrum, "MultiPakOut/SweepSpectrum.spe");
        expectReaderAccepts(spectrum);
    }

    auto snapshots = snapshotSequence(L"O 1s", false);
    PlugIn::SnapshotExporter snapshotExporter(snapshots->spectra.get(), &snapshots->session, &running);
    const std::string profile = runMultiPakExport(snapshotExporter, snapshots->firstRecord(), folder, L".pro");
    expectGoldenMultiPakFile(profile, "MultiPakOut/SnapshotProfile.pro");
    expectReaderAccepts(profile);
}

}  // namespace
