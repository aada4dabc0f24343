/*
 * Holds what exporters of a spectra group share: access to the group's first record, the test
 * whether to start, and the common experiment and block fields. SnapshotExporter calls
 * isExportWanted first, then startExperiment through its header method, and fillBlock for each
 * block.
 */
#include "PlugIns/VamasOut/Spectra/SpectraExporter.h"

#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Curves/Spectra.h"
#include "PlugIns/VamasOut/Exporters/SpectrumBlocks.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"

namespace PlugIn {

SpectraExporter::SpectraExporter(const Spectra* spectra, Kestrelle::Session* session, bool* running)
    : ExporterBase(session, running), m_spectra(spectra)
{
}

const BrickletInfo& SpectraExporter::getBrickletInfo() const
{
    const BrickletInfo* first = m_spectra == nullptr ? nullptr : m_spectra->getBrickletInfo(0);
    if (first == nullptr) {
        throwVamasOutError(L"Empty sweep information pointer.", L"Invalid sweep information reference.", __LINE__,
                           "SpectraExporter");
    }
    return *first;
}

bool SpectraExporter::isExportWanted() const
{
    // Tested before the flag, so an empty group gives false even while the plug-in runs.
    if (m_spectra == nullptr || m_spectra->getBrickletCount() == 0) {
        return false;
    }
    // The plug-in's cancel clears the flag from another thread.
    return m_running != nullptr && __atomic_load_n(m_running, __ATOMIC_ACQUIRE);
}

void SpectraExporter::startExperiment(const Base::ESpESCAScanParameters& parameters)
{
    // Drops the fields and blocks of an earlier experiment, so it must precede whatever else is
    // stored in m_experiment.
    m_experiment = VamasFormat::Experiment();
    // The caller must have made sure of the session, as SnapshotExporter does in checkUnit.
    m_experiment.operatorIdentifier = m_session->getMetaData(getBrickletInfo().getBricklet()).fileAccountName;
    addExperimentComments(parameters);
    m_experiment.experimentMode = VamasFormat::Norm;
    m_experiment.scanMode = VamasFormat::Regular;
    m_experiment.futureUpgradeBlockEntryCount = 0;
}

void SpectraExporter::fillBlock(VamasFormat::Block& block, const Base::ESpESCAScanParameters& parameters)
{
    fillSpectrumBlock(*this, block, parameters);
}

}  // namespace PlugIn
