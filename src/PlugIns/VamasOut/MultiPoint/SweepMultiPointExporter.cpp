/*
 * Writes one block per measured point, each with the values the processor gives for that point.
 * exportData runs the processor, then writeExperimentHeader, then writeBlock for each pair of
 * record and spectrum with the same index. The header resets m_experiment, so it must come before
 * the blocks, and the blocks take their experiment and scan mode from it. Both ask isMultiPoint,
 * so that the variable the header declares and the value each block gives are of the same kind.
 */
#include "PlugIns/VamasOut/MultiPoint/SweepMultiPointExporter.h"

#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "PlugIns/VamasOut/Exporters/SpectrumBlocks.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"

#include <algorithm>

namespace PlugIn {

namespace {

const char* const sweepMultiPointUnit = "SweepMultiPointExporter";

// The check lines by which the trace names the checks, as every release of the exporter has.
constexpr int sweepNoSessionLine = 37;
constexpr int sweepNoDataLine = 48;
constexpr int sweepNoSpectraLine = 71;
constexpr int sweepNoSweepsLine = 74;
constexpr int sweepNoSweepInformationLine = 78;

}  // namespace

bool SweepMultiPointExporter::exportData()
{
    if (m_session == nullptr) {
        throwVamasOutError(L"Empty pointer to session object.", L"Invalid reference to session object.",
                           sweepNoSessionLine, sweepMultiPointUnit);
    }
    const std::unique_ptr<ESpRegionMPProcessor> processor = createProcessor();
    // A failed run returns before m_experiment is touched, so an earlier experiment stays as it
    // was.
    if (!processor->process(false)) {
        return false;
    }
    const std::vector<ESpRegionParameters>& records = processor->getRegionParameters();
    const std::vector<CountedValues>& spectra = processor->getPointValues();
    const AxisInfo layout = processor->getAxisInfo();
    if (records.empty() || spectra.empty()) {
        throwVamasOutError(L"No parameters or data given.", L"Invalid data.", sweepNoDataLine, sweepMultiPointUnit);
    }
    writeExperimentHeader(records.front());
    // The shorter list sets the number of blocks: 5 records with 3 spectra give 3 blocks.
    const size_t points = std::min(records.size(), spectra.size());
    for (size_t k = 0; k < points; ++k) {
        writeBlock(records[k], spectra[k].values, static_cast<int>(k), layout);
    }
    // Runs after the loop because it looks at the blocks, which must all be in place.
    m_experiment.checkBlockTechniques();
    return true;
}

// Needs m_session to be set, which exportData tests before calling; a new caller has to do the
// same. The checks here come before the reset of m_experiment, so a refused set does not destroy
// the previous content.
void SweepMultiPointExporter::writeExperimentHeader(const ESpRegionParameters& first)
{
    const Spectra* spectrum = getFirstSpectrum();
    if (spectrum == nullptr) {
        throwVamasOutError(L"Empty spectra container.", L"Invalid data.", sweepNoSpectraLine, sweepMultiPointUnit);
    }
    // Tested before record 0 is asked for, so an empty spectrum gets its own message and not the
    // one for a missing record.
    if (spectrum->getBrickletCount() == 0) {
        throwVamasOutError(L"Empty sweeps container.", L"Invalid data.", sweepNoSweepsLine, sweepMultiPointUnit);
    }
    const BrickletInfo* info = spectrum->getBrickletInfo(0);
    if (info == nullptr) {
        throwVamasOutError(L"Empty sweep information pointer.", L"Invalid sweep information reference.",
                           sweepNoSweepInformationLine, sweepMultiPointUnit);
    }
    void* bricklet = info->getBricklet();
    m_experiment = VamasFormat::Experiment();
    m_experiment.operatorIdentifier = m_session->getMetaData(bricklet).fileAccountName;
    std::vector<Base::String>& lines = m_experiment.commentLines;
    lines.push_back(L"Created with: " + getCreatorText(bricklet));
    lines.push_back(L"Date of Acquisition: " + getAcquisitionDate(bricklet));
    // The markers frame the comment lines so that they can be told from the lines around them;
    // without a comment neither marker is written.
    if (!first._creationComment.empty()) {
        lines.push_back(L"CREATION COMMENT START");
        lines.insert(lines.end(), first._creationComment.begin(), first._creationComment.end());
        lines.push_back(L"CREATION COMMENT END");
    }
    lines.push_back(L"SourceAnalyserAngle: " + Base::Double(first._sourceAnalyserAngle).toString() + L" d");
    m_experiment.experimentMode = VamasFormat::Norm;
    m_experiment.scanMode = VamasFormat::Regular;
    m_experiment.spectralRegionCount = static_cast<int32_t>(m_set == nullptr ? 0 : m_set->getSpectras().size());
    // The variable chosen here must match the value writeBlock adds: the 1-based point number for
    // "Scan Position", a distance in micrometres for "Distance to Start".
    if (getBrickletInfo().isMultiPoint()) {
        m_experiment.experimentalVariables.emplace_back(L"Scan Position", VamasFormat::UnitD);
    } else {
        m_experiment.experimentalVariables.emplace_back(L"Distance to Start", VamasFormat::MicroMetre);
    }
    m_experiment.futureUpgradeBlockEntryCount = 0;
}

void SweepMultiPointExporter::writeBlock(const ESpRegionParameters& record, const std::vector<double>& values,
                                         int point, const AxisInfo& layout)
{
    // One empty spectrum ends the whole export with an exception instead of being skipped, even if
    // blocks of earlier points were already added.
    if (values.empty()) {
        throwVamasOutError(L"No parameters or data given.", L"Invalid data.", __LINE__, sweepMultiPointUnit);
    }
    VamasFormat::Block block(m_experiment.experimentMode, m_experiment.scanMode);
    const Base::String& species = record._species;
    const Base::String& transition = record._transition;
    // Species "C" with transition "1s" gives "C 1s"; only when both are empty does point 0 become
    // "survey pos: 1". The species label further down looks at the species alone, so a record with
    // just a transition keeps it in the identifier but is labelled "survey".
    block.blockIdentifier = species.empty() && transition.empty()
        ? L"survey pos: " + Base::Integer(point + 1).toString()
        : species + L" " + transition;
    fillBlock(block, record);
    block.experimentalVariableValues.push_back(getBrickletInfo().isMultiPoint() ? point + 1.0
                                                                                : getDistanceToStart(record, point));
    block.speciesLabel = species.empty() ? Base::String(L"survey") : species;
    block.abscissaStart = record._startEnergy;
    block.abscissaIncrement = record._stepEnergy;
    // The values are sums over the sweeps, so the time is the total as well: 5 bricklets with a
    // dwell time of 0.1 give 0.5.
    block.signalCollectionTime = record._brickletCount * record._dwellTime;
    setBlockOrdinates(block, values.data(), values.size(), record, layout);
    m_experiment.blocks.push_back(std::move(block));
}

}  // namespace PlugIn
