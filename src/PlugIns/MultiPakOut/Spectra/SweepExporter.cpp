#include "PlugIns/MultiPakOut/Spectra/SweepExporter.h"

#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"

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
        throwMultiPakOutError(L"Empty pointer to session object.", L"Invalid reference to session object.", __LINE__,
                              sweepExporterUnit);
    }
    const std::unique_ptr<ESpSpectraFacade> processor = createProcessor();
    if (!processor->process()) {
        return false;
    }
    fillFile(processor->getResult().values, processor->getScanParameters());
    return true;
}

void SweepExporter::fillFile(std::vector<double> summedCounts, const Base::ESpESCAScanParameters& scan)
{
    if (summedCounts.empty()) {
        throwMultiPakOutError(L"No parameters or data given.", L"Invalid data.", __LINE__, sweepExporterUnit);
    }
    const double sweeps = checkedDivisor(scan._sweepCount, L"sweep count", sweepExporterUnit);
    checkedDivisor(scan._dwellTime, L"dwell time", sweepExporterUnit);
    setSpectrumHeaderFields(scan);
    setBinaryHeader(1);
    setSpectrumRegionDescriptor(scan, summedCounts.size());
    const double factor = 1.0 / sweeps;
    for (double& value : summedCounts) {
        value *= factor;
    }
    setSpectrumData(std::move(summedCounts), scan);
}

}  // namespace PlugIn
