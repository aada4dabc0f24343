// The MultiPak map exporters over images of the fake session and the real processor: the maps of a set
// and their order, the region lines, zeros and short images, the header by mode, raw images with their
// channels and energy scale (every file checked by the independent reader), and the refused units.
#include "PlugIns/MultiPakOut/Maps/MapsExporter.h"
#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"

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

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using DEMFixture::joined;
using testing::ElementsAre;
using testing::ElementsAreArray;

// The user manager is reached through a single shared instance, so a login made by one test still
// holds in the next. Testing for a current user first lets every test call this, whatever the
// order they run in or whether one runs alone.
void loginOnce()
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
}

// A SEM/SAM image of 3 x 2 points, one channel; set 1 with or without background 1. Raw value of
// point (x, y) at energy e: 1000 (e + 1) + 10 (3 y + x).
DEMFixture::Shape imageShape(bool background,
                             Kestrelle::Session::BrickletTypeCode type = Kestrelle::Session::BTC_ESpSEMSAM)
{
    DEMFixture::Shape shape;
    shape.type = type;
    shape.technique = L"sam_aes";
    shape.channels = 1;
    // A background adds a second energy, whose raw values start at 2000 where those of the first
    // start at 1000, so a map taken from the other energy shows at once in the numbers.
    shape.energies = background ? 2 : 1;
    shape.x = 3;
    shape.y = 2;
    // The set's own parameters and its label are merged into one group; the label returns later as
    // the start of FileDesc.
    shape.spectroscopy =
        joined({DEMFixture::setParameters(0, background, false), {{L"Transition_Label.0", L"Cu LMM"}}});
    return shape;
}

// Serialises in memory and parses the bytes again, for cases that only look at block values.
// Nothing reaches the disk, and the independent reader is not run here.
MultiPakRead written(const PlugIn::MultiPakFile& file)
{
    std::ostringstream stream;
    file.write(stream);
    return parseMultiPak(stream.str());
}

// A data block's doubles (little-endian, as the machine holds them).
std::vector<double> blockValues(const std::vector<char>& block)
{
    // Eight bytes make one value, so a 48-byte block gives 6 doubles; the division would drop a
    // remainder of fewer than eight bytes. Copying the bytes avoids reading doubles through a char
    // pointer.
    std::vector<double> values(block.size() / 8);
    std::memcpy(values.data(), block.data(), values.size() * 8);
    return values;
}

// The processor's map of the set and kind, zeros replaced, put into the file's order (y fastest).
std::vector<double> processorMap(DEMFixture::Scenario& scenario, unsigned kind)
{
    // A processor of its own calculates the expected map, so the exporter's result is compared
    // with a separate run over the same session and not with its own state.
    PlugIn::ESpImageProcessor processor(&scenario.session, scenario.item);
    EXPECT_TRUE(processor.calculateSelected(0, kind, processor.getChannelCorrections()._channelEnabled).first);
    std::vector<double> values = processor.getResult().values;
    // Zeros are replaced before the reordering, the same treatment the exported values must show;
    // without this step a map containing exact zeros would differ from the file.
    processor.replaceZeroValues(values);
    // The size and both loops are fixed to the 3 x 2 points of imageShape; another shape needs
    // other numbers here.
    std::vector<double> ordered(6);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The source runs x fastest, the target y fastest. Point (2, 0) is read at 0 * 3 + 2 =
            // 2 and stored at 2 * 2 + 0 = 4; point (0, 1) goes from 3 to 1.
            ordered[static_cast<size_t>(x * 2 + y)] = values[static_cast<size_t>(y * 3 + x)];
        }
    }
    return ordered;
}

// Writes what the exporter has gathered so far, so exportSet has to come first. Any number of
// names other than one gives an empty string, which the caller turns into a failed assertion
// before it tries to read a file.
std::string writeSet(PlugIn::MapsExporter& exporter, const DEMFixture::Scenario& scenario,
                     const TemporaryFolder& folder)
{
    const std::vector<Base::String> names =
        exporter.writeOutputFiles(*scenario.info, folder.path().wstring(), L"_1", L".map", true);
    return names.size() == 1 ? names[0].getString(false) : std::string();
}

// Exports one set with and without background and checks the result twice: the whole file against
// maps of a separate processor, then the header entries and descriptor words one by one.
TEST(MapsExporterTest, TheMapsOfASet)
{
    loginOnce();
    struct Case {
        const char* name;
        bool background;
        // The processor's numbers for the maps, in the order the file must hold them. They pair by
        // position with the region lines below: 0 with P, 1 with B, 4 with P-B, 5 with P-B/B and 6
        // with P-B/P+B.
        std::vector<unsigned> kinds;
        std::vector<std::string> regions;
    };
    // The part shared by all region lines of the set. Only the two leading numbers and the label
    // differ from map to map, so five maps still repeat the same energy, dwell time and analyser
    // value.
    const std::string energies = " 111 0 0.0 10.000000 10.000000 10.000000 10.000000 1.000 50.00 none";
    const std::vector<Case> cases = {
        {"peak and background: five maps",
         true,
         {0, 1, 4, 5, 6},
         {"1 1 P" + energies, "2 2 B" + energies, "3 3 P-B" + energies, "4 4 P-B/B" + energies,
          "5 5 P-B/P+B" + energies}},
        {"no background: the peak alone", false, {0}, {"1 1 P" + energies}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DEMFixture::Scenario scenario(imageShape(test.background));
        TemporaryFolder folder;
        bool running = true;
        PlugIn::MapsExporter exporter(scenario.item, &scenario.session, &running);
        fixMultiPakExportTime(exporter);
        // This processor only supplies the scan parameters for exportSet; the expected values come
        // from the new ones made in processorMap.
        PlugIn::ESpImageProcessor processor(&scenario.session, scenario.item);
        ASSERT_TRUE(exporter.exportSet(0, processor.getDEMScanParameters()));
        const std::string path = writeSet(exporter, scenario, folder);
        ASSERT_FALSE(path.empty());
        std::vector<std::vector<double>> blocks;
        for (unsigned kind : test.kinds) {
            // The blocks are gathered in the order of the kinds, so two exchanged maps fail the
            // comparison even though every value is present in the file.
            blocks.push_back(processorMap(scenario, kind));
        }
        expectReaderAccepts(path, blocks);
        const MultiPakRead read = readMultiPakFile(path);
        EXPECT_EQ(read.values("SpectralRegDef"), test.regions);
        EXPECT_EQ(read.value("NoSpectralReg"), std::to_string(test.kinds.size()));
        EXPECT_EQ(read.value("FileType"), "MAP");
        EXPECT_EQ(read.value("Technique"), "AES");
        EXPECT_THAT(read.value("FileDesc"), testing::StartsWith("Cu LMM"));
        EXPECT_EQ(read.value("NoMapPixelsXY"), "3 2");
        EXPECT_THAT(read.value("EBeamScanIncXY"), testing::EndsWith(" um"));
        EXPECT_EQ(read.value("SpatialAreaDef"), "1 Area1 1 (0.0 0.0 0.0 0.0 0.0)");
        EXPECT_EQ(read.value("AnalyzerMode"), "FRR");
        // One map makes one region line, one descriptor and one data block, so this single count
        // drives all the checks that follow.
        const size_t n = test.kinds.size();
        // The four words at the start of the binary part: the second is the number of blocks, the
        // third the bytes of all descriptors at 96 each, the fourth the 16 bytes these words take.
        // Five maps give 1, 5, 480, 16.
        EXPECT_THAT((std::vector<uint32_t>{read.word(0), read.word(4), read.word(8), read.word(12)}),
                    ElementsAre(1, n, 96 * n, 16));
        for (size_t b = 0; b < n; ++b) {
            SCOPED_TRACE(b);
            // Blocks are numbered from 1 while the loop counts from 0. The word at 12 follows the
            // same count here because each map has a region of its own; the raw image test shows a
            // case where the two part.
            EXPECT_EQ(read.descriptorWord(b, 0), b + 1);
            EXPECT_EQ(read.descriptorWord(b, 12), b + 1);
            EXPECT_EQ(read.descriptorWord(b, 16), 4u);
            // The extents name the fastest axis first: 2 rows of y, then 3 columns of x, then 1.
            // They have to agree with the order of the values in the block, or a reader would turn
            // the image.
            EXPECT_THAT((std::vector<uint32_t>{read.descriptorWord(b, 20), read.descriptorWord(b, 24),
                                               read.descriptorWord(b, 28)}),
                        ElementsAre(2, 3, 1));
            EXPECT_EQ(read.descriptorText(b, 32, 8), "pnt");
            EXPECT_EQ(read.descriptorText(b, 40, 8), "pnt");
            EXPECT_EQ(read.descriptorText(b, 48, 8), "");
            EXPECT_EQ(read.descriptorText(b, 56, 16), "cnt");
            EXPECT_EQ(read.descriptorWord(b, 84), 0u);
        }
        // Point (x, y) of the processor's x-fastest order stands at x * 2 + y: (0,0), (0,1), (1,0) ...
        EXPECT_THAT(read.block(0), ElementsAre(1000, 1030, 1010, 1040, 1020, 1050));
    }
}

// Covers the values the exporter may alter on the way to the file: exact zeros, and points that a
// short image never delivered.
TEST(MapsExporterTest, ZerosAndShortImages)
{
    loginOnce();
    {
        SCOPED_TRACE("exact zeros take the lowest value away from 0, negative ones included");
        DEMFixture::Shape shape = imageShape(false);
        // Sample 3 y + x is 0 at point (0, 0) and -5 at point (1, 1); the others are 100 plus
        // their number.
        shape.value = [](int sample, int, int) { return sample == 0 ? 0 : sample == 4 ? -5 : 100 + sample; };
        DEMFixture::Scenario scenario(shape);
        bool running = true;
        PlugIn::MapsExporter exporter(scenario.item, &scenario.session, &running);
        PlugIn::ESpImageProcessor processor(&scenario.session, scenario.item);
        ASSERT_TRUE(exporter.exportSet(0, processor.getDEMScanParameters()));
        // The zero at (0, 0) becomes -5, the lowest value that is not zero, and not 101, the
        // lowest positive one. The second -5 is the measured point (1, 1), fourth in y-fastest
        // order.
        EXPECT_THAT(written(exporter.getFile()).block(0), ElementsAre(-5, 103, 101, -5, 102, 105));
    }
    {
        SCOPED_TRACE("a map of zeros keeps them");
        DEMFixture::Shape shape = imageShape(false);
        // With no value other than zero there is nothing to replace with, so the map has to come
        // through unchanged.
        shape.value = [](int, int, int) { return 0; };
        DEMFixture::Scenario scenario(shape);
        bool running = true;
        PlugIn::MapsExporter exporter(scenario.item, &scenario.session, &running);
        PlugIn::ESpImageProcessor processor(&scenario.session, scenario.item);
        ASSERT_TRUE(exporter.exportSet(0, processor.getDEMScanParameters()));
        EXPECT_THAT(written(exporter.getFile()).block(0), ElementsAre(0, 0, 0, 0, 0, 0));
    }
    // The scenario and its parameters serve the two cases below, which hand their values straight
    // to addMap instead of running exportSet. Each still makes a new exporter, so its file starts
    // without blocks.
    DEMFixture::Scenario scenario(imageShape(false));
    PlugIn::ESpImageProcessor processor(&scenario.session, scenario.item);
    const Base::ESpDEMScanParameters parameters = processor.getDEMScanParameters();
    bool running = true;
    {
        SCOPED_TRACE("a short image's tail takes its smallest valid value");
        PlugIn::MapsExporter exporter(scenario.item, &scenario.session, &running);
        // Six values are passed but only the first 4 count as measured. Their smallest, 3, fills
        // points 4 and 5; the zeros there must not enter the minimum. In file order points 0, 3,
        // 1, 4, 2, 5 then read 7, 8, 3, 3, 9, 3.
        exporter.addMap({7, 3, 9, 8, 0, 0}, 4, parameters, 0, 0);
        ASSERT_EQ(exporter.getFile().dataBlocks.size(), 1u);
        EXPECT_THAT(blockValues(exporter.getFile().dataBlocks[0]), ElementsAre(7, 8, 3, 3, 9, 3));
        // Adding a map also adds its region line, which keeps the number of lines equal to the
        // number of blocks.
        EXPECT_THAT(exporter.getFile().header.getList(L"SpectralRegDef").values, testing::SizeIs(1));
    }
    {
        SCOPED_TRACE("fewer values than points: refused, not read past");
        PlugIn::MapsExporter exporter(scenario.item, &scenario.session, &running);
        EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>([&] {
                      // The stated count of 3 agrees with the three values, so comparing those two
                      // is not enough. The check has to measure the values against the 6 points of
                      // the image before the reordering indexes them.
                      exporter.addMap({1, 2, 3}, 3, parameters, 0, 0);
                  }),
                  L"Invalid image size values.");
    }
}

// Checks header entries that depend on a mode number, with numbers outside the known range
// included, and how one analyser-mode entry is used when there are several sets.
TEST(MapsExporterTest, HeaderByMode)
{
    loginOnce();
    DEMFixture::Scenario scenario(imageShape(false));
    PlugIn::ESpImageProcessor processor(&scenario.session, scenario.item);
    const Base::ESpDEMScanParameters base = processor.getDEMScanParameters();
    bool running = true;
    struct Magnification {
        int mode;
        // A null line means that no magnification comment may be written at all. That is the case
        // for -1, while an unknown mode such as 7 still gets the comment, with an empty name.
        const char* line;
    };
    for (const Magnification& test : std::vector<Magnification>{{-1, nullptr},
                                                                {0, "Magnification Mode: Low"},
                                                                {1, "Magnification Mode: Medium"},
                                                                {2, "Magnification Mode: High"},
                                                                {7, "Magnification Mode: "}}) {
        SCOPED_TRACE(test.mode);
        Base::ESpDEMScanParameters parameters = base;
        parameters._magnificationMode = test.mode;
        PlugIn::MapsExporter exporter(scenario.item, &scenario.session, &running);
        PlugIn::MultiPakHeader header;
        // The comments go into the header passed in, so each mode starts from an empty list and
        // the last entry can be judged alone.
        exporter.addMapComments(header, parameters);
        const std::vector<Base::String>& lines = header.getList(L"Comment").values;
        // Guards the calls of back() below, which are undefined on an empty list; it also shows
        // that other comments are written when the magnification is left out.
        ASSERT_FALSE(lines.empty());
        if (test.line == nullptr) {
            EXPECT_THAT(lines.back().getString(false), testing::Not(testing::StartsWith("Magnification")));
        } else {
            EXPECT_EQ(lines.back().getString(false), test.line);
        }
    }
    // Indexed by the mode. Only 1 to 3 have a text; 0 and 4 lie just outside that range at either
    // end and must read as empty.
    const char* const scanModes[] = {"", "1point", "2point", "3point", ""};
    for (int mode = 0; mode <= 4; ++mode) {
        SCOPED_TRACE(mode);
        PlugIn::MapsExporter exporter(scenario.item, &scenario.session, &running);
        exporter.fillSetHeader(base, 0, mode);
        EXPECT_EQ(exporter.getFile().header[L"ScanMode"].getString(false), scanModes[mode]);
    }
    {
        SCOPED_TRACE("one analyser-mode entry serves all sets");
        Base::ESpDEMScanParameters parameters = base;
        // Two sets with different values in every list, so a value taken from the second set would
        // show as 20, 2 or 60 instead of 10, 1 and 50.
        parameters._setIds = {1, 2};
        parameters._peakEnergies = {10, 20};
        parameters._dwellTimes = {1, 2};
        parameters._caeCrrValues = {50, 60};
        // Deliberately shorter than the other lists: one entry for two sets. Code that indexes it
        // by set without a check would read past its end for the second one.
        parameters._caeCrrModes = {0};
        parameters._peakLabels = {L"Cu LMM", L"O KLL"};
        parameters._peakLabelSuffixes = {L"", L""};
        PlugIn::MapsExporter exporter(scenario.item, &scenario.session, &running);
        EXPECT_EQ(exporter.makeMapRegionDef(1, parameters, 0, 1).getString(false),
                  "1 1 P 111 0 0.0 10.000000 10.000000 10.000000 10.000000 1.000 50.00 none");
        // Index 1 has no analyser-mode entry of its own, so entry 0 has to serve and gives FAT.
        // The description is still expected to start with the first label, not with O KLL.
        exporter.fillSetHeader(parameters, 1, 0);
        EXPECT_EQ(exporter.getFile().header[L"AnalyzerMode"].getString(false), "FAT");
        EXPECT_THAT(exporter.getFile().header[L"FileDesc"].getString(false), testing::StartsWith("Cu LMM"));
    }
}

// A raw image map of 3 x 2 points and four channels, no dispersion.
DEMFixture::Shape rawShape()
{
    // Reuses the size and label of the processed image and changes what makes it raw: the bricklet
    // type, the technique and the channels. Without a background it has a single energy.
    DEMFixture::Shape shape = imageShape(false, Kestrelle::Session::BTC_ESpImageMap);
    shape.technique = L"ixps";
    shape.channels = 4;
    return shape;
}

// Exports a raw image, where one region holds every channel of every point, and checks both
// blocks, their offsets and the header against a separate calculation.
TEST(RawMapsExporterTest, ChannelsOfEveryPoint)
{
    loginOnce();
    DEMFixture::Scenario scenario(rawShape());
    TemporaryFolder folder;
    bool running = true;
    PlugIn::RawMapsExporter exporter(scenario.item, &scenario.session, &running);
    fixMultiPakExportTime(exporter);
    // Kind 1 yields nothing for a raw image: it reports false, leaves no extra file, and must not
    // disturb the export of kind 0 that follows.
    EXPECT_FALSE(exporter.exportKind(1));
    EXPECT_TRUE(exporter.getExtraFiles().empty());
    ASSERT_TRUE(exporter.exportKind(0));
    // The suffix is passed empty, yet the name has to end with _1 before the extension, so the
    // number comes from the exporter itself.
    const std::vector<Base::String> names =
        exporter.writeOutputFiles(*scenario.info, folder.path().wstring(), Base::String(), L".map", true);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_THAT(names[0].getString(false), testing::EndsWith("_1.map"));

    // x outer, y inner, the channels of a point together.
    std::vector<double> expected;
    {
        PlugIn::ESpImageProcessor processor(&scenario.session, scenario.item);
        ASSERT_TRUE(processor.calculateResult(0, 0).first);
        const std::vector<double>& values = processor.getResult().values;
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 2; ++y) {
                for (int c = 0; c < 4; ++c) {
                    // The processor keeps the channels of a point together too, but runs x before
                    // y. Channel 2 of point (1, 1) is read at (1 * 3 + 1) * 4 + 2 = 18 and lands
                    // at (1 * 2 + 1) * 4 + 2 = 14.
                    expected.push_back(values[static_cast<size_t>((y * 3 + x) * 4 + c)]);
                }
            }
        }
    }
    const std::string path = names[0].getString(false);
    // The file has two blocks: six zeros, one for each point, and then the 24 channel values.
    expectReaderAccepts(path, {std::vector<double>(6, 0.0), expected});
    const MultiPakRead read = readMultiPakFile(path);
    EXPECT_THAT((std::vector<uint32_t>{read.word(0), read.word(4), read.word(8), read.word(12)}),
                ElementsAre(1, 2, 192, 16));
    // Data start behind the 16 bytes of the binary header and two descriptors of 96 bytes: 16 +
    // 192 = 208. The first block holds 6 doubles, 48 bytes, so the second starts at 256.
    EXPECT_EQ(read.descriptorWord(0, 80), 208u);
    EXPECT_EQ(read.descriptorWord(1, 80), 208u + 48u);
    EXPECT_EQ(read.descriptorWord(1, 16), 1u);
    // Still 1 although this is the second block, in line with the single spectral region the
    // header announces.
    EXPECT_EQ(read.descriptorWord(1, 12), 1u);
    // Fastest axis first: 4 channels, 2 rows, 3 columns. This matches the nesting of the loops
    // that built the expected values, read from the inside out.
    EXPECT_THAT(
        (std::vector<uint32_t>{read.descriptorWord(1, 20), read.descriptorWord(1, 24), read.descriptorWord(1, 28)}),
        ElementsAre(4, 2, 3));
    EXPECT_EQ(read.descriptorText(1, 32, 8), "chn");
    EXPECT_EQ(read.descriptorText(1, 48, 8), "pnt");
    EXPECT_TRUE(read.values("ScanMode").empty());
    EXPECT_EQ(read.value("NoSpectralReg"), "1");
    EXPECT_EQ(read.value("NoMapPixelsXY"), "3 2");
    EXPECT_EQ(read.value("Technique"), "XPS");
    // No dispersion: every channel at the peak energy, binding energies from an excitation energy of 0.
    EXPECT_EQ(read.value("SpectralRegDef"), "1 1 Cu LMM 111 4 0 -10 -10 -10 -10 1 0.2 AREA");
}

// Calls makeRawRegionDef directly with hand-set parameters, so the energies can be worked out on
// paper without exporting an image.
TEST(RawMapsExporterTest, EnergyScale)
{
    loginOnce();
    DEMFixture::Scenario scenario(rawShape());
    PlugIn::ESpImageProcessor processor(&scenario.session, scenario.item);
    Base::ESpDEMScanParameters parameters = processor.getDEMScanParameters();
    parameters._excitationEnergy = 1486.6;
    parameters._caeCrrModes = {0};
    parameters._caeCrrValues = {20};
    parameters._peakEnergies = {1000};
    // A label of blanks alone counts as no label, and the region line then says Unknown.
    parameters._peakLabels = {L"  "};
    PlugIn::ChannelCorrections setup;
    setup._dispersionLineConstant = -0.5;
    setup._dispersionSlope = 0.25;
    bool running = true;
    PlugIn::RawMapsExporter exporter(scenario.item, &scenario.session, &running);
    struct Case {
        int channels;
        const char* expected;
    };
    // Four channels: E1 = 1000 + (-0.5 + 0.25) 20 = 995, E4 = 1000 + (-0.5 + 1) 20 = 1010.
    for (const Case& test : std::vector<Case>{{4, "1 1 Unknown 111 4 -5 491.6 476.6 491.6 476.6 1 20 AREA"},
                                              {1, "1 1 Unknown 111 1 0 486.6 486.6 486.6 486.6 1 20 AREA"}}) {
        SCOPED_TRACE(test.channels);
        // Binding energies are 1486.6 less the kinetic ones: 1486.6 - 995 = 491.6 and 1486.6 -
        // 1010 = 476.6, with a step of -15 / 3 = -5. A single channel takes the peak energy
        // itself, 1486.6 - 1000 = 486.6 with step 0; the dispersion must not shift it.
        parameters._rawCount = test.channels;
        EXPECT_EQ(exporter.makeRawRegionDef(parameters, 0, setup).getString(false), test.expected);
    }
}

// A processor whose raw calculation fails after the selection passed.
class FailingRawImpl : public PlugIn::ESpImageProcessorImpl {
public:
    using PlugIn::ESpImageProcessorImpl::ESpImageProcessorImpl;
    // Only this step is replaced; everything before it runs as in the real processor, so the
    // exporter gets as far as the raw calculation and then sees a false result.
    std::pair<bool, int> calculateResult(int, unsigned) override { return {false, 0}; }
};

class FailingRawProcessor : public PlugIn::ESpImageProcessor {
public:
    // Hands the failing implementation to the base class, which takes ownership of it.
    FailingRawProcessor(Kestrelle::Session* session, const PlugIn::BrickletItem* item)
        : PlugIn::ESpImageProcessor(std::make_unique<FailingRawImpl>(session, item))
    {
    }
};

class FailingRawMapsExporter : public PlugIn::RawMapsExporter {
public:
    using PlugIn::RawMapsExporter::RawMapsExporter;

protected:
    // The exporter obtains its processor through this virtual method, which is what lets a test
    // put a failing one in its place.
    std::unique_ptr<PlugIn::ESpImageProcessor> createProcessor() override
    {
        return std::make_unique<FailingRawProcessor>(m_session, m_item);
    }
};

TEST(RawMapsExporterTest, AFailedRawCalculationRefusesTheImage)
{
    loginOnce();
    DEMFixture::Scenario scenario(rawShape());
    LogCapture capture;
    bool running = true;
    FailingRawMapsExporter exporter(scenario.item, &scenario.session, &running);
    EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>([&] { exporter.exportKind(0); }),
              L"Error when doing raw processing of raw image data.");
    // A refusal is traced twice, first with the place of the check and then with the bare message.
    // Both texts are compared in full, so moving the check in the exporter's source changes the
    // first one.
    EXPECT_THAT(LogTexts::traced(capture),
                ElementsAre("Error: Error when doing raw processing of raw image data. - line 96 in RawMapsExporter",
                            "Error: Error when doing raw processing of raw image data."));
}

TEST(RawMapsExporterTest, RefusedUnits)
{
    loginOnce();
    struct Case {
        const char* name;
        // The exporter pointer is passed by reference, so an object created before the exception
        // is still known to the loop afterwards and can be deleted there. Cases that call a static
        // check leave it null.
        std::function<void(DEMFixture::Scenario&, PlugIn::RawMapsExporter*&, bool*)> act;
        const wchar_t* message;
        const char* trace;
    };
    bool running = true;
    const std::vector<Case> cases = {
        {"no record",
         [](DEMFixture::Scenario& scenario, PlugIn::RawMapsExporter*& exporter, bool* flag) {
             exporter = new PlugIn::RawMapsExporter(nullptr, &scenario.session, flag);
             exporter->exportKind(0);
         },
         L"Invalid object information reference.",
         "Error: Empty bricklet information pointer. - line 42 in RawMapsExporter"},
        {"a processed image",
         [](DEMFixture::Scenario& scenario, PlugIn::RawMapsExporter*& exporter, bool* flag) {
             // The type is changed after the scenario was built as a raw image. The exporter is
             // still constructed; the refusal is expected from exportKind.
             scenario.info->setType(Kestrelle::Session::BTC_ESpSEMSAM);
             exporter = new PlugIn::RawMapsExporter(scenario.item, &scenario.session, flag);
             exporter->exportKind(0);
         },
         L"Logic error when selecting correct exporter type.",
         "Error: This exporter can only handle raw images, not normal images. - line 47 in RawMapsExporter"},
        {"no image points",
         [](DEMFixture::Scenario&, PlugIn::RawMapsExporter*&, bool*) {
             Base::ESpDEMScanParameters parameters;
             // Only the first axis is given a length; the case relies on the default of the second
             // one leaving the image without points.
             parameters._axisLength1 = 3;
             PlugIn::MapsExporter::checkedImageSize(parameters, 4, "RawMapsExporter");
         },
         L"Invalid image size values.", "Error: Invalid image size values. - line 58 in RawMapsExporter"},
        {"no channels",
         [](DEMFixture::Scenario& scenario, PlugIn::RawMapsExporter*& exporter, bool* flag) {
             exporter = new PlugIn::RawMapsExporter(scenario.item, &scenario.session, flag);
             PlugIn::ESpImageProcessor processor(&scenario.session, scenario.item);
             Base::ESpDEMScanParameters parameters = processor.getDEMScanParameters();
             parameters._rawCount = 0;
             exporter->makeRawRegionDef(parameters, 0, PlugIn::ChannelCorrections());
         },
         L"Invalid channel count.", "Error: Invalid channel count. - line 265 in RawMapsExporter"},
        {"an image whose bytes exceed a file's 32-bit offsets",
         [](DEMFixture::Scenario&, PlugIn::RawMapsExporter*&, bool*) {
             Base::ESpDEMScanParameters parameters;
             // 65536 * 65536 is 2^32 points, which already wraps to 0 in 32 bits. With 128 values
             // of 8 bytes each the data would take 2^42 bytes, far above the limit of 2^32 - 1.
             parameters._axisLength1 = 65536;
             parameters._axisLength2 = 65536;
             PlugIn::MapsExporter::checkedImageSize(parameters, 128, "RawMapsExporter");
         },
         L"The data are too large for a MultiPak file: file size exceeds 4294967295.",
         "Error: A MultiPak file size exceeds 32 bits."},
        {"an image whose value count wraps to zero in 64 bits",
         [](DEMFixture::Scenario&, PlugIn::RawMapsExporter*&, bool*) {
             Base::ESpDEMScanParameters parameters;
             // 2^30 * 2^30 * 16 is exactly 2^64, which is 0 in 64 bits. A check that looked only
             // at the finished product would take this for an empty image, so the limit has to be
             // tested along the way.
             parameters._axisLength1 = 1 << 30;
             parameters._axisLength2 = 1 << 30;
             PlugIn::MapsExporter::checkedImageSize(parameters, 16, "RawMapsExporter");
         },
         L"The data are too large for a MultiPak file: file size exceeds 4294967295.",
         "Error: A MultiPak file size exceeds 32 bits."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Built anew for each case, because one of them changes the type of the record.
        DEMFixture::Scenario scenario(rawShape());
        LogCapture capture;
        PlugIn::RawMapsExporter* exporter = nullptr;
        EXPECT_EQ(thrownMessage<PlugIn::MultiPakOut_Exception>([&] { test.act(scenario, exporter, &running); }),
                  test.message);
        const std::vector<std::string> trace = LogTexts::traced(capture);
        ASSERT_FALSE(trace.empty());
        // Compares only the start of the first entry, the one that names the failed check; the
        // bare message traced after it is not looked at here.
        EXPECT_THAT(trace.front(), testing::StartsWith(test.trace));
        delete exporter;
    }
}

}  // namespace
