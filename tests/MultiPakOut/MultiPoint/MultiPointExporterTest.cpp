// The MultiPak region multipoint exporters over line scans of the fake session and the real processor:
// the LINEPRO file (checked by the independent reader), positions along the line, the descriptors,
// the region lines and the units they refuse.
#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/MultiPakOut/MultiPoint/SnapshotMultiPointExport.h"
#include "PlugIns/MultiPakOut/MultiPoint/SweepMultiPointExporter.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "PlugIns/Utilities/ESpProcessing/ChannelCorrections.h"
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"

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
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ESpExport;
using PlugIn::CountedValues;
using PlugIn::ESpRegionParameters;
using testing::ElementsAre;

// Called from the fixture's constructor. The login outlives a single test, so the check for a
// current user keeps it from being repeated.
void loginOnce()
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
}

// The processor's spectra of the set, each point summed over its channel blocks, and its records.
struct Processed {
    std::vector<ESpRegionParameters> records;
    std::vector<std::vector<double>> spectra;
};

// Runs a processor of its own over the unit, giving expectations that do not depend on the
// exporter under test.
Processed processed(MultiPointUnit& unit)
{
    PlugIn::ESpRegionMPProcessor processor(&unit.session, unit.set.get());
    EXPECT_TRUE(processor.process(true));
    Processed result;
    result.records = processor.getRegionParameters();
    for (const CountedValues& values : processor.getPointValues()) {
        // Keeps the plain sums. Scaling to counts per second is left to the test, which can then
        // state the factor itself.
        result.spectra.push_back(values.values);
    }
    return result;
}

// Puts the spectra end to end, the layout of the file's third block: the channels of point 0, then
// those of point 1, and so on.
std::vector<double> joined(const std::vector<std::vector<double>>& spectra)
{
    std::vector<double> all;
    for (const auto& spectrum : spectra) {
        all.insert(all.end(), spectrum.begin(), spectrum.end());
    }
    return all;
}

// A line marker of `points` points at the given positions.
std::wstring lineMarker(int points, const std::wstring& positions)
{
    // Two points at (0;0),(0.00003;0.00004) give
    // mcycle1|s(2;1)|type:linescan|p(0;0),(0.00003;0.00004). Without positions the marker ends in
    // a bare p. The count and the list are not matched against each other, which some cases make
    // use of.
    return L"mcycle1|s(" + std::to_wstring(points) + L";1)|type:linescan|p" + positions;
}

std::unique_ptr<MultiPointUnit> lineOfSweeps(int points, const std::wstring& length, const std::wstring& positions)
{
    std::vector<std::vector<Contents>> contents;
    for (int p = 0; p < points; ++p) {
        // One sweep for each point, with a different argument for each, so the points can be told
        // apart.
        contents.push_back({sweepCounts(p + 1)});
    }
    return std::make_unique<MultiPointUnit>(sweepShape(L"C 1s", false, {{L"Line_Scan_Length", length}}), contents,
                                            lineMarker(points, positions));
}

// counting(3) gives 1, 2, 3, the numbering of the line's points; a start value turns it into a
// ramp of spectrum values.
std::vector<double> counting(size_t count, double start = 1.0)
{
    std::vector<double> values;
    for (size_t i = 0; i < count; ++i) {
        values.push_back(start + static_cast<double>(i));
    }
    return values;
}

class MultiPointExporterTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the user is logged in before the body runs
    // and every test starts with its own folder and flag.
    MultiPointExporterTest() { loginOnce(); }
    TemporaryFolder folder;
    bool running = true;
};

// Takes a scan through the whole export and compares the three blocks and the header with values
// calculated here.
TEST_F(MultiPointExporterTest, ALineScanOfSweepsBecomesALineProfile)
{
    auto unit = lineScan(11, L"0.0001", 11);
    const Processed expected = processed(*unit);
    PlugIn::SweepMultiPointExporter exporter(unit->set.get(), &unit->session, &running);
    const std::string path = runMultiPakExport(exporter, unit->firstRecord(), folder, L".lin");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::path(path).filename(), "Sample--1_1-ESp.lin");

    // Positions 10 um apart; every point by its one bricklet and the dwell time 0.2 s.
    std::vector<double> along;
    // Eleven points have ten gaps: 0.0001 m / 10 * 1000000 = 10 um. Another order of these
    // operations may round to a slightly different double, which is why the plain 10 * i is
    // compared with a tolerance.
    const double spacing = 0.0001 / 10.0 * 1000000.0;
    for (int i = 0; i < 11; ++i) {
        along.push_back(i * spacing + 0.0);
        EXPECT_NEAR(along.back(), 10.0 * i, 1e-9);
    }
    std::vector<std::vector<double>> perSecond = expected.spectra;
    for (auto& spectrum : perSecond) {
        for (double& value : spectrum) {
            // Counts become counts per second: one bricklet of 0.2 s gives a factor of 1 / (1 *
            // 0.2) = 5.
            value *= 1.0 / (1.0 * 0.2);
        }
    }
    // The order of the blocks is fixed: positions in um, point numbers from 1, then all spectra
    // one after another.
    expectReaderAccepts(path, {along, counting(11), joined(perSecond)});

    const MultiPakRead read = readMultiPakFile(path);
    ASSERT_TRUE(read.valid);
    EXPECT_EQ(read.value("FileType"), "LINEPRO");
    EXPECT_EQ(read.value("NoLinePts"), "11");
    EXPECT_EQ(read.value("NoSpatialArea"), "1");
    EXPECT_THAT(read.values("SpatialAreaDef"), ElementsAre("1 Full 2 (0.0 0.0 0.0 0.0 0.0)"));
    // Eight values with a step of -1 cover seven steps, from 1483.5 down to 1476.5.
    EXPECT_THAT(read.values("SpectralRegDef"),
                ElementsAre("1 1 C1s 111 8 -1.000 1483.5 1476.5 1483.5 1476.5 0.200 10.00 none"));
    // The base's comments alone: no sweep count or magnification lines here.
    EXPECT_EQ(read.values("Comment").back(), "X-Ray Voltage: 0");
    EXPECT_EQ(read.value("FileDesc"), "a data comment");
    EXPECT_EQ(read.value("AnalyzerMode"), "FAT");
    // The entry must be missing altogether, not merely empty.
    EXPECT_TRUE(read.values("NoDpDataCyc").empty());
}

// Shows where the spacing comes from: the stated length first, then the distance between the end
// positions, and if neither helps, the plain point numbers.
TEST_F(MultiPointExporterTest, PositionsAlongTheLine)
{
    const struct {
        const char* name;
        int points;
        std::wstring length;
        std::wstring positions;
        // The expected first block. For two points at (0;0) and (0.00003;0.00004) the distance is
        // sqrt(0.00003^2 + 0.00004^2) = 0.00005 m, so one gap is 50 um. When the line ends where
        // it began the distance is 0, and the points are numbered 1, 2, 3 instead.
        std::vector<double> along;
    } cases[] = {
        // No length: the distance between the first and the last position, 0.00005 m.
        {"length from positions", 2, L"0", L"(0;0),(0.00003;0.00004)", {0.0, 50.0}},
        {"equal end positions", 3, L"0", L"(0;0),(0.00001;0.00001),(0;0)", {1.0, 2.0, 3.0}},
        {"no positions", 3, L"0", L"", {1.0, 2.0, 3.0}},
        // A length and a single position: no spacing.
        {"one position", 3, L"0.0002", L"(0;0)", {0.0, 0.0, 0.0}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto unit = lineOfSweeps(entry.points, entry.length, entry.positions);
        PlugIn::SweepMultiPointExporter exporter(unit->set.get(), &unit->session, &running);
        const std::string path = runMultiPakExport(exporter, unit->firstRecord(), folder, L".lin");
        ASSERT_FALSE(path.empty());
        const MultiPakRead read = readMultiPakFile(path);
        EXPECT_EQ(read.block(0), entry.along);
        // Point numbers run from 1 in every case, even where the positions are all 0.
        EXPECT_EQ(read.block(1), counting(static_cast<size_t>(entry.points)));
        // The points the file holds, however many positions the line names.
        EXPECT_EQ(read.value("NoLinePts"), std::to_string(entry.points));
        expectReaderAccepts(path);
        // All cases share the fixture's folder, so each file is removed before the next export
        // writes there.
        std::filesystem::remove(path);
    }
}

// Feeds hand-made records and spectra to fillFile, so that every size and offset in the
// descriptors can be worked out exactly.
TEST_F(MultiPointExporterTest, DescriptorsOfFivePointsOf201Values)
{
    auto unit = lineScan(5, L"0.0004", 5);
    PlugIn::SweepMultiPointExporter exporter(unit->set.get(), &unit->session, &running);
    fixMultiPakExportTime(exporter);
    std::vector<ESpRegionParameters> records(5);
    std::vector<CountedValues> spectra(5);
    std::vector<double> expected;
    for (size_t k = 0; k < 5; ++k) {
        // One bricklet and a dwell time of 1 s give a scale of 1, so the spectra have to arrive in
        // the file unchanged.
        records[k]._brickletCount = 1;
        records[k]._dwellTime = 1.0;
        // Each record carries the positions of the whole line, not just its own point.
        records[k]._positions = {{0.0, 0.0}, {0.0001, 0.0}, {0.0002, 0.0}, {0.0003, 0.0}, {0.0004, 0.0}};
        records[k]._lineScanLength = 0.0004;
        // Every point gets its own ramp: point 0 runs from 0 to 200, point 1 from 1000 to 1200.
        // Exchanged points or mixed-up axes would therefore change the block.
        spectra[k].values = counting(201, 1000.0 * static_cast<double>(k));
        expected.insert(expected.end(), spectra[k].values.begin(), spectra[k].values.end());
    }
    exporter.fillFile(records, spectra, PlugIn::ChannelCorrections(), PlugIn::AxisInfo());
    const PlugIn::MultiPakFile& file = exporter.getFile();
    // Three blocks need 3 * 96 = 288 bytes of descriptors, behind the 16 bytes of these four
    // words.
    EXPECT_THAT(file.binaryHeader.words, ElementsAre(1u, 3u, 288u, 16u));
    ASSERT_EQ(file.regionDescriptors.size(), 3u);
    const struct {
        uint32_t layout, code;
        std::array<uint32_t, 3> extents;
        const char* first;
        const char* unit;
        // The sizes and offsets follow from each other: five doubles take 40 bytes, 201 * 5
        // doubles take 8040. The first block starts at 16 + 288 = 304, the second at 304 + 40 =
        // 344, the third at 344 + 40 = 384. A change in one block's size moves all those behind
        // it.
        uint32_t bytes, offset, trailing;
    } expectedDescriptors[] = {{0, 8, {5, 1, 1}, "pnt", "um", 40, 304, 2},
                               {0, 2, {5, 1, 1}, "pnt", "c/s", 40, 344, 1},
                               {1, 1, {201, 5, 1}, "chn", "c/s", 8040, 384, 0}};
    for (size_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        const PlugIn::MultiPakRegionDescriptor& descriptor = file.regionDescriptors[d];
        EXPECT_EQ(descriptor.blockNumber, d + 1);
        EXPECT_EQ(descriptor.firstFormatCode, 1u);
        EXPECT_EQ(descriptor.secondFormatCode, 1u);
        EXPECT_EQ(descriptor.layoutFlag, expectedDescriptors[d].layout);
        EXPECT_EQ(descriptor.blockCode, expectedDescriptors[d].code);
        EXPECT_EQ(descriptor.extents, expectedDescriptors[d].extents);
        EXPECT_EQ(descriptor.axisLabels[0], expectedDescriptors[d].first);
        EXPECT_EQ(descriptor.axisLabels[1], "reg");
        EXPECT_EQ(descriptor.unitLabel, expectedDescriptors[d].unit);
        EXPECT_EQ(descriptor.byteCount, expectedDescriptors[d].bytes);
        EXPECT_EQ(descriptor.dataOffset, expectedDescriptors[d].offset);
        EXPECT_EQ(descriptor.trailingCode, expectedDescriptors[d].trailing);
    }
    EXPECT_EQ(file.dataBlocks.at(2).size(), 8040u);
    const std::string path = folder.file("five.lin");
    exporter.writeFile(Base::String(path, false), true, file);
    // Five points have four gaps: 0.0004 m / 4 * 1000000 = 100 um.
    const double spacing = 0.0004 / 4.0 * 1000000.0;
    expectReaderAccepts(path, {{0.0, spacing, 2 * spacing, 3 * spacing, 4 * spacing}, counting(5), expected});
}

// The two points differ in their bricklet count, so a factor taken from the first point and used
// for the whole line would fail.
TEST_F(MultiPointExporterTest, EachPointIsScaledByItsOwnCounts)
{
    auto unit = lineScan(2, L"0.0001", 2);
    PlugIn::SweepMultiPointExporter exporter(unit->set.get(), &unit->session, &running);
    fixMultiPakExportTime(exporter);
    std::vector<ESpRegionParameters> records(2);
    records[0]._brickletCount = 2;
    records[1]._brickletCount = 3;
    for (auto& record : records) {
        record._dwellTime = 0.5;
        record._positions = {{0.0, 0.0}, {0.0001, 0.0}};
    }
    std::vector<CountedValues> spectra(2);
    spectra[0].values = {10.0, 20.0};
    spectra[1].values = {30.0, 60.0};
    exporter.fillFile(records, spectra, PlugIn::ChannelCorrections(), PlugIn::AxisInfo());
    const std::string path = folder.file("scaled.lin");
    exporter.writeFile(Base::String(path, false), true, exporter.getFile());
    // The first point is divided by 2 * 0.5 = 1 and stays 10, 20. The second is divided by 3 * 0.5
    // = 1.5, so 30 and 60 become 20 and 40. The positions, 0.0001 m apart, give 100 um.
    expectReaderAccepts(path, {{0.0, 100.0}, {1.0, 2.0}, {10.0, 20.0, 20.0, 40.0}});
}

// Lists input that fillFile must reject: no points, lists that do not match, and counts or times
// that cannot serve as a divisor.
TEST_F(MultiPointExporterTest, UnitsThatCannotMakeARightFileAreRefused)
{
    auto unit = lineScan(2, L"0.0001", 2);
    const struct {
        const char* name;
        std::vector<int> bricklets;
        // One dwell time for each entry of the bricklet list, as the loop below indexes both with
        // the same number. The spectra may be fewer on purpose. A NaN needs its own attention,
        // because every ordered comparison with it is false and a plain test for values up to 0
        // would let it through.
        std::vector<double> dwell;
        std::vector<std::vector<double>> spectra;
        const wchar_t* message;
    } cases[] = {
        {"no point", {}, {}, {}, L"Invalid data."},
        {"records without spectra", {1, 1}, {1.0, 1.0}, {{1.0}}, L"Invalid data."},
        {"spectra of two lengths", {1, 1}, {1.0, 1.0}, {{1.0, 2.0}, {1.0}}, L"Invalid data."},
        {"no bricklet summed", {1, 0}, {1.0, 1.0}, {{1.0}, {2.0}}, L"Invalid bricklet count: 0."},
        {"no dwell time", {1, 1}, {0.0, 1.0}, {{1.0}, {2.0}}, L"Invalid dwell time: 0."},
        {"dwell time not a number", {1, 1}, {1.0, std::nan("")}, {{1.0}, {2.0}}, L"Invalid dwell time: nan."},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        PlugIn::SweepMultiPointExporter exporter(unit->set.get(), &unit->session, &running);
        std::vector<ESpRegionParameters> records(entry.bricklets.size());
        for (size_t k = 0; k < records.size(); ++k) {
            records[k]._brickletCount = entry.bricklets[k];
            records[k]._dwellTime = entry.dwell[k];
        }
        std::vector<CountedValues> spectra(entry.spectra.size());
        for (size_t k = 0; k < spectra.size(); ++k) {
            spectra[k].values = entry.spectra[k];
        }
        EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>(
                      [&] { exporter.fillFile(records, spectra, PlugIn::ChannelCorrections(), PlugIn::AxisInfo()); }),
                  entry.message);
    }
    // None of the refused units has left a file behind.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Checks the log as well as the message. Each block has its own capture, so the exact list of
// entries covers just the one failure.
TEST_F(MultiPointExporterTest, FailureReportsNameTheirChecks)
{
    auto unit = lineScan(2, L"0.0001", 2);
    {
        LogCapture capture;
        // The exporter accepts the null session when it is constructed; the refusal comes from
        // exportData, inside the guarded call.
        PlugIn::SweepMultiPointExporter exporter(unit->set.get(), nullptr, &running);
        EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>([&] { exporter.exportData(); }),
                  L"Invalid reference to session object.");
        EXPECT_THAT(LogTexts::traced(capture),
                    ElementsAre("Error: Empty pointer to session object. - line 38 in RegionMultiPointExporter",
                                "Error: Invalid reference to session object."));
    }
    {
        LogCapture capture;
        PlugIn::SweepMultiPointExporter exporter(unit->set.get(), &unit->session, &running);
        std::vector<ESpRegionParameters> records;
        std::vector<CountedValues> spectra;
        EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>(
                      [&] { exporter.fillFile(records, spectra, PlugIn::ChannelCorrections(), PlugIn::AxisInfo()); }),
                  L"Invalid data.");
        EXPECT_THAT(LogTexts::traced(capture),
                    ElementsAre("Error: No parameters or data given. - line 70 in RegionMultiPointExporter",
                                "Error: Invalid data."));
    }
    {
        LogCapture capture;
        PlugIn::SnapshotMultiPointExport exporter(nullptr, &unit->session, &running);
        // A missing set is reported with a different exception type from the other three failures,
        // so a caller that catches only MultiPakOut_Exception would miss it.
        EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { exporter.getBrickletInfo(); }),
                  L"No sweeps available.");
        EXPECT_THAT(LogTexts::traced(capture),
                    ElementsAre("Error: No sweeps available. - line 94 in RegionMultiPointExporter",
                                "Error: No sweeps available."));
    }
    {
        LogCapture capture;
        PlugIn::SweepMultiPointExporter exporter(unit->set.get(), &unit->session, &running);
        PlugIn::MultiPakFile file;
        EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>(
                      [&] { exporter.setDataBlocks(ESpRegionParameters(), file, {}); }),
                  L"Invalid number of measurement points.");
        EXPECT_THAT(LogTexts::traced(capture),
                    ElementsAre("Error: Invalid number of measurement points. - line 175 in RegionMultiPointExporter",
                                "Error: Invalid number of measurement points."));
    }
}

// Compares how the two exporters derive the energies: sweeps from the start, end and step of the
// record, snapshots from the centre energy and the dispersion in the setup.
TEST_F(MultiPointExporterTest, RegionLinesOfSweepAndSnapshotSets)
{
    PlugIn::ChannelCorrections setup;
    // For eight channels the step is 0.0625 * 20 = 1.25 eV and the last energy 395 + 8.75 =
    // 403.75, printed with one decimal as 403.8. As binding energies these are 1486.5 - 395 =
    // 1091.5 and 1486.5 - 403.75 = 1082.75, with the sign of the step reversed.
    setup._dispersionSlope = 0.0625;
    setup._dispersionLineConstant = -0.25;
    const struct {
        const char* name;
        bool snapshots;
        const wchar_t* technique;
        const wchar_t* species;
        int channels;
        const char* line;
    } cases[] = {
        {"unnamed sweeps", false, L"aes", L"", 1, "1 1 Sweep 111 11 1.000 390.0 400.0 390.0 400.0 0.500 20.00 none"},
        {"binding sweeps", false, L"xps", L"C", 1, "1 1 C 111 11 -1.000 1096.5 1086.5 1096.5 1086.5 0.500 20.00 none"},
        // One channel: the centre energy alone, step 1.
        {"one channel", true, L"aes", L"", 1, "1 1 Snap 111 1 1.0000 400.0 400.0 400.0 400.0 0.500 20.00 none"},
        // Eight channels: width |0.0625| x 7 x 20 = 8.75 eV from 400 - 20 x (8 x 0.0625 - 0.25) = 395 eV.
        {"eight channels", true, L"aes", L"O", 8, "1 1 O 111 8 1.250 395.0 403.8 395.0 403.8 0.500 20.00 none"},
        {"eight channels binding", true, L"xps", L"", 8,
         "1 1 Snap 111 8 -1.250 1091.5 1082.8 1091.5 1082.8 0.500 20.00 none"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The unit provides the technique, which decides between kinetic and binding energies. Its
        // single sweep serves the snapshot cases too, since the record is passed to
        // getSpectralRegDef directly.
        MultiPointUnit unit(sweepShape(L"", false), {{sweepCounts()}}, lineMarker(1, L"(0;0)"), entry.technique);
        ESpRegionParameters record;
        // An empty name is replaced by Sweep or Snap, depending on the exporter.
        record._species = entry.species;
        record._numChannels = entry.channels;
        record._centreEnergy = 400.0;
        record._startEnergy = 390.0;
        // Eleven values from 390 to 400 in steps of 1; as binding energies 1486.5 - 390 = 1096.5
        // down to 1486.5 - 400 = 1086.5. One snapshot channel ignores this range and uses the
        // centre alone.
        record._endEnergy = 400.0;
        record._stepEnergy = 1.0;
        record._excitationEnergy = 1486.5;
        record._dwellTime = 0.5;
        record._caeCrrValue = 20.0;
        std::unique_ptr<PlugIn::RegionMultiPointExporter> exporter;
        if (entry.snapshots) {
            exporter = std::make_unique<PlugIn::SnapshotMultiPointExport>(unit.set.get(), &unit.session, &running);
        } else {
            exporter = std::make_unique<PlugIn::SweepMultiPointExporter>(unit.set.get(), &unit.session, &running);
        }
        EXPECT_EQ(exporter->getSpectralRegDef(0, 1, record, setup, PlugIn::AxisInfo()).getString(false), entry.line);
    }
}

// Runs the snapshot exporter through a complete export, where the region line test only asked it
// for its text.
TEST_F(MultiPointExporterTest, ALineScanOfSnapshotsIsReadBack)
{
    auto unit = snapshotPointSet(L"linescan", 3, 2, 3, L"O 1s", false, {{L"Line_Scan_Length", L"0.0002"}});
    PlugIn::SnapshotMultiPointExport exporter(unit->set.get(), &unit->session, &running);
    const std::string path = runMultiPakExport(exporter, unit->firstRecord(), folder, L".lin");
    ASSERT_FALSE(path.empty());
    const MultiPakRead read = readMultiPakFile(path);
    EXPECT_EQ(read.value("NoLinePts"), "3");
    // Three points over 0.0002 m have two gaps of 100 um.
    EXPECT_EQ(read.block(0), std::vector<double>({0.0, 100.0, 200.0}));
    // In the third descriptor the channels are the fastest axis and the points the second, as for
    // sweeps.
    EXPECT_EQ(read.descriptorWord(2, 20), static_cast<uint32_t>(snapshotChannels));
    EXPECT_EQ(read.descriptorWord(2, 24), 3u);
    // The blank in the name O 1s is dropped, so that the name stays one word in a line whose
    // fields are separated by blanks.
    EXPECT_THAT(read.values("SpectralRegDef"), ElementsAre(testing::StartsWith("1 1 O1s 111 8 ")));
    expectReaderAccepts(path);
}

TEST_F(MultiPointExporterTest, GoldenLineProfile)
{
    auto unit = lineScan(3, L"0.0002", 3);
    PlugIn::SweepMultiPointExporter exporter(unit->set.get(), &unit->session, &running);
    const std::string path = runMultiPakExport(exporter, unit->firstRecord(), folder, L".lin");
    // Compares with a stored file, so an intended change to the output also needs a new stored
    // file. The reader then checks the same export on its own terms, which a stored file cannot
    // do.
    expectGoldenMultiPakFile(path, "MultiPakOut/SweepLineScan.lin");
    expectReaderAccepts(path);
}

}  // namespace
