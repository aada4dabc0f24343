// One experiment written byte for byte as tests/data/VamasOut/Golden.vms holds it, read back by an
// outside VAMAS reader; and the refusal of a block whose technique was never set.
#include "PlugIns/VamasOut/Format/VamasFormat.h"
#include "PlugIns/VamasOut/Format/VamasStream.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"
#include "Support/ThrownMessage.h"
#include "Support/VamasRead.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using PlugIn::VamasFormat;
using Block = VamasFormat::Block;
using testing::ElementsAre;

// Builds the one experiment that both golden tests write. The golden file is compared byte for
// byte, so a changed value here also needs a changed Golden.vms, and the reader test's expected
// numbers have to follow.
VamasFormat::Experiment goldenExperiment()
{
    VamasFormat::Experiment experiment;
    experiment.institutionIdentifier = L"Kestrelle Laboratory";
    experiment.instrumentModelIdentifier = L"Spectrometer 7";
    experiment.operatorIdentifier = L"operator";
    experiment.experimentIdentifier = L"Golden";
    experiment.commentLines = {L"Created with: Kestrelle 1.0", L"Date of Acquisition: 2012.01.01"};
    experiment.experimentMode = VamasFormat::Norm;
    experiment.scanMode = VamasFormat::Regular;
    experiment.spectralRegionCount = 2;
    experiment.experimentalVariables = {{L"Energy", VamasFormat::ElectronVolt}};

    Block first(VamasFormat::Norm, VamasFormat::Regular);
    first.blockIdentifier = L"C 1s";
    first.sampleIdentifier = L"Sample";
    first.year = 2026;
    first.month = 1;
    first.day = 15;
    first.hours = 9;
    first.minutes = 30;
    first.seconds = 0;
    first.hoursInAdvanceOfGmt = 1;
    first.commentLines = {L"Sample comment: 5 \u00b5m, 10 \u03a9", L"  indented"};
    first.technique = VamasFormat::Xps;
    first.experimentalVariableValues = {0.5};
    first.analysisSourceLabel = L"Al";
    first.analysisSourceCharacteristicEnergy = 1486.6;
    // More than six significant digits; the layout test writes the same number, there as an
    // experimental variable, as 1.23457e+006.
    first.analysisSourceStrength = 1234567;
    first.analysisSourcePolarAngle = 54.7;
    first.analyserMode = VamasFormat::Fat;
    first.analyserPassEnergy = 20;
    first.lensMagnification = 1;
    first.speciesLabel = L"C";
    first.transitionLabel = L"1s";
    first.detectedParticleCharge = -1;
    first.abscissaLabel = L"Kinetic Energy";
    first.abscissaUnits = VamasFormat::ElectronVolt;
    first.abscissaStart = 280;
    first.abscissaIncrement = 0.025;
    first.correspondingVariables = {{L"Intensity", L"c/s"}, {L"Transmission", L"d"}};
    // With two or more ranges the writer puts them out in list order and does not look at the
    // ordinates, so each pair must match its own variable: 10 to 30 for the intensity, 0.5 to 0.75
    // for the transmission.
    first.ordinateRanges = {Base::XYPair(10, 30), Base::XYPair(0.5, 0.75)};
    first.signalMode = VamasFormat::PulseCounting;
    first.signalCollectionTime = 0.1;
    first.scanCount = 2;
    // Ordinates alternate between the two corresponding variables, so six numbers make three
    // points: (10, 0.5), (20, 0.625), (30, 0.75). The reader test expects 10, 20, 30 as y, the
    // first of each pair.
    first.ordinateValues = {10, 0.5, 20, 0.625, 30, 0.75};

    Block second(VamasFormat::Norm, VamasFormat::Regular);
    second.blockIdentifier = L"O 1s";
    second.sampleIdentifier = L"Sample";
    second.year = 2026;
    second.month = 7;
    second.day = 15;
    second.hours = 9;
    second.minutes = 31;
    second.seconds = 59;
    second.hoursInAdvanceOfGmt = 2;
    second.technique = VamasFormat::Xps;
    second.experimentalVariableValues = {1};
    second.analysisSourceLabel = L"Al";
    second.analysisSourceCharacteristicEnergy = 1486.6;
    second.analyserMode = VamasFormat::Frr;
    second.analyserPassEnergy = 4;
    second.speciesLabel = L"O";
    second.transitionLabel = L"1s";
    second.abscissaLabel = L"Kinetic Energy";
    second.abscissaUnits = VamasFormat::ElectronVolt;
    second.abscissaStart = 950.5;
    // A falling axis: the four ordinates stand at 950.5, 950, 949.5 and 949. This block has no
    // ordinate ranges, so the writer takes 1 and 8, the smallest and largest ordinate, for its
    // range lines.
    second.abscissaIncrement = -0.5;
    second.correspondingVariables = {{L"Intensity", L"c/s"}};
    second.signalMode = VamasFormat::PulseCounting;
    second.signalCollectionTime = 0.025;
    second.scanCount = 1;
    second.ordinateValues = {5, 3, 8, 1};
    experiment.blocks = {first, second};
    return experiment;
}

std::string writtenExperiment(const VamasFormat::Experiment& experiment)
{
    // The buffer is declared before the stream that writes into it, so it outlives the stream. The
    // text is taken only after finish; a finish that reports failure fails the test, but the text
    // is still returned for the comparison.
    std::stringbuf target;
    PlugIn::VamasOutputStream stream(target);
    experiment.write(stream);
    EXPECT_TRUE(stream.finish());
    return target.str();
}

TEST(VamasGoldenTest, TheExperimentIsWrittenByteForByte)
{
    const std::string written = writtenExperiment(goldenExperiment());
    const std::string golden = readTextFile(testDataPath("VamasOut/Golden.vms"));
    // Reports an empty golden text as a failure of its own, apart from the comparison below, which
    // still runs.
    EXPECT_FALSE(golden.empty());
    // On a difference the written bytes go into a file instead of the failure message, so the two
    // files can be compared with a tool for binary data. The path is relative and therefore
    // depends on where the test is started.
    if (written != golden) {
        const std::string path = "./VamasOutGolden-written.vms";
        writeTextFile(path, written);
        ADD_FAILURE() << "not the golden file; written into " << path << " in the test's working folder";
    }
}

TEST(VamasGoldenTest, AnOutsideReaderReadsWhatWasWritten)
{
    TemporaryFolder folder;
    const std::string path = folder.file("golden.vms");
    writeTextFile(path, writtenExperiment(goldenExperiment()));
    // Runs the same expectations on the fresh output and on the stored golden file; the trace
    // names the one that failed. A failed ASSERT leaves the whole test, so the golden file is then
    // not read if the fresh one fails that way.
    for (const std::string& file : {path, testDataPath("VamasOut/Golden.vms")}) {
        SCOPED_TRACE(file);
        const VamasRead read = readVamasFile(file);
        ASSERT_TRUE(read.converted) << read.output;
        // Must hold before the blocks are indexed below.
        ASSERT_EQ(read.blocks.size(), 2u);
        EXPECT_EQ(read.blocks[0].identifier, "C 1s");
        EXPECT_EQ(read.blocks[0].metadata.at("analysis source label"), "Al");
        // The file carries no list of x values for a REGULAR scan, only start and increment: 280,
        // 280 + 0.025, 280 + 2 * 0.025. ElementsAre compares exactly, without a tolerance.
        EXPECT_THAT(read.blocks[0].x, ElementsAre(280, 280.025, 280.05));
        EXPECT_THAT(read.blocks[0].y, ElementsAre(10, 20, 30));
        EXPECT_EQ(read.blocks[1].identifier, "O 1s");
        EXPECT_THAT(read.blocks[1].x, ElementsAre(950.5, 950, 949.5, 949));
        EXPECT_THAT(read.blocks[1].y, ElementsAre(5, 3, 8, 1));
    }
}

TEST(VamasTechniqueCheckTest, ABlockWithoutTechniqueIsRefused)
{
    VamasFormat::Experiment experiment = goldenExperiment();
    // The block without a technique goes between two valid ones, at index 1, so a check that
    // looked only at the first or the last block would not find it.
    experiment.blocks.insert(experiment.blocks.begin() + 1, Block(VamasFormat::Norm, VamasFormat::Regular));
    LogCapture capture;
    EXPECT_EQ(thrownMessage<PlugIn::VAMASFormat_Exception>([&] { experiment.checkBlockTechniques(); }),
              L"Invalid block technique.");
    // One refusal leaves two traced texts, the first with its place in VamasFormat, but a single
    // entry in the error log. The comparison is exact, so that place is part of what the message
    // must keep.
    EXPECT_THAT(
        LogTexts::traced(capture),
        ElementsAre("Error: Invalid block technique. - line 223 in VamasFormat", "Error: Invalid block technique."));
    EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre("Error: Invalid block technique."));

    // Every technique that is set passes, whatever its code.
    experiment.blocks[1].technique = VamasFormat::AesDiff;
    // The block at index 1 is the one refused above, now with a technique. writeTechnique gives
    // "AES diff" for code 0, so a zero code has to count as set.
    EXPECT_EQ(thrownMessage([&] { experiment.checkBlockTechniques(); }), nothingThrown);
    // An experiment without blocks has nothing to refuse and passes.
    experiment.blocks.clear();
    EXPECT_EQ(thrownMessage([&] { experiment.checkBlockTechniques(); }), nothingThrown);
}

}  // namespace
