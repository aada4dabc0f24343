#include "PlugIns/MultiPakOut/Spectra/SnapshotExporter.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/MultiPakOut/Exporters/ScanFields.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Curves/Spectra.h"
#include "PlugIns/Utilities/ESpProcessing/ChannelCorrections.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace PlugIn {

namespace {
const char* const snapshotExporterUnit = "SnapshotExporter";
}

std::unique_ptr<ESpSpectraFacade> SnapshotExporter::createProcessor()
{
    return std::make_unique<ESpSnapshotSpectraProcessor>(m_session, m_spectra);
}

bool SnapshotExporter::exportData()
{
    if (!isExportWanted()) {
        return false;
    }
    if (m_session == nullptr) {
        throwMultiPakOutError(L"Empty pointer to session object.", L"Invalid reference to session object.", __LINE__,
                              snapshotExporterUnit);
    }
    const std::unique_ptr<ESpSpectraFacade> processor = createProcessor();
    const AxisInfo layout = processor->getAxisInfo();
    // A stitched layout that gives no point count is refused before anything is stitched.
    int pointCount = getStitchedPointCount(layout, processor->getChannelCorrections(), snapshotExporterUnit);
    if (pointCount < 0 && layout.getChannelNumberAxis() != nullptr) {
        pointCount = layout.getChannelNumberAxis()->descriptor.valueCount;
    }
    if (!processor->process()) {
        return false;
    }
    fillFile(processor->getResult().values, processor->getScanParameters(), processor->getChannelCorrections(), layout,
             pointCount, m_spectra->getBrickletCount());
    return true;
}

void SnapshotExporter::fillFile(std::vector<double> counts, const Base::ESpESCAScanParameters& scan,
                                const ChannelCorrections& setup, const AxisInfo& layout, int pointCount,
                                size_t bricklets)
{
    const double factor = 1.0 / checkedDivisor(scan._dwellTime, L"dwell time", snapshotExporterUnit);
    const uint64_t cycles =
        static_cast<uint64_t>(bricklets) * static_cast<uint64_t>(std::max(scan._extraAxisLength, 0));
    const uint64_t perCycle =
        pointCount > 0 ? static_cast<uint64_t>(pointCount) : static_cast<uint64_t>(std::max(scan._numChannels, 0));
    if (cycles == 0 || counts.empty()) {
        throwMultiPakOutError(L"No parameters or data given.", L"Invalid data.", __LINE__, snapshotExporterUnit);
    }
    // The descriptors describe the values written: the length of a cycle follows from them.
    if (counts.size() % cycles != 0) {
        throwMultiPakOutError(L"The snapshot values do not divide into the cycles.", L"Invalid data.", __LINE__,
                              snapshotExporterUnit);
    }
    const uint64_t length = counts.size() / cycles;
    if (length != perCycle) {
        BASE_ERRLOG(::getPackageName(), Base::Warning,
                    L"Snapshots of " << length << L" values where " << perCycle
                                     << L" were announced: the values written are described.");
    }
    const uint32_t cycleWord = toDescriptorWord(cycles, L"cycle count");
    const uint32_t lengthWord = toDescriptorWord(length, L"point count");
    const uint32_t cycleBytes = toDescriptorWord(cycles * 8, L"byte count");
    const uint32_t dataBytes = toDescriptorWord(static_cast<uint64_t>(counts.size()) * 8, L"byte count");
    toDescriptorWord(304 + 2 * static_cast<uint64_t>(cycleBytes) + dataBytes, L"file size");
    if (scan._caeCrrMode != 0) {
        checkedDivisor(scan._caeCrrValue, L"CAE/CRR value", snapshotExporterUnit);
    }

    for (double& value : counts) {
        value *= factor;
    }

    MultiPakHeader& header = m_file.header;
    fillScanHeaderFields(*this, header, scan, L"DEPTHPRO");
    header.getList(L"Comment").values.clear();
    addSpectraComments(header, scan);
    header.getList(L"SpectralRegDef").values = {
        getSnapshotRegDef(1, scan, setup, getSnapshotPassEnergy(scan), layout, static_cast<int>(lengthWord))};
    header[L"NoDpDataCyc"] = std::to_wstring(cycles);
    header[L"NoDepthReg"] = L"0";
    header[L"NoSpatialArea"] = L"0";
    header.getList(L"SpatialAreaDef").values.clear();

    setBinaryHeader(3);
    std::vector<MultiPakRegionDescriptor> descriptors(3);
    const uint32_t layoutFlags[3] = {0, 0, 1};
    const uint32_t blockCodes[3] = {8, 2, 1};
    const char* const units[3] = {"s", "c/s", "c/s"};
    const uint32_t trailing[3] = {2, 2, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        MultiPakRegionDescriptor& descriptor = descriptors[i];
        descriptor.blockNumber = i + 1;
        descriptor.firstFormatCode = 1;
        descriptor.layoutFlag = layoutFlags[i];
        descriptor.blockCode = blockCodes[i];
        descriptor.extents =
            i < 2 ? std::array<uint32_t, 3>{cycleWord, 1, 1} : std::array<uint32_t, 3>{lengthWord, cycleWord, 1};
        descriptor.axisLabels = {"cyc", "reg", ""};
        descriptor.unitLabel = units[i];
        descriptor.byteCount = i < 2 ? cycleBytes : dataBytes;
        descriptor.trailingCode = trailing[i];
    }
    setRegionDataOffsets(m_file, descriptors);

    std::vector<double> times(static_cast<size_t>(cycles));
    const double interval = scan._dwellTime + scan._interSnapshotDelay;
    for (size_t i = 0; i < times.size(); ++i) {
        times[i] = static_cast<double>(i) * interval;
    }
    m_file.dataBlocks.resize(3);
    m_file.dataBlocks[0] = MultiPakFile::toBlock(times);
    m_file.dataBlocks[1].assign(static_cast<size_t>(cycles) * 8, 0);
    m_file.dataBlocks[2] = MultiPakFile::toBlock(counts);
}

Base::String SnapshotExporter::getSnapshotRegDef(int regionNumber, const Base::ESpESCAScanParameters& scan,
                                                 const ChannelCorrections& setup, double passEnergy, AxisInfo layout,
                                                 int pointCount)
{
    const int n = scan._numChannels;
    const double centre = scan._centreEnergy;
    const double slope = setup._dispersionSlope;
    const double intercept = setup._dispersionLineConstant;
    const bool windows = scan._sumScanPts > 1;
    double start = 0.0;
    double width = 0.0;
    double axisStart = 0.0;
    double axisEnd = 0.0;
    if (windows) {
        start = scan._startEnergy;
        width = scan._endEnergy - scan._startEnergy;
    } else if (getChannelAxisEnergies(layout, axisStart, axisEnd)) {
        start = axisStart;
        width = axisEnd - axisStart;
    } else if (n <= 1) {
        start = centre;
        width = 0.0;
    } else {
        start = centre + (slope + intercept) * passEnergy;
        width = centre + (n * slope + intercept) * passEnergy - start;
    }
    RegionEnergyAxis axis;
    if (isBindingEnergyTag(getBrickletInfo().getTechnique())) {
        axis.first = scan._excitationEnergy - start;
        axis.second = scan._excitationEnergy - (start + width);
    } else {
        axis.first = start;
        axis.second = start + width;
    }
    if (windows && pointCount > 0) {
        axis.step = (axis.second - axis.first) / pointCount;
    } else if (!windows && n > 1) {
        axis.step = (axis.second - axis.first) / (n - 1);
    }
    return makeSpectralRegDef(regionNumber, makeRegionName(scan, L"Sur"), axis, scan._dwellTime, scan._caeCrrValue,
                              snapshotExporterUnit);
}

}  // namespace PlugIn
