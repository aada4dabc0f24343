// The electron-spectroscopy units of a sample-data recording, loaded by the result store and sorted by
// the bricklet manager over the session, exported as the plug-in exports them: every unit either gives
// a file that an outside VAMAS reader reads with one block per spectrum or snapshot, or a clear error
// and no file.
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "PlugIns/Utilities/Manager/BrickletManager.h"
#include "PlugIns/VamasOut/MultiPoint/SnapshotMultiPointExport.h"
#include "PlugIns/VamasOut/MultiPoint/SweepMultiPointExporter.h"
#include "PlugIns/VamasOut/Spectra/SnapshotExporter.h"
#include "PlugIns/VamasOut/Spectra/SweepExporter.h"

#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Support/ESpExportFixtures.h"
#include "Support/SampleDataRecording.h"
#include "Support/TemporaryFolder.h"
#include "Support/VamasExportRun.h"
#include "Support/VamasRead.h"
#include "Support/WrittenBricklet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One unit's result. A unit that behaves fills exactly one of file and error, and the test's
// closing loop holds every outcome to that.
struct Outcome {
    std::string kind;
    std::string file;  // written, or empty
    std::wstring error;  // the exporter's error, or empty
    size_t blocks = 0;  // in the experiment
};

// Runs one exporter and turns a Base::Exception into the outcome's error text, so that a refused
// unit does not end the loop over the remaining ones. An exception of another type still leaves
// the function and fails the test.
Outcome exportUnit(const std::string& kind, PlugIn::ExporterBase& exporter, const PlugIn::BrickletInfo& first,
                   const TemporaryFolder& folder)
{
    Outcome outcome;
    outcome.kind = kind;
    try {
        outcome.file = runExport(exporter, first, folder);
    } catch (const Base::Exception& exception) {
        outcome.error = exception.getMessage();
    }
    // Read after the catch, so a refused unit also reports the blocks it had made before it
    // failed.
    outcome.blocks = exporter.getExperiment().blocks.size();
    return outcome;
}

TEST(RecordedExportTest, TheRecordingsSpectraAndSetsExport)
{
    TemporaryFolder scratch;
    // The recording has to be in the store before the session and the manager look for bricklets.
    // A fatal failure inside the helper would return from the helper alone, so the macro passes it
    // on and stops the test.
    ASSERT_NO_FATAL_FAILURE(
        recordAndLoad({"--chains", "1", "--points", "16", "--kinds", "esp"}, scratch.file("recording")));
    Kestrelle::Session session;
    PlugIn::BrickletManager manager(&session, nullptr);
    // The loops below hand addresses of these groups' elements to the exporters, so the manager
    // stays in scope to the end of the test.
    const PlugIn::BrickletGroups& groups = *manager.run();
    bool running = true;
    std::vector<Outcome> outcomes;
    for (const PlugIn::Spectra& spectra : groups.sweepSpectras) {
        // A folder of its own per unit, so that a file count of zero speaks of this unit and not
        // of the ones before it.
        TemporaryFolder folder;
        PlugIn::SweepExporter exporter(&spectra, &session, &running);
        outcomes.push_back(exportUnit("sweeps", exporter, *spectra.getBrickletInfo(0), folder));
        // A sweep group is merged into a single block, so a written unit counts one, and a refused
        // one counts zero even if its exporter had already made a block.
        outcomes.back().blocks = outcomes.back().file.empty() ? 0 : 1;
        if (!outcomes.back().file.empty()) {
            const VamasRead read = readVamasFile(outcomes.back().file);
            EXPECT_TRUE(read.converted) << read.output;
            EXPECT_EQ(read.blocks.size(), 1u);
        } else {
            EXPECT_EQ(countFiles(folder), 0u);
        }
    }
    // Serves both kinds of multipoint set, since the two exporters differ here in nothing but
    // their class. The flag picks the exporter and the kind's name.
    const auto exportSets = [&](const PlugIn::RegionMultiPointSets& sets, bool snapshots) {
        for (const PlugIn::RegionMultiPointSet& set : sets) {
            TemporaryFolder folder;
            std::unique_ptr<PlugIn::ExporterBase> exporter;
            if (snapshots) {
                exporter = std::make_unique<PlugIn::SnapshotMultiPointExport>(&set, &session, &running);
            } else {
                exporter = std::make_unique<PlugIn::SweepMultiPointExporter>(&set, &session, &running);
            }
            outcomes.push_back(exportUnit(snapshots ? "snapshot set" : "sweep set", *exporter,
                                          *set.getSpectra(0)->getBrickletInfo(0), folder));
            if (!outcomes.back().file.empty()) {
                const VamasRead read = readVamasFile(outcomes.back().file);
                EXPECT_TRUE(read.converted) << read.output;
                // The block count of a set depends on the set, so the reader's count is held
                // against the experiment that the exporter filled, not against a fixed number.
                EXPECT_EQ(read.blocks.size(), outcomes.back().blocks);
            } else {
                EXPECT_EQ(countFiles(folder), 0u);
            }
        }
    };
    for (const PlugIn::Spectra& spectra : groups.snapshotSpectras) {
        TemporaryFolder folder;
        PlugIn::SnapshotExporter exporter(&spectra, &session, &running);
        outcomes.push_back(exportUnit("snapshots", exporter, *spectra.getBrickletInfo(0), folder));
        if (!outcomes.back().file.empty()) {
            const VamasRead read = readVamasFile(outcomes.back().file);
            EXPECT_TRUE(read.converted) << read.output;
            EXPECT_EQ(read.blocks.size(), outcomes.back().blocks);
        } else {
            EXPECT_EQ(countFiles(folder), 0u);
        }
    }
    exportSets(groups.sweepMultiPointSets, false);
    exportSets(groups.snapshotMultiPointSets, true);

    // The recording holds a sweep group and a snapshot sequence; each was exported or refused with a
    // reason (the recording's spectra carry no work function, which the processors require).
    std::vector<std::string> kinds;
    // The kinds are gathered first because empty groups would leave every loop above without a
    // pass and the test green. Sweeps and snapshots must both occur; multipoint sets may be
    // absent.
    for (const Outcome& outcome : outcomes) {
        kinds.push_back(outcome.kind);
    }
    EXPECT_THAT(kinds, testing::IsSupersetOf({"sweeps", "snapshots"}));
    for (const Outcome& outcome : outcomes) {
        SCOPED_TRACE(outcome.kind);
        // An exclusive or: a file together with an error fails, and so does an export that gives
        // neither, as a cancelled one or one without a processor result would.
        EXPECT_TRUE(outcome.file.empty() != outcome.error.empty())
            << Base::String(outcome.error).getString(false) << " / " << outcome.file;
    }
    // The load manager is shared by the whole process, so the loaded recording would otherwise
    // stay there for the next test.
    Store::LoadManager::getInstance().clearData();
}

// A sweep of the fixtures' shape written through the result writer, loaded back through the store and
// exported through the session: the merged spectrum, read back by an outside reader.
TEST(RecordedExportTest, AWrittenSweepIsExportedFromTheStore)
{
    using WrittenBricklets::Axis;
    // The axes span 4 channels by 10 energies, 40 points in all. The region itself runs from 3 to
    // 10 eV in steps of 1 eV, (10 - 3) / 1 + 1 = 8 points, so the merged spectrum is shorter than
    // the energy axis.
    WrittenBricklets::Spec spec;
    spec.axes = {Axis{L"Channel number", 4, L"linear", 0.0, 1.0, L""},
                 Axis{L"Kinetic Energy", 10, L"linear", -4.25, 1.0, L"eV"}};
    spec.channel = L"Counts";
    spec.unit = L"cnt";
    for (const int value : ESpExport::sweepCounts()) {
        spec.values.push_back(value);
    }
    // Neighbouring channels differ by a factor of 0.05, which the pass energy of 10 eV in
    // Transmission_Value turns into 0.5 eV between channels.
    spec.axisParameters[L"Channel number"] =
        L"Dispersion_Factor.0,0,,Double;Dispersion_Factor.1,0.05,,Double;Dispersion_Factor.2,0.1,,Double;"
        L"Dispersion_Factor.3,0.15,,Double";
    spec.axisParameters[L"Kinetic Energy"] = L"Work_Function,4.25,eV,Double;Start_Energy,3,eV,Double;"
                                             L"End_Energy,10,eV,Double;Step_Energy,1,eV,Double;"
                                             L"Transmission_Value,10,eV,Double";
    // The element parameters pushed below refer to this instance by its name, Spectro, so the two
    // names must stay equal.
    spec.elementInstances.push_back({L"Spectro", L"Spectroscopy", L"Spectrometers"});
    ESpExport::Texts parameters = ESpExport::configuration(true);
    parameters.insert(parameters.end(),
                      {{L"Dwell_Time", L"0.2"}, {L"Transition_Label", L"C 1s"}, {L"Transmission_Mode", L"0"}});
    for (const auto& parameter : parameters) {
        spec.elementParameters.push_back({L"Spectro", parameter.first, L"", parameter.second});
    }
    WrittenBricklets::WrittenBricklet written(spec);
    Kestrelle::Session session;
    PlugIn::BrickletInfo info;
    info.setBricklet(written.descriptor());
    // No bricklet manager sorts this unit, so the type and technique that the exporter needs are
    // set by hand.
    info.setType(Kestrelle::Session::BTC_ESpRegion);
    info.setTechnique(L"xps");
    ESpExport::EditableSpectra spectra(&info);
    TemporaryFolder folder;
    bool running = true;
    PlugIn::SweepExporter exporter(&spectra, &session, &running);
    const std::string path = runExport(exporter, info, folder);
    ASSERT_FALSE(path.empty());
    const VamasRead read = readVamasFile(path);
    ASSERT_TRUE(read.converted) << read.output;
    ASSERT_EQ(read.blocks.size(), 1u);
    EXPECT_EQ(read.blocks[0].identifier, "C 1s");
    // The comparison is exact, without a tolerance, because these whole numbers fit in the digits
    // that the file keeps.
    EXPECT_THAT(read.blocks[0].x, testing::ElementsAre(3, 4, 5, 6, 7, 8, 9, 10));
    EXPECT_THAT(read.blocks[0].y, testing::ElementsAreArray(ESpExport::sweepSpectrum(1)));
}

}  // namespace
