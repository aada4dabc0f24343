// The peak/background multipoint exporters: which results become which blocks, in which order, with
// which labels, abscissae and values; the raw exporter's spectra over the detector channels; their
// refusals; and a file of each read back by an outside reader.
#include "PlugIns/Utilities/Bricklets/SupplementaryData.h"
#include "PlugIns/VamasOut/Exporters/SetBlocks.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"
#include "PlugIns/VamasOut/PeakBackground/PBRawMultiPointExporter.h"
#include "ScriptedProcessors.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"
#include "Support/VamasRead.h"

#include "Base/Core/PackageName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace ScriptedProcessors;
using PlugIn::ESpDataProcessor;
using PlugIn::PBMultiPointExport;
using PlugIn::PBRawMultiPointExporter;
using testing::ElementsAre;
using testing::ElementsAreArray;

using PBExporter = ScriptedExporter<PBMultiPointExport, PlugIn::ESpPBMPProcessor, PBFacade, ScriptedPBImpl>;
using RawPBExporter = ScriptedExporter<PBRawMultiPointExporter, PlugIn::ESpPBMPProcessor, PBFacade, ScriptedPBImpl>;

// The order is the one in which the exporter writes a set's blocks: p, b, p-b, (p-b)/b,
// (p-b)/(p+b). The comparison with the real processor walks this array and the blocks side by
// side, so a changed order here makes it compare different kinds.
const unsigned pbKinds[] = {ESpDataProcessor::Peak, ESpDataProcessor::Background, ESpDataProcessor::PeakMinusBackground,
                            ESpDataProcessor::RelativePeak, ESpDataProcessor::PeakContrast};

// Every kind of every set answers the values with the background count.
Script everyKind(int sets, const std::vector<double>& values, int backgroundCount)
{
    // The key is set, point, kind. rawScript puts a point index in the middle; here it is -1,
    // since the answer holds one value for each point of the whole set. The count beside the
    // values tells the exporter how many backgrounds went into the result, which decides the
    // energy named in unlabelled b blocks.
    Script script;
    for (int set = 0; set < sets; ++set) {
        for (const unsigned kind : pbKinds) {
            script[{set, -1, kind}] = Answer{values, backgroundCount};
        }
    }
    return script;
}

// One row of the table below. The four vectors run parallel to the written blocks, so each needs
// five entries per set: ten for two sets, five for one.
struct PBCase {
    const char* name;
    int sets;
    std::wstring label;
    int backgroundCount;
    bool oneAnalyserMode;
    std::vector<std::wstring> identifiers;
    std::vector<std::wstring> species;
    std::vector<std::wstring> transitions;
    std::vector<double> variables;
};

const std::vector<PBCase> pbCases = {
    {"two labelled sets",
     2,
     L"Si2p",
     2,
     false,
     {L"p", L"b", L"p-b", L"(p-b)/b", L"(p-b)/(p+b)", L"p", L"b", L"p-b", L"(p-b)/b", L"(p-b)/(p+b)"},
     std::vector<std::wstring>(10, L"Si"),
     std::vector<std::wstring>(10, L"2p"),
     {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
    {"no label, one background",
     1,
     L"",
     1,
     false,
     {L"mp 284.6 eV p", L"mp 280.0 eV b", L"mp p-b", L"mp (p-b)/b", L"mp (p-b)/(p+b)"},
     {L"mp 284.6 eV p", L"mp 280.0 eV b", L"mp 280.0 eV b", L"mp 280.0 eV b", L"mp 280.0 eV b"},
     std::vector<std::wstring>(5, L""),
     {1, 1, 1, 1, 1}},
    {"no label, both backgrounds",
     1,
     L"",
     2,
     false,
     {L"mp 284.6 eV p", L"mp 284.6 eV b", L"mp p-b", L"mp (p-b)/b", L"mp (p-b)/(p+b)"},
     {L"mp 284.6 eV p", L"mp 284.6 eV b", L"mp 284.6 eV b", L"mp 284.6 eV b", L"mp 284.6 eV b"},
     std::vector<std::wstring>(5, L""),
     {1, 1, 1, 1, 1}},
    // One analyser mode for all sets: every block takes the first set's fields.
    {"one analyser mode for two sets",
     2,
     L"C1s",
     1,
     true,
     {L"p", L"b", L"p-b", L"(p-b)/b", L"(p-b)/(p+b)", L"p", L"b", L"p-b", L"(p-b)/b", L"(p-b)/(p+b)"},
     std::vector<std::wstring>(10, L"C"),
     std::vector<std::wstring>(10, L"1s"),
     std::vector<double>(10, 1.0)},
};

class PBBlocksTest : public testing::TestWithParam<PBCase> { };

TEST_P(PBBlocksTest, EverySetGivesItsFiveBlocks)
{
    const PBCase& c = GetParam();
    // Declared before the exporter, and therefore destroyed after it: the exporter is handed
    // pointers to this scenario's session and item.
    DEMFixture::Scenario scenario(pathShape(false));
    Base::ESpDEMScanParameters record = recordOf(c.sets);
    for (Base::String& label : record._peakLabels) {
        label = c.label;
    }
    if (c.oneAnalyserMode) {
        // With a single mode left for two sets, the set number is not counted up either: all ten
        // blocks carry the variable 1, where two modes give 1 five times and then 2 five times.
        // The next assignment needs a case with at least two sets.
        record._caeCrrModes.resize(1);
        record._peakLabels[1] = L"Zn2p";  // never read: the first set speaks for all
    }
    // Three values per answer stand for three points, so each block holds one kind of one set
    // along all points. All kinds answer the same numbers; the identifiers, not the values, tell
    // the blocks apart here.
    PBExporter exporter(scenario.multiPointItem, &scenario.session, record, setupOf(2, -0.1, 0.1),
                        everyKind(c.sets, {3, 4, 5}, c.backgroundCount));
    ASSERT_TRUE(exporter.exportData());
    const PlugIn::VamasFormat::Experiment& experiment = exporter.getExperiment();
    EXPECT_EQ(experiment.experimentMode, PlugIn::VamasFormat::Norm);
    // The region count stays 1 however many blocks are written, unlike in the raw exporter, where
    // it counts points times kinds.
    EXPECT_EQ(experiment.spectralRegionCount, 1);
    // Fatal on failure, because the next check indexes the first variable.
    ASSERT_EQ(experiment.experimentalVariables.size(), 1u);
    EXPECT_EQ(experiment.experimentalVariables[0].first, L"Set");
    EXPECT_THAT(identifiersOf(experiment), ElementsAreArray(c.identifiers));
    std::vector<std::wstring> species, transitions;
    std::vector<double> variables;
    for (const PlugIn::VamasFormat::Block& block : experiment.blocks) {
        species.push_back(block.speciesLabel);
        transitions.push_back(block.transitionLabel);
        variables.push_back(block.experimentalVariableValues.at(0));
        EXPECT_THAT(block.ordinateValues, ElementsAre(3, 4, 5));
        EXPECT_EQ(block.technique, PlugIn::VamasFormat::Xps);
        EXPECT_EQ(block.detectedParticleCharge, -1);
        EXPECT_EQ(block.analyserPassEnergy, 20.0);
    }
    EXPECT_THAT(species, ElementsAreArray(c.species));
    EXPECT_THAT(transitions, ElementsAreArray(c.transitions));
    EXPECT_THAT(variables, ElementsAreArray(c.variables));
}

// GoogleTest accepts only letters, digits and underscores in the names of parameterised tests and
// needs them to be unique. Other characters become underscores, so "no label, one background" runs
// as no_label__one_background. Two row names that differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Sets, PBBlocksTest, testing::ValuesIn(pbCases),
                         [](const testing::TestParamInfo<PBCase>& entry) {
                             std::string name;
                             // The cast keeps the argument in the range std::isalnum is defined
                             // for; a negative char would be undefined behaviour.
                             for (const char* p = entry.param.name; *p != '\0'; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(PBMultiPointExport, LabelsAreCutBeforeTheirFirstDigitOneToNine)
{
    struct Row {
        std::wstring label, species, transition;
    };
    // The rows cover both ends of the rule: "Au" has no digit and is all species, "3d" starts with
    // one and is all transition. In "O0x1" the zero does not cut, so the split falls before the 1
    // and gives "O0x" and "1".
    for (const Row& row : {Row{L"Si2p", L"Si", L"2p"}, Row{L"C1s", L"C", L"1s"}, Row{L"Au", L"Au", L""},
                           Row{L"3d", L"", L"3d"}, Row{L"O0x1", L"O0x", L"1"}}) {
        Base::String species, transition;
        PlugIn::splitSetLabel(row.label, species, transition);
        EXPECT_EQ(species, row.species) << Base::String(row.label).getString(false);
        EXPECT_EQ(transition, row.transition) << Base::String(row.label).getString(false);
    }
}

TEST(PBMultiPointExport, ExactZerosBecomeTheSmallestValueAndFailedKindsAreLeftOut)
{
    DEMFixture::Scenario scenario(pathShape(false));
    Script script;
    // Only two of the five kinds have an answer. The other three fail to compute, and the export
    // still succeeds with the two blocks that remain, in their usual order.
    script[{0, -1, ESpDataProcessor::Peak}] = Answer{{1, 2, 3, 4}, 1};
    // The smallest value is the numeric minimum, sign included: here -0.5, not the smallest
    // magnitude or the smallest positive value. Both zeros become -0.5, giving -0.5, -0.5, 2,
    // -0.5.
    script[{0, -1, ESpDataProcessor::RelativePeak}] = Answer{{0, -0.5, 2, 0}, 1};
    PBExporter exporter(scenario.multiPointItem, &scenario.session, recordOf(1), setupOf(2, -0.1, 0.1), script);
    ASSERT_TRUE(exporter.exportData());
    const auto& blocks = exporter.getExperiment().blocks;
    EXPECT_THAT(identifiersOf(exporter.getExperiment()), ElementsAre(L"mp 284.6 eV p", L"mp (p-b)/b"));
    EXPECT_THAT(blocks[1].ordinateValues, ElementsAre(-0.5, -0.5, 2, -0.5));

    // No computation at all: nothing to write.
    PBExporter none(scenario.multiPointItem, &scenario.session, recordOf(1), setupOf(2, -0.1, 0.1), Script());
    // An export without any block reports false; it does not throw.
    EXPECT_FALSE(none.exportData());
}

// Inputs and expected result of one call of makeAbscissa. The length goes into the record's
// _minimumValue and is in metres, while the expected steps of a physical distance are in
// micrometres. The count is that of the values to be plotted, which may differ from the number of
// positions.
struct AbscissaCase {
    const char* name;
    bool lineScan;
    double length;
    std::vector<std::pair<double, double>> positions;
    size_t count;
    std::wstring label;
    int32_t units;
    double start;
    double increment;
};

// Evenly spaced positions from the origin to (x, y), both ends included: lineOf(11, 10, 0) runs
// from 0 to 10 in steps of 1. At least two points are needed for finite positions, since a single
// one divides zero by zero; such a list suits only a row whose length is given.
std::vector<std::pair<double, double>> lineOf(int points, double x, double y)
{
    std::vector<std::pair<double, double>> positions;
    for (int i = 0; i < points; ++i) {
        positions.emplace_back(x * i / (points - 1), y * i / (points - 1));
    }
    return positions;
}

// The expected increment where one point leaves no step to state. It has to be defined above the
// table, which copies it while being initialised.
const double missing = PlugIn::VamasFormat::missingValue;

// A stated length wins over the positions: 0.001 m over ten steps gives 100 micrometres. With
// length 0 the distance between the positions decides: 10, and even exactly 1, count as pixels,
// while 0.0005 counts as metres and gives steps of 50 micrometres. The plain index, starting at 1,
// is the fallback when there is no line scan, when the counts of positions and values differ, or
// when the positions span no distance.
const std::vector<AbscissaCase> abscissaCases = {
    {"line length", true, 0.001, lineOf(11, 10, 0), 11, L"Distance from Line Start", 6, 0, 100},
    {"positions in pixels", true, 0, lineOf(11, 10, 0), 11, L"Distance from Line Start [Pixel]", 1, 0, 1},
    {"positions of one pixel", true, 0, lineOf(2, 0.6, 0.8), 2, L"Distance from Line Start [Pixel]", 1, 0, 1},
    {"positions in metres", true, 0, lineOf(11, 0.0005, 0), 11, L"Distance from Line Start", 6, 0, 50},
    {"positions and values of other counts", true, 0, lineOf(11, 10, 0), 10, L"Index", 1, 1, 1},
    {"positions in one place", true, 0, lineOf(3, 0, 0), 3, L"Index", 1, 1, 1},
    {"no line scan", false, 0.001, lineOf(11, 10, 0), 11, L"Index", 1, 1, 1},
    {"a line of one point", true, 0.001, lineOf(1, 0, 0), 1, L"Distance from Line Start", 6, 0, missing},
    {"one position in pixels", true, 0, {{5, 5}}, 1, L"Index", 1, 1, 1},
};

class AbscissaTest : public testing::TestWithParam<AbscissaCase> { };

TEST_P(AbscissaTest, TheAbscissaFollowsTheLine)
{
    const AbscissaCase& c = GetParam();
    // Only the length and the positions are filled in; the other input of the calculation, the
    // count of values, is passed separately.
    Base::ESpDEMScanParameters record;
    record._minimumValue = c.length;
    for (const auto& position : c.positions) {
        Base::ESpDEMPointEntry entry;
        entry._values = {position.first, position.second};
        record._pointEntries.push_back(entry);
    }
    // Called on the class, so neither a session nor an exporter is needed for these cases.
    const PBMultiPointExport::Abscissa abscissa = PBMultiPointExport::makeAbscissa(c.lineScan, record, c.count);
    EXPECT_EQ(abscissa.label, c.label);
    EXPECT_EQ(abscissa.units, c.units);
    EXPECT_EQ(abscissa.start, c.start);
    // The tolerance is relative, because the increments range from 1 to the huge missing-value
    // marker. For a step of 100 it is 1e-7.
    EXPECT_NEAR(abscissa.increment, c.increment, 1e-9 * std::abs(c.increment));
}

// The same rule for test names as for the peak/background cases applies: row names must stay
// distinct after the replacement.
INSTANTIATE_TEST_SUITE_P(Lines, AbscissaTest, testing::ValuesIn(abscissaCases),
                         [](const testing::TestParamInfo<AbscissaCase>& entry) {
                             std::string name;
                             for (const char* p = entry.param.name; *p != '\0'; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// --- Raw Path Spectroscopy -----------------------------------------------------------------------------

const unsigned rawKinds[] = {ESpDataProcessor::Peak, ESpDataProcessor::Background1, ESpDataProcessor::Background2};

// Three points of one set whose p, b1 and b2 spectra over `channels` channels answer (point + 1) * 10
// + kind + channel / 100; points on a list (multipoint scan).
Base::ESpDEMScanParameters rawRecord(int points, int channels)
{
    // The energies are far apart, so a block that took its energy from the wrong kind shows up in
    // both its species label and its abscissa.
    Base::ESpDEMScanParameters record = recordOf(1);
    record._peakEnergies = {100.0};
    record._background1Energies = {283.5};
    record._background2Energies = {300.0};
    record._rawCount = channels;
    // The number of spectra per point: p, b1 and b2. Multiplied by the number of points it gives
    // the region count of the experiment.
    record._containerCount = 3;
    // This value gives blocks numbered by "Point Index"; the line tests set 1 instead and get a
    // distance.
    record._scanGeometry = 2;
    for (int p = 0; p < points; ++p) {
        Base::ESpDEMPointEntry entry;
        entry._values = {double(p), 0.0};
        record._pointEntries.push_back(entry);
    }
    return record;
}

Script rawScript(int points, int channels)
{
    Script script;
    for (int p = 0; p < points; ++p) {
        for (const unsigned kind : rawKinds) {
            std::vector<double> values;
            for (int k = 0; k < channels; ++k) {
                // Each value tells where it came from. The second point's b1 spectrum has 22.01 in
                // its second channel: 20 for the point, 2 for the numeric value of the kind, 0.01
                // for the channel. Expected values in the tests below rest on those enumerator
                // values: Peak 0, Background1 2, Background2 3.
                values.push_back((p + 1) * 10 + kind + k / 100.0);
            }
            script[{0, p, kind}] = Answer{values, 2};
        }
    }
    return script;
}

TEST(PBRawMultiPointExporter, PointsGiveTheirSpectraPointByPoint)
{
    DEMFixture::Scenario scenario(pathShape(true));
    RawPBExporter exporter(scenario.multiPointItem, &scenario.session, rawRecord(3, 128), setupOf(128, -0.05, 0.05),
                           rawScript(3, 128));
    ASSERT_TRUE(exporter.exportData());
    const PlugIn::VamasFormat::Experiment& experiment = exporter.getExperiment();
    // Three points times three kinds. Blocks run point by point with p, b1, b2 inside each, so
    // block index is 3 * point + kind position: block 3 is the second point's p, block 4 its b1.
    EXPECT_EQ(experiment.spectralRegionCount, 9);
    EXPECT_EQ(experiment.experimentalVariables[0].first, L"Point Index");
    EXPECT_THAT(identifiersOf(experiment),
                ElementsAre(L"Snap - 1 p", L"Snap - 1 b1", L"Snap - 1 b2", L"Snap - 2 p", L"Snap - 2 b1",
                            L"Snap - 2 b2", L"Snap - 3 p", L"Snap - 3 b1", L"Snap - 3 b2"));
    const auto& blocks = experiment.blocks;
    EXPECT_EQ(blocks[1].speciesLabel, L"Snap 283.5eV b1");
    EXPECT_EQ(blocks[0].speciesLabel, L"Snap 100eV p");
    // Points are numbered from 1 in the file, although the script and the processor count them
    // from 0.
    EXPECT_EQ(blocks[3].experimentalVariableValues.at(0), 2.0);
    // Channel offsets -0.05 ... 0.05 at pass energy 20 around the peak at 100 eV.
    EXPECT_DOUBLE_EQ(blocks[0].abscissaStart, 99.0);
    // The offsets times the pass energy span -1 to +1 eV, so 128 channels divide 2 eV into 127
    // steps.
    EXPECT_DOUBLE_EQ(blocks[0].abscissaIncrement, 2.0 / 127.0);
    EXPECT_EQ(blocks[0].abscissaLabel, L"Kinetic Energy");
    EXPECT_EQ(blocks[0].abscissaUnits, PlugIn::VamasFormat::ElectronVolt);
    // Without the transmission switch there is a single corresponding variable, the intensity, and
    // no ranges are stated.
    EXPECT_EQ(blocks[0].correspondingVariables.size(), 1u);
    EXPECT_TRUE(blocks[0].ordinateRanges.empty());
    ASSERT_EQ(blocks[4].ordinateValues.size(), 128u);
    EXPECT_DOUBLE_EQ(blocks[4].ordinateValues[1], 22.01);
}

// A result of other than the channel count is written whole, its abscissa spanning the detector.
TEST(PBRawMultiPointExporter, AResultOfAnotherLengthKeepsItsOwnCount)
{
    DEMFixture::Scenario scenario(pathShape(true));
    // The detector has 128 channels but the script answers only four values.
    RawPBExporter exporter(scenario.multiPointItem, &scenario.session, rawRecord(1, 128), setupOf(128, -0.05, 0.05),
                           rawScript(1, 4));
    ASSERT_TRUE(exporter.exportData());
    const PlugIn::VamasFormat::Block& block = exporter.getExperiment().blocks.at(0);
    EXPECT_EQ(block.ordinateValues.size(), 4u);
    // The 2 eV of the detector are divided by the result's own three steps, not by the 127 between
    // the channels.
    EXPECT_DOUBLE_EQ(block.abscissaIncrement, 2.0 / 3.0);
}

TEST(PBRawMultiPointExporter, TheTransmissionSwitchPairsEveryValueWithTheTransmission)
{
    DEMFixture::Scenario scenario(pathShape(true));
    Base::ESpDEMScanParameters record = rawRecord(1, 4);
    // Switches the block to two corresponding variables. Their values are interleaved, intensity
    // then transmission for each channel, so four channels give eight ordinates.
    record._useIntensityCoefficients = true;
    record._peakLabels = {L"C1s"};
    RawPBExporter exporter(scenario.multiPointItem, &scenario.session, record, setupOf(4, -0.05, 0.05),
                           rawScript(1, 4));
    ASSERT_TRUE(exporter.exportData());
    const PlugIn::VamasFormat::Block& block = exporter.getExperiment().blocks.at(0);
    EXPECT_EQ(block.blockIdentifier, L"C1s - 1 p");
    EXPECT_EQ(block.speciesLabel, L"C1s p");
    // The raw exporter keeps the label whole as transition and adds the kind to it for the
    // species. The peak/background exporter would split the same label into "C" and "1s".
    EXPECT_EQ(block.transitionLabel, L"C1s");
    ASSERT_EQ(block.correspondingVariables.size(), 2u);
    EXPECT_EQ(block.correspondingVariables[1].first, L"Transmission");
    ASSERT_EQ(block.ordinateValues.size(), 8u);
    ASSERT_EQ(block.ordinateRanges.size(), 2u);
    // One range per corresponding variable, in the same order: x is the minimum and y the maximum.
    // The first belongs to the intensities alone, 10 to 10.03, not to the mixed array.
    EXPECT_EQ(block.ordinateRanges[0].getX(), 10.0);
    EXPECT_EQ(block.ordinateRanges[0].getY(), 10.03);
    std::vector<double> values, transmission;
    // Takes the interleaved array apart again: even indices are intensities, odd ones the
    // transmission.
    for (size_t i = 0; i < block.ordinateValues.size(); i += 2) {
        values.push_back(block.ordinateValues[i]);
        transmission.push_back(block.ordinateValues[i + 1]);
    }
    EXPECT_THAT(values, ElementsAre(10, 10.01, 10.02, 10.03));
    // T = P (A^2 / (A^2 + (E/P)^2))^B with P 20, A 20, B 0.5 at the kinetic energies 99 ... 101 eV.
    for (size_t i = 0; i < transmission.size(); ++i) {
        // Four channels over 2 eV give energies of 99, 99.67, 100.33 and 101 eV. The transmission
        // depends on the channel's kinetic energy, so it differs from value to value.
        const double energy = 99.0 + i * 2.0 / 3.0;
        const double ratio = energy / 20.0;
        EXPECT_NEAR(transmission[i], 20.0 * std::sqrt(400.0 / (400.0 + ratio * ratio)), 1e-9) << i;
    }
    EXPECT_EQ(block.ordinateRanges[1].getX(), *std::min_element(transmission.begin(), transmission.end()));
    EXPECT_EQ(block.ordinateRanges[1].getY(), *std::max_element(transmission.begin(), transmission.end()));
}

// A value that is no number is written as the marker 1e+037: the stated range of the intensities
// encloses it, as the reader scales by the range.
TEST(PBRawMultiPointExporter, TheStatedRangesEncloseValuesThatAreNoNumbers)
{
    DEMFixture::Scenario scenario(pathShape(true));
    Base::ESpDEMScanParameters record = rawRecord(1, 4);
    record._useIntensityCoefficients = true;
    Script script;
    // The NaN stands first on purpose of the check: comparisons with NaN are false, so a plain
    // minimum search starting there would keep it. The expected range starts at 3, the smallest
    // real number, and ends at the marker that replaces the NaN.
    script[{0, 0, ESpDataProcessor::Peak}] = Answer{{std::nan(""), 5, 3, 4}, 2};
    RawPBExporter exporter(scenario.multiPointItem, &scenario.session, record, setupOf(4, -0.05, 0.05), script);
    ASSERT_TRUE(exporter.exportData());
    const PlugIn::VamasFormat::Block& block = exporter.getExperiment().blocks.at(0);
    ASSERT_EQ(block.ordinateRanges.size(), 2u);
    EXPECT_EQ(block.ordinateRanges[0].getX(), 3.0);
    EXPECT_EQ(block.ordinateRanges[0].getY(), PlugIn::VamasFormat::missingValue);
}

TEST(PBRawMultiPointExporter, ALineOfOnePointHasNoDistanceStep)
{
    DEMFixture::Scenario scenario(pathShape(true));
    Base::ESpDEMScanParameters record = rawRecord(1, 4);
    // Together with a length, this turns the block variable from a point index into a distance
    // along the line.
    record._scanGeometry = 1;
    record._minimumValue = 0.001;
    RawPBExporter exporter(scenario.multiPointItem, &scenario.session, record, setupOf(4, -0.05, 0.05),
                           rawScript(1, 4));
    ASSERT_TRUE(exporter.exportData());
    EXPECT_EQ(exporter.getExperiment().experimentalVariables[0].first, L"Distance to Start");
    // With one point there is no step to compute a distance from, so the marker is written instead
    // of 0.
    EXPECT_EQ(exporter.getExperiment().blocks[0].experimentalVariableValues.at(0), missing);

    Base::ESpDEMScanParameters line = rawRecord(3, 4);
    line._scanGeometry = 1;
    line._minimumValue = 0.001;
    RawPBExporter three(scenario.multiPointItem, &scenario.session, line, setupOf(4, -0.05, 0.05), rawScript(3, 4));
    ASSERT_TRUE(three.exportData());
    // Three points divide 0.001 m into two steps of 500 micrometres. Block 6 is the first of the
    // third point, 2 * 500 = 1000 from the start.
    EXPECT_DOUBLE_EQ(three.getExperiment().blocks.at(6).experimentalVariableValues.at(0), 1000.0);
}

TEST(PBRawMultiPointExporter, RefusalsNameTheirCheck)
{
    LogCapture capture;
    // Set up before the first refusal, so that the messages logged along with the exceptions are
    // caught.
    capture.setLevel(Base::Trace, ::getPackageName(), Base::Error);
    DEMFixture::Scenario scenario(pathShape(true));
    // A second record in the same session that is not raw, for the check on the kind of
    // spectroscopy.
    DEMFixture::Record& plain = scenario.add(pathShape(false));

    // Construction accepts the null item; the refusal comes only when the export starts.
    PBRawMultiPointExporter withoutRecord(nullptr, &scenario.session, nullptr);
    EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { withoutRecord.exportData(); }),
              L"Invalid object information reference.");
    PBRawMultiPointExporter notRaw(plain.multiPointItem.get(), &scenario.session, nullptr);
    EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { notRaw.exportData(); }),
              L"Logic error when selecting correct exporter type.");

    // The corrections are empty, so there are no channel offsets to build an energy axis from.
    RawPBExporter exporter(scenario.multiPointItem, &scenario.session, rawRecord(1, 4), PlugIn::ChannelCorrections(),
                           rawScript(1, 4));
    EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { exporter.exportData(); }),
              L"Invalid calibration data encountered.");
    // Called directly, as a regular export asks only for p, b1 and b2. Background without a number
    // is a kind of the other exporter and has no place among the raw ones.
    Base::ESpESCAScanParameters scan;
    EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] {
                  exporter.writeBlock(0, 0, {1.0}, rawRecord(1, 4), scan, setupOf(4, -0.05, 0.05),
                                      ESpDataProcessor::Background, PlugIn::AxisInfo());
              }),
              L"Invalid result kind.");
    // Further messages are tolerated. The expected texts include the position of each check in the
    // exporter's source, so moving those checks means changing these strings. The calibration
    // refusal is verified by its exception alone.
    EXPECT_THAT(capture.getTraceMessages(Base::Error),
                testing::IsSupersetOf({"Empty bricklet information pointer. - line 37 in PBRawMultiPointExporter",
                                       "This exporter can only handle raw path spectroscopy. - line 42 in "
                                       "PBRawMultiPointExporter",
                                       "Invalid result kind. - line 157 in PBRawMultiPointExporter"}));
}

// The real processor over a small bricklet: the blocks hold what the processor computes, in the
// exporter's order, and the raw blocks one spectrum of the detector's channels per point and kind.
TEST(PBMultiPointExport, TheBlocksHoldWhatTheProcessorComputes)
{
    DEMFixture::Shape shape = pathShape(false);
    shape.energies = 3;
    shape.spectroscopy = DEMFixture::setParameters(0, true, true);
    DEMFixture::Scenario scenario(shape);
    PBMultiPointExport exporter(scenario.multiPointItem, &scenario.session, nullptr);
    fixExportTime(exporter);
    ASSERT_TRUE(exporter.exportData());
    EXPECT_THAT(identifiersOf(exporter.getExperiment()),
                ElementsAre(L"mp 10.0 eV p", L"mp 10.0 eV b", L"mp p-b", L"mp (p-b)/b", L"mp (p-b)/(p+b)"));
    // A second processor over the same item computes the expected values independently of the
    // exporter's own one.
    PlugIn::ESpPBMPProcessor processor(&scenario.session, scenario.multiPointItem);
    size_t block = 0;
    for (const unsigned kind : pbKinds) {
        // Fatal on failure, since getResult would otherwise not hold this kind's values. The
        // result must be read before the next kind is calculated.
        ASSERT_TRUE(processor.calculateSelected(0, kind, processor.getChannelCorrections()._channelEnabled).first);
        std::vector<double> expected = processor.getResult().values;
        // The exporter replaces exact zeros before writing, so the same step is applied to the
        // copied result; without it, any computed zero would differ from the block.
        processor.replaceZeroValues(expected);
        EXPECT_EQ(exporter.getExperiment().blocks.at(block++).ordinateValues, expected) << kind;
    }
}

TEST(PBRawMultiPointExporter, TheBlocksHoldEachPointsChannels)
{
    DEMFixture::Shape shape = pathShape(true);
    shape.energies = 3;
    shape.channels = 4;
    shape.spectroscopy = DEMFixture::setParameters(0, true, true);
    FakeSession::Bricklet bricklet = DEMFixture::brickletOf(shape);
    // Gives the four channels the dispersion factors -0.1, 0, 0.1 and 0.2, stored as text. The
    // loop has to cover as many channels as the shape declares.
    for (int k = 0; k < 4; ++k) {
        bricklet.axisParameters[L"Channel number"][L"Dispersion_Factor." + std::to_wstring(k)] =
            Kestrelle::Session::Parameter{2, L"", std::to_wstring(-0.1 + 0.1 * k)};
    }
    DEMFixture::Scenario scenario(shape, bricklet);
    PBRawMultiPointExporter exporter(scenario.multiPointItem, &scenario.session, nullptr);
    fixExportTime(exporter);
    PlugIn::ESpPBMPProcessor processor(&scenario.session, scenario.multiPointItem);
    // Confirms that the processor really picked up the four factors written above, before the
    // export relies on them.
    ASSERT_EQ(processor.getChannelCorrections()._dispersionFactors.size(), 4u);
    ASSERT_TRUE(exporter.exportData());
    const PlugIn::VamasFormat::Experiment& experiment = exporter.getExperiment();
    EXPECT_EQ(experiment.spectralRegionCount, 3 * processor.getDEMScanParameters()._containerCount);
    EXPECT_THAT(identifiersOf(experiment),
                ElementsAre(L"Snap - 1 p", L"Snap - 1 b1", L"Snap - 1 b2", L"Snap - 2 p", L"Snap - 2 b1",
                            L"Snap - 2 b2", L"Snap - 3 p", L"Snap - 3 b1", L"Snap - 3 b2"));
    size_t block = 0;
    for (int point = 0; point < 3; ++point) {
        for (const unsigned kind : rawKinds) {
            ASSERT_TRUE(processor.calculate(0, point, kind).first);
            std::vector<double> expected = processor.getResult().values;
            processor.replaceZeroValues(expected);
            EXPECT_EQ(expected.size(), 4u);
            // Only the leading values are compared, as many as the processor computed. Taking the
            // smaller of the two sizes keeps the iterators inside the block; a block that is too
            // short still fails, because the vectors then differ in length.
            const std::vector<double>& written = experiment.blocks.at(block++).ordinateValues;
            EXPECT_EQ(std::vector<double>(written.begin(), written.begin() + std::min(written.size(), expected.size())),
                      expected)
                << point << " " << kind;
        }
    }
}

// Both exporters' files as an outside reader sees them: blocks, abscissae and values.
TEST(PBMultiPointExport, TheFilesReadBackWithTheirBlocksAbscissaeAndValues)
{
    // One session at a time: each exporter in a scope of its own.
    {
        TemporaryFolder folder;
        DEMFixture::Scenario scenario(pathShape(false));
        // Here the scan type comes from the record's supplementary data rather than from a flag,
        // as in the abscissa cases.
        scenario.info->setMultiPointScanType(PlugIn::SupplementaryData::ScanTypeLineScan);
        Base::ESpDEMScanParameters record = recordOf(1);
        // A line of 0.0004 m with three values has two steps of 200 micrometres, which the reader
        // must return as 0, 200, 400.
        record._minimumValue = 0.0004;
        PBExporter exporter(scenario.multiPointItem, &scenario.session, record, setupOf(2, -0.1, 0.1),
                            everyKind(1, {3, 4, 5}, 1));
        const std::string file = runExport(exporter, *scenario.info, folder);
        // Without a file there is nothing to read; the check after it prints the reader's own
        // output if the conversion failed.
        ASSERT_FALSE(file.empty());
        const VamasRead read = readVamasFile(file);
        ASSERT_TRUE(read.converted) << read.output;
        ASSERT_EQ(read.blocks.size(), 5u);
        EXPECT_THAT(read.blocks[0].x, ElementsAre(0, 200, 400));
        EXPECT_THAT(read.blocks[4].y, ElementsAre(3, 4, 5));
    }

    // Created only after the closing brace above has destroyed the first scenario and its session.
    DEMFixture::Scenario raw(pathShape(true));
    RawPBExporter rawExporter(raw.multiPointItem, &raw.session, rawRecord(2, 4), setupOf(4, -0.05, 0.05),
                              rawScript(2, 4));
    TemporaryFolder rawFolder;
    const std::string rawFile = runExport(rawExporter, *raw.info, rawFolder);
    const VamasRead rawRead = readVamasFile(rawFile);
    ASSERT_TRUE(rawRead.converted) << rawRead.output;
    // Two points times three kinds. The last block is the second point's b2 spectrum, centred on
    // its energy of 300 eV.
    ASSERT_EQ(rawRead.blocks.size(), 6u);
    ASSERT_EQ(rawRead.blocks[5].x.size(), 4u);
    // The file holds six significant digits.
    EXPECT_NEAR(rawRead.blocks[5].x[0], 300.0 - 1.0, 1e-4);
    // The step of 2/3 eV is rounded to 0.666667 in the file, so three steps from 299 end near
    // 301.000001; hence a tolerance. The intensities below have at most four digits and can be
    // compared directly.
    EXPECT_NEAR(rawRead.blocks[5].x[3], 300.0 + 1.0, 1e-4);
    EXPECT_THAT(rawRead.blocks[5].y, ElementsAre(23, 23.01, 23.02, 23.03));
}

}  // namespace
