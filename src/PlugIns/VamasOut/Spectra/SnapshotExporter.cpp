/*
 * Turns the processed values of a snapshot group into one VAMAS experiment. exportData checks the
 * unit, lets a processor compute one flat array of values, writes the header and then cuts the
 * array into slices of equal length, each of which writeBlock turns into a block. The order
 * matters: the processor needs a checked session, and the header starts a fresh m_experiment, so
 * it must come before the first block. The region count from the header is only an announcement,
 * which exportData replaces at the end by the number of blocks written.
 */
#include "PlugIns/VamasOut/Spectra/SnapshotExporter.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Double.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Curves/Spectra.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

namespace PlugIn {

namespace {

const char* const snapshotExporterUnit = "SnapshotExporter";

// The check lines by which the trace names the header checks, as every release of the exporter has.
constexpr int noSweepsLine = 67;
constexpr int noSweepInformationLine = 72;
constexpr int noBrickletLine = 77;
constexpr int noSessionLine = 82;

}  // namespace

std::unique_ptr<ESpSpectraFacade> SnapshotExporter::createProcessor()
{
    // exportData calls this after checkUnit, so neither pointer is null there.
    return std::make_unique<ESpSnapshotSpectraProcessor>(m_session, m_spectra);
}

// Each check makes the next one possible: the group must hold an entry before its record is
// fetched, and the record must exist before its bricklet is asked for.
void SnapshotExporter::checkUnit()
{
    if (m_spectra == nullptr || m_spectra->getBrickletCount() == 0) {
        throwVamasOutError(L"No sweeps available in the current spectra object.", L"No sweeps available.", noSweepsLine,
                           snapshotExporterUnit);
    }
    const BrickletInfo* first = m_spectra->getBrickletInfo(0);
    if (first == nullptr) {
        throwVamasOutError(L"Empty sweep information pointer.", L"Invalid sweep information reference.",
                           noSweepInformationLine, snapshotExporterUnit);
    }
    if (first->getBricklet() == nullptr) {
        throwVamasOutError(L"Empty bricklet information pointer.", L"Invalid object information reference.",
                           noBrickletLine, snapshotExporterUnit);
    }
    if (m_session == nullptr) {
        throwVamasOutError(L"Empty session pointer.", L"Critical exporter configuration error. Session object missing.",
                           noSessionLine, snapshotExporterUnit);
    }
}

bool SnapshotExporter::exportData()
{
    // An empty group or a cancelled run ends here quietly, so the first check of checkUnit takes
    // effect only when writeExperimentHeader is called directly.
    if (!isExportWanted()) {
        return false;
    }
    // The processor reads through the session: the unit's checks come first.
    checkUnit();
    const std::unique_ptr<ESpSpectraFacade> processor = createProcessor();
    const AxisInfo layout = processor->getAxisInfo();
    // A stitched layout that gives no point count is refused before anything is stitched or divided by it.
    const int stitched = getStitchedPointCount(layout, processor->getChannelCorrections(), snapshotExporterUnit);
    // With false the plug-in writes no file and adds no message for this unit.
    if (!processor->process()) {
        return false;
    }
    const Base::ESpESCAScanParameters& parameters = processor->getScanParameters();
    writeExperimentHeader(parameters);

    // A positive stitched count replaces the channel count as the slice length, so it decides
    // where each block starts in the values.
    const int pointCount = stitched > 0 ? stitched : parameters._numChannels;
    const SnapshotEnergyAxis axis =
        makeSnapshotEnergyAxis(parameters, layout, processor->getChannelCorrections(), stitched);
    const std::vector<double>& values = processor->getResult().values;
    // Widened to 64 bits before multiplying, and a negative axis length counts as zero. Three
    // bricklets of 20 snapshots announce 60 blocks.
    const int64_t blocks =
        static_cast<int64_t>(m_spectra->getBrickletCount()) * std::max<int64_t>(parameters._extraAxisLength, 0);
    // Counts the blocks and is also the index of the next slice. With 100 points, 250 values and 3
    // announced blocks, the ends 100 and 200 fit and 300 does not, so two blocks are written and
    // one is left out. The test for a positive point count matters, since slices of length zero
    // would fit without end.
    int64_t written = 0;
    // Slices lie one after the other: once one reaches beyond the data, every later one does.
    while (written < blocks && pointCount > 0 && (written + 1) * pointCount <= static_cast<int64_t>(values.size())) {
        writeBlock(written, values, axis, pointCount, layout);
        ++written;
    }
    if (written < blocks) {
        BASE_ERRLOG(::getPackageName(), Base::Warning,
                    L"Snapshots of >" << m_session->getResultDataFileSpec(getBrickletInfo().getBricklet())
                                      << L"< hold fewer values than announced: " << blocks - written << L" of "
                                      << blocks << L" left out.");
    }
    // Also reached without the warning above when no block was announced at all, for example with
    // an axis length of zero.
    if (written == 0) {
        throwVamasOutError(L"No parameters or data given.", L"Invalid data.", __LINE__, snapshotExporterUnit);
    }
    m_experiment.spectralRegionCount = static_cast<int32_t>(std::min<int64_t>(written, INT32_MAX));
    m_experiment.checkBlockTechniques();
    return true;
}

void SnapshotExporter::writeExperimentHeader(const Base::ESpESCAScanParameters& parameters)
{
    // Repeated although exportData has checked already: the method is public, and startExperiment
    // uses the session and the first bricklet.
    checkUnit();
    startExperiment(parameters);
    // The axis length enters as it is, so the product may be negative or exceed 32 bits; the clamp
    // below keeps the conversion in range.
    const int64_t regions = static_cast<int64_t>(m_spectra->getBrickletCount()) * parameters._extraAxisLength;
    m_experiment.spectralRegionCount = static_cast<int32_t>(std::clamp<int64_t>(regions, INT32_MIN, INT32_MAX));
    // Declares one variable, so writeBlock has to add exactly one value per block.
    m_experiment.experimentalVariables.emplace_back(L"Time", VamasFormat::Second);
}

void SnapshotExporter::writeBlock(int64_t index, const std::vector<double>& values, const SnapshotEnergyAxis& axis,
                                  int pointCount, const AxisInfo& layout)
{
    const Base::ESpESCAScanParameters& parameters = axis.parameters;
    // The modes are copied from the experiment, which is why the header must have been written
    // before.
    VamasFormat::Block block(m_experiment.experimentMode, m_experiment.scanMode);
    const Base::String& species = parameters._species;
    const Base::String& transition = parameters._transition;
    std::wostringstream identifier;
    // Species "C" with transition "1s" gives "C 1s sn1" for index 0. Without a transition the
    // centre energy takes its place, and without a species "Snap" stands in front of the energy.
    if (species.empty()) {
        identifier << L"Snap " << static_cast<const std::wstring&>(fixedOneDecimal(parameters._centreEnergy));
    } else if (transition.empty()) {
        identifier << static_cast<const std::wstring&>(species) << L" "
                   << static_cast<const std::wstring&>(fixedOneDecimal(parameters._centreEnergy));
    } else {
        identifier << static_cast<const std::wstring&>(species) << L" " << static_cast<const std::wstring&>(transition);
    }
    identifier << L" sn" << index + 1;
    block.blockIdentifier = identifier.str();
    fillBlock(block, parameters);
    // Start time relative to the first snapshot: a dwell time of 0.5 and a delay of 0.1 give 1.8
    // for index 3. The index runs on across bricklets, so with 20 snapshots each the second
    // bricklet begins at 12.
    block.experimentalVariableValues.push_back(static_cast<double>(index) *
                                               (parameters._dwellTime + parameters._interSnapshotDelay));
    block.speciesLabel = species.empty() ? L"Snap " + defaultNumberText(parameters._centreEnergy) + L" [eV]" : species;
    block.abscissaStart = axis.start;
    block.abscissaIncrement = axis.increment;
    block.signalCollectionTime = parameters._dwellTime;
    // Index 2 with 100 points reads values 200 to 299. Nothing is tested here; the loop in
    // exportData guarantees that the slice lies within the data.
    setBlockOrdinates(block, values.data() + index * pointCount, static_cast<size_t>(pointCount), parameters, layout);
    // The block is moved into the experiment, so no field can be set on it after this.
    m_experiment.blocks.push_back(std::move(block));
}

}  // namespace PlugIn
