// The MultiPak peak/background multipoint exporters over the fake session and the real processor: the
// distance axis, the region line, the LINEPRO files of the processed kinds and of raw data (checked by
// the independent reader), their numbering, descriptors and the units they refuse.
#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/MultiPakOut/PeakBackground/PBMultiPointExporter.h"
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"

#include "Base/Names/UserManager.h"
#include "PlugInUtilities/ESpProcessing/DEMFixture.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/MultiPakExportRun.h"
#include "Support/MultiPakRead.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using DEMFixture::joined;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Leaves an existing login alone, so a test can call this first whichever tests ran before it in
// the same process.
void loginOnce()
{
    // The user manager is reached through getInstance(), so its login outlives the single test;
    // the check avoids a second login.
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
}

// Packs a scan line into the fields the exporter reads: the length travels in _minimumValue, the
// point sizes in the two axis increments. In the axis cases geometry 1 is a line and 2 a
// multipoint scan. An empty position list or a length of 0 stands for a value the record does not
// give.
Base::ESpDEMScanParameters lineParameters(int geometry, double length, std::vector<std::pair<double, double>> positions,
                                          double sizeX, double sizeY)
{
    Base::ESpDEMScanParameters parameters;
    parameters._scanGeometry = geometry;
    parameters._minimumValue = length;
    for (const auto& position : positions) {
        Base::ESpDEMPointEntry entry;
        // The first two values of an entry are its x and y position.
        entry._values = {position.first, position.second};
        parameters._pointEntries.push_back(entry);
    }
    parameters._axisIncrement1 = sizeX;
    parameters._axisIncrement2 = sizeY;
    return parameters;
}

// Evenly spaced positions from (0, 0) to (toX, toY) with both ends included: 3 points to (30, 40)
// give (0, 0), (15, 20) and (30, 40). Needs at least 2 points, since the divisor is points - 1.
std::vector<std::pair<double, double>> straightLine(int points, double toX, double toY)
{
    std::vector<std::pair<double, double>> positions;
    for (int i = 0; i < points; ++i) {
        positions.emplace_back(toX * i / (points - 1), toY * i / (points - 1));
    }
    return positions;
}

// Computes every value from its index instead of adding the step up, so rounding errors do not
// grow along the expected axis.
std::vector<double> arithmetic(int count, double first, double step)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(first + step * i);
    }
    return values;
}

TEST(PBMultiPointExporterTest, DistanceAxis)
{
    // The count is kept apart from the positions because the exporter is told how many values to
    // place, and that number may differ from the number of recorded positions.
    struct Case {
        const char* name;
        Base::ESpDEMScanParameters parameters;
        int count;
        std::vector<double> expected;
    };
    // Distances come out in micrometres where a scale is known. 0.0001 m over 10 steps is 10 per
    // step. (0, 0) to (30, 40) is 50 units long, so 10 steps of 5 units, and 5 * 1e-7 m is 0.5
    // micrometres; with point size x at 0 the 5 stays in position units. (3e-6, 4e-6) is 5e-6 m
    // long, so 2 steps of 2.5. Four positions for three values cannot be matched, which leaves
    // steps of 1.
    const std::vector<Case> cases = {
        {"multipoint: the point numbers", lineParameters(2, 0.0, straightLine(4, 3, 4), 1e-7, 1e-7), 4, {1, 2, 3, 4}},
        {"line of 0.0001 m and 11 points: micrometres", lineParameters(1, 0.0001, {}, 0.0, 0.0), 11,
         arithmetic(11, 0.0, 10.0)},
        {"no length, (0, 0) to (30, 40) with point sizes 1e-7",
         lineParameters(1, 0.0, straightLine(11, 30, 40), 1e-7, 1e-7), 11, arithmetic(11, 0.0, 0.5)},
        {"no length, no point size x: position units", lineParameters(1, 0.0, straightLine(11, 30, 40), 0.0, 1e-7), 11,
         arithmetic(11, 0.0, 5.0)},
        {"positions closer than 1 apart count as metres", lineParameters(1, 0.0, straightLine(3, 3e-6, 4e-6), 0.0, 0.0),
         3, arithmetic(3, 0.0, 2.5)},
        {"value count unlike the positions: steps of 1",
         lineParameters(1, 0.0, straightLine(4, 30, 40), 0.0, 0.0),
         3,
         {0, 1, 2}},
        {"one point lies at 0", lineParameters(1, 0.0001, straightLine(2, 30, 40), 1e-7, 1e-7), 1, {0}},
        {"one point of a multipoint scan is point 1", lineParameters(2, 0.0001, {}, 0.0, 0.0), 1, {1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        bool running = true;
        // The axis depends on the scan parameters alone, so neither a record nor a session is
        // needed here.
        PlugIn::PBMultiPointExporter exporter(nullptr, nullptr, &running);
        exporter.setScanParameters(test.parameters);
        const std::vector<double> axis = exporter.makeDistanceAxis(test.count);
        // Stops the case on a wrong length, because the loop below indexes the expected values
        // with the axis's own size.
        ASSERT_EQ(axis.size(), test.expected.size());
        for (size_t i = 0; i < axis.size(); ++i) {
            // Scaling from metres to micrometres is floating-point work, so the values are
            // compared within a tolerance, not for equality.
            EXPECT_NEAR(axis[i], test.expected[i], 1e-9) << i;
        }
    }

    // The capture starts after the table has run, so the exact list below is about the refused
    // call.
    LogCapture capture;
    bool running = true;
    PlugIn::PBMultiPointExporter exporter(nullptr, nullptr, &running);
    // A count of 0 has no first point to place and is refused, while a count of 1 is valid and
    // gives 0 or 1 depending on the geometry.
    EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>([&] { exporter.makeDistanceAxis(0); }),
              L"Invalid dataCount, can not be 0.");
    // The refusal is logged twice, first with its place in the exporter and then as the bare
    // message. ElementsAre also fails on an additional entry or a changed order.
    EXPECT_THAT(LogTexts::traced(capture),
                ElementsAre("Error: Invalid dataCount, can not be 0. - line 411 in PBMultiPointExporter",
                            "Error: Invalid dataCount, can not be 0."));
}

// A single peak/background set with id 1. The lists run in parallel, one entry per set, so index 0
// is the one valid set index in them.
Base::ESpDEMScanParameters oneSet(const wchar_t* label, bool background1, bool background2)
{
    Base::ESpDEMScanParameters parameters;
    parameters._setIds = {1};
    parameters._setEnabled = {true};
    parameters._background1Enabled = {background1};
    parameters._background2Enabled = {background2};
    // Peak and backgrounds have three different energies, so the region line shows which of them
    // was written in which place.
    parameters._peakEnergies = {99.5};
    parameters._background1Energies = {97.25};
    parameters._background2Energies = {101};
    parameters._peakLabels = {label};
    parameters._peakLabelSuffixes = {L""};
    parameters._caeCrrModes = {0};
    parameters._caeCrrValues = {23.5};
    parameters._dwellTimes = {0.05};
    return parameters;
}

// Compares the whole region line as text, spaces included, since its fields are told apart by
// position.
TEST(PBMultiPointExporterTest, SpectralRegionLine)
{
    struct Case {
        const char* name;
        Base::ESpDEMScanParameters parameters;
        const char* expected;
    };
    // A label is followed by its suffix, empty here, and that leaves two spaces after Si2p;
    // without a label the name is S and the set id, with one space. The four energies are the peak
    // 99.5 four times, or 97.25 and 99.5 in turn when background 1 is enabled alone. Dwell time
    // 0.05 and the value 23.5 follow.
    const std::vector<Case> cases = {
        {"labelled, no background", oneSet(L"Si2p", false, false),
         "1 1 Si2p  111 2 0.0000 99.5 99.5 99.5 99.5 0.05 23.5 none"},
        {"unlabelled: the set number", oneSet(L"", false, false),
         "1 1 S1 111 2 0.0000 99.5 99.5 99.5 99.5 0.05 23.5 none"},
        {"background 1 alone: background and peak in turn", oneSet(L"Si2p", true, false),
         "1 1 Si2p  111 2 0.0000 97.25 99.5 97.25 99.5 0.05 23.5 none"},
        {"both backgrounds: the peak four times", oneSet(L"Si2p", true, true),
         "1 1 Si2p  111 2 0.0000 99.5 99.5 99.5 99.5 0.05 23.5 none"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        bool running = true;
        PlugIn::PBMultiPointExporter exporter(nullptr, nullptr, &running);
        exporter.setScanParameters(test.parameters);
        // The second argument is the zero-based set index, the first the region number that opens
        // the line.
        EXPECT_EQ(exporter.makeSpectralRegDef(1, 0).getString(false), test.expected);
    }
    // A list shorter than the sets refuses the unit instead of reading past it.
    bool running = true;
    PlugIn::PBMultiPointExporter exporter(nullptr, nullptr, &running);
    exporter.setScanParameters(oneSet(L"Si2p", false, false));
    // Index 1 asks for a second set, but the lists hold one entry.
    EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>([&] { exporter.makeSpectralRegDef(1, 1); }),
              L"Invalid peak/background set parameters.");
}

// Three sets of four channels at five points (peak and background 1 each, six energy steps); set 2
// (index 1) disabled;
// dwell time of set i: i + 1 s.
DEMFixture::Shape pathShape(Kestrelle::Session::BrickletTypeCode type, int points = 5)
{
    DEMFixture::Shape shape;
    shape.type = type;
    // The technique also decides the energy scale of the raw region line: for iXPS the raw test
    // expects -10.0 where the processed file has the peak at 10.
    shape.technique = L"ixps";
    shape.channels = 4;
    shape.energies = 6;
    shape.x = points;
    // The marker is built for the same number of points as the x axis; the two must agree when the
    // point count is changed.
    shape.marker = DEMFixture::pointMarker(points);
    // Only set index 0 gets a label, so the files show both names: Si2p for the first set, and the
    // fallback for the third. The last argument of the second setParameters call is what disables
    // that set.
    shape.spectroscopy = joined({DEMFixture::setParameters(0, true, false),
                                 DEMFixture::setParameters(1, true, false, false),
                                 DEMFixture::setParameters(2, true, false),
                                 {{L"Transition_Label.0", L"Si2p"}}});
    return shape;
}

// What the processor gives for the set and kind: the exporter divides the kinds 0 to 4 by the dwell time.
std::vector<double> processorValues(DEMFixture::Scenario& scenario, int set, unsigned kind)
{
    // A separate run of the real processor over the same session supplies the expected numbers, so
    // the test checks what the exporter does with them: the division, the layout and the choice of
    // sets.
    PlugIn::ESpPBMPProcessor processor(&scenario.session, scenario.multiPointItem);
    // EXPECT is used because ASSERT cannot leave a function that returns a value.
    EXPECT_TRUE(processor.calculateSelected(set, kind, processor.getChannelCorrections()._channelEnabled).first);
    std::vector<double> values = processor.getResult().values;
    // The result's count says how many values are valid, so the vector is cut to it before
    // comparing.
    values.resize(static_cast<size_t>(processor.getResult().count));
    processor.replaceZeroValues(values);
    return values;
}

// Multiplies by the reciprocal rather than dividing, because the two can differ in the last bit of
// a double. The raw test forms its expected values in the same way.
std::vector<double> divided(std::vector<double> values, double by)
{
    for (double& value : values) {
        value *= 1.0 / by;
    }
    return values;
}

TEST(PBMultiPointExporterTest, ProcessedKindsOneFilePerDeliveringSet)
{
    loginOnce();
    DEMFixture::Scenario scenario(pathShape(Kestrelle::Session::BTC_PathSpectroscopy));
    TemporaryFolder folder;
    struct Case {
        const char* name;
        int kind;
        const char* suffix;
        const char* description;
        bool perSecond;
    };
    // Peak and P-B are counts and grow with the dwell time, so they are written per second. In
    // (P-B)/B the time cancels out, so that kind must reach the file undivided.
    const std::vector<Case> cases = {
        {"peak, per second", 0, "_p", "P -", true},
        {"P-B, per second", 4, "_P minus B", "P-B -", true},
        {"(P-B)/B, a ratio as it is", 5, "_P minus B over B", "(P-B)/B -", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        bool running = true;
        // A new exporter for each kind, so the files of one case cannot be counted in the next.
        PlugIn::PBMultiPointExporter exporter(scenario.multiPointItem, &scenario.session, &running);
        fixMultiPakExportTime(exporter);
        ASSERT_TRUE(exporter.exportData(test.kind));
        const std::vector<Base::String> names = exporter.writeOutputFiles(
            *scenario.info, folder.path().wstring(), Base::String(test.suffix, false), L".lin", true);
        // Sets 1 and 3 delivered: numbered 1 and 2, no gap for the disabled set.
        ASSERT_EQ(names.size(), 2u);
        EXPECT_THAT(names[0].getString(false), testing::EndsWith(std::string(test.suffix) + "_1.lin"));
        EXPECT_THAT(names[1].getString(false), testing::EndsWith(std::string(test.suffix) + "_2.lin"));
        // Zero-based indices of the enabled sets; the file number does not tell the set, as file 2
        // holds set index 2.
        const int sets[] = {0, 2};
        for (size_t file = 0; file < 2; ++file) {
            const int set = sets[file];
            const std::vector<double> raw = processorValues(scenario, set, static_cast<unsigned>(test.kind));
            // The dwell time of set index i is i + 1 seconds, so the first file is divided by 1
            // and the second by 3.
            const std::vector<double> values = test.perSecond ? divided(raw, set + 1.0) : raw;
            const std::string path = names[file].getString(false);
            // The blocks are the point numbers 1 to 5, the values, and a constant 1.0 for every
            // point.
            expectReaderAccepts(path, {arithmetic(5, 1, 1), values, std::vector<double>(5, 1.0)});
            const MultiPakRead read = readMultiPakFile(path);
            EXPECT_EQ(read.value("FileType"), "LINEPRO");
            EXPECT_EQ(read.value("Technique"), "XPS");
            EXPECT_EQ(read.value("ScanMode"), "2point");
            EXPECT_EQ(read.value("NoLinePts"), "5");
            EXPECT_EQ(read.value("NoSpectralReg"), "1");
            EXPECT_THAT(read.value("FileDesc"), testing::StartsWith(test.description));
            EXPECT_EQ(read.value("SpatialAreaDef"), "1 Full 2 (0.0 0.0 0.0 0.0 0.0)");
            // Background 1 and peak energy stand in turn, followed by the set's dwell time: 11 and
            // 10 with 1 s for set index 0, 211 and 210 with 3 s for set index 2, which has no
            // label and is named by its id as S3.
            const std::string region = set == 0 ? "1 1 Si2p  111 2 0.0000 11 10 11 10 1 50 none"
                                                : "1 1 S3 111 2 0.0000 211 210 211 210 3 50 none";
            EXPECT_EQ(read.value("SpectralRegDef"), region);
            // The arguments are byte offsets into the binary header. The 3 matches the three data
            // blocks, and 288 + 16 = 304 is where the first of them starts.
            EXPECT_THAT((std::vector<uint32_t>{read.word(0), read.word(4), read.word(8), read.word(12)}),
                        ElementsAre(1, 3, 288, 16));
            // The three tables run in block order: point numbers, values, constant ones.
            const uint32_t codes[] = {8, 2, 16};
            const char* units[] = {"index", "c/s * eV", "c/s * eV"};
            const uint32_t trailing[] = {2, 1, 1};
            for (size_t d = 0; d < 3; ++d) {
                SCOPED_TRACE(d);
                EXPECT_EQ(read.descriptorWord(d, 16), codes[d]);
                EXPECT_EQ(read.descriptorText(d, 56, 16), units[d]);
                EXPECT_EQ(read.descriptorWord(d, 84), trailing[d]);
                EXPECT_EQ(read.descriptorWord(d, 12), 0u);
                // The extents of every block are five points by 1 by 1, which makes 5 values.
                EXPECT_THAT((std::vector<uint32_t>{read.descriptorWord(d, 20), read.descriptorWord(d, 24),
                                                   read.descriptorWord(d, 28)}),
                            ElementsAre(5, 1, 1));
                EXPECT_EQ(read.descriptorText(d, 32, 8), "pnt");
                EXPECT_EQ(read.descriptorText(d, 40, 8), "reg");
                // A block of 5 doubles takes 40 bytes, so the blocks lie one after another at 304,
                // 344 and 384.
                EXPECT_EQ(read.descriptorWord(d, 80), 304 + d * 40);
            }
        }
    }
}

// The expected numbers are worked out by hand here, so an error shared by the exporter and the
// processor would show, which the comparison with the processor cannot do.
TEST(PBMultiPointExporterTest, PeakCountsPerSecondByHand)
{
    loginOnce();
    // One set, one channel (plain XPS): the peak of point p is 1000 + 10 p counts in 2 s.
    DEMFixture::Shape shape = pathShape(Kestrelle::Session::BTC_PathSpectroscopy);
    shape.technique = L"xps";
    // Two energy steps are enough for one set: its peak and its background 1.
    shape.energies = 2;
    shape.spectroscopy = DEMFixture::setParameters(0, true, false);
    // Changes the dwell time where it already stands, so the key is not listed twice.
    for (auto& parameter : shape.spectroscopy) {
        if (parameter.first == L"Dwell_Time.0") {
            parameter.second = L"2";
        }
    }
    DEMFixture::Scenario scenario(shape);
    bool running = true;
    PlugIn::PBMultiPointExporter exporter(scenario.multiPointItem, &scenario.session, &running);
    ASSERT_TRUE(exporter.exportData(0));
    // The collected file is examined in memory; writeOutputFiles is not needed for that.
    ASSERT_EQ(exporter.getExtraFiles().size(), 1u);
    std::ostringstream stream;
    exporter.getExtraFiles()[0].write(stream);
    // Block 1 holds the values: (1000 + 10 p) / 2 gives 500 for point 0 and 520 for point 4. These
    // doubles are exact, so plain equality works.
    EXPECT_THAT(parseMultiPak(stream.str()).block(1), ElementsAre(500, 505, 510, 515, 520));
}

// Raw data keeps the single channels, so the value block has two dimensions, channels and points,
// and the header differs from that of a processed kind.
TEST(PBRawMultiPointExporterTest, RawChannelsOfEveryPoint)
{
    loginOnce();
    DEMFixture::Scenario scenario(pathShape(Kestrelle::Session::BTC_RawPathSpectroscopy, 3));
    TemporaryFolder folder;
    bool running = true;
    PlugIn::PBRawMultiPointExporter exporter(scenario.multiPointItem, &scenario.session, &running);
    fixMultiPakExportTime(exporter);
    ASSERT_TRUE(exporter.exportRawData());
    const std::vector<Base::String> names =
        exporter.writeOutputFiles(*scenario.info, folder.path().wstring(), Base::String(), L".lin", true);
    ASSERT_EQ(names.size(), 2u);
    const int sets[] = {0, 2};
    for (size_t file = 0; file < 2; ++file) {
        const int set = sets[file];
        SCOPED_TRACE(set);
        // Every point's channels as the processor gives them, per second.
        std::vector<double> expected;
        {
            PlugIn::ESpPBMPProcessor processor(&scenario.session, scenario.multiPointItem);
            // Points form the outer loop and channels the inner one, so the expected block holds
            // the four channels of point 0, then those of point 1, 12 values in all.
            for (int point = 0; point < 3; ++point) {
                ASSERT_TRUE(processor.calculate(set, point, 0).first);
                std::vector<double> values = processor.getResult().values;
                ASSERT_EQ(values.size(), 4u);
                for (double value : values) {
                    expected.push_back(value * (1.0 / (set + 1)));
                }
            }
        }
        const std::string path = names[file].getString(false);
        // Here the point numbers fill the first two blocks and the counts the third, whereas a
        // processed file has its values in the second.
        expectReaderAccepts(path, {{1, 2, 3}, {1, 2, 3}, expected});
        const MultiPakRead read = readMultiPakFile(path);
        // The raw header carries neither a scan mode nor the peak description; both belong to the
        // processed kinds.
        EXPECT_TRUE(read.values("ScanMode").empty());
        EXPECT_THAT(read.value("FileDesc"), testing::Not(testing::StartsWith("P -")));
        EXPECT_EQ(read.value("NoSpectralReg"), "1");
        EXPECT_EQ(read.value("NoLinePts"), "3");
        // No dispersion: four channels at the peak energy, one point; binding energies for iXPS.
        const std::string name = set == 0 ? "Si2p" : "";
        const std::string energy = set == 0 ? "-10.0" : "-210.0";
        EXPECT_EQ(read.value("SpectralRegDef"),
                  "1 1 " + name + " 111 1 0.0000 " + energy + " " + energy + " " + energy + " " + energy +
                      (set == 0 ? " 1.000" : " 3.000") + " 50.00 none");
        EXPECT_EQ(read.descriptorWord(2, 12), 1u);
        EXPECT_EQ(read.descriptorWord(2, 16), 1u);
        // Four channels by three points, matching the 12 values above.
        EXPECT_THAT(
            (std::vector<uint32_t>{read.descriptorWord(2, 20), read.descriptorWord(2, 24), read.descriptorWord(2, 28)}),
            ElementsAre(4, 3, 1));
        EXPECT_EQ(read.descriptorText(2, 32, 8), "cyc");
        EXPECT_EQ(read.descriptorText(1, 56, 16), "c/s");
        EXPECT_EQ(read.descriptorText(2, 56, 16), "c/s");
        EXPECT_EQ(read.descriptorWord(0, 84), 2u);
        EXPECT_EQ(read.descriptorWord(2, 84), 0u);
    }
}

// A raw processor whose point 1 comes back with only two valid channels of four.
class IncompletePointImpl : public PlugIn::ESpPBMPProcessorImpl {
public:
    using PlugIn::ESpPBMPProcessorImpl::ESpPBMPProcessorImpl;
    // Runs the real calculation first and returns its outcome, then replaces the values: point 1
    // becomes 20, 21, 22, 23 with a count of 2. The vector keeps all four entries, so an exporter
    // that went by its size instead of the count would also write 22 and 23.
    std::pair<bool, int> calculate(int set, int point, unsigned kind) override
    {
        const std::pair<bool, int> outcome = PlugIn::ESpPBMPProcessorImpl::calculate(set, point, kind);
        _result.values = {10.0 * (point + 1), 10.0 * (point + 1) + 1, 10.0 * (point + 1) + 2, 10.0 * (point + 1) + 3};
        _result.count = point == 1 ? 2 : 4;
        return outcome;
    }
};

// Hands the changed implementation to the ordinary processor, which takes ownership of it, so the
// exporter still works through the normal interface.
class IncompletePointProcessor : public PlugIn::ESpPBMPProcessor {
public:
    IncompletePointProcessor(Kestrelle::Session* session, const PlugIn::PBMultiPointItem* item)
        : PlugIn::ESpPBMPProcessor(std::make_unique<IncompletePointImpl>(session, item))
    {
    }
};

class IncompletePointExporter : public PlugIn::PBRawMultiPointExporter {
public:
    using PlugIn::PBRawMultiPointExporter::PBRawMultiPointExporter;

protected:
    // The exporter gets its processor from this factory, so replacing it is enough to feed the
    // otherwise unchanged raw exporter.
    std::unique_ptr<PlugIn::ESpPBMPProcessor> createProcessor() override
    {
        return std::make_unique<IncompletePointProcessor>(m_session, m_item);
    }
};

TEST(PBRawMultiPointExporterTest, ASetsPointsEndAtTheFirstIncompleteOne)
{
    loginOnce();
    DEMFixture::Scenario scenario(pathShape(Kestrelle::Session::BTC_RawPathSpectroscopy, 3));
    bool running = true;
    IncompletePointExporter exporter(scenario.multiPointItem, &scenario.session, &running);
    ASSERT_TRUE(exporter.exportRawData());
    // Set index 1 is disabled, so two files remain; an incomplete point shortens a set's data but
    // does not drop its file.
    ASSERT_EQ(exporter.getExtraFiles().size(), 2u);
    std::ostringstream stream;
    // The block keeps its full size of 4 channels by 3 points: 6 values are filled and the other 6
    // stay 0. Point 2 would have brought 30 to 33, and their absence shows that collecting stopped
    // at point 1.
    exporter.getExtraFiles()[0].write(stream);
    // Point 0 whole, point 1 its two valid channels, point 2 not taken; set 1's dwell time is 1 s.
    EXPECT_THAT(parseMultiPak(stream.str()).block(2), ElementsAre(10, 11, 12, 13, 20, 21, 0, 0, 0, 0, 0, 0));
}

// Both refusals must come before anything is collected: a missing record, and a record of
// processed data given to the raw exporter.
TEST(PBRawMultiPointExporterTest, RefusedUnits)
{
    loginOnce();
    struct Case {
        const char* name;
        bool noItem;
        Kestrelle::Session::BrickletTypeCode type;
        const wchar_t* message;
        const char* trace;
    };
    const std::vector<Case> cases = {
        {"no record", true, Kestrelle::Session::BTC_RawPathSpectroscopy, L"Invalid object information reference.",
         "Error: Empty bricklet information pointer. - line 38 in PBRawMultiPointExporter"},
        {"processed data", false, Kestrelle::Session::BTC_PathSpectroscopy,
         L"Logic error when selecting correct exporter type.",
         "Error: This exporter can only handle raw path spectroscopy. - line 43 in PBRawMultiPointExporter"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DEMFixture::Scenario scenario(pathShape(test.type, 3));
        // Created after the scenario, so the exact list below is about the exporter's own
        // messages.
        LogCapture capture;
        bool running = true;
        PlugIn::PBRawMultiPointExporter exporter(test.noItem ? nullptr : scenario.multiPointItem, &scenario.session,
                                                 &running);
        EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>([&] { exporter.exportRawData(); }), test.message);
        // The traced entry gives the detailed reason and the place; the second repeats the text of
        // the exception.
        EXPECT_THAT(LogTexts::traced(capture),
                    ElementsAre(test.trace, "Error: " + Base::String(test.message).getString(false)));
        // A refused unit leaves no partly filled file behind that could be written later.
        EXPECT_TRUE(exporter.getExtraFiles().empty());
    }
}

}  // namespace
