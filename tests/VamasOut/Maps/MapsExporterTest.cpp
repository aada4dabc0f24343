// The maps exporters: which images become which blocks, their energies, rasters and values, the
// completion of incomplete images, the raw images channel by channel, and their refusals.
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"
#include "PlugIns/VamasOut/Maps/RawMapsExporter.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"
#include "VamasOut/PeakBackground/ScriptedProcessors.h"

#include "Base/Core/PackageName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ScriptedProcessors;
using PlugIn::ESpDataProcessor;
using PlugIn::VamasFormat;
using testing::Each;
using testing::ElementsAre;

using MapsExporter = ScriptedExporter<PlugIn::MapsExporter, PlugIn::ESpImageProcessor, ImageFacade, ScriptedImageImpl>;
using RawMapsExporter =
    ScriptedExporter<PlugIn::RawMapsExporter, PlugIn::ESpImageProcessor, ImageFacade, ScriptedImageImpl>;

// The kinds everyImage answers for a set, listed in the order in which the first test expects the
// blocks: peak, background, then the three images computed from both.
const unsigned mapKinds[] = {ESpDataProcessor::Peak, ESpDataProcessor::Background,
                             ESpDataProcessor::PeakMinusBackground, ESpDataProcessor::RelativePeak,
                             ESpDataProcessor::PeakContrast};

// An image of x by y points at `size` metres per point.
Base::ESpDEMScanParameters imageRecord(int sets, int x, int y, double size)
{
    // recordOf supplies everything but the raster, so labels and energies stay at its defaults
    // unless a test sets them. Lengths count points, increments are metres: 256 points at 1e-6 m
    // make an image 256 micrometres wide.
    Base::ESpDEMScanParameters record = recordOf(sets);
    record._axisLength1 = x;
    record._axisLength2 = y;
    record._axisIncrement1 = size;
    record._axisIncrement2 = size;
    return record;
}

// Gives all five kinds of every set the same values. The key is set, channel and kind, and -1
// takes the channel's place for images that are not raw; rawImages puts a real channel index
// there. The background count decides at which energy the background image is reported.
Script everyImage(int sets, const std::vector<double>& values, int backgroundCount)
{
    Script script;
    for (int set = 0; set < sets; ++set) {
        for (const unsigned kind : mapKinds) {
            script[{set, -1, kind}] = Answer{values, backgroundCount};
        }
    }
    return script;
}

// Takes the first experimental variable of each block, in block order. at(0) throws when a block
// carries no variable, so the test fails there instead of reading past the end.
std::vector<double> variablesOf(const VamasFormat::Experiment& experiment)
{
    std::vector<double> values;
    for (const VamasFormat::Block& block : experiment.blocks) {
        values.push_back(block.experimentalVariableValues.at(0));
    }
    return values;
}

// One set with all five images, exported twice with only the background count changed. The values
// are the same throughout, so differences between blocks come from the kind of image alone.
TEST(MapsExporter, ASetGivesItsFiveImagesAtTheirEnergies)
{
    DEMFixture::Scenario scenario(imageShape(false));
    MapsExporter both(scenario.item, &scenario.session, imageRecord(1, 2, 2, 1e-6), setupOf(2, -0.1, 0.1),
                      everyImage(1, {1, 2, 3, 4}, 2));
    ASSERT_TRUE(both.exportData());
    const VamasFormat::Experiment& experiment = both.getExperiment();
    EXPECT_EQ(experiment.experimentMode, VamasFormat::MapSv);
    EXPECT_EQ(experiment.scanMode, VamasFormat::Mapping);
    EXPECT_EQ(experiment.experimentalVariables.at(0).first, L"Energy [eV]");
    EXPECT_EQ(experiment.experimentalVariables.at(0).second, VamasFormat::ElectronVolt);
    EXPECT_THAT(identifiersOf(experiment),
                ElementsAre(L"Image 284.6 p 1", L"Image 284.6 b 1", L"Image 0.0 p-b 1", L"Image 0.0 (p-b)/b 1",
                            L"Image 0.0 (p-b)/(p+b) 1"));
    // The variable keeps the full 284.56 while the identifiers round it to 284.6. With two
    // backgrounds the background image shares the peak's energy; the three computed images belong
    // to no single energy and carry 0.
    EXPECT_THAT(variablesOf(experiment), ElementsAre(284.56, 284.56, 0, 0, 0));
    for (const VamasFormat::Block& block : experiment.blocks) {
        // AES dir whatever the tag ("ixps" here).
        EXPECT_EQ(block.technique, VamasFormat::AesDir);
        EXPECT_EQ(block.speciesLabel, L"Set 1");
        EXPECT_EQ(block.detectedParticleCharge, -1);
        EXPECT_THAT(block.ordinateValues, ElementsAre(1, 2, 3, 4));
    }

    // Background 1 only: the background image stands at its energy.
    MapsExporter one(scenario.item, &scenario.session, imageRecord(1, 2, 2, 1e-6), setupOf(2, -0.1, 0.1),
                     everyImage(1, {1, 2, 3, 4}, 1));
    ASSERT_TRUE(one.exportData());
    EXPECT_EQ(one.getExperiment().blocks.at(1).blockIdentifier, L"Image 280.0 b 1");
    EXPECT_THAT(variablesOf(one.getExperiment()), ElementsAre(284.56, 280, 0, 0, 0));
}

// Points are counted from 1: the first line runs from (1, 1) to (256, 1) and the last one ends at
// (256, 256). The field of view is in micrometres, 256 points x 1e-6 m = 256. The label Cu2p has
// no blank to split at and is expected whole as both species and transition.
TEST(MapsExporter, TheRasterFollowsThePointCountsAndSizes)
{
    DEMFixture::Scenario scenario(imageShape(false));
    Base::ESpDEMScanParameters record = imageRecord(1, 256, 256, 1e-6);
    record._peakLabels = {L"Cu2p"};
    Script script;
    // Only the peak image is answered. Kinds without an answer give no block, so block 0 is the
    // peak.
    script[{0, -1, ESpDataProcessor::Peak}] = Answer{std::vector<double>(256 * 256, 7.0), 0};
    MapsExporter exporter(scenario.item, &scenario.session, record, setupOf(2, -0.1, 0.1), script);
    ASSERT_TRUE(exporter.exportData());
    const VamasFormat::Block& block = exporter.getExperiment().blocks.at(0);
    EXPECT_DOUBLE_EQ(block.fieldOfViewX, 256.0);
    EXPECT_DOUBLE_EQ(block.fieldOfViewY, 256.0);
    EXPECT_EQ(block.firstLinescanStartX, 1);
    EXPECT_EQ(block.firstLinescanStartY, 1);
    EXPECT_EQ(block.firstLinescanFinishX, 256);
    EXPECT_EQ(block.firstLinescanFinishY, 1);
    EXPECT_EQ(block.lastLinescanFinishX, 256);
    EXPECT_EQ(block.lastLinescanFinishY, 256);
    EXPECT_EQ(block.speciesLabel, L"Cu2p");
    EXPECT_EQ(block.transitionLabel, L"Cu2p");
}

// Covers an image that stopped part way, one that stopped before its first point, and an export in
// which no image has a point at all.
TEST(MapsExporter, IncompleteImagesAreCompletedWithTheMeanOfTheirRange)
{
    DEMFixture::Scenario scenario(imageShape(false));
    std::vector<double> values(4096, 0.0);
    for (int i = 0; i < 1000; ++i) {
        // 37 and 91 share no factor, so any 91 successive points take every value from 10 to 100
        // once, and the range of the 1000 acquired points is exactly 10 to 100.
        values[static_cast<size_t>(i)] = 10.0 + (i * 37) % 91;  // 10 ... 100
    }
    Script script;
    // The third entry is the number of points acquired, so indices 0 to 999 count and the zeros
    // from 1000 on do not.
    script[{0, -1, ESpDataProcessor::Peak}] = Answer{values, 0, 1000};
    // An image that stopped before its first point shows nothing.
    script[{0, -1, ESpDataProcessor::Background}] = Answer{std::vector<double>(4096, 1.0), 1, 0};
    MapsExporter exporter(scenario.item, &scenario.session, imageRecord(1, 64, 64, 1e-6), setupOf(2, -0.1, 0.1),
                          script);
    ASSERT_TRUE(exporter.exportData());
    const VamasFormat::Experiment& experiment = exporter.getExperiment();
    // One block is left: the background has no acquired point and the three computed kinds have no
    // answer.
    ASSERT_EQ(experiment.blocks.size(), 1u);
    const std::vector<double>& written = experiment.blocks[0].ordinateValues;
    ASSERT_EQ(written.size(), 4096u);
    // The last acquired point keeps its value, 10 + (999 x 37) % 91 = 27, which shows that the
    // completion starts at index 1000 and not one point earlier.
    EXPECT_EQ(written[999], values[999]);
    // The fill value is the middle of the range, (10 + 100) / 2 = 55. The test tells it from near
    // misses: the average of the 1000 points is 54.991, and counting the zeros behind them would
    // give (0 + 100) / 2 = 50.
    EXPECT_THAT(std::vector<double>(written.begin() + 1000, written.end()), Each(55.0));

    // Without any valid image there is nothing to write.
    Script empty;
    empty[{0, -1, ESpDataProcessor::Peak}] = Answer{std::vector<double>(16, 1.0), 0, 0};
    MapsExporter nothing(scenario.item, &scenario.session, imageRecord(1, 4, 4, 1e-6), setupOf(2, -0.1, 0.1), empty);
    // Having nothing to write is reported by the return value, not by an exception.
    EXPECT_FALSE(nothing.exportData());
}

// --- Raw images --------------------------------------------------------------------------------------

Script rawImages(int sets, int channels, int count = -1)
{
    // The first value of a peak image tells where it came from: 100 x set + channel index, so set
    // 1, channel index 15 starts with 115. Background images start with -1, so a mix-up of the two
    // kinds shows at once. The count goes into the answer's place for the acquired points.
    Script script;
    for (int set = 0; set < sets; ++set) {
        for (int k = 0; k < channels; ++k) {
            script[{set, k, ESpDataProcessor::Peak}] = Answer{{double(100 * set + k), 0.0, 0.0, 0.0}, 2, count};
            script[{set, k, ESpDataProcessor::Background}] = Answer{{-1.0, 0.0, 0.0, 0.0}, 2, count};
        }
    }
    return script;
}

// With 2 sets x 16 channels x 2 kinds there are 64 blocks, 32 a set. Channel index k of set index
// s has its peak at block 32 x s + 2 x (15 - k) and its background right after it; for example,
// set 0, index 14 is block 2, named p1-15 because names count from 1.
TEST(RawMapsExporter, EveryChannelGivesAPeakAndABackgroundImageTheLastChannelFirst)
{
    DEMFixture::Scenario scenario(imageShape(true));
    Base::ESpDEMScanParameters record = imageRecord(2, 2, 2, 1e-6);
    record._rawCount = 16;
    // Pass energies and peak energies are given per set, one entry for each of the two. The pass
    // energy scales the channel positions -0.1 to 0.1 into electronvolts.
    record._caeCrrValues = {50.0, 50.0};
    record._peakEnergies = {500.0, 600.0};
    PlugIn::ChannelCorrections setup = setupOf(16, -0.1, 0.1);
    // Index 3 is the fourth channel. Disabling it does not remove its blocks: the count below is
    // still 64.
    setup._channelEnabled[3] = false;
    RawMapsExporter exporter(scenario.item, &scenario.session, record, setup, rawImages(2, 16, 1));
    ASSERT_TRUE(exporter.exportData());
    const VamasFormat::Experiment& experiment = exporter.getExperiment();
    EXPECT_EQ(experiment.experimentalVariables.at(0).first, L"Energy");
    const auto& blocks = experiment.blocks;
    ASSERT_EQ(blocks.size(), 64u);
    EXPECT_EQ(blocks[0].blockIdentifier, L"Image 500.0 p1-16");
    EXPECT_EQ(blocks[1].blockIdentifier, L"Image 500.0 b1-16");
    EXPECT_EQ(blocks[2].blockIdentifier, L"Image 500.0 p1-15");
    EXPECT_EQ(blocks[31].blockIdentifier, L"Image 500.0 b1-1");
    EXPECT_EQ(blocks[32].blockIdentifier, L"Image 600.0 p2-16");
    // Span 0.2 x 50 = 10 eV over 15 steps: channel index 15 at 495 eV, index 0 at 505 eV.
    EXPECT_DOUBLE_EQ(blocks[0].experimentalVariableValues.at(0), 495.0);
    EXPECT_DOUBLE_EQ(blocks[30].experimentalVariableValues.at(0), 505.0);
    // One step is 10 / 15 = 2/3 eV, and the energy falls as the channel index rises, so index 14
    // lies one step above index 15.
    EXPECT_DOUBLE_EQ(blocks[2].experimentalVariableValues.at(0), 495.0 + 2.0 / 3.0);
    // Raw images are marked as XPS, unlike the images of the maps exporter, which are expected as
    // AES.
    for (const VamasFormat::Block& block : blocks) {
        EXPECT_EQ(block.technique, VamasFormat::Xps);
    }
    EXPECT_EQ(blocks[0].speciesLabel, L"Image set 1");
    EXPECT_EQ(blocks[32].speciesLabel, L"Image set 2");
    // Raw images keep their values: no zero replacement, no completion of the points not acquired.
    EXPECT_THAT(blocks[0].ordinateValues, ElementsAre(15, 0, 0, 0));
    // The disabled channel is asked for without its values.
    const std::vector<bool>& copies = exporter.copies;
    // One entry is recorded per image asked for, in block order, so the block formula applies here
    // too: the peak of channel index 3 is entry 2 x (15 - 3) = 24.
    ASSERT_EQ(copies.size(), 64u);
    EXPECT_FALSE(copies[2 * (15 - 3)]);
    EXPECT_TRUE(copies[0]);
}

// A missing image costs only its own channel: the export goes on and still succeeds.
TEST(RawMapsExporter, AFailedPeakImageSkipsItsBackground)
{
    DEMFixture::Scenario scenario(imageShape(true));
    Base::ESpDEMScanParameters record = imageRecord(1, 2, 2, 1e-6);
    record._rawCount = 2;
    Script script = rawImages(1, 2);
    // Only the peak of channel index 1 is taken away. Its background still has an answer, so its
    // absence from the result shows that the exporter passed over it.
    script.erase({0, 1, ESpDataProcessor::Peak});
    RawMapsExporter exporter(scenario.item, &scenario.session, record, setupOf(2, -0.1, 0.1), script);
    ASSERT_TRUE(exporter.exportData());
    EXPECT_THAT(identifiersOf(exporter.getExperiment()), ElementsAre(L"Image 284.6 p1-1", L"Image 284.6 b1-1"));
}

// Each refusal is provoked with everything checked before it in order, since an earlier check
// would otherwise answer first. The thrown texts are compared one by one, the traced ones together
// at the end.
TEST(MapsExporters, RefusalsNameTheirCheckAndWriteNoFile)
{
    LogCapture capture;
    // Has to come before the first refusal, because the traces of all of them are collected in
    // this one capture.
    capture.setLevel(Base::Trace, ::getPackageName(), Base::Error);
    DEMFixture::Scenario scenario(imageShape(true));
    // A second, normal record beside the raw one lets each exporter be given the kind of image it
    // does not handle.
    DEMFixture::Record& plain = scenario.add(imageShape(false));

    PlugIn::MapsExporter mapsWithoutRecord(nullptr, &scenario.session, nullptr);
    EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { mapsWithoutRecord.exportData(); }),
              L"Invalid object information reference.");
    PlugIn::MapsExporter mapsOfRaw(scenario.item, &scenario.session, nullptr);
    EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { mapsOfRaw.exportData(); }),
              L"Logic error when selecting correct exporter type.");
    PlugIn::RawMapsExporter rawWithoutRecord(nullptr, &scenario.session, nullptr);
    EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { rawWithoutRecord.exportData(); }),
              L"Invalid object information reference.");
    PlugIn::RawMapsExporter rawOfPlain(plain.item.get(), &scenario.session, nullptr);
    EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { rawOfPlain.exportData(); }),
              L"Logic error when selecting correct exporter type.");

    // One side of 0 points is enough for the refusal, even though the other is 4.
    Base::ESpDEMScanParameters flat = imageRecord(1, 4, 0, 1e-6);
    flat._rawCount = 2;
    RawMapsExporter noSize(scenario.item, &scenario.session, flat, setupOf(2, -0.1, 0.1), rawImages(1, 2));
    EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { noSize.exportData(); }), L"Invalid image size values.");

    Base::ESpDEMScanParameters record = imageRecord(1, 2, 2, 1e-6);
    record._rawCount = 2;
    TemporaryFolder folder;
    // Default corrections hold no dispersion factors. This case goes through runExport with a
    // folder, so that the count below can show that no file was left behind.
    RawMapsExporter noFactors(scenario.item, &scenario.session, record, PlugIn::ChannelCorrections(), rawImages(1, 2));
    EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { runExport(noFactors, *scenario.info, folder); }),
              L"Invalid calibration data encountered.");
    EXPECT_EQ(countFiles(folder), 0u);

    // A channel count beyond the channels of the data is refused before any image is asked for.
    RawMapsExporter tooMany(scenario.item, &scenario.session, record, setupOf(2, -0.1, 0.1), rawImages(1, 2));
    // The record announces 2 raw channels while the data are made to offer 1.
    tooMany.channelCount = 1;
    EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { tooMany.exportData(); }),
              L"Invalid channel count value.");

    // The order is free and further messages are allowed; the channel count refusal, for one, is
    // not listed. The texts contain the position of each check in its source, so moving a check
    // there means updating them here.
    EXPECT_THAT(capture.getTraceMessages(Base::Error),
                testing::IsSupersetOf(
                    {"Empty bricklet information pointer. - line 37 in MapsExporter",
                     "This exporter cannot handle raw images, only normal images. - line 42 in MapsExporter",
                     "Empty bricklet information pointer. - line 36 in RawMapsExporter",
                     "This exporter can only handle raw images, not normal images. - line 41 in RawMapsExporter",
                     "Invalid image size values. - line 52 in RawMapsExporter",
                     "There are no dispersion factors available, cannot proceed. - line 209 in RawMapsExporter"}));
}

// The file of an image as written: the MAPSV header and the image blocks, byte for byte.
TEST(MapsExporter, TheFileHoldsTheImagesAsGolden)
{
    DEMFixture::Scenario scenario(imageShape(false));
    Script script;
    // Only 4 of the 6 points are acquired. The completion replaces the trailing 5 and 6 by the
    // middle of the range, (1 + 4) / 2 = 2.5, so the golden file covers a completed image beside a
    // complete one.
    script[{0, -1, ESpDataProcessor::Peak}] = Answer{{1, 2, 3, 4, 5, 6}, 0, 4};
    script[{0, -1, ESpDataProcessor::Background}] = Answer{{0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 1};
    MapsExporter exporter(scenario.item, &scenario.session, imageRecord(1, 3, 2, 2e-6), setupOf(2, -0.1, 0.1), script);
    TemporaryFolder folder;
    const std::string file = runExport(exporter, *scenario.info, folder);
    ASSERT_FALSE(file.empty());
    expectGoldenFile(file, "VamasOut/SemImage.vms");
}

}  // namespace
