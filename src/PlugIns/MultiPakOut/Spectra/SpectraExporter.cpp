#include "PlugIns/MultiPakOut/Spectra/SpectraExporter.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Integer.h"
#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/MultiPakOut/Exporters/ScanFields.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Curves/Spectra.h"

namespace PlugIn {

namespace {
const char* const spectraExporterUnit = "SpectraExporter";
// The trace names the empty-group check by this position, as every release of the exporters has.
constexpr int spectraNoSweepsLine = 25;
}  // namespace

SpectraExporter::SpectraExporter(const Spectra* spectra, Kestrelle::Session* session, bool* running)
    : ExporterBase(session, running), m_spectra(spectra)
{
}

const BrickletInfo& SpectraExporter::getBrickletInfo() const
{
    const BrickletInfo* first =
        m_spectra == nullptr || m_spectra->getBrickletCount() == 0 ? nullptr : m_spectra->getBrickletInfo(0);
    if (first == nullptr) {
        throwMultiPakOutError(L"No sweeps available.", L"No sweeps available.", spectraNoSweepsLine,
                              spectraExporterUnit);
    }
    return *first;
}

void* SpectraExporter::getBricklet() const
{
    return getBrickletInfo().getBricklet();
}

bool SpectraExporter::isExportWanted() const
{
    if (m_spectra == nullptr || m_spectra->getBrickletCount() == 0) {
        return false;
    }
    // The plug-in's cancel clears the flag from another thread.
    return m_running != nullptr && __atomic_load_n(m_running, __ATOMIC_ACQUIRE);
}

Base::String SpectraExporter::getSpectralRegDef(int regionNumber, const Base::ESpESCAScanParameters& scan)
{
    const BrickletInfo& info = getBrickletInfo();
    RegionEnergyAxis axis;
    if (info.isXps() || info.isUps()) {
        axis.first = scan._excitationEnergy - scan._startEnergy;
        axis.second = scan._excitationEnergy - scan._endEnergy;
        axis.step = -scan._stepEnergy;
    } else {
        axis.first = scan._startEnergy;
        axis.second = scan._endEnergy;
        axis.step = scan._stepEnergy;
    }
    return makeSpectralRegDef(regionNumber, makeRegionName(scan, L"Sur"), axis, scan._dwellTime, scan._caeCrrValue,
                              spectraExporterUnit);
}

void SpectraExporter::setBinaryHeader(int descriptorCount)
{
    setBinaryHeaderWords(m_file, descriptorCount);
}

void SpectraExporter::setSpectrumRegionDescriptor(const Base::ESpESCAScanParameters& scan, size_t valueCount)
{
    if (static_cast<int64_t>(valueCount) != scan._numOutputPts) {
        BASE_ERRLOG(::getPackageName(), Base::Warning,
                    L"A spectrum of " << valueCount << L" values where the scan announces " << scan._numOutputPts
                                      << L": the values written are described.");
    }
    MultiPakRegionDescriptor descriptor;
    descriptor.blockNumber = 1;
    descriptor.layoutFlag = 1;
    descriptor.blockCode = 1;
    descriptor.extents = {toDescriptorWord(valueCount, L"point count"), 1, 1};
    descriptor.axisLabels = {"pts", "sar", ""};
    descriptor.unitLabel = "c/s";
    descriptor.byteCount = toDescriptorWord(static_cast<uint64_t>(valueCount) * 8, L"byte count");
    descriptor.dataOffset = 16 + 96;
    m_file.regionDescriptors.assign(1, descriptor);
}

void SpectraExporter::addSpectraComments(MultiPakHeader& header, const Base::ESpESCAScanParameters& scan) const
{
    addComments(header, scan);
    std::vector<Base::String>& lines = header.getList(L"Comment").values;
    if (!scan._notes.empty()) {
        lines.push_back(L"Notes: " + scan._notes);
    }
    lines.push_back(L"Sweep Count: " + Base::Integer(scan._sweepCount).toString());
    if (scan._magnificationMode != -1) {
        static const wchar_t* const modes[] = {L"Low", L"Medium", L"High"};
        Base::String line = L"Magnification Mode: ";
        if (scan._magnificationMode >= 0 && scan._magnificationMode <= 2) {
            line += modes[scan._magnificationMode];
        }
        lines.push_back(line);
    }
}

void SpectraExporter::setSpectrumHeaderFields(const Base::ESpESCAScanParameters& scan)
{
    MultiPakHeader& header = m_file.header;
    fillScanHeaderFields(*this, header, scan, L"SPECTRUM");
    header.getList(L"Comment").values.clear();
    addSpectraComments(header, scan);
    header.getList(L"SpectralRegDef").values = {getSpectralRegDef(1, scan)};
    header[L"NoSpatialArea"] = L"1";
    header.getList(L"SpatialAreaDef").values = {L"1 Area1 1 (0.0 0.0 0.0 0.0 0.0)"};
}

void SpectraExporter::setSpectrumData(std::vector<double> values, const Base::ESpESCAScanParameters& scan)
{
    const double factor = 1.0 / checkedDivisor(scan._dwellTime, L"dwell time", spectraExporterUnit);
    for (double& value : values) {
        value *= factor;
    }
    m_file.dataBlocks.resize(1);
    m_file.dataBlocks[0] = MultiPakFile::toBlock(values);
}

}  // namespace PlugIn
