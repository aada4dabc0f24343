/*
 * Turns a set of snapshot measurements into one experiment holding a block for each snapshot that
 * fits its point's data. exportData drives the run: it lets the processor compute, calls
 * writeExperimentHeader once and then writeBlock for each slice. The header has to come first,
 * because it replaces m_experiment as a whole and would drop blocks already added. isStitched
 * decides the slice length in the loop and again in writeBlock, so the bounds check and the offset
 * into the values agree. The header's block count starts as the announced number and ends as the
 * number written.
 */
#include "PlugIns/VamasOut/MultiPoint/SnapshotMultiPointExport.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "PlugIns/VamasOut/Exporters/SpectrumBlocks.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"

#include <algorithm>
#include <climits>
#include <sstream>

namespace PlugIn {

namespace {

const char* const snapshotMultiPointUnit = "SnapshotMultiPointExport";

// The check lines by which the trace names the checks, as every release of the exporter has.
constexpr int snapshotNoSessionLine = 37;
constexpr int snapshotNoDataLine = 52;
constexpr int snapshotNoParametersLine = 81;
constexpr int snapshotNoSweepInformationLine = 86;
constexpr int snapshotNoBrickletLine = 91;
constexpr int snapshotNoSessionInHeaderLine = 96;

// Snapshots of a point: repetitions times bricklets, in 64 bits (0 for negative counts).
int64_t announcedSnapshots(const ESpRegionParameters& record)
{
    // Each factor is held at 0 before multiplying, so counts of -2 and -3 give 0 and not 6. The
    // 64-bit product keeps 100000 repetitions of 50000 bricklets at 5000000000, which an int could
    // not hold.
    return std::max<int64_t>(record._extraAxisLength, 0) * std::max<int64_t>(record._brickletCount, 0);
}

}  // namespace

bool SnapshotMultiPointExport::isStitched(const AxisInfo& layout, int outputPointCount)
{
    const AxisEntry* energyIndex = layout.getEnergyIndexAxis();
    // An energy-index axis settles the question alone: with a value count of 1 the answer is false
    // even if outputPointCount is positive.
    return energyIndex != nullptr ? energyIndex->descriptor.valueCount > 1 : outputPointCount > 0;
}

int SnapshotMultiPointExport::getSliceLength(const ESpRegionParameters& record, const AxisInfo& layout,
                                             int outputPointCount)
{
    // writeBlock makes the same choice for its own length, so the two must change together;
    // otherwise the slices checked in exportData are not the ones written.
    return isStitched(layout, outputPointCount) ? outputPointCount : record._numChannels;
}

bool SnapshotMultiPointExport::exportData()
{
    if (m_session == nullptr) {
        throwVamasOutError(L"Empty pointer to session object.", L"Invalid reference to session object.",
                           snapshotNoSessionLine, snapshotMultiPointUnit);
    }
    // Owned here until the function returns, since the corrections, records and spectra below are
    // bound by reference to what it hands out.
    const std::unique_ptr<ESpRegionMPProcessor> processor = createProcessor();
    const AxisInfo layout = processor->getAxisInfo();
    // A stitched layout that gives no point count is refused before anything is stitched or divided by it.
    const AxisEntry* energyIndex = layout.getEnergyIndexAxis();
    if (energyIndex != nullptr && energyIndex->descriptor.valueCount > 1) {
        // Called for its refusal alone: the return value is dropped, and the count used further
        // down comes from getOutputPointCount after processing.
        getStitchedPointCount(layout, processor->getChannelCorrections(), snapshotMultiPointUnit);
    }
    if (!processor->process(false)) {
        return false;
    }
    const ChannelCorrections& setup = processor->getChannelCorrections();
    const int outputPointCount = processor->getOutputPointCount();
    // With such an axis isStitched is true whatever the count, so a count of 0 would make every
    // slice length 0 and no snapshot would be written. Throwing here names that cause instead of
    // ending in the general error after the loop.
    if (energyIndex != nullptr && energyIndex->descriptor.valueCount > 1 && outputPointCount <= 0) {
        throwVamasOutError(L"A stitched snapshot without output points.",
                           L"Cannot stitch the snapshots: invalid number of points.", __LINE__, snapshotMultiPointUnit);
    }
    const std::vector<ESpRegionParameters>& records = processor->getRegionParameters();
    const std::vector<CountedValues>& spectra = processor->getPointValues();
    if (records.empty() || spectra.empty()) {
        throwVamasOutError(L"No parameters or data given.", L"Invalid data.", snapshotNoDataLine,
                           snapshotMultiPointUnit);
    }
    writeExperimentHeader(records);

    // Records and spectra belong together by index. A surplus on either side is ignored and does
    // not enter the count of left-out snapshots.
    const size_t points = std::min(records.size(), spectra.size());
    int64_t written = 0;
    int64_t leftOut = 0;
    for (size_t k = 0; k < points; ++k) {
        const std::vector<double>& values = spectra[k].values;
        // Held in 64 bits so that the products in the loop condition are computed in 64 bits too.
        const int64_t length = getSliceLength(records[k], layout, outputPointCount);
        const int64_t snapshots = announcedSnapshots(records[k]);
        // Slices lie one after the other: once one reaches beyond the data, every later one does.
        int64_t j = 0;
        // With 1000 values, a length of 300 and 4 announced snapshots, the slices end at 300, 600
        // and 900; the fourth would need 1200, so the loop stops at j = 3 with one left out.
        // Without the test for a positive length, a length of 0 would pass the size test every
        // time and yield empty blocks.
        for (; j < snapshots && length > 0 && (j + 1) * length <= static_cast<int64_t>(values.size()); ++j) {
            writeBlock(records[k], values, setup, static_cast<int>(k), j, outputPointCount, layout);
        }
        // After the loop j is the number of blocks written for this point, so the rest of its
        // announced snapshots count as left out.
        written += j;
        leftOut += snapshots - j;
    }
    if (leftOut > 0) {
        BASE_ERRLOG(::getPackageName(), Base::Warning,
                    L"Snapshots of the multipoint set of >"
                        << m_session->getResultDataFileSpec(getBrickletInfo().getBricklet())
                        << L"< hold fewer values than announced: " << leftOut << L" of " << written + leftOut
                        << L" left out.");
    }
    // Reached when no slice fitted its data or when the records announce no snapshots at all, so
    // an experiment without blocks is never reported as a success.
    if (written == 0) {
        throwVamasOutError(L"No parameters or data given.", L"Invalid data.", __LINE__, snapshotMultiPointUnit);
    }
    // Replaces the announced total that writeExperimentHeader entered, which is too high as soon
    // as one snapshot was left out.
    m_experiment.spectralRegionCount = static_cast<int32_t>(std::min<int64_t>(written, INT32_MAX));
    m_experiment.checkBlockTechniques();
    return true;
}

void SnapshotMultiPointExport::writeExperimentHeader(const std::vector<ESpRegionParameters>& records)
{
    if (records.empty()) {
        throwVamasOutError(L"Parameter set is empty.", L"Parameter set is empty.", snapshotNoParametersLine,
                           snapshotMultiPointUnit);
    }
    const Spectra* spectrum = getFirstSpectrum();
    // A missing spectrum and a missing record are reported by the same error below.
    const BrickletInfo* info = spectrum == nullptr ? nullptr : spectrum->getBrickletInfo(0);
    if (info == nullptr) {
        throwVamasOutError(L"Empty sweep information pointer.", L"Invalid sweep information reference.",
                           snapshotNoSweepInformationLine, snapshotMultiPointUnit);
    }
    if (info->getBricklet() == nullptr) {
        throwVamasOutError(L"Empty bricklet information pointer.", L"Invalid object information reference.",
                           snapshotNoBrickletLine, snapshotMultiPointUnit);
    }
    if (m_session == nullptr) {
        throwVamasOutError(L"Empty session pointer.", L"Critical exporter configuration error. Session object missing.",
                           snapshotNoSessionInHeaderLine, snapshotMultiPointUnit);
    }
    // The checks above all run before this reset, so a set they refuse leaves the previous
    // experiment untouched.
    m_experiment = VamasFormat::Experiment();
    m_experiment.operatorIdentifier = m_session->getMetaData(info->getBricklet()).fileAccountName;
    // The first record speaks for the whole set, here and for the experimental variable below.
    addExperimentComments(records.front());
    m_experiment.experimentMode = VamasFormat::Norm;
    m_experiment.scanMode = VamasFormat::Regular;
    int64_t blocks = 0;
    for (const ESpRegionParameters& record : records) {
        blocks += announcedSnapshots(record);
    }
    // A total above 2147483647 is held at that value instead of wrapping to a negative count.
    m_experiment.spectralRegionCount = static_cast<int32_t>(std::min<int64_t>(blocks, INT32_MAX));
    addExperimentalVariable(records.front());
    m_experiment.futureUpgradeBlockEntryCount = 0;
}

void SnapshotMultiPointExport::writeBlock(const ESpRegionParameters& record, const std::vector<double>& values,
                                          const ChannelCorrections& setup, int point, int64_t snapshot,
                                          int outputPointCount, const AxisInfo& layout)
{
    const bool stitched = isStitched(layout, outputPointCount);
    const int length = stitched ? outputPointCount : record._numChannels;
    const SnapshotEnergyAxis axis = makeSnapshotEnergyAxis(record, layout, setup, stitched ? outputPointCount : 0);

    VamasFormat::Block block(m_experiment.experimentMode, m_experiment.scanMode);
    const Base::String& species = record._species;
    const Base::String& transition = record._transition;
    std::wostringstream identifier;
    // The name falls back step by step: species and transition, then species and centre energy,
    // then "Snap" and centre energy. Point and snapshot are counted from 1 in the suffix, so
    // species "C" with transition "1s" at point 2, snapshot 0 gives "C 1s sn3/sw1".
    if (species.empty()) {
        identifier << L"Snap " << static_cast<const std::wstring&>(fixedOneDecimal(record._centreEnergy));
    } else if (transition.empty()) {
        identifier << static_cast<const std::wstring&>(species) << L" "
                   << static_cast<const std::wstring&>(fixedOneDecimal(record._centreEnergy));
    } else {
        identifier << static_cast<const std::wstring&>(species) << L" " << static_cast<const std::wstring&>(transition);
    }
    identifier << L" sn" << point + 1 << L"/sw" << snapshot + 1;
    block.blockIdentifier = identifier.str();
    fillBlock(block, record);
    addExperimentalVariableValue(record, block, point);
    // Assigned after fillBlock, so this label and the axis and time below stand over whatever that
    // call entered.
    block.speciesLabel = species.empty() ? L"Snap " + defaultNumberText(record._centreEnergy) + L" [eV]" : species;
    block.abscissaStart = axis.start;
    block.abscissaIncrement = axis.increment;
    // One block is one snapshot, so the dwell time is not multiplied by the number of repetitions.
    block.signalCollectionTime = record._dwellTime;
    // Snapshot 2 with a length of 300 covers the values 600 to 899. The offset is not checked
    // here, so a call with a slice beyond the data would read past the vector.
    setBlockOrdinates(block, values.data() + snapshot * length, static_cast<size_t>(length), axis.parameters, layout);
    m_experiment.blocks.push_back(std::move(block));
}

}  // namespace PlugIn
