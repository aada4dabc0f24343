// The sweep and snapshot exporters over units of the fake session and the real processors: the
// experiment they fill, the file they write (read back by an outside VAMAS reader), the cancel flag,
// and the checks of a unit.
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraProcessor.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"
#include "PlugIns/VamasOut/Spectra/SnapshotExporter.h"
#include "PlugIns/VamasOut/Spectra/SweepExporter.h"

#include "Base/Core/PackageName.h"
#include "Base/Names/UserManager.h"
#include "Base/Values/Double.h"
#include "Support/ESpExportFixtures.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"
#include "Support/ThrownMessage.h"
#include "Support/VamasExportRun.h"
#include "Support/VamasRead.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ESpExport;
using PlugIn::VamasFormat;
using testing::ElementsAre;
using testing::ElementsAreArray;

// A session logs a user in when nobody is, which switches the log files: done before a log capture.
void loginOnce()
{
    // The user manager is shared by the process, so the check turns every call after the first
    // into nothing and any test may call this without regard to test order.
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
}

// Analyser transmission at energy e: P (A^2 / (A^2 + (e / P)^2))^B with the fixtures' A 20, B 0.5.
double transmissionAt(double energy, double passEnergy)
{
    // The factor 400 below is A squared, 20 * 20. At 400 eV with a pass energy of 20 the ratio is
    // 20, which gives 20 * sqrt(400 / 800), about 14.14; at 3 eV with a pass energy of 10 it gives
    // about 9.999.
    const double ratio = energy / passEnergy;
    return passEnergy * std::pow(400.0 / (400.0 + ratio * ratio), 0.5);
}

// Builds the order in which a block holds two corresponding variables: {a, b} with {t, u} becomes
// {a, t, b, u}. The second list must be at least as long as the first, as it is indexed by the
// first one's length.
std::vector<double> interleaved(const std::vector<double>& intensities, const std::vector<double>& transmissions)
{
    std::vector<double> out;
    for (size_t i = 0; i < intensities.size(); ++i) {
        out.push_back(intensities[i]);
        out.push_back(transmissions[i]);
    }
    return out;
}

// The fields every block of the fixtures' configuration carries, whatever the exporter.
void expectConfigurationFields(const VamasFormat::Block& block)
{
    EXPECT_EQ(block.sampleIdentifier, L"Sample A");
    EXPECT_EQ(block.year, 2026);
    EXPECT_EQ(block.month, 1);
    EXPECT_EQ(block.day, 15);
    EXPECT_EQ(block.hours, 10);  // 09:30 UTC in central European time
    EXPECT_EQ(block.hoursInAdvanceOfGmt, 1.0);
    // The two leading blanks of the data comment belong to the expected text: the exporter must
    // not trim what the user wrote.
    EXPECT_THAT(block.commentLines,
                ElementsAre(L"  a data comment", L"Voltage: 0 V", L"Sample Position X: 0 micro m",
                            L"Sample Position Y: 0 micro m", L"Sample Position Z: 0 micro m",
                            L"Entrance Slit: 1 mm dia", L"Exit Slit: 5 x 11 mm"));
    EXPECT_EQ(block.technique, VamasFormat::Xps);
    EXPECT_EQ(block.detectedParticleCharge, -1);
    EXPECT_EQ(block.analysisSourceLabel, L"Al");
    EXPECT_EQ(block.analysisSourceCharacteristicEnergy, 1486.5);
    EXPECT_EQ(block.analysisSourceStrength, 200.0);
    EXPECT_EQ(block.analysisSourcePolarAngle, 54.5);
    EXPECT_EQ(block.analysisSourceAzimuth, 12.0);
    EXPECT_EQ(block.analyserMode, VamasFormat::Fat);
    EXPECT_EQ(block.lensMagnification, 2.0);
    EXPECT_EQ(block.analyserWorkFunction, 4.25);
    // Widths that the configuration does not give must carry the format's marker for a missing
    // value, since a zero would read as a measured width.
    EXPECT_EQ(block.analysisWidthX, VamasFormat::missingValue);
    EXPECT_EQ(block.analysisWidthY, VamasFormat::missingValue);
    EXPECT_EQ(block.abscissaLabel, L"Kinetic Energy");
    EXPECT_EQ(block.abscissaUnits, VamasFormat::ElectronVolt);
    EXPECT_EQ(block.signalMode, VamasFormat::PulseCounting);
    // One scan even for a group of several sweeps; the summed measuring time appears in
    // signalCollectionTime instead, which the sweep test checks.
    EXPECT_EQ(block.scanCount, 1);
    EXPECT_EQ(block.signalTimeCorrection, 0.0);
    EXPECT_EQ(block.sampleNormalPolarAngle, 30.0);
    EXPECT_EQ(block.sampleNormalTiltAzimuth, 45.0);
    EXPECT_EQ(block.sampleRotationAngle, VamasFormat::missingValue);
}

// The header's region count must equal the number of blocks: 1 for a sweep group, 6 for the
// fixtures' snapshot sequence.
void expectExperimentHeader(const VamasFormat::Experiment& experiment, int32_t regions)
{
    EXPECT_EQ(experiment.operatorIdentifier, L"jdoe");
    // The creation comment has several lines, so it stands between two marker lines, one entry per
    // line. The acquisition date here is separate from the 2026 date that the blocks carry.
    EXPECT_THAT(experiment.commentLines,
                ElementsAre(L"Created with: Quorvex 4.2.1", L"Date of Acquisition: 2012.03.07",
                            L"CREATION COMMENT START", L"first line", L"second line", L"CREATION COMMENT END",
                            L"SourceAnalyserAngle: 54.75 d"));
    EXPECT_EQ(experiment.experimentMode, VamasFormat::Norm);
    EXPECT_EQ(experiment.scanMode, VamasFormat::Regular);
    EXPECT_EQ(experiment.spectralRegionCount, regions);
    EXPECT_EQ(experiment.futureUpgradeBlockEntryCount, 0);
    EXPECT_TRUE(experiment.institutionIdentifier.empty());
    EXPECT_TRUE(experiment.experimentIdentifier.empty());
}

// The x values an outside reader makes of a regular abscissa.
std::vector<double> abscissaOf(double start, double increment, size_t count)
{
    // Each x is computed from the start and not by repeated addition, so rounding errors do not
    // pile up. abscissaOf(3, 1, 8) gives 3 to 10; a count of zero gives an empty list.
    std::vector<double> x;
    for (size_t i = 0; i < count; ++i) {
        x.push_back(start + static_cast<double>(i) * increment);
    }
    return x;
}

// Compares a written file with what the outside reader makes of it. The four lists run in
// parallel, one entry per block. An ASSERT in here ends this helper alone; the calling test is
// marked as failed but goes on.
void expectReadBack(const std::string& path, const std::vector<std::wstring>& identifiers,
                    const std::vector<std::vector<double>>& values, const std::vector<double>& starts,
                    const std::vector<double>& increments)
{
    ASSERT_FALSE(path.empty());
    const VamasRead read = readVamasFile(path);
    ASSERT_TRUE(read.converted) << read.output;
    ASSERT_EQ(read.blocks.size(), identifiers.size());
    for (size_t b = 0; b < identifiers.size(); ++b) {
        SCOPED_TRACE(b);
        // The reader drops trailing blanks of an identifier; the file keeps them.
        std::string identifier = Base::String(identifiers[b]).getString(false);
        // With an identifier of blanks alone the search finds nothing, and adding one to npos
        // wraps to 0, so the whole text is erased instead of going out of range.
        identifier.erase(identifier.find_last_not_of(' ') + 1);
        EXPECT_EQ(read.blocks[b].identifier, identifier);
        // Fatal, because the loop below indexes both lists by the expected length.
        ASSERT_EQ(read.blocks[b].y.size(), values[b].size());
        for (size_t i = 0; i < values[b].size(); ++i) {
            // Six significant digits in the file.
            EXPECT_NEAR(read.blocks[b].y[i], values[b][i], std::fabs(values[b][i]) * 1e-5);
            // The tolerance of the values above is relative, so an expected zero must be read back
            // as exactly zero; for 2256 it is about 0.023. The abscissa has a fixed tolerance
            // instead.
            EXPECT_NEAR(read.blocks[b].x[i], starts[b] + static_cast<double>(i) * increments[b], 1e-4);
        }
    }
}

// Sweeps

TEST(SweepExporterTest, ASweepGroupIsOneBlockOfItsSummedSpectrum)
{
    struct Case {
        const char* name;
        std::wstring transitionLabel;
        bool transmission;
        std::wstring identifier;
        std::wstring species;
        std::wstring transition;
    };
    // The identifier joins species and transition with a blank, which stays when the transition is
    // empty, so the species C alone gives "C ". With neither of the two, both identifier and
    // species label become "survey".
    const std::vector<Case> cases = {
        {"species and transition", L"C 1s", false, L"C 1s", L"C", L"1s"},
        {"neither: a survey, with transmission", L"", true, L"survey", L"survey", L""},
        {"a species alone keeps its blank", L"C", true, L"C ", L"C", L""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The unit owns the session and the spectra that the exporter gets as plain pointers, so
        // it is declared before the exporter and destroyed after it.
        const std::unique_ptr<SpectraUnit> unit = sweepGroup(test.transitionLabel, test.transmission);
        TemporaryFolder folder;
        bool running = true;
        PlugIn::SweepExporter exporter(unit->spectra.get(), &unit->session, &running);
        const std::string path = runExport(exporter, unit->firstRecord(), folder);
        ASSERT_FALSE(path.empty());
        const VamasFormat::Experiment& experiment = exporter.getExperiment();
        expectExperimentHeader(experiment, 1);
        EXPECT_TRUE(experiment.experimentalVariables.empty());
        ASSERT_EQ(experiment.blocks.size(), 1u);
        const VamasFormat::Block& block = experiment.blocks[0];
        expectConfigurationFields(block);
        EXPECT_EQ(block.blockIdentifier, test.identifier);
        EXPECT_EQ(block.speciesLabel, test.species);
        EXPECT_EQ(block.transitionLabel, test.transition);
        EXPECT_TRUE(block.experimentalVariableValues.empty());
        EXPECT_EQ(block.analyserPassEnergy, 10.0);
        EXPECT_EQ(block.abscissaStart, 3.0);
        EXPECT_EQ(block.abscissaIncrement, 1.0);
        // Written as a product because the comparison is exact: in double arithmetic 3 * 0.2 is
        // not the same number as 0.6.
        EXPECT_EQ(block.signalCollectionTime, 3 * 0.2);  // three sweeps of 0.2 s

        // The expected spectrum of the whole group: its largest value is 376 * 6 = 2256, which the
        // range checks and the text search below use again.
        const std::vector<double> spectrum = sweepSpectrum(6);
        // Without transmission a block holds one ordinate per point and leaves its ranges empty
        // for the writer; with it, intensity and transmission alternate and the exporter sets one
        // range for each.
        if (!test.transmission) {
            EXPECT_THAT(block.correspondingVariables,
                        ElementsAre(VamasFormat::CorrespondingVariable(L"Intensity", L"d")));
            EXPECT_THAT(block.ordinateValues, ElementsAreArray(spectrum));
            EXPECT_TRUE(block.ordinateRanges.empty());
        } else {
            EXPECT_THAT(block.correspondingVariables,
                        ElementsAre(VamasFormat::CorrespondingVariable(L"Intensity", L"d"),
                                    VamasFormat::CorrespondingVariable(L"Transmission", L"d")));
            std::vector<double> transmissions;
            // The transmission is worked out at the energies of the abscissa, 3 to 10 eV, with the
            // block's pass energy of 10.
            for (size_t i = 0; i < spectrum.size(); ++i) {
                transmissions.push_back(transmissionAt(3.0 + static_cast<double>(i), 10.0));
            }
            // Fatal, since the loop below walks the block's values and looks up the expected ones
            // by the same index.
            ASSERT_EQ(block.ordinateValues.size(), 2 * spectrum.size());
            for (size_t i = 0; i < block.ordinateValues.size(); ++i) {
                EXPECT_DOUBLE_EQ(block.ordinateValues[i], interleaved(spectrum, transmissions)[i]) << i;
            }
            // A range holds the minimum in X and the maximum in Y, in the order of the
            // corresponding variables: first intensity, 0 to 2256, then transmission.
            ASSERT_EQ(block.ordinateRanges.size(), 2u);
            EXPECT_EQ(block.ordinateRanges[0].getX(), 0.0);
            EXPECT_EQ(block.ordinateRanges[0].getY(), 376.0 * 6);
            // Transmission falls with the energy.
            EXPECT_DOUBLE_EQ(block.ordinateRanges[1].getX(), transmissions.back());
            EXPECT_DOUBLE_EQ(block.ordinateRanges[1].getY(), transmissions.front());
            // Eight points with two variables give the count 16, and the intensity range follows
            // as 0 and 2256. Looking at the raw text covers the layout of these entries, which the
            // reader does not report.
            const std::string text = readTextFile(path);
            EXPECT_NE(text.find("\r\n16\r\n0\r\n2256\r\n"), std::string::npos) << "count 2N and the four range values";
        }
        // The reader gives the intensities as y even when transmissions lie between them, so the
        // same expected spectrum serves all the cases.
        expectReadBack(path, {test.identifier}, {spectrum}, {3.0}, {1.0});
        // The raw text is searched as well because the reader drops trailing blanks: only here
        // would a lost blank in "C " show.
        EXPECT_NE(readTextFile(path).find("\r\n" + Base::String(test.identifier).getString(false) + "\r\nSample A\r\n"),
                  std::string::npos);
    }
}

// Compares the whole file with a stored one, which also covers line ends, number formats and the
// order of fields that a reader may tolerate. A deliberate change of the format needs a new stored
// file.
TEST(SweepExporterTest, ASweepFileWithTransmissionIsWrittenByteForByte)
{
    const std::unique_ptr<SpectraUnit> unit = sweepGroup(L"C 1s", true);
    TemporaryFolder folder;
    bool running = true;
    PlugIn::SweepExporter exporter(unit->spectra.get(), &unit->session, &running);
    const std::string path = runExport(exporter, unit->firstRecord(), folder);
    ASSERT_FALSE(path.empty());
    expectGoldenFile(path, "VamasOut/SweepTransmission.vms");
    // This reads the stored file and not the one just written, so a reference that was renewed
    // with unreadable content or a wrong spectrum fails here although the byte comparison passes.
    const VamasRead read = readVamasFile(testDataPath("VamasOut/SweepTransmission.vms"));
    ASSERT_TRUE(read.converted) << read.output;
    ASSERT_EQ(read.blocks.size(), 1u);
    EXPECT_THAT(read.blocks[0].x, ElementsAreArray(abscissaOf(3.0, 1.0, 8)));
    EXPECT_THAT(read.blocks[0].y, ElementsAreArray(sweepSpectrum(6)));
}

// Calls writeBlocks() directly with edited parameters, so that each combination of species and
// transition is reached without building a unit for it.
TEST(SweepExporterTest, IdentifierAndLabelsFromSpeciesAndTransition)
{
    struct Case {
        std::wstring species;
        std::wstring transition;
        std::wstring identifier;
        std::wstring speciesLabel;
    };
    // A transition without a species keeps its leading blank in the identifier, " 1s", while the
    // species label falls back to "survey". The identifier is "survey" when both parts are empty
    // and in no other case here.
    const std::vector<Case> cases = {
        {L"", L"", L"survey", L"survey"},
        {L"C", L"1s", L"C 1s", L"C"},
        {L"", L"1s", L" 1s", L"survey"},
        {L"C", L"", L"C ", L"C"},
    };
    const std::unique_ptr<SpectraUnit> unit = sweepGroup(L"C 1s", false);
    bool running = true;
    // One exporter serves all the cases. Each pass expects exactly one block, so writeBlocks()
    // must replace the block of the pass before and not add to it.
    PlugIn::SweepExporter exporter(unit->spectra.get(), &unit->session, &running);
    PlugIn::ESpSweepSpectraProcessor processor(&unit->session, unit->spectra.get());
    for (const Case& test : cases) {
        // A fresh copy per case, so the edits of one pass do not reach the next. The processor has
        // not processed anything: its parameters and axis are enough here.
        Base::ESpESCAScanParameters parameters = processor.getScanParameters();
        parameters._species = test.species;
        parameters._transition = test.transition;
        // Two values are enough as a spectrum, because the labels depend on the parameters alone.
        exporter.writeBlocks({1, 2}, parameters, processor.getAxisInfo());
        ASSERT_EQ(exporter.getExperiment().blocks.size(), 1u);
        const VamasFormat::Block& block = exporter.getExperiment().blocks[0];
        EXPECT_EQ(block.blockIdentifier, test.identifier);
        EXPECT_EQ(block.speciesLabel, test.speciesLabel);
        EXPECT_EQ(block.transitionLabel, test.transition);
    }
}

TEST(SweepExporterTest, TheChargeFollowsTheTechnique)
{
    const struct {
        std::wstring tag;
        int32_t technique;
        int32_t charge;
    } cases[] = {{L"xps", VamasFormat::Xps, -1},
                 {L"aes", VamasFormat::AesDir, -1},
                 {L"ups", VamasFormat::Ups, 0},
                 {L"iss", VamasFormat::Iss, 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(Base::String(test.tag).getString(false));
        // Built without the sweepGroup() helper because the technique tag is a constructor
        // argument. The unit ends with each pass, so two sessions do not exist at once.
        SpectraUnit unit(sweepShape(L"C 1s", false), {sweepCounts()}, test.tag);
        bool running = true;
        PlugIn::SweepExporter exporter(unit.spectra.get(), &unit.session, &running);
        // exportData() is called directly here, without runExport(), so the test fixes the export
        // time itself.
        fixExportTime(exporter);
        ASSERT_TRUE(exporter.exportData());
        ASSERT_EQ(exporter.getExperiment().blocks.size(), 1u);
        EXPECT_EQ(exporter.getExperiment().blocks[0].technique, test.technique);
        EXPECT_EQ(exporter.getExperiment().blocks[0].detectedParticleCharge, test.charge);
    }
    // A technique the exporters do not know fails the unit after its block was made: no file.
    loginOnce();
    SpectraUnit unit(sweepShape(L"C 1s", false), {sweepCounts()}, L"sims");
    bool running = true;
    PlugIn::SweepExporter exporter(unit.spectra.get(), &unit.session, &running);
    TemporaryFolder folder;
    EXPECT_EQ(thrownMessage<PlugIn::VAMASFormat_Exception>([&] { runExport(exporter, unit.firstRecord(), folder); }),
              L"Invalid block technique.");
    // The block is still in the exporter, which shows that the technique is refused after the
    // block was filled, and the empty folder shows that this comes before the file is written.
    EXPECT_EQ(exporter.getExperiment().blocks.size(), 1u);
    EXPECT_EQ(countFiles(folder), 0u);
}

TEST(SweepExporterTest, WithoutASessionTheUnitIsRefusedBeforeAnythingIsRead)
{
    const std::unique_ptr<SpectraUnit> unit = sweepGroup(L"C 1s", false);
    bool running = true;
    PlugIn::SweepExporter exporter(unit->spectra.get(), nullptr, &running);
    TemporaryFolder folder;
    loginOnce();
    LogCapture capture;
    EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { exporter.exportData(); }),
              L"Critical exporter configuration error. Session object missing.");
    // The first traced line holds the detail, and the exception carries the text for the user. The
    // line number is left open, so moving the check in the exporter does not break this test.
    EXPECT_THAT(LogTexts::traced(capture).front(), testing::StartsWith("Error: Empty session pointer. - line "));
    EXPECT_EQ(countFiles(folder), 0u);
}

// A processor answering false, as one whose group lost its bricklets does.
class EmptySweepProcessor : public PlugIn::ESpSweepSpectraProcessor {
public:
    using PlugIn::ESpSweepSpectraProcessor::ESpSweepSpectraProcessor;
    // Returns false without throwing, which is a different case from a failed check: the exporter
    // should end without a file and without an error.
    bool process() override { return false; }
};

// Replaces the processor that the exporter would make, through the virtual createProcessor(), so a
// test can decide what the exporter gets while the rest of the export runs unchanged.
class SweepExporterWithProcessor : public PlugIn::SweepExporter {
public:
    using PlugIn::SweepExporter::SweepExporter;
    // Must be set before the export runs: calling an empty std::function throws
    // std::bad_function_call. The export takes ownership of what it returns.
    std::function<std::unique_ptr<PlugIn::ESpSpectraFacade>()> make;

protected:
    std::unique_ptr<PlugIn::ESpSpectraFacade> createProcessor() override { return make(); }
};

TEST(SweepExporterTest, NothingIsWrittenWhenTheProcessorProducesNothing)
{
    const std::unique_ptr<SpectraUnit> unit = sweepGroup(L"C 1s", false);
    TemporaryFolder folder;
    bool running = true;
    SweepExporterWithProcessor exporter(unit->spectra.get(), &unit->session, &running);
    exporter.make = [&] { return std::make_unique<EmptySweepProcessor>(&unit->session, unit->spectra.get()); };
    // An empty path and no recorded message: a processor that answers false ends the export
    // silently, whereas a processor that succeeds with too few values makes it throw "Invalid
    // data."
    EXPECT_EQ(runExport(exporter, unit->firstRecord(), folder), "");
    EXPECT_EQ(countFiles(folder), 0u);
    EXPECT_TRUE(unit->session.getRecordedMessages().empty());
}

// Cancel

TEST(SpectraExporterTest, ACancelledExportWritesNothingAndReadsNothing)
{
    const struct {
        const char* name;
        bool snapshots;
    } cases[] = {{"sweeps", false}, {"snapshots", true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // One session at a time: the session's internals are one per process.
        const std::unique_ptr<SpectraUnit> unit =
            test.snapshots ? snapshotSequence(L"C 1s", false) : sweepGroup(L"C 1s", false);
        // The exporter gets the flag's address and not its value, so the change to true further
        // down reaches the same exporter. The second run also shows that a cancelled one leaves
        // nothing behind that blocks the next.
        bool running = false;
        std::unique_ptr<PlugIn::ExporterBase> exporter;
        if (test.snapshots) {
            exporter = std::make_unique<PlugIn::SnapshotExporter>(unit->spectra.get(), &unit->session, &running);
        } else {
            exporter = std::make_unique<PlugIn::SweepExporter>(unit->spectra.get(), &unit->session, &running);
        }
        TemporaryFolder folder;
        // Forgets the calls made while the unit and the exporter were built, so that the count
        // below covers the export alone.
        unit->session.clearCalls();
        EXPECT_EQ(runExport(*exporter, unit->firstRecord(), folder), "");
        EXPECT_EQ(countFiles(folder), 0u);
        EXPECT_EQ(unit->session.getCallCount(), 0u) << "the processor was not made";
        // Set again, the same exporter exports.
        running = true;
        EXPECT_NE(runExport(*exporter, unit->firstRecord(), folder), "");
        EXPECT_EQ(countFiles(folder), 1u);
    }
}

// Energies and times from a result file that are not finite numbers: the writer's marker in their place,
// in identifiers and labels as well, and a file that an outside reader reads.
TEST(SpectraExporterTest, NumbersThatAreNotFiniteNeverReachTheFile)
{
    const double nan = std::nan("");
    // HUGE_VAL is positive infinity in IEEE arithmetic; its negative is used below too, so both
    // signs and NaN go through the exporter.
    const double infinity = HUGE_VAL;
    std::string text;
    {
        // This block scope ends the snapshot unit and its session before the sweep unit below
        // makes its own. The text is declared outside so that it can be searched afterwards.
        const std::unique_ptr<SpectraUnit> unit = snapshotSequence(L"", true);
        PlugIn::ESpSnapshotSpectraProcessor processor(&unit->session, unit->spectra.get());
        // The results are filled by process(), and the blocks below are cut from them, so it has
        // to run before getResult().
        ASSERT_TRUE(processor.process());
        Base::ESpESCAScanParameters parameters = processor.getScanParameters();
        // The unit has no species, so its identifier and species label are built from the centre
        // energy, and a bad number there would end up in text fields as well as in numeric ones.
        parameters._centreEnergy = nan;
        parameters._dwellTime = infinity;
        // Infinity and its negative also cancel to NaN when dwell time and delay are added up for
        // a snapshot's time, so the derived value is not finite either.
        parameters._interSnapshotDelay = -infinity;
        TemporaryFolder folder;
        bool running = true;
        PlugIn::SnapshotExporter exporter(unit->spectra.get(), &unit->session, &running);
        fixExportTime(exporter);
        // The steps of the export are called one by one, in the order of a real one, because the
        // edited parameters have to be passed in by hand: header, axis, blocks, then saving.
        exporter.writeExperimentHeader(parameters);
        const PlugIn::SnapshotEnergyAxis axis =
            PlugIn::makeSnapshotEnergyAxis(parameters, processor.getAxisInfo(), processor.getChannelCorrections(), 0);
        // Each call adds one block. Two of the six snapshots are enough: the first stands at time
        // zero, the second at a time that depends on the bad numbers.
        for (int64_t index = 0; index < 2; ++index) {
            exporter.writeBlock(index, processor.getResult().values, axis, snapshotChannels, processor.getAxisInfo());
        }
        // The marker is 1e37, and its text form has an exponent of three digits, so the identifier
        // shows 1e+037 where the centre energy would stand.
        EXPECT_EQ(exporter.getExperiment().blocks[0].blockIdentifier, L"Snap 1e+037 sn1");
        EXPECT_EQ(exporter.getExperiment().blocks[0].speciesLabel, L"Snap 1e+037 [eV]");
        exporter.saveExperiment(folder.wfile("snapshots.vms"), true);
        text = readTextFile(folder.file("snapshots.vms"));
        const VamasRead read = readVamasFile(folder.file("snapshots.vms"));
        ASSERT_TRUE(read.converted) << read.output;
        EXPECT_EQ(read.blocks.size(), 2u);
    }
    // A plain search for the letters, so it also finds them inside words: texts of the fixtures
    // that reach the file must not contain "nan" or "inf" in small letters.
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    {
        const std::unique_ptr<SpectraUnit> unit = sweepGroup(L"C 1s", false);
        // process() is not needed in this half, because the spectrum comes from sweepSpectrum()
        // and the processor supplies only parameters and axis.
        PlugIn::ESpSweepSpectraProcessor processor(&unit->session, unit->spectra.get());
        Base::ESpESCAScanParameters parameters = processor.getScanParameters();
        // The start and step give the block's abscissa and the dwell time its collection time, so
        // each of these numeric fields needs the marker.
        parameters._startEnergy = nan;
        parameters._stepEnergy = infinity;
        parameters._dwellTime = nan;
        TemporaryFolder folder;
        bool running = true;
        PlugIn::SweepExporter exporter(unit->spectra.get(), &unit->session, &running);
        fixExportTime(exporter);
        exporter.writeBlocks(sweepSpectrum(1), parameters, processor.getAxisInfo());
        exporter.saveExperiment(folder.wfile("sweeps.vms"), true);
        text = readTextFile(folder.file("sweeps.vms"));
        const VamasRead read = readVamasFile(folder.file("sweeps.vms"));
        // Not finding the letters is not enough: the file must still be complete and well formed,
        // with the marker standing in the abscissa fields.
        ASSERT_TRUE(read.converted) << read.output;
        EXPECT_EQ(read.blocks.size(), 1u);
    }
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
}

// Snapshots

TEST(SnapshotExporterTest, EachSnapshotOfEachBrickletIsABlock)
{
    struct Case {
        const char* name;
        std::wstring transitionLabel;
        std::wstring identifierStem;
        std::wstring species;
    };
    // Without a transition the identifier takes the centre energy with one decimal, "400.0". The
    // species label for a missing species writes the same energy without decimals and with its
    // unit, "Snap 400 [eV]".
    const std::vector<Case> cases = {
        {"no species", L"", L"Snap 400.0 sn", L"Snap 400 [eV]"},
        {"species and transition", L"C 1s", L"C 1s sn", L"C"},
        {"a species without transition", L"C", L"C 400.0 sn", L"C"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<SpectraUnit> unit = snapshotSequence(test.transitionLabel, false);
        TemporaryFolder folder;
        bool running = true;
        PlugIn::SnapshotExporter exporter(unit->spectra.get(), &unit->session, &running);
        const std::string path = runExport(exporter, unit->firstRecord(), folder);
        const VamasFormat::Experiment& experiment = exporter.getExperiment();
        // Two bricklets with three snapshots each give six blocks, and the region count follows
        // the blocks.
        expectExperimentHeader(experiment, 6);
        EXPECT_THAT(experiment.experimentalVariables,
                    ElementsAre(VamasFormat::ExperimentalVariable(L"Time", VamasFormat::Second)));
        ASSERT_EQ(experiment.blocks.size(), 6u);
        // The fixtures' counts are in the order in which the detector delivers them, so they are
        // put into position order before they are compared with a block.
        const std::vector<double> values = inPositionOrder({snapshotCounts(0, 3 * snapshotChannels)});
        std::vector<double> all = values;
        const std::vector<double> second = inPositionOrder(snapshotCounts(1, 3 * snapshotChannels));
        all.insert(all.end(), second.begin(), second.end());
        std::vector<std::wstring> identifiers;
        std::vector<std::vector<double>> slices;
        for (size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            const VamasFormat::Block& block = experiment.blocks[i];
            expectConfigurationFields(block);
            // Numbers start at 1 and run on across bricklets: the first snapshot of the second
            // bricklet is sn4, not another sn1.
            identifiers.push_back(test.identifierStem + std::to_wstring(i + 1));
            EXPECT_EQ(block.blockIdentifier, identifiers.back());
            EXPECT_EQ(block.speciesLabel, test.species);
            // A snapshot's time is its index times dwell time plus delay, 0.75 s. It also runs on
            // across bricklets, so block 3 stands at 2.25 s and does not go back to zero.
            EXPECT_THAT(block.experimentalVariableValues, ElementsAre(static_cast<double>(i) * (0.5 + 0.25)));
            EXPECT_EQ(block.signalCollectionTime, 0.5);
            EXPECT_EQ(block.analyserPassEnergy, 20.0);
            // Channel 1 at 400 + (-0.2 + 0.05) * 20, one electronvolt per channel.
            EXPECT_DOUBLE_EQ(block.abscissaStart, 397.0);
            EXPECT_DOUBLE_EQ(block.abscissaIncrement, 1.0);
            // Cuts the eight values of snapshot i from the joined list of both bricklets: block 3
            // takes values 24 to 31, the first ones of the second bricklet.
            slices.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(i * 8),
                                all.begin() + static_cast<std::ptrdiff_t>(i * 8 + 8));
            EXPECT_THAT(block.ordinateValues, ElementsAreArray(slices.back()));
        }
        expectReadBack(path, identifiers, slices, std::vector<double>(6, 397.0), std::vector<double>(6, 1.0));
    }
}

// Each value of a snapshot at its own channel's energy, for a rising and a falling dispersion line; the
// transmission at the same energies.
TEST(SnapshotExporterTest, EveryValueStandsAtItsChannelsEnergy)
{
    const struct {
        const char* name;
        double offset;
        // The rising line gives 397 to 404 eV over channels 1 to 8. The falling one starts at 400
        // + (0.25 - 0.05) * 20 = 404 eV and goes down to 397.
        double slope;
    } cases[] = {{"rising", -0.2, 0.05}, {"falling", 0.25, -0.05}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<SpectraUnit> unit = snapshotSequence(L"C 1s", true, test.offset, test.slope);
        TemporaryFolder folder;
        bool running = true;
        PlugIn::SnapshotExporter exporter(unit->spectra.get(), &unit->session, &running);
        const std::string path = runExport(exporter, unit->firstRecord(), folder);
        ASSERT_FALSE(path.empty());
        const VamasFormat::Block& block = exporter.getExperiment().blocks.at(0);
        // A falling dispersion line must give a negative increment; reversing the values to keep
        // the axis rising would fail here.
        EXPECT_EQ(block.abscissaIncrement < 0, test.slope < 0);
        const Texts factors = dispersionFactors(test.offset, test.slope);
        const Contents raw = snapshotCounts(0, 3 * snapshotChannels);
        // Eight channels with an intensity and a transmission each. Fatal, because the loop below
        // indexes up to 15.
        ASSERT_EQ(block.ordinateValues.size(), 16u);
        for (int position = 0; position < snapshotChannels; ++position) {
            // The detector hands out the last position first.
            const size_t received = static_cast<size_t>(snapshotChannels - 1 - position);
            // The channel's own factor times the pass energy of 20, added to the centre energy: a
            // factor of -0.15 gives 397 eV. The factors are listed in the order received, hence
            // that index.
            const double energy = 400.0 + Base::Double(Base::String(factors[received].second)).toDouble() * 20.0;
            // The file stores just a start and an increment, so the straight axis made of them has
            // to meet every channel's own energy, not only the first.
            EXPECT_NEAR(block.abscissaStart + position * block.abscissaIncrement, energy, 1e-9) << position;
            // Even entries are intensities and odd ones transmissions. The raw count is looked up
            // by the order received, so a spectrum written in the wrong direction fails although
            // its axis is right.
            EXPECT_EQ(block.ordinateValues[2 * static_cast<size_t>(position)], raw[received]) << position;
            EXPECT_NEAR(block.ordinateValues[2 * static_cast<size_t>(position) + 1], transmissionAt(energy, 20.0), 1e-9)
                << position;
        }
        const VamasRead read = readVamasFile(path);
        ASSERT_TRUE(read.converted) << read.output;
        EXPECT_EQ(read.blocks.size(), 6u);
    }
}

TEST(SnapshotExporterTest, TheChannelAxisEnergiesGiveTheAxis)
{
    // With start and end energies on its channel axis a snapshot no longer follows the dispersion
    // line, which would give 397 eV and a step of 1; the same line is still passed in, so the test
    // shows which of the two wins.
    const std::unique_ptr<SpectraUnit> unit =
        snapshotSequence(L"C 1s", true, -0.2, 0.05, {{L"Start_Energy", L"390"}, {L"End_Energy", L"411"}});
    TemporaryFolder folder;
    bool running = true;
    PlugIn::SnapshotExporter exporter(unit->spectra.get(), &unit->session, &running);
    const std::string path = runExport(exporter, unit->firstRecord(), folder);
    ASSERT_EQ(exporter.getExperiment().blocks.size(), 6u);
    for (const VamasFormat::Block& block : exporter.getExperiment().blocks) {
        EXPECT_EQ(block.abscissaStart, 390.0);
        EXPECT_EQ(block.abscissaIncrement, 3.0);  // (411 - 390) / (8 - 1)
        for (size_t position = 0; position < 8; ++position) {
            // The transmissions must follow the new axis too: the last one belongs to 390 + 3 * 7
            // = 411 eV, not to the energy that the dispersion line gives that channel.
            EXPECT_NEAR(block.ordinateValues[2 * position + 1], transmissionAt(390.0 + 3.0 * position, 20.0), 1e-9);
        }
    }
    const VamasRead read = readVamasFile(path);
    ASSERT_TRUE(read.converted) << read.output;
    ASSERT_EQ(read.blocks.size(), 6u);
    // The last of the six blocks is read back, so an axis that is right in the first block and
    // drifts in later ones would show.
    EXPECT_THAT(read.blocks[5].x, ElementsAreArray(abscissaOf(390.0, 3.0, 8)));
}

TEST(SnapshotExporterTest, StitchedSnapshotsTakeTheStitchedLength)
{
    const std::unique_ptr<SpectraUnit> unit = stitchedSnapshot(false);
    // A separate processor over the same unit supplies the expected values, so this test checks
    // how the exporter cuts and labels the stitched result and not the stitching itself.
    PlugIn::ESpSnapshotSpectraProcessor processor(&unit->session, unit->spectra.get());
    ASSERT_TRUE(processor.process());
    const std::vector<double> expected = processor.getResult().values;
    // Three snapshots of stitchedPoints values each. The length is no longer the number of
    // detector channels, which is what the exporter has to take into account when it cuts the
    // blocks.
    ASSERT_EQ(expected.size(), 3u * stitchedPoints);

    TemporaryFolder folder;
    bool running = true;
    PlugIn::SnapshotExporter exporter(unit->spectra.get(), &unit->session, &running);
    const std::string path = runExport(exporter, unit->firstRecord(), folder);
    const VamasFormat::Experiment& experiment = exporter.getExperiment();
    ASSERT_EQ(experiment.blocks.size(), 3u);
    EXPECT_EQ(experiment.spectralRegionCount, 3);
    std::vector<std::vector<double>> slices;
    for (size_t i = 0; i < 3; ++i) {
        const VamasFormat::Block& block = experiment.blocks[i];
        EXPECT_EQ(block.blockIdentifier, L"O 1s sn" + std::to_wstring(i + 1));
        EXPECT_EQ(block.abscissaStart, 100.0);
        // The range is divided by the number of points and not by the number of intervals, unlike
        // on the channel axis: 8 eV over 16 points gives 0.5, and the last point stands at 107.5
        // eV.
        EXPECT_EQ(block.abscissaIncrement, (108.0 - 100.0) / stitchedPoints);
        // Consecutive slices of the stitched length: with 16 points the second snapshot takes
        // values 16 to 31.
        slices.emplace_back(expected.begin() + static_cast<std::ptrdiff_t>(i * stitchedPoints),
                            expected.begin() + static_cast<std::ptrdiff_t>((i + 1) * stitchedPoints));
        EXPECT_THAT(block.ordinateValues, ElementsAreArray(slices.back()));
    }
    expectReadBack(path, {L"O 1s sn1", L"O 1s sn2", L"O 1s sn3"}, slices, std::vector<double>(3, 100.0),
                   std::vector<double>(3, 0.5));
}

TEST(SnapshotExporterTest, StitchedSnapshotsWithTransmission)
{
    const std::unique_ptr<SpectraUnit> withTransmission = stitchedSnapshot(true);
    bool running = true;
    PlugIn::SnapshotExporter second(withTransmission->spectra.get(), &withTransmission->session, &running);
    fixExportTime(second);
    ASSERT_TRUE(second.exportData());
    ASSERT_EQ(second.getExperiment().blocks.size(), 3u);
    // Intensity and transmission alternate here as well, so the stitched length counts points and
    // the block holds twice as many values, with one range for each variable.
    EXPECT_EQ(second.getExperiment().blocks[0].ordinateValues.size(), 2u * stitchedPoints);
    EXPECT_EQ(second.getExperiment().blocks[0].ordinateRanges.size(), 2u);
}

TEST(SnapshotExporterTest, AStitchedSequenceWithoutPointCountIsRefused)
{
    // Start, end and step are present, so the missing pass energy is the one thing that can stop
    // the point count.
    const Texts noPassEnergy = {{L"Start_Energy", L"100"}, {L"End_Energy", L"108"}, {L"Step_Energy", L"2"}};
    // The processor would take the pass energy of the spectroscopy element; the point count needs it on
    // the energy-index axis.
    FakeSession::Bricklet shape = stitchedShape(false, &noPassEnergy);
    shape.parameters[{L"Spectro", L"CAE_Value"}] = Parameter{5, L"", L"10"};
    SpectraUnit unit(shape, {snapshotCounts(0, 120)});
    TemporaryFolder folder;
    bool running = true;
    PlugIn::SnapshotExporter exporter(unit.spectra.get(), &unit.session, &running);
    loginOnce();
    LogCapture capture;
    EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { runExport(exporter, unit.firstRecord(), folder); }),
              L"Cannot stitch the snapshots: the parameter 'Transmission_Value' is missing.");
    // The trace says which axis lacks the parameter, while the exception names the parameter
    // alone. Only the start is compared, so the line number may change.
    EXPECT_THAT(LogTexts::traced(capture).front(),
                testing::StartsWith("Error: The energy-index axis of a stitched snapshot has no 'Transmission_Value'. "
                                    "- line "));
    EXPECT_EQ(countFiles(folder), 0u);
}

// Each case breaks the unit in one way and expects the exception's text, the traced detail and the
// error log to agree on it.
TEST(SnapshotExporterTest, TheUnitsChecksNameTheirLine)
{
    struct Case {
        const char* name;
        // Damages the unit after its parameters were read; empty for the case that needs no
        // damage.
        std::function<void(SpectraUnit&)> edit;
        bool withSession;
        std::wstring message;
        std::string trace;
    };
    // The cases follow the order of the checks: members, first entry, bricklet, session. The
    // traces contain the exact line numbers that the exporter reports, so these strings must
    // follow whenever those numbers change.
    const std::vector<Case> cases = {
        {"no sweeps", [](SpectraUnit& u) { u.spectra->clearMembers(); }, true, L"No sweeps available.",
         "No sweeps available in the current spectra object. - line 67 in SnapshotExporter"},
        {"no first entry", [](SpectraUnit& u) { u.spectra->setMember(0, nullptr); }, true,
         L"Invalid sweep information reference.", "Empty sweep information pointer. - line 72 in SnapshotExporter"},
        {"no bricklet handle", [](SpectraUnit& u) { u.records.records.front().setBricklet(nullptr); }, true,
         L"Invalid object information reference.", "Empty bricklet information pointer. - line 77 in SnapshotExporter"},
        {"no session", nullptr, false, L"Critical exporter configuration error. Session object missing.",
         "Empty session pointer. - line 82 in SnapshotExporter"},
    };
    loginOnce();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<SpectraUnit> unit = snapshotSequence(L"C 1s", false);
        // Taken as a copy from a short-lived processor while the unit is still intact, because the
        // header needs parameters and the damaged unit could not be relied on to give them.
        const Base::ESpESCAScanParameters parameters =
            PlugIn::ESpSnapshotSpectraProcessor(&unit->session, unit->spectra.get()).getScanParameters();
        // An empty std::function converts to false; calling it would throw.
        if (test.edit) {
            test.edit(*unit);
        }
        bool running = true;
        PlugIn::SnapshotExporter exporter(unit->spectra.get(), test.withSession ? &unit->session : nullptr, &running);
        // Started after the exporter was made, so that the exact lists below hold nothing but the
        // lines of the failing call.
        LogCapture capture;
        EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { exporter.writeExperimentHeader(parameters); }),
                  test.message);
        const std::string message = Base::String(test.message).getString(false);
        // The trace gets two lines, the detail with its place and then the user's message; the
        // error log gets the message alone. Exact lists, so an extra or repeated line fails.
        EXPECT_THAT(LogTexts::traced(capture), ElementsAre("Error: " + test.trace, "Error: " + message));
        EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre("Error: " + message));
        // The export itself stops at the same check, before the processor reads anything.
        if (test.withSession && std::string(test.name) != "no sweeps") {
            TemporaryFolder folder;
            EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { exporter.exportData(); }), test.message);
            EXPECT_EQ(countFiles(folder), 0u);
        }
    }
}

// A snapshot processor whose results keep only `kept` values: a result shorter than its snapshots.
class ShortSnapshotProcessorImpl : public PlugIn::ESpSnapshotSpectraProcessorImpl {
public:
    ShortSnapshotProcessorImpl(Kestrelle::Session* session, const PlugIn::Spectra* spectra, size_t kept)
        : PlugIn::ESpSnapshotSpectraProcessorImpl(session, spectra), m_kept(kept)
    {
    }
    // Runs the real processing first, since that fills the result, then cuts the result and passes
    // on the original answer. The exporter therefore sees a success with too few values.
    bool process() override
    {
        const bool processed = PlugIn::ESpSnapshotSpectraProcessorImpl::process();
        // The minimum keeps this a pure cut: resizing beyond the present length would append zeros
        // that look like measured data.
        _result.values.resize(std::min(m_kept, _result.values.size()));
        return processed;
    }

private:
    size_t m_kept;
};

// createProcessor() has to return a facade, and the facade takes its implementation in the
// constructor, so the shortened implementation needs this wrapper to reach the exporter.
class ShortSnapshotProcessor : public PlugIn::ESpSpectraFacade {
public:
    ShortSnapshotProcessor(Kestrelle::Session* session, const PlugIn::Spectra* spectra, size_t kept)
        : PlugIn::ESpSpectraFacade(std::make_unique<ShortSnapshotProcessorImpl>(session, spectra, kept))
    {
    }
};

// The counterpart of SweepExporterWithProcessor for snapshots: it replaces the processor and
// leaves the exporter's own cutting and checks in place.
class SnapshotExporterWithProcessor : public PlugIn::SnapshotExporter {
public:
    using PlugIn::SnapshotExporter::SnapshotExporter;
    // Must be set before the export, as an empty function throws when it is called.
    std::function<std::unique_ptr<PlugIn::ESpSpectraFacade>()> make;

protected:
    std::unique_ptr<PlugIn::ESpSpectraFacade> createProcessor() override { return make(); }
};

TEST(SnapshotExporterTest, SnapshotsBeyondTheDataAreLeftOut)
{
    // A full result has 6 * 8 = 48 values. Only complete snapshots count, so the blocks are the
    // values divided by 8, rounded down: 47 gives 5, 16 gives 2, and 7 gives none.
    const struct {
        size_t kept;
        size_t blocks;
    } cases[] = {{48, 6}, {47, 5}, {16, 2}, {7, 0}, {0, 0}};
    loginOnce();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.kept);
        const std::unique_ptr<SpectraUnit> unit = snapshotSequence(L"C 1s", false);
        TemporaryFolder folder;
        bool running = true;
        SnapshotExporterWithProcessor exporter(unit->spectra.get(), &unit->session, &running);
        // The lambda refers to the unit and the case of this pass, and both live longer than the
        // exporter that calls it.
        exporter.make = [&] {
            return std::make_unique<ShortSnapshotProcessor>(&unit->session, unit->spectra.get(), test.kept);
        };
        LogCapture capture;
        // The error log is opened down to warnings, since the notice about left-out snapshots is a
        // warning and not an error.
        capture.setLevel(Base::Errlog, ::getPackageName(), Base::Warning);
        // Without a single complete snapshot there is nothing to export, so the unit is refused
        // with an exception instead of giving a file without blocks.
        if (test.blocks == 0) {
            EXPECT_EQ(
                thrownMessage<PlugIn::VamasOut_Exception>([&] { runExport(exporter, unit->firstRecord(), folder); }),
                L"Invalid data.");
            EXPECT_EQ(countFiles(folder), 0u);
            continue;
        }
        const std::string path = runExport(exporter, unit->firstRecord(), folder);
        EXPECT_EQ(exporter.getExperiment().blocks.size(), test.blocks);
        // The region count must follow the blocks that were made and not the six announced,
        // otherwise a reader would expect blocks that are not in the file.
        EXPECT_EQ(exporter.getExperiment().spectralRegionCount, static_cast<int32_t>(test.blocks));
        const std::vector<std::string> warnings = LogTexts::errloggedWithoutHeartbeat(capture);
        // A single warning sums up all the missing snapshots: with 47 values it says 1 of 6, with
        // 16 values 4 of 6. A complete result must log nothing.
        if (test.blocks < 6) {
            EXPECT_THAT(warnings,
                        ElementsAre("Warning: Snapshots of >/data/Sample_0001.zelb< hold fewer values than "
                                    "announced: " +
                                    std::to_string(6 - test.blocks) + " of 6 left out."));
        } else {
            EXPECT_TRUE(warnings.empty());
        }
        const VamasRead read = readVamasFile(path);
        ASSERT_TRUE(read.converted) << read.output;
        // The outside reader confirms that a shortened export is still a well-formed file with the
        // reduced number of blocks.
        EXPECT_EQ(read.blocks.size(), test.blocks);
    }
}

}  // namespace
