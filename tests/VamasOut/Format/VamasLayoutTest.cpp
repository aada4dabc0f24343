// Which lines a block and an experiment header carry for each experiment mode, scan mode and
// technique, and how lists, texts and ordinate ranges are laid out.
#include "PlugIns/Utilities/Export/ExportUtilities.h"
#include "PlugIns/VamasOut/Format/VamasFormat.h"
#include "PlugIns/VamasOut/Format/VamasStream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using PlugIn::VamasFormat;
using Block = VamasFormat::Block;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// What the VAMAS stream makes of a writer's output.
template <class Write> std::string vamasText(Write write)
{
    // The inner scope ends the stream's life before the buffer is read, so anything the stream
    // does on destruction is already in the returned text.
    std::stringbuf target;
    {
        PlugIn::VamasOutputStream stream(target);
        write(stream);
        EXPECT_TRUE(stream.finish());
    }
    return target.str();
}

// The lines of a text with CR LF line ends; a text not ending in CR LF gives its rest as last line.
std::vector<std::string> crLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Steps past both characters of a line end, so two line ends in a row give an empty line:
    // "a\r\n\r\nb" becomes "a", "", "b". A bare line feed is no separator here and stays inside
    // its line.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// Writes a block through the VAMAS stream and splits it into lines. A block ends without a line
// end because whoever writes the list of blocks puts one between two of them; a trailing one would
// shift the next block by a line.
std::vector<std::string> blockLines(const Block& block)
{
    const std::string text = vamasText([&](std::ostream& stream) { block.write(stream); });
    // The size check keeps substr from being called with a wrapped-around position when the text
    // has fewer than two characters.
    EXPECT_NE(text.substr(text.size() >= 2 ? text.size() - 2 : 0), "\r\n") << "the block's last line has no line end";
    // The first line feed must be the second half of the first CR LF. A text with no line feed at
    // all fails as well, since npos + 1 wraps around to 0.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "no bare line feed";
    return crLfLines(text);
}

// The optional groups of lines, each with the marker values it is filled with.
struct Group {
    // Shown in failure messages only; the search for a group goes by the first of its lines.
    const char* name;
    std::vector<std::string> lines;
};

// The values are used as indexes into optionalGroups, so both must keep the same order. It is also
// the order in which the groups have to stand within a block.
enum GroupIndex { Coordinates, SputteringIon, FieldOfView, Linescans, DifferentialWidth, Abscissa, SputteringSource };

// The marker texts that markedBlock's values turn into when written. In the numbers the tens digit
// tells the group and the last digit before any fraction the place in it: 7034 is the fourth
// linescan line. The first marker of a group must not occur elsewhere in a block, because the
// layout test finds the group by it.
const std::vector<Group>& optionalGroups()
{
    static const std::vector<Group> groups = {
        {"coordinates", {"7001", "7002"}},
        {"sputtering ion", {"7011", "7012", "7013"}},
        {"field of view", {"7021.5", "7022.5"}},
        {"linescans", {"7031", "7032", "7033", "7034", "7035", "7036"}},
        {"differential width", {"7041.5"}},
        {"abscissa", {"ABSCISSA", "eV", "7051.5", "7052.5"}},
        {"sputtering source", {"7061.5", "7062.5", "7063.5", "7064.5", "7065.5", "7066.5", "cyclic"}},
    };
    return groups;
}

// Fills the fields of every optional group, whatever the modes and technique. A group missing from
// the output was therefore left out by the writer and not merely empty. The values must agree with
// the texts in optionalGroups.
Block markedBlock(int experimentMode, int scanMode, int technique)
{
    Block block(experimentMode, scanMode);
    block.technique = technique;
    block.xCoordinate = 7001;
    block.yCoordinate = 7002;
    block.sputteringAtomicNumber = 7011;
    block.sputteringParticleAtoms = 7012;
    block.sputteringChargeSignAndNumber = 7013;
    block.fieldOfViewX = 7021.5;
    block.fieldOfViewY = 7022.5;
    block.firstLinescanStartX = 7031;
    block.firstLinescanStartY = 7032;
    block.firstLinescanFinishX = 7033;
    block.firstLinescanFinishY = 7034;
    block.lastLinescanFinishX = 7035;
    block.lastLinescanFinishY = 7036;
    block.differentialWidth = 7041.5;
    block.abscissaLabel = L"ABSCISSA";
    block.abscissaUnits = VamasFormat::ElectronVolt;
    block.abscissaStart = 7051.5;
    block.abscissaIncrement = 7052.5;
    block.sputteringSourceEnergy = 7061.5;
    block.sputteringSourceBeamCurrent = 7062.5;
    block.sputteringSourceWidthX = 7063.5;
    block.sputteringSourceWidthY = 7064.5;
    block.sputteringSourcePolarAngle = 7065.5;
    block.sputteringSourceAzimuth = 7066.5;
    block.sputteringMode = VamasFormat::Cyclic;
    return block;
}

// Lines of a block with empty lists and none of the optional groups.
constexpr size_t basicBlockLineCount = 42;

// Checks for each combination which groups appear, that they are complete and in order, and that
// the block has no further lines. The last check is what catches an extra line that carries no
// marker.
TEST(VamasBlockLayoutTest, OptionalLinesFollowModesAndTechnique)
{
    // The cases pair up to separate the conditions. The abscissa comes with REGULAR. The
    // sputtering ion comes with a depth profile mode such as SDP or with a technique such as ISS
    // or SIMS. The sputtering source needs the depth profile mode, but is left out for ISS and
    // SIMS: compare MAPDP with XPS and with ISS. NORM MAPPING shows that the mapping scan mode
    // alone brings no field of view.
    const struct {
        const char* name;
        int experimentMode;
        int scanMode;
        int technique;
        std::vector<GroupIndex> groups;
    } cases[] = {
        {"NORM REGULAR XPS", VamasFormat::Norm, VamasFormat::Regular, VamasFormat::Xps, {Abscissa}},
        {"NORM REGULAR ISS", VamasFormat::Norm, VamasFormat::Regular, VamasFormat::Iss, {SputteringIon, Abscissa}},
        {"MAPSV MAPPING ISS",
         VamasFormat::MapSv,
         VamasFormat::Mapping,
         VamasFormat::Iss,
         {SputteringIon, FieldOfView, Linescans}},
        {"NORM IRREGULAR SIMS", VamasFormat::Norm, VamasFormat::Irregular, VamasFormat::Sims, {SputteringIon}},
        {"NORM REGULAR FABMS energy spec",
         VamasFormat::Norm,
         VamasFormat::Regular,
         VamasFormat::FabmsEnergySpec,
         {SputteringIon, Abscissa}},
        {"NORM REGULAR SNMS energy spec",
         VamasFormat::Norm,
         VamasFormat::Regular,
         VamasFormat::SnmsEnergySpec,
         {SputteringIon, Abscissa}},
        {"MAPSV MAPPING XPS", VamasFormat::MapSv, VamasFormat::Mapping, VamasFormat::Xps, {FieldOfView, Linescans}},
        {"SEM MAPPING AES dir", VamasFormat::Sem, VamasFormat::Mapping, VamasFormat::AesDir, {FieldOfView, Linescans}},
        {"MAP MAPPING XPS", VamasFormat::Map, VamasFormat::Mapping, VamasFormat::Xps, {Coordinates, FieldOfView}},
        {"MAPDP MAPPING XPS",
         VamasFormat::MapDp,
         VamasFormat::Mapping,
         VamasFormat::Xps,
         {Coordinates, SputteringIon, FieldOfView, SputteringSource}},
        {"MAPDP MAPPING ISS",
         VamasFormat::MapDp,
         VamasFormat::Mapping,
         VamasFormat::Iss,
         {Coordinates, SputteringIon, FieldOfView}},
        {"MAPSVDP IRREGULAR UPS",
         VamasFormat::MapSvDp,
         VamasFormat::Irregular,
         VamasFormat::Ups,
         {SputteringIon, FieldOfView, Linescans, SputteringSource}},
        {"SDP REGULAR AES diff",
         VamasFormat::Sdp,
         VamasFormat::Regular,
         VamasFormat::AesDiff,
         {SputteringIon, DifferentialWidth, Abscissa, SputteringSource}},
        {"SDPSV no scan mode XRF", VamasFormat::SdpSv, 0, VamasFormat::Xrf, {SputteringIon, SputteringSource}},
        {"SDPSV no scan mode EDX", VamasFormat::SdpSv, 0, VamasFormat::Edx, {SputteringIon, SputteringSource}},
        {"SDP REGULAR ELS",
         VamasFormat::Sdp,
         VamasFormat::Regular,
         VamasFormat::Els,
         {SputteringIon, Abscissa, SputteringSource}},
        {"SDP REGULAR SIMS", VamasFormat::Sdp, VamasFormat::Regular, VamasFormat::Sims, {SputteringIon, Abscissa}},
        {"NORM no scan mode AES diff", VamasFormat::Norm, 0, VamasFormat::AesDiff, {DifferentialWidth}},
        {"NORM MAPPING AES dir", VamasFormat::Norm, VamasFormat::Mapping, VamasFormat::AesDir, {}},
        {"nothing set", 0, 0, VamasFormat::TechniqueNotSet, {}},
        {"codes outside the tables", 99, 99, 99, {}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::vector<std::string> lines =
            blockLines(markedBlock(entry.experimentMode, entry.scanMode, entry.technique));
        // Grows by the size of each group found. SDP REGULAR AES diff expects 42 + 3 + 1 + 4 + 7 =
        // 57 lines, NORM REGULAR ISS 42 + 3 + 4 = 49. Codes outside the tables still give 42,
        // because an unknown code leaves its line empty and does not remove it.
        size_t expectedCount = basicBlockLineCount;
        size_t previous = 0;
        for (size_t g = 0; g < optionalGroups().size(); ++g) {
            const Group& group = optionalGroups()[g];
            const bool wanted =
                std::find(entry.groups.begin(), entry.groups.end(), static_cast<GroupIndex>(g)) != entry.groups.end();
            const auto first = std::find(lines.begin(), lines.end(), group.lines.front());
            EXPECT_EQ(first != lines.end(), wanted) << group.name;
            // A wanted group that is missing has just been reported. It is not added to the
            // expected count, so the length check does not report it a second time.
            if (!wanted || first == lines.end()) {
                continue;
            }
            expectedCount += group.lines.size();
            const size_t at = static_cast<size_t>(first - lines.begin());
            // The starting value 0 is the place of the block identifier, so the first group must
            // already stand after that.
            EXPECT_GT(at, previous) << group.name << " stands after the groups before it";
            previous = at;
            // Keeps the slice below within the lines when a group is cut off at the end of the
            // block.
            ASSERT_LE(at + group.lines.size(), lines.size());
            EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(group.lines.size())), group.lines)
                << group.name;
        }
        EXPECT_EQ(lines.size(), expectedCount);
    }
}

// A block of mode NORM, scan mode REGULAR and technique XPS, line by line.
TEST(VamasBlockLayoutTest, AFilledBlockLineByLine)
{
    Block block = markedBlock(VamasFormat::Norm, VamasFormat::Regular, VamasFormat::Xps);
    block.blockIdentifier = L"C 1s";
    block.sampleIdentifier = L"Sample";
    block.year = 2026;
    block.month = 7;
    block.day = 1;
    block.hours = 13;
    block.minutes = 5;
    block.seconds = 9;
    block.hoursInAdvanceOfGmt = 2;
    block.commentLines = {L"first", L"second"};
    // These follow the technique with no count before them; the header holds the number of
    // experimental variables. The second value shows the number format: six significant digits and
    // an exponent of three digits, 1.23457e+006.
    block.experimentalVariableValues = {0.5, 1234567.0};
    block.analysisSourceLabel = L"Al";
    block.analysisSourceCharacteristicEnergy = 1486.6;
    block.analysisSourceStrength = 250;
    block.analysisSourcePolarAngle = 54.7;
    block.analyserMode = VamasFormat::Frr;
    block.analyserPassEnergy = 20;
    block.lensMagnification = 5;
    block.speciesLabel = L"C";
    block.transitionLabel = L"1s";
    block.detectedParticleCharge = -1;
    block.correspondingVariables = {{L"Intensity", L"c/s"}, {L"Transmission", L"d"}};
    block.signalMode = VamasFormat::PulseCounting;
    block.signalCollectionTime = 0.025;
    block.scanCount = 3;
    // Written as a count and then label, unit and value of one parameter after another: "1",
    // "Lens", "n", "5".
    block.additionalParameterLabels = {L"Lens"};
    block.additionalParameterUnits = {L"n"};
    block.additionalParameterValues = {L"5"};
    // Also without a count in the block; the header has futureUpgradeBlockEntryCount for it.
    block.futureUpgradeEntries = {L"upgrade"};
    block.ordinateValues = {3, 1, 2};
    // With two ranges the pairs stand as given between the count of ordinates and the ordinates:
    // "3", then "1", "3", "0.5", "0.75", then "3", "1", "2".
    block.ordinateRanges = {Base::XYPair(1, 3), Base::XYPair(0.5, 0.75)};
    // 1e+037 stands for a number that was not set. The sputtering markers from markedBlock are in
    // the block but absent here, since NORM with XPS has no lines for them. The 63 lines are the
    // 42 basic ones, 4 for the abscissa and 17 from the filled lists and the second range.
    EXPECT_THAT(blockLines(block),
                ElementsAre("C 1s", "Sample", "2026", "7", "1", "13", "5", "9", "2", "2", "first", "second", "XPS",
                            "0.5", "1.23457e+006", "Al", "1486.6", "250", "1e+037", "1e+037", "54.7", "1e+037", "FRR",
                            "20", "5", "1e+037", "1e+037", "1e+037", "1e+037", "1e+037", "1e+037", "C", "1s", "-1",
                            "ABSCISSA", "eV", "7051.5", "7052.5", "2", "Intensity", "c/s", "Transmission", "d",
                            "pulse counting", "0.025", "3", "1e+037", "1e+037", "1e+037", "1e+037", "1", "Lens", "n",
                            "5", "upgrade", "3", "1", "3", "0.5", "0.75", "3", "1", "2"));
}

// Fewer than two ranges: the writer takes the smallest and largest ordinate, so a single range of
// 100 to 200 over the ordinates 4 and -2 is ignored and gives -2 and 4. From two ranges on the
// given pairs are written unsorted, whatever the ordinates are. With neither ordinates nor ranges
// both lines hold 1e+037.
TEST(VamasBlockLayoutTest, OrdinateRangeLines)
{
    const struct {
        const char* name;
        std::vector<double> ordinates;
        std::vector<Base::XYPair> ranges;
        std::vector<std::string> tail;  // from the ordinate count on
    } cases[] = {
        {"no range: smallest and largest", {4, -2, 9, 0}, {}, {"4", "-2", "9", "4", "-2", "9", "0"}},
        {"one range: smallest and largest", {4, -2}, {Base::XYPair(100, 200)}, {"2", "-2", "4", "4", "-2"}},
        {"two ranges in list order", {1}, {Base::XYPair(5, 6), Base::XYPair(-1, 2)}, {"1", "5", "6", "-1", "2", "1"}},
        {"three ranges",
         {},
         {Base::XYPair(1, 2), Base::XYPair(3, 4), Base::XYPair(5, 6)},
         {"0", "1", "2", "3", "4", "5", "6"}},
        {"no ordinates, no ranges", {}, {}, {"0", "1e+037", "1e+037"}},
        {"one ordinate", {7.25}, {}, {"1", "7.25", "7.25", "7.25"}},
    };
    // NORM with no scan mode and XPS brings none of the optional groups, so the place of the
    // ordinate count is fixed.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        Block block(VamasFormat::Norm, 0);
        block.technique = VamasFormat::Xps;
        block.ordinateValues = entry.ordinates;
        block.ordinateRanges = entry.ranges;
        const std::vector<std::string> lines = blockLines(block);
        // The three basic lines taken off are the ordinate count and one pair of range lines,
        // which leaves 39 lines before the tail.
        const size_t basic = basicBlockLineCount - 3;  // the lines before the ordinate count
        ASSERT_GE(lines.size(), basic);
        EXPECT_THAT(std::vector<std::string>(lines.begin() + static_cast<long>(basic), lines.end()),
                    ElementsAreArray(entry.tail));
    }
}

// Only MAP, MAPDP, NORM and SDP carry the count of spectral regions, here 3, and only MAP and
// MAPDP add the positions and the x and y coordinate counts, 11 to 13. Modes 0 and 9 have no text:
// the mode line stays, empty, and the counts are left out.
TEST(VamasHeaderLayoutTest, HeaderLinesFollowTheExperimentMode)
{
    const struct {
        int mode;
        std::vector<std::string> modeLines;  // from the experiment mode to the count of experimental variables
    } cases[] = {
        {0, {"", "REGULAR", "1"}},
        {VamasFormat::Map, {"MAP", "REGULAR", "3", "11", "12", "13", "1"}},
        {VamasFormat::MapDp, {"MAPDP", "REGULAR", "3", "11", "12", "13", "1"}},
        {VamasFormat::MapSv, {"MAPSV", "REGULAR", "1"}},
        {VamasFormat::MapSvDp, {"MAPSVDP", "REGULAR", "1"}},
        {VamasFormat::Norm, {"NORM", "REGULAR", "3", "1"}},
        {VamasFormat::Sdp, {"SDP", "REGULAR", "3", "1"}},
        {VamasFormat::SdpSv, {"SDPSV", "REGULAR", "1"}},
        {VamasFormat::Sem, {"SEM", "REGULAR", "1"}},
        {9, {"", "REGULAR", "1"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.mode);
        VamasFormat::Experiment experiment;
        experiment.experimentMode = entry.mode;
        experiment.scanMode = VamasFormat::Regular;
        experiment.spectralRegionCount = 3;
        experiment.analysisPositionCount = 11;
        experiment.discreteXCoordinateCount = 12;
        experiment.discreteYCoordinateCount = 13;
        experiment.experimentalVariables = {{L"Time", VamasFormat::Second}};
        // The four empty lines are the unset identifiers of institution, instrument, operator and
        // experiment; the 0 is the count of comment lines.
        std::vector<std::string> expected = {
            "VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4", "", "", "", "", "0"};
        expected.insert(expected.end(), entry.modeLines.begin(), entry.modeLines.end());
        // The last four zeros count the manually entered item prefixes, the future upgrade entries
        // of the experiment, those of a block, and the blocks.
        const std::vector<std::string> rest = {"Time", "s", "0", "0", "0", "0", "0", "end of experiment"};
        expected.insert(expected.end(), rest.begin(), rest.end());
        const std::string text = vamasText([&](std::ostream& stream) { experiment.write(stream); });
        // 21 characters: the 17 of the closing text and a CR LF on either side. This is checked on
        // the raw text because crLfLines gives the same lines with or without a final line end.
        EXPECT_EQ(text.substr(text.size() - 21), "\r\nend of experiment\r\n");
        EXPECT_THAT(crLfLines(text), ElementsAreArray(expected));
    }
}

TEST(VamasHeaderLayoutTest, HeaderListsAndBlocks)
{
    VamasFormat::Experiment experiment;
    experiment.institutionIdentifier = L"Institute";
    experiment.instrumentModelIdentifier = L"Model";
    experiment.operatorIdentifier = L"Operator";
    experiment.experimentIdentifier = L"Experiment";
    experiment.commentLines = {L"one", L"two"};
    experiment.experimentMode = VamasFormat::Sem;
    experiment.scanMode = VamasFormat::Mapping;
    // Unit code 14 is one past the last known unit, 13. Its line is written empty, so the lines
    // after it keep their places.
    experiment.experimentalVariables = {{L"Depth", VamasFormat::MicroMetre}, {L"Odd", 14}};
    experiment.manuallyEnteredItemPrefixes = {4, -5};
    // Written as given and not counted from the blocks, which have no such entries here. In the
    // file it comes after the count of the experiment's own entries: "3", "1", then e1 to e3.
    experiment.futureUpgradeBlockEntryCount = 1;
    experiment.futureUpgradeExperimentEntries = {L"e1", L"e2", L"e3"};
    // Neither block has a technique, and write still puts them out; the refusal belongs to
    // checkBlockTechniques, which a caller has to run separately.
    experiment.blocks.assign(2, Block(VamasFormat::Sem, VamasFormat::Mapping));
    experiment.blocks[0].blockIdentifier = L"first block";
    experiment.blocks[0].ordinateValues = {1, 2};
    experiment.blocks[1].blockIdentifier = L"second block";
    const std::vector<std::string> lines =
        crLfLines(vamasText([&](std::ostream& stream) { experiment.write(stream); }));
    // The slice below takes 25 lines, up to and including the count of blocks.
    ASSERT_GT(lines.size(), 24u);
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 25),
                ElementsAre("VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4", "Institute",
                            "Model", "Operator", "Experiment", "2", "one", "two", "SEM", "MAPPING", "2", "Depth",
                            "micro m", "Odd", "", "0", "2", "4", "-5", "3", "1", "e1", "e2", "e3", "2"));
    // One line end between the last ordinate of the first block and the second block's identifier.
    const auto second = std::find(lines.begin(), lines.end(), "second block");
    // Has to hold before the iterator is stepped back and read.
    ASSERT_NE(second, lines.end());
    EXPECT_EQ(*(second - 1), "2");
    EXPECT_EQ(*(second - 2), "1");
    EXPECT_EQ(lines.back(), "end of experiment");
    // The second block has no ordinates, so its last line is the unset upper range value, directly
    // before the closing text.
    EXPECT_EQ(*(lines.end() - 2), "1e+037") << "the second block ends with its range lines";
}

// Tests the list operators on a plain string stream, so line ends show as a single line feed; the
// CR LF seen in the other tests comes from VamasOutputStream. The using declaration is needed for
// lists of numbers, as lookup by argument would search only std for them.
TEST(VamasListWriterTest, ElementsWithALineEndBetweenTwo)
{
    using PlugIn::operator<<;
    using Variables = std::vector<VamasFormat::ExperimentalVariable>;
    const auto written = [](auto write) {
        std::ostringstream stream;
        write(stream);
        return stream.str();
    };
    EXPECT_EQ(written([](std::ostream& s) { s << Variables{}; }), "");
    EXPECT_EQ(written([](std::ostream& s) { s << Variables{{L"Energy", VamasFormat::ElectronVolt}}; }), "Energy\neV");
    EXPECT_EQ(written([](std::ostream& s) {
                  // The unknown unit code -1 leaves an empty line between "Bad" and "Time", so
                  // each variable still takes two lines.
                  s << Variables{{L"Energy", VamasFormat::ElectronVolt}, {L"Bad", -1}, {L"Time", VamasFormat::Second}};
              }),
              "Energy\neV\nBad\n\nTime\ns");
    EXPECT_EQ(written([](std::ostream& s) { s << std::vector<Block>{}; }), "");
    EXPECT_EQ(written([](std::ostream& s) { s << std::vector<Base::String>{L"a", L"b"}; }), "a\nb");
    EXPECT_EQ(written([](std::ostream& s) { s << std::vector<int32_t>{1, -2, 3}; }), "1\n-2\n3");
    EXPECT_EQ(written([](std::ostream& s) { s << std::vector<double>{1, 2, 3}; }), "1\n2\n3");

    // Blocks: each through the block writer, one line end between two.
    Block block(VamasFormat::Norm, 0);
    block.ordinateValues = {5};
    const std::string one = written([&](std::ostream& s) { block.write(s); });
    EXPECT_EQ(written([&](std::ostream& s) { s << block; }), one);
    // Joining two blocks adds exactly one line feed, which relies on a block ending without one.
    EXPECT_EQ(written([&](std::ostream& s) { s << std::vector<Block>{block, block}; }), one + "\n" + one);
}

// Pins each code to its text by position, so reordering the enumerators or a table breaks it. Both
// loops run one code past either end, where the text must be empty.
TEST(VamasListWriterTest, EveryUnitText)
{
    const char* const texts[] = {"c/s", "d", "degree", "eV", "K", "micro C", "micro m",
                                 "m/s", "n", "nA",     "ps", "s", "u",       "V"};
    // The known units have the codes 0 to 13; -1 and 14 are the neighbours outside.
    for (int code = -1; code <= 14; ++code) {
        std::ostringstream stream;
        VamasFormat::writeUnit(stream, code);
        EXPECT_EQ(stream.str(), code >= 0 && code < 14 ? texts[code] : "") << code;
    }
    const struct {
        std::ostream& (*write)(std::ostream&, int32_t);
        std::vector<std::string> texts;
    } enumerations[] = {
        {VamasFormat::writeTechnique,
         {"AES diff", "AES dir", "EDX", "ELS", "FABMS", "FABMS energy spec", "ISS", "SIMS", "SIMS energy spec", "SNMS",
          "SNMS energy spec", "UPS", "XPS", "XRF"}},
        {VamasFormat::writeExperimentMode, {"", "MAP", "MAPDP", "MAPSV", "MAPSVDP", "NORM", "SDP", "SDPSV", "SEM"}},
        {VamasFormat::writeScanMode, {"", "MAPPING", "REGULAR", "IRREGULAR"}},
        {VamasFormat::writeAnalyserMode, {"FAT", "FRR", "constant delta m", "constant m/delta m"}},
        {VamasFormat::writeSignalMode, {"analogue", "pulse counting"}},
        {VamasFormat::writeSputteringMode, {"continuous", "cyclic"}},
    };
    for (const auto& enumeration : enumerations) {
        std::vector<std::string> written;
        // Four analyser modes give six texts for the codes -1 to 4, the first and last of them
        // empty. The tables for experiment and scan mode begin with an empty text of their own,
        // for code 0, the mode not set.
        for (int code = -1; code <= static_cast<int>(enumeration.texts.size()); ++code) {
            std::ostringstream stream;
            enumeration.write(stream, code);
            written.push_back(stream.str());
        }
        std::vector<std::string> expected{""};
        expected.insert(expected.end(), enumeration.texts.begin(), enumeration.texts.end());
        expected.push_back("");
        EXPECT_EQ(written, expected);
    }
    std::ostringstream unset;
    VamasFormat::writeTechnique(unset, VamasFormat::TechniqueNotSet);
    EXPECT_EQ(unset.str(), "");
}

// Texts from result files: Windows-1252, and a line break inside one becomes a blank, so that it
// cannot shift the lines after it.
TEST(VamasTextTest, TextsAreAnsiOnOneLine)
{
    // Each line break character becomes one blank, so CR LF gives two and the text keeps its
    // length. A character that Windows-1252 lacks becomes a question mark.
    const struct {
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {L"plain", "plain"},    {L"5 \u00b5m", "5 \xb5m"},
        {L"10 \u03a9", "10 ?"}, {L"line\r\nbreak", "line  break"},
        {L"a\nb\rc", "a b c"},  {L"", ""},
    };
    for (const auto& entry : cases) {
        std::ostringstream stream;
        PlugIn::operator<<(stream, Base::String(entry.text));
        EXPECT_EQ(stream.str(), entry.bytes);
    }

    // The same in every text field of a block and in the corresponding variables.
    Block block(VamasFormat::Norm, VamasFormat::Regular);
    block.technique = VamasFormat::Xps;
    block.blockIdentifier = L"id\nentifier";
    block.commentLines = {L"comment\r\nline"};
    block.analysisSourceLabel = L"Al\n";
    block.correspondingVariables = {{L"Inten\nsity", L"c/\rs"}};
    block.additionalParameterLabels = {L"la\nbel"};
    block.additionalParameterUnits = {L"u\nnit"};
    block.additionalParameterValues = {L"va\nlue"};
    const std::vector<std::string> lines = blockLines(block);
    // 42 basic lines, 1 comment line, 4 for the abscissa of a REGULAR scan, 2 for one
    // corresponding variable and 3 for one additional parameter: 52. A line break that got through
    // would raise the number.
    EXPECT_EQ(lines.size(), basicBlockLineCount + 1 + 4 + 2 + 3);
    for (const std::string expected :
         {"id entifier", "comment  line", "Al ", "Inten sity", "c/ s", "la bel", "u nit", "va lue"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }
}

// The number of labels decides the count, and a missing unit or value becomes an empty line. Two
// labels, one unit and no values give "2", then "a", "u", "" and "b", "", "", so a reader still
// finds three lines per parameter.
TEST(VamasBlockLayoutTest, AdditionalParameterListsOfDifferentLengths)
{
    Block block(VamasFormat::Norm, 0);
    block.additionalParameterLabels = {L"a", L"b"};
    block.additionalParameterUnits = {L"u"};
    const std::vector<std::string> lines = blockLines(block);
    // The count stands directly before the first label, so the slice starts one line ahead of "a"
    // and covers the count and two parameters of three lines.
    const auto count = std::find(lines.begin(), lines.end(), "a") - 1;
    EXPECT_THAT(std::vector<std::string>(count, count + 7), ElementsAre("2", "a", "u", "", "b", "", ""));
}

}  // namespace
