// The sweep and snapshot multipoint exporters over sets of the fake session and the real region
// multipoint processor: the experiment they fill, the file they write (read back by an outside VAMAS
// reader), the checks of a set, and data that fall short of what the records announce.
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"
#include "PlugIns/VamasOut/MultiPoint/SnapshotMultiPointExport.h"
#include "PlugIns/VamasOut/MultiPoint/SweepMultiPointExporter.h"

#include "Base/Core/PackageName.h"
#include "Base/Names/UserManager.h"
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

// The guard keeps a user who is already logged in, so several tests in one process can call this
// in any order.
void loginOnce()
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
}

// The exporters with the processor and the first spectrum a test may replace.
template <class Exporter> class Replaceable : public Exporter {
public:
    using Exporter::Exporter;
    // Called for every processor the exporter asks for; left empty, the exporter creates its own.
    // What the function captures by reference must live until the export has run.
    std::function<std::unique_ptr<PlugIn::ESpRegionMPProcessor>()> make;
    // The pointer does not own the spectrum. The separate flag is needed because a null pointer is
    // a possible answer too and so cannot mean "not replaced".
    const PlugIn::Spectra* first = nullptr;
    bool replaceFirst = false;

protected:
    std::unique_ptr<PlugIn::ESpRegionMPProcessor> createProcessor() override
    {
        return make ? make() : Exporter::createProcessor();
    }
    const PlugIn::Spectra* getFirstSpectrum() const override
    {
        return replaceFirst ? first : Exporter::getFirstSpectrum();
    }
};

// A processor that edits its lists after processing.
class EditedProcessor : public PlugIn::ESpRegionMPProcessor {
public:
    // With process set to false the real processing is left out and the edit works on the lists as
    // constructed. That is how a test gets a processor that answers true with nothing in it.
    EditedProcessor(Kestrelle::Session* session, const PlugIn::RegionMultiPointSet* set,
                    std::function<void(EditedProcessor&)> edit, bool process = true)
        : PlugIn::ESpRegionMPProcessor(session, set), m_edit(std::move(edit)), m_process(process)
    {
    }
    bool process(bool sum) override
    {
        // A failure of the real processing is passed on before the edit runs, so edits that touch
        // the first element do so only after processing has succeeded.
        if (m_process && !PlugIn::ESpRegionMPProcessor::process(sum)) {
            return false;
        }
        m_edit(*this);
        return true;
    }

private:
    std::function<void(EditedProcessor&)> m_edit;
    bool m_process;
};

// The snapshot values of point p in the processor's order: its bricklets' counts one after the other,
// eight channels at a time in position order.
std::vector<double> snapshotPointValues(int point, int bricklets, int repetitions)
{
    // Bricklets are numbered through all points: with 2 bricklets a point, point 1 owns numbers 2
    // and 3. Each contributes repetitions x 8 values, so 2 bricklets of 3 repetitions make 48
    // values a point.
    std::vector<double> values;
    for (int b = 0; b < bricklets; ++b) {
        // The sorting into position order is done for each bricklet before joining, so values do
        // not move from one bricklet to another.
        const std::vector<double> part =
            inPositionOrder(snapshotCounts(point * bricklets + b, repetitions * snapshotChannels));
        values.insert(values.end(), part.begin(), part.end());
    }
    return values;
}

std::string withoutTrailingBlanks(std::string text)
{
    // For a text that is empty or all blanks find_last_not_of answers npos, and npos + 1 wraps to
    // 0, so everything is erased. Otherwise the text is cut right after its last other character:
    // "C " becomes "C", the form in which the reader's identifiers are compared.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Every block read back with its identifier, values and regular abscissa.
void expectReadBack(const std::string& path, const VamasFormat::Experiment& experiment)
{
    // A failed ASSERT leaves only this helper; the calling test carries on with its next
    // statement.
    ASSERT_FALSE(path.empty());
    const VamasRead read = readVamasFile(path);
    ASSERT_TRUE(read.converted) << read.output;
    ASSERT_EQ(read.blocks.size(), experiment.blocks.size());
    for (size_t b = 0; b < read.blocks.size(); ++b) {
        SCOPED_TRACE(b);
        const VamasFormat::Block& block = experiment.blocks[b];
        EXPECT_EQ(read.blocks[b].identifier, withoutTrailingBlanks(block.blockIdentifier.getString(false)));
        // Ordinates are interleaved, one value per corresponding variable at each point, with the
        // intensity first. With two variables, point 3 has its intensity at index 6. The count is
        // used as a divisor, so a block needs at least one variable.
        const size_t stride = block.correspondingVariables.size();
        ASSERT_EQ(read.blocks[b].y.size(), block.ordinateValues.size() / stride);
        for (size_t i = 0; i < read.blocks[b].y.size(); ++i) {
            const double value = block.ordinateValues[i * stride];
            // The tolerance is relative because the file holds numbers as text: a value of 200 may
            // differ by 0.002. A value of 0 gets no tolerance and must come back exactly.
            EXPECT_NEAR(read.blocks[b].y[i], value, std::fabs(value) * 1e-5);
            // The x values are rebuilt from start and increment: a snapshot starting at 397 with
            // increment 1 has its third point at 399.
            EXPECT_NEAR(read.blocks[b].x[i], block.abscissaStart + static_cast<double>(i) * block.abscissaIncrement,
                        1e-4);
        }
    }
}

// What one case must produce. The lists run parallel to the blocks, so their order is the order of
// the blocks in the file; the ordinates hold the intensities only.
struct Expected {
    int32_t regions;
    VamasFormat::ExperimentalVariable variable;
    std::vector<double> variableValues;  // one per block
    std::vector<std::wstring> identifiers;
    std::vector<std::wstring> species;  // one per block, or one for all
    std::vector<std::vector<double>> ordinates;
};

// Runs both exporters through one table: each case builds its set, exports it, compares the
// experiment in memory and then reads the file back. A new case needs only a row whose lists have
// one entry per block.
TEST(RegionMultiPointExportTest, SetsBecomeOneBlockPerSpectrumOrSnapshot)
{
    // Five positions have four gaps between them, so 0.0001 m gives steps of 25 micrometres and
    // distances of 0, 25, 50, 75 and 100.
    const double step = 0.0001 / 4;
    struct Case {
        const char* name;
        // A function rather than a ready unit, so that each set is built only when its case runs.
        std::function<std::unique_ptr<MultiPointUnit>()> make;
        bool snapshots;
        Expected expected;
    };
    // The spectra are numbered from 1, hence p + 1 for the point index p.
    const auto sweeps = [](int points) {
        std::vector<std::vector<double>> ordinates;
        for (int p = 0; p < points; ++p) {
            ordinates.push_back(sweepSpectrum(p + 1));
        }
        return ordinates;
    };
    // Cuts the values of each point into slices of one snapshot, all slices of a point before the
    // next point. For 2 points, 2 bricklets and 3 repetitions that is 48 / 8 = 6 slices a point
    // and 12 in all. The length of the values must be a multiple of the channel count, or the last
    // slice would run past the end.
    const auto snapshots = [](int points, int bricklets, int repetitions) {
        std::vector<std::vector<double>> ordinates;
        for (int p = 0; p < points; ++p) {
            const std::vector<double> values = snapshotPointValues(p, bricklets, repetitions);
            for (size_t j = 0; j < values.size(); j += snapshotChannels) {
                ordinates.emplace_back(values.begin() + static_cast<std::ptrdiff_t>(j),
                                       values.begin() + static_cast<std::ptrdiff_t>(j + snapshotChannels));
            }
        }
        return ordinates;
    };
    // The number of regions equals the number of blocks in every row. A line scan of one position
    // has no gap to divide its length by, so its distances are expected as missing. For snapshots
    // the point's value repeats for each of its blocks, while the number after sw runs on through
    // repetitions and bricklets.
    const std::vector<Case> cases = {
        {"five multipoint spectra",
         [] { return multiPointSet(L"C 1s", false); },
         false,
         {5,
          {L"Scan Position", VamasFormat::UnitD},
          {1, 2, 3, 4, 5},
          {L"C 1s", L"C 1s", L"C 1s", L"C 1s", L"C 1s"},
          {L"C"},
          sweeps(5)}},
        {"a line scan of 0.0001 m over five positions",
         [] { return lineScan(5, L"0.0001", 5); },
         false,
         {5,
          {L"Distance to Start", VamasFormat::MicroMetre},
          {0 * step * 1e6, 1 * step * 1e6, 2 * step * 1e6, 3 * step * 1e6, 4 * step * 1e6},
          {L"C 1s", L"C 1s", L"C 1s", L"C 1s", L"C 1s"},
          {L"C"},
          sweeps(5)}},
        {"a line scan of one position has no step",
         [] { return lineScan(2, L"0.0001", 1); },
         false,
         {2,
          {L"Distance to Start", VamasFormat::MicroMetre},
          {VamasFormat::missingValue, VamasFormat::missingValue},
          {L"C 1s", L"C 1s"},
          {L"C"},
          sweeps(2)}},
        {"a survey is named by its point",
         [] { return multiPointSet(L"", false, 3); },
         false,
         {3,
          {L"Scan Position", VamasFormat::UnitD},
          {1, 2, 3},
          {L"survey pos: 1", L"survey pos: 2", L"survey pos: 3"},
          {L"survey"},
          sweeps(3)}},
        {"a species alone keeps its blank",
         [] { return multiPointSet(L"C", true, 2); },
         false,
         {2, {L"Scan Position", VamasFormat::UnitD}, {1, 2}, {L"C ", L"C "}, {L"C"}, sweeps(2)}},
        {"a snapshot line scan of length 0 is a list of points",
         [] {
             // The set is marked as a line scan, but with length 0 there are no distances to give,
             // so the variable falls back to the point index.
             return snapshotPointSet(L"linescan", 3, 1, 2, L"C 1s", false, {{L"Line_Scan_Length", L"0"}});
         },
         true,
         {6,
          {L"Point Index", VamasFormat::UnitD},
          {1, 1, 2, 2, 3, 3},
          {L"C 1s sn1/sw1", L"C 1s sn1/sw2", L"C 1s sn2/sw1", L"C 1s sn2/sw2", L"C 1s sn3/sw1", L"C 1s sn3/sw2"},
          {L"C"},
          snapshots(3, 1, 2)}},
        {"3 repetitions x 2 bricklets: six blocks per spectrum",
         [] { return snapshotPointSet(L"multipoint", 2, 2, 3, L"C 1s", false); },
         true,
         {12,
          {L"Point Index", VamasFormat::UnitD},
          {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2},
          {L"C 1s sn1/sw1", L"C 1s sn1/sw2", L"C 1s sn1/sw3", L"C 1s sn1/sw4", L"C 1s sn1/sw5", L"C 1s sn1/sw6",
           L"C 1s sn2/sw1", L"C 1s sn2/sw2", L"C 1s sn2/sw3", L"C 1s sn2/sw4", L"C 1s sn2/sw5", L"C 1s sn2/sw6"},
          {L"C"},
          snapshots(2, 2, 3)}},
        {"no species: the centre energy names the snapshot",
         [] { return snapshotPointSet(L"multipoint", 1, 2, 1, L"", true); },
         true,
         {2,
          {L"Point Index", VamasFormat::UnitD},
          {1, 1},
          {L"Snap 400.0 sn1/sw1", L"Snap 400.0 sn1/sw2"},
          {L"Snap 400 [eV]"},
          snapshots(1, 2, 1)}},
        {"a species without transition",
         [] { return snapshotPointSet(L"multipoint", 3, 1, 1, L"C", false); },
         true,
         {3,
          {L"Point Index", VamasFormat::UnitD},
          {1, 2, 3},
          {L"C 400.0 sn1/sw1", L"C 400.0 sn2/sw1", L"C 400.0 sn3/sw1"},
          {L"C"},
          snapshots(3, 1, 1)}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<MultiPointUnit> unit = test.make();
        TemporaryFolder folder;
        // The multipoint exporters never read the flag: a cleared one changes nothing.
        bool running = false;
        // Held through the base class so that all checks below serve both exporters.
        std::unique_ptr<PlugIn::ExporterBase> exporter;
        if (test.snapshots) {
            exporter = std::make_unique<PlugIn::SnapshotMultiPointExport>(unit->set.get(), &unit->session, &running);
        } else {
            exporter = std::make_unique<PlugIn::SweepMultiPointExporter>(unit->set.get(), &unit->session, &running);
        }
        const std::string path = runExport(*exporter, unit->firstRecord(), folder);
        const VamasFormat::Experiment& experiment = exporter->getExperiment();
        const Expected& expected = test.expected;
        EXPECT_EQ(experiment.operatorIdentifier, L"jdoe");
        EXPECT_THAT(experiment.commentLines,
                    ElementsAre(L"Created with: Quorvex 4.2.1", L"Date of Acquisition: 2012.03.07",
                                L"CREATION COMMENT START", L"first line", L"second line", L"CREATION COMMENT END",
                                L"SourceAnalyserAngle: 54.75 d"));
        EXPECT_EQ(experiment.experimentMode, VamasFormat::Norm);
        EXPECT_EQ(experiment.scanMode, VamasFormat::Regular);
        EXPECT_EQ(experiment.spectralRegionCount, expected.regions);
        EXPECT_THAT(experiment.experimentalVariables, ElementsAre(expected.variable));
        // Has to stop the test on a mismatch, because the loop below indexes the expected lists by
        // block number.
        ASSERT_EQ(experiment.blocks.size(), expected.identifiers.size());
        for (size_t b = 0; b < experiment.blocks.size(); ++b) {
            SCOPED_TRACE(b);
            const VamasFormat::Block& block = experiment.blocks[b];
            EXPECT_EQ(block.blockIdentifier, expected.identifiers[b]);
            // A list with a single species applies to all blocks; otherwise the block number
            // selects the entry.
            EXPECT_EQ(block.speciesLabel, expected.species[expected.species.size() == 1 ? 0 : b]);
            ASSERT_EQ(block.experimentalVariableValues.size(), 1u);
            // Compared with a tolerance for rounding, since the line scan distances are products
            // such as 3 x 0.000025 x 1e6.
            EXPECT_DOUBLE_EQ(block.experimentalVariableValues[0], expected.variableValues[b]);
            EXPECT_EQ(block.technique, VamasFormat::Xps);
            EXPECT_EQ(block.detectedParticleCharge, -1);
            EXPECT_EQ(block.sampleIdentifier, L"Sample A");
            EXPECT_EQ(block.lensMagnification, 2.0);
            const size_t stride = block.correspondingVariables.size();
            std::vector<double> intensities;
            // Steps over the other corresponding variables, so that only the intensities are
            // compared.
            for (size_t i = 0; i < block.ordinateValues.size(); i += stride) {
                intensities.push_back(block.ordinateValues[i]);
            }
            EXPECT_THAT(intensities, ElementsAreArray(expected.ordinates[b]));
            if (test.snapshots) {
                EXPECT_DOUBLE_EQ(block.abscissaStart, 397.0);  // channel 1 at 400 + (-0.2 + 0.05) * 20
                EXPECT_DOUBLE_EQ(block.abscissaIncrement, 1.0);
                EXPECT_EQ(block.signalCollectionTime, 0.5);
            } else {
                EXPECT_EQ(block.abscissaStart, 3.0);
                EXPECT_EQ(block.abscissaIncrement, 1.0);
                EXPECT_EQ(block.signalCollectionTime, 1 * 0.2);  // one bricklet of 0.2 s
            }
        }
        // Comes last: the experiment has been compared with literal expectations by now, so it can
        // serve as the reference for the file.
        expectReadBack(path, experiment);
    }
}

// Two points of two bricklets with one repetition give four blocks, two for each point.
TEST(RegionMultiPointExportTest, ASnapshotMultipointFileIsWrittenByteForByte)
{
    const std::unique_ptr<MultiPointUnit> unit = snapshotPointSet(L"multipoint", 2, 2, 1, L"C 1s", true);
    TemporaryFolder folder;
    PlugIn::SnapshotMultiPointExport exporter(unit->set.get(), &unit->session, nullptr);
    const std::string path = runExport(exporter, unit->firstRecord(), folder);
    ASSERT_FALSE(path.empty());
    expectGoldenFile(path, "VamasOut/SnapshotMultiPoint.vms");
    // Reads the golden file itself and not the one just written, which shows that the reference is
    // a file an outside reader accepts.
    const VamasRead read = readVamasFile(testDataPath("VamasOut/SnapshotMultiPoint.vms"));
    ASSERT_TRUE(read.converted) << read.output;
    ASSERT_EQ(read.blocks.size(), 4u);
    EXPECT_EQ(read.blocks[3].identifier, "C 1s sn2/sw2");
    const std::vector<double> last = snapshotPointValues(1, 2, 1);
    // Block 3 is the second snapshot of the second point, so it holds the second half of that
    // point's 16 values.
    EXPECT_THAT(read.blocks[3].y, ElementsAreArray(last.begin() + snapshotChannels, last.end()));
    EXPECT_EQ(read.blocks[3].x.front(), 397.0);
}

// Two points of one bricklet each, whose counts are stitched to three spectra a point, so six
// blocks are expected.
TEST(RegionMultiPointExportTest, StitchedSnapshotPoints)
{
    MultiPointUnit unit(stitchedShape(true), {{snapshotCounts(0, 120)}, {snapshotCounts(1, 120)}},
                        multiPointMarker(L"multipoint", 2, 2));
    std::vector<std::vector<double>> expected;
    for (int p = 0; p < 2; ++p) {
        // The reference comes from running the single-spectrum processor on each point. The test
        // therefore shows that the multipoint export agrees with that processor, not that the
        // stitching itself is right.
        PlugIn::ESpSnapshotSpectraProcessor processor(&unit.session, unit.set->getSpectra(p));
        ASSERT_TRUE(processor.process());
        expected.push_back(processor.getResult().values);
        // Three spectra lie one after the other in one list; the block comparison below relies on
        // this length for its offsets.
        ASSERT_EQ(expected.back().size(), 3u * stitchedPoints);
    }
    TemporaryFolder folder;
    bool running = true;
    PlugIn::SnapshotMultiPointExport exporter(unit.set.get(), &unit.session, &running);
    const std::string path = runExport(exporter, unit.firstRecord(), folder);
    const VamasFormat::Experiment& experiment = exporter.getExperiment();
    ASSERT_EQ(experiment.blocks.size(), 6u);
    EXPECT_EQ(experiment.spectralRegionCount, 6);
    for (size_t b = 0; b < 6; ++b) {
        SCOPED_TRACE(b);
        const VamasFormat::Block& block = experiment.blocks[b];
        // Blocks are ordered by point first: b / 3 is the point and b % 3 the spectrum within it,
        // so block 4 is sn2/sw2.
        EXPECT_EQ(block.blockIdentifier, L"O 1s sn" + std::to_wstring(b / 3 + 1) + L"/sw" + std::to_wstring(b % 3 + 1));
        EXPECT_EQ(block.abscissaStart, 100.0);
        // The span of 8 eV is divided by the number of points and not by one less, so the last
        // point lies one increment below 108.
        EXPECT_EQ(block.abscissaIncrement, 8.0 / stitchedPoints);
        // Two ordinate variables are interleaved here, which doubles the length. Only the even
        // entries, the intensities, are compared below.
        ASSERT_EQ(block.ordinateValues.size(), 2u * stitchedPoints);
        ASSERT_EQ(block.ordinateRanges.size(), 2u);
        for (size_t i = 0; i < stitchedPoints; ++i) {
            // For block 4 this reads from the second point's list, starting at stitchedPoints,
            // where its second spectrum begins.
            EXPECT_EQ(block.ordinateValues[2 * i], expected[b / 3][(b % 3) * stitchedPoints + i]);
        }
    }
    expectReadBack(path, experiment);
}

// The surplus spectrum has no record to describe it, so the export must stop at the records
// instead of following the longer list of values.
TEST(RegionMultiPointExportTest, MoreSpectraThanRecordsGiveOneBlockPerRecord)
{
    const struct {
        const char* name;
        bool snapshots;
        size_t blocks;
    } cases[] = {{"sweeps", false, 3}, {"snapshots", true, 3}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<MultiPointUnit> unit = test.snapshots
            ? snapshotPointSet(L"multipoint", 3, 1, 1, L"C 1s", false)
            : multiPointSet(L"C 1s", false, 3);
        // Appends a copy of the first spectrum after processing: four lists of values then stand
        // against three records.
        const auto extra = [](EditedProcessor& processor) {
            processor.getPointValues().push_back(processor.getPointValues().front());
        };
        const auto make = [&] { return std::make_unique<EditedProcessor>(&unit->session, unit->set.get(), extra); };
        TemporaryFolder folder;
        bool running = true;
        std::string path;
        size_t blocks = 0;
        // The two branches cannot share a variable, because make belongs to Replaceable and not to
        // the common base class. The block count is copied out before the exporter goes out of
        // scope.
        if (test.snapshots) {
            Replaceable<PlugIn::SnapshotMultiPointExport> exporter(unit->set.get(), &unit->session, &running);
            exporter.make = make;
            path = runExport(exporter, unit->firstRecord(), folder);
            blocks = exporter.getExperiment().blocks.size();
        } else {
            Replaceable<PlugIn::SweepMultiPointExporter> exporter(unit->set.get(), &unit->session, &running);
            exporter.make = make;
            path = runExport(exporter, unit->firstRecord(), folder);
            blocks = exporter.getExperiment().blocks.size();
        }
        EXPECT_EQ(blocks, test.blocks);
        // Counts the blocks in the file as well, so that a header announcing four would show up
        // here.
        const VamasRead read = readVamasFile(path);
        ASSERT_TRUE(read.converted) << read.output;
        EXPECT_EQ(read.blocks.size(), test.blocks);
    }
}

// Snapshot data that fall short of repetitions x bricklets x channels: the blocks whose slice lies
// wholly inside the data are written, the others left out with one warning, and the header counts
// the blocks written.
TEST(RegionMultiPointExportTest, SnapshotsBeyondAPointsDataAreLeftOut)
{
    // Blocks written and blocks left out add up to the number announced. The second is 64 bits
    // wide because one case announces far more than 32 bits can hold.
    struct Case {
        const char* name;
        std::vector<std::vector<Contents>> points;
        std::function<void(EditedProcessor&)> edit;
        size_t blocks;
        int64_t leftOut;
    };
    // A complete bricklet holds 3 repetitions x 8 channels = 24 counts, the short one only a
    // single snapshot of 8.
    const Contents whole0 = snapshotCounts(0, 3 * snapshotChannels);
    const Contents whole1 = snapshotCounts(1, 3 * snapshotChannels);
    const Contents oneSnapshot = snapshotCounts(2, snapshotChannels);
    const auto nothing = [](EditedProcessor&) {};
    // Each point announces 3 repetitions x 2 bricklets = 6 snapshots. In the second case the short
    // point has 16 of 48 values, enough for 2 slices, so 6 + 2 = 8 blocks are written and 4 left
    // out.
    const std::vector<Case> cases = {
        {"complete", {{whole0, whole1}, {whole1, whole0}}, nothing, 12, 0},
        {"a point of one snapshot per bricklet", {{whole0, whole1}, {oneSnapshot, oneSnapshot}}, nothing, 8, 4},
        {"counts beyond 32 bits are bounded by the data",
         {{whole0, whole1}},
         [](EditedProcessor& processor) {
             // The announced number becomes (2^31 - 1) squared, about 4.6e18, which fits into 64
             // bits but not into 32. The data still hold 6 snapshots. An exporter that tried every
             // announced slice in turn would not finish, so the limit has to come from the length
             // of the data.
             processor.getRegionParameters()[0]._extraAxisLength = INT32_MAX;
             processor.getRegionParameters()[0]._brickletCount = INT32_MAX;
         },
         6,
         int64_t(INT32_MAX) * INT32_MAX - 6},
        {"no channels: nothing to slice",
         {{whole0, whole1}},
         [](EditedProcessor& processor) { processor.getRegionParameters()[0]._numChannels = 0; },
         0,
         6},
        {"empty data",
         {{whole0, whole1}},
         [](EditedProcessor& processor) { processor.getPointValues()[0].values.clear(); },
         0,
         6},
    };
    loginOnce();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MultiPointUnit unit(snapshotShape(L"C 1s", false, 3), test.points, multiPointMarker(L"multipoint", 2, 2));
        Replaceable<PlugIn::SnapshotMultiPointExport> exporter(unit.set.get(), &unit.session, nullptr);
        // The processor is made during runExport, when the unit and the case captured by reference
        // are still alive.
        exporter.make = [&] { return std::make_unique<EditedProcessor>(&unit.session, unit.set.get(), test.edit); };
        TemporaryFolder folder;
        // A new capture for every case, so that a warning from an earlier one cannot satisfy the
        // checks below.
        LogCapture capture;
        capture.setLevel(Base::Errlog, ::getPackageName(), Base::Warning);
        // The total is rebuilt from both counts: the short point gives "4 of 12 left out". In the
        // case of the large counts the sum is INT32_MAX squared again and stays within 64 bits.
        const std::string warning = "Warning: Snapshots of the multipoint set of >/data/Sample_0001.zelb< hold fewer "
                                    "values than announced: " +
            std::to_string(test.leftOut) + " of " + std::to_string(test.leftOut + static_cast<int64_t>(test.blocks)) +
            " left out.";
        // With no block to write the export throws and leaves no file, yet the warning must still
        // be logged. It is looked for among other messages, as this case ends in an error too. The
        // case stops here because there is no file to read back.
        if (test.blocks == 0) {
            EXPECT_EQ(
                thrownMessage<PlugIn::VamasOut_Exception>([&] { runExport(exporter, unit.firstRecord(), folder); }),
                L"Invalid data.");
            EXPECT_EQ(countFiles(folder), 0u);
            EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), testing::Contains(warning));
            continue;
        }
        const std::string path = runExport(exporter, unit.firstRecord(), folder);
        EXPECT_EQ(exporter.getExperiment().blocks.size(), test.blocks);
        // The header follows the blocks written: 8 in the case of the short point, not the 12
        // announced.
        EXPECT_EQ(exporter.getExperiment().spectralRegionCount, static_cast<int32_t>(test.blocks));
        if (test.leftOut > 0) {
            // Exactly one warning for the whole export, with the losses of all points summed, and
            // none when the data are complete.
            EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre(warning));
        } else {
            EXPECT_TRUE(LogTexts::errloggedWithoutHeartbeat(capture).empty());
        }
        const VamasRead read = readVamasFile(path);
        ASSERT_TRUE(read.converted) << read.output;
        EXPECT_EQ(read.blocks.size(), test.blocks);
    }
}

// The refusal reaches the caller as an exception that names the parameter, and it must leave the
// folder empty.
TEST(RegionMultiPointExportTest, AStitchedSetWithoutPointCountIsRefused)
{
    // These texts give the axis its start, end and step but no pass energy.
    const Texts noPassEnergy = {{L"Start_Energy", L"100"}, {L"End_Energy", L"108"}, {L"Step_Energy", L"2"}};
    // The processor takes the pass energy of the spectroscopy element; the exporter wants it on the axis.
    FakeSession::Bricklet shape = stitchedShape(false, &noPassEnergy);
    // Lets the processor find a pass energy, so that the set gets past processing and the refusal
    // comes from the exporter.
    shape.parameters[{L"Spectro", L"CAE_Value"}] = Parameter{5, L"", L"10"};
    MultiPointUnit unit(shape, {{snapshotCounts(0, 120)}}, multiPointMarker(L"multipoint", 1, 1));
    TemporaryFolder folder;
    PlugIn::SnapshotMultiPointExport exporter(unit.set.get(), &unit.session, nullptr);
    EXPECT_EQ(thrownMessage<PlugIn::VamasOut_Exception>([&] { runExport(exporter, unit.firstRecord(), folder); }),
              L"Cannot stitch the snapshots: the parameter 'Transmission_Value' is missing.");
    EXPECT_EQ(countFiles(folder), 0u);
}

// An answer of false is a quiet end: no exception, an empty path, no file and no message to the
// session. This differs from a processor that answers true with empty lists, which the exporters
// refuse with "Invalid data."
TEST(RegionMultiPointExportTest, AProcessorAnsweringFalseGivesNoFileAndNoMessage)
{
    const std::unique_ptr<MultiPointUnit> unit = multiPointSet(L"C 1s", false, 2);
    // An empty set is what makes the processor answer false.
    Replaceable<PlugIn::SweepMultiPointExporter> exporter(unit->set.get(), &unit->session, nullptr);
    // Only the processor gets a null set. The exporter keeps its real set and session, so its
    // check of the session does not step in first.
    exporter.make = [&] { return std::make_unique<PlugIn::ESpRegionMPProcessor>(&unit->session, nullptr); };
    TemporaryFolder folder;
    EXPECT_EQ(runExport(exporter, unit->firstRecord(), folder), "");
    EXPECT_EQ(countFiles(folder), 0u);
    EXPECT_TRUE(unit->session.getRecordedMessages().empty());
}

// The eleven checks of the two exporters: texts, lines and units.
TEST(RegionMultiPointExportTest, TheChecksNameTheirLineAndUnit)
{
    // The header functions are called directly because a full export can stop at an earlier check.
    // Without a session, for example, exportData already refuses with its own text, and the
    // session check in the snapshot header would not be reached.
    enum Call { Export, SweepHeader, SnapshotHeader };
    struct Case {
        const char* name;
        bool snapshots;
        Call call;
        bool withSession;
        bool withSet;
        // Prepares the fault of the case. Setting replace makes the exporters use the edited
        // spectrum as their first one; otherwise they find it in the set themselves.
        std::function<void(MultiPointUnit&, EditableSpectra&, bool& replace)> edit;
        bool emptyLists;  // the processor answers true with nothing
        std::wstring message;
        std::string trace;
    };
    const auto keep = [](MultiPointUnit&, EditableSpectra&, bool&) {};
    // A spectrum that exists but has no members, as opposed to the next edit, where the member
    // exists as a null pointer.
    const auto emptyFirst = [](MultiPointUnit&, EditableSpectra& first, bool& replace) {
        first.clearMembers();
        replace = true;
    };
    const auto nullFirst = [](MultiPointUnit&, EditableSpectra& first, bool& replace) {
        first.setMember(0, nullptr);
        replace = true;
    };
    const auto nullHandle = [](MultiPointUnit& unit, EditableSpectra&, bool&) {
        unit.records.records.front().setBricklet(nullptr);
    };
    // One row per check, five for sweeps and six for snapshots. Each trace ends with the position
    // of the check in its source, so moving code in either exporter means updating these texts.
    const std::vector<Case> cases = {
        {"sweeps: no session", false, Export, false, true, keep, false, L"Invalid reference to session object.",
         "Empty pointer to session object. - line 37 in SweepMultiPointExporter"},
        {"sweeps: no data", false, Export, true, true, keep, true, L"Invalid data.",
         "No parameters or data given. - line 48 in SweepMultiPointExporter"},
        {"sweeps: no spectrum", false, SweepHeader, true, false, keep, false, L"Invalid data.",
         "Empty spectra container. - line 71 in SweepMultiPointExporter"},
        {"sweeps: no sweep", false, SweepHeader, true, true, emptyFirst, false, L"Invalid data.",
         "Empty sweeps container. - line 74 in SweepMultiPointExporter"},
        {"sweeps: no first record", false, SweepHeader, true, true, nullFirst, false,
         L"Invalid sweep information reference.",
         "Empty sweep information pointer. - line 78 in SweepMultiPointExporter"},
        {"snapshots: no session", true, Export, false, true, keep, false, L"Invalid reference to session object.",
         "Empty pointer to session object. - line 37 in SnapshotMultiPointExport"},
        {"snapshots: no data", true, Export, true, true, keep, true, L"Invalid data.",
         "No parameters or data given. - line 52 in SnapshotMultiPointExport"},
        {"snapshots: no records", true, SnapshotHeader, true, true, keep, true, L"Parameter set is empty.",
         "Parameter set is empty. - line 81 in SnapshotMultiPointExport"},
        {"snapshots: no first record", true, SnapshotHeader, true, true, nullFirst, false,
         L"Invalid sweep information reference.",
         "Empty sweep information pointer. - line 86 in SnapshotMultiPointExport"},
        {"snapshots: no bricklet handle", true, SnapshotHeader, true, true, nullHandle, false,
         L"Invalid object information reference.",
         "Empty bricklet information pointer. - line 91 in SnapshotMultiPointExport"},
        {"snapshots: no session in the header", true, SnapshotHeader, false, true, keep, false,
         L"Critical exporter configuration error. Session object missing.",
         "Empty session pointer. - line 96 in SnapshotMultiPointExport"},
    };
    loginOnce();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<MultiPointUnit> unit = test.snapshots
            ? snapshotPointSet(L"multipoint", 2, 1, 1, L"C 1s", false)
            : multiPointSet(L"C 1s", false, 2);
        // Wraps the first record of the unit and must exist before the edit, which may change it.
        // Both have to outlive the calls below, since the exporters hold only a pointer to the
        // spectrum.
        EditableSpectra first(&unit->records.records.front());
        bool replace = false;
        test.edit(*unit, first, replace);
        Kestrelle::Session* session = test.withSession ? &unit->session : nullptr;
        const PlugIn::RegionMultiPointSet* set = test.withSet ? unit->set.get() : nullptr;
        // Both exporters are set up alike for every case, but only the one the case selects is
        // run.
        Replaceable<PlugIn::SweepMultiPointExporter> sweeps(set, session, nullptr);
        Replaceable<PlugIn::SnapshotMultiPointExport> snapshots(set, session, nullptr);
        for (PlugIn::ExporterBase* exporter : std::vector<PlugIn::ExporterBase*>{&sweeps, &snapshots}) {
            (void)exporter;
        }
        // The pointer is handed over in every case; it has an effect only when the edit has set
        // replace.
        sweeps.first = snapshots.first = &first;
        sweeps.replaceFirst = snapshots.replaceFirst = replace;
        if (test.emptyLists) {
            const auto make = [&] {
                // The last argument leaves out the processing, so the processor answers true with
                // its lists still empty and the exporter's own check has to catch it.
                return std::make_unique<EditedProcessor>(
                    &unit->session, unit->set.get(), [](EditedProcessor&) {}, false);
            };
            sweeps.make = make;
            snapshots.make = make;
        }
        // The parameters handed to the header functions directly: none when the case is about
        // empty lists, otherwise a single default one. The sweep header takes at(0), so its cases
        // need emptyLists to be false.
        std::vector<PlugIn::ESpRegionParameters> records(test.emptyLists ? 0 : 1);
        // Created after the setup, so that only messages of the call under test are compared.
        LogCapture capture;
        std::wstring thrown;
        switch (test.call) {
        case Export:
            thrown = thrownMessage<PlugIn::VamasOut_Exception>(
                [&] { test.snapshots ? snapshots.exportData() : sweeps.exportData(); });
            break;
        case SweepHeader:
            thrown = thrownMessage<PlugIn::VamasOut_Exception>([&] { sweeps.writeExperimentHeader(records.at(0)); });
            break;
        case SnapshotHeader:
            thrown = thrownMessage<PlugIn::VamasOut_Exception>([&] { snapshots.writeExperimentHeader(records); });
            break;
        }
        EXPECT_EQ(thrown, test.message);
        const std::string message = Base::String(test.message).getString(false);
        // Two traces in this order: first the check with its position, then the text of the
        // exception. The error log gets only the second. Both lists are compared in full, so an
        // additional message fails the case.
        EXPECT_THAT(LogTexts::traced(capture), ElementsAre("Error: " + test.trace, "Error: " + message));
        EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre("Error: " + message));
    }
}

}  // namespace
