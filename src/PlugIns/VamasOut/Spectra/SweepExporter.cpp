/*
 * Turns the processed spectrum of one sweep group into an experiment with a single block.
 * exportData first checks that an export is wanted and that there is a session, then lets the
 * facade from createProcessor calculate, and passes the values, scan parameters and axis layout on
 * to writeBlocks, which fills m_experiment. createProcessor and writeBlocks are virtual, so a
 * subclass can replace either step and keep the sequence.
 */
#include "PlugIns/VamasOut/Spectra/SweepExporter.h"

#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/VamasOut/Exporters/SpectrumBlocks.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"

namespace PlugIn {

namespace {
const char* const sweepExporterUnit = "SweepExporter";
}

std::unique_ptr<ESpSpectraFacade> SweepExporter::createProcessor()
{
    return std::make_unique<ESpSweepSpectraProcessor>(m_session, m_spectra);
}

bool SweepExporter::exportData()
{
    if (!isExportWanted()) {
        return false;
    }
    // The processor reads through the session.
    if (m_session == nullptr) {
        throwVamasOutError(L"Empty session pointer.", L"Critical exporter configuration error. Session object missing.",
                           __LINE__, sweepExporterUnit);
    }
    const std::unique_ptr<ESpSpectraFacade> processor = createProcessor();
    const AxisInfo layout = processor->getAxisInfo();
    if (!processor->process()) {
        return false;
    }
    writeBlocks(processor->getResult().values, processor->getScanParameters(), layout);
    m_experiment.checkBlockTechniques();
    return true;
}

void SweepExporter::writeBlocks(const std::vector<double>& values, const Base::ESpESCAScanParameters& parameters,
                                const AxisInfo& layout)
{
    // Refused before startExperiment, so an empty spectrum leaves m_experiment as it was.
    if (values.empty()) {
        throwVamasOutError(L"No parameters or data given.", L"Invalid data.", __LINE__, sweepExporterUnit);
    }
    startExperiment(parameters);
    m_experiment.spectralRegionCount = 1;

    VamasFormat::Block block(m_experiment.experimentMode, m_experiment.scanMode);
    const Base::String& species = parameters._species;
    const Base::String& transition = parameters._transition;
    // With just one of the two names set the separating space stays: species "C" without a
    // transition gives "C ".
    block.blockIdentifier =
        species.empty() && transition.empty() ? Base::String(L"survey") : species + L" " + transition;
    fillBlock(block, parameters);
    // Depends on the species alone: a transition without a species is still labelled "survey"
    // here, although the identifier above shows the transition.
    block.speciesLabel = species.empty() ? Base::String(L"survey") : species;
    block.abscissaStart = parameters._startEnergy;
    block.abscissaIncrement = parameters._stepEnergy;
    // Summed over the sweeps: 10 sweeps with a dwell time of 0.1 give 1.0.
    block.signalCollectionTime = parameters._sweepCount * parameters._dwellTime;
    setBlockOrdinates(block, values.data(), values.size(), parameters, layout);
    m_experiment.blocks.push_back(std::move(block));
}

}  // namespace PlugIn
