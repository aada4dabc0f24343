#include "PlugIns/VamasOut/MultiPoint/RegionMultiPointExport.h"

#include "Base/Smoothing/SpectralNumerics.h"
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "PlugIns/VamasOut/Exporters/SpectrumBlocks.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"

namespace PlugIn {

RegionMultiPointExport::RegionMultiPointExport(const RegionMultiPointSet* set, Kestrelle::Session* session,
                                               bool* running)
    : ExporterBase(session, running), m_set(set)
{
}

const BrickletInfo& RegionMultiPointExport::getBrickletInfo() const
{
    const Spectra* first = getFirstSpectrum();
    const BrickletInfo* info = first == nullptr ? nullptr : first->getBrickletInfo(0);
    if (info == nullptr) {
        throwVamasOutError(L"Empty sweep information pointer.", L"Invalid sweep information reference.", __LINE__,
                           "RegionMultiPointExport");
    }
    return *info;
}

const Spectra* RegionMultiPointExport::getFirstSpectrum() const
{
    return m_set == nullptr || m_set->getSpectras().empty() ? nullptr : m_set->getSpectra(0);
}

std::unique_ptr<ESpRegionMPProcessor> RegionMultiPointExport::createProcessor()
{
    return std::make_unique<ESpRegionMPProcessor>(m_session, m_set);
}

bool RegionMultiPointExport::isListOfPoints(const ESpRegionParameters& record)
{
    return record._scanGeometry == 2 || Base::isAlmostEqual(record._lineScanLength, 0.0, 4);
}

double RegionMultiPointExport::getDistanceToStart(const ESpRegionParameters& record, int point)
{
    const size_t positions = record._positions.size();
    if (positions < 2) {
        return VamasFormat::missingValue;
    }
    return point * (record._lineScanLength / static_cast<double>(positions - 1)) * 1000000.0;
}

void RegionMultiPointExport::addExperimentalVariable(const ESpRegionParameters& record)
{
    if (isListOfPoints(record)) {
        m_experiment.experimentalVariables.emplace_back(L"Point Index", VamasFormat::UnitD);
    } else {
        m_experiment.experimentalVariables.emplace_back(L"Distance to Start", VamasFormat::MicroMetre);
    }
}

void RegionMultiPointExport::addExperimentalVariableValue(const ESpRegionParameters& record, VamasFormat::Block& block,
                                                          int point)
{
    block.experimentalVariableValues.push_back(isListOfPoints(record) ? point + 1.0
                                                                      : getDistanceToStart(record, point));
}

void RegionMultiPointExport::fillBlock(VamasFormat::Block& block, const ESpRegionParameters& record)
{
    fillSpectrumBlock(*this, block, record);
}

}  // namespace PlugIn
