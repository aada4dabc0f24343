#include "PlugIns/MultiPakOut/MultiPoint/RegionMultiPointExporter.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Smoothing/SpectralNumerics.h"
#include "Base/Values/Integer.h"
#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/MultiPakOut/Exporters/ScanFields.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"

#include <cmath>

namespace PlugIn {

namespace {

const char* const regionMultiPointUnit = "RegionMultiPointExporter";
// The check lines by which the trace names the checks, as every release of the exporter has.
constexpr int regionNoSessionLine = 38;
constexpr int regionNoDataLine = 70;
constexpr int regionNoSweepsLine = 94;
constexpr int regionNoPointsLine = 175;

}  // namespace

RegionMultiPointExporter::RegionMultiPointExporter(const RegionMultiPointSet* set, Kestrelle::Session* session,
                                                   bool* running)
    : ExporterBase(session, running), m_set(set)
{
}

const Spectra* RegionMultiPointExporter::getFirstSpectrum() const
{
    return m_set == nullptr || m_set->getSpectras().empty() ? nullptr : m_set->getSpectra(0);
}

const BrickletInfo& RegionMultiPointExporter::getBrickletInfo() const
{
    const Spectra* first = getFirstSpectrum();
    const BrickletInfo* info = first == nullptr || first->getBrickletCount() == 0 ? nullptr : first->getBrickletInfo(0);
    if (info == nullptr) {
        reportInternalError(L"No sweeps available.", L"No sweeps available.", regionNoSweepsLine, regionMultiPointUnit);
        throw BrickletProcException(L"No sweeps available.");
    }
    return *info;
}

void* RegionMultiPointExporter::getBricklet() const
{
    return getBrickletInfo().getBricklet();
}

std::unique_ptr<ESpRegionMPProcessor> RegionMultiPointExporter::createProcessor()
{
    return std::make_unique<ESpRegionMPProcessor>(m_session, m_set);
}

bool RegionMultiPointExporter::exportData()
{
    if (m_session == nullptr) {
        throwMultiPakOutError(L"Empty pointer to session object.", L"Invalid reference to session object.",
                              regionNoSessionLine, regionMultiPointUnit);
    }
    const std::unique_ptr<ESpRegionMPProcessor> processor = createProcessor();
    const AxisInfo layout = processor->getAxisInfo();
    if (!processor->process(true)) {
        return false;
    }
    fillFile(processor->getRegionParameters(), processor->getPointValues(), processor->getChannelCorrections(), layout);
    return true;
}

void RegionMultiPointExporter::fillFile(std::vector<ESpRegionParameters>& records, std::vector<CountedValues>& spectra,
                                        const ChannelCorrections& setup, const AxisInfo& layout)
{
    if (records.empty() || spectra.empty() || records.size() != spectra.size()) {
        throwMultiPakOutError(L"No parameters or data given.", L"Invalid data.", regionNoDataLine,
                              regionMultiPointUnit);
    }
    const size_t channels = spectra.front().values.size();
    for (const CountedValues& spectrum : spectra) {
        if (spectrum.values.size() != channels) {
            throwMultiPakOutError(L"The spectra of the points differ in length.", L"Invalid data.", __LINE__,
                                  regionMultiPointUnit);
        }
    }
    // Every point by its own counts, so that a point of more bricklets is not inflated.
    const bool perCurve = layout.getCurveIndexAxis() != nullptr;
    for (size_t k = 0; k < records.size(); ++k) {
        const ESpRegionParameters& record = records[k];
        double divisor = checkedDivisor(record._brickletCount, L"bricklet count", regionMultiPointUnit) *
            checkedDivisor(record._dwellTime, L"dwell time", regionMultiPointUnit);
        if (perCurve) {
            divisor *= checkedDivisor(record._extraAxisLength, L"snapshot count", regionMultiPointUnit);
        }
        const double factor = 1.0 / divisor;
        for (double& value : spectra[k].values) {
            value *= factor;
        }
    }
    const ESpRegionParameters& first = records.front();
    // A selection of some of a line's points keeps the positions of the whole line: the header counts
    // the points the blocks hold, as the descriptors do.
    if (first._positions.size() != records.size()) {
        BASE_ERRLOG(::getPackageName(), Base::Warning,
                    L"A line of " << records.size() << L" points with " << first._positions.size()
                                  << L" positions: the points written are described.");
    }
    setHeaderFields(first, m_file, 1, setup, static_cast<int>(records.size()), layout);
    setBinaryHeader(m_file, 3);
    setRegionDescriptors(first, m_file, channels, records.size());
    setDataBlocks(first, m_file, spectra);
}

void RegionMultiPointExporter::setHeaderFields(const ESpRegionParameters& first, MultiPakFile& file, int regionNumber,
                                               const ChannelCorrections& setup, int pointCount, AxisInfo layout)
{
    MultiPakHeader& header = file.header;
    fillScanHeaderFields(*this, header, first, L"LINEPRO");
    header.getList(L"Comment").values.clear();
    addComments(header, first);
    header.getList(L"SpectralRegDef").values = {getSpectralRegDef(regionNumber, 1, first, setup, std::move(layout))};
    header[L"NoLinePts"] = Base::Integer(pointCount).toString();
    header[L"NoSpatialArea"] = L"1";
    header.getList(L"SpatialAreaDef").values = {L"1 Full 2 (0.0 0.0 0.0 0.0 0.0)"};
}

void RegionMultiPointExporter::setBinaryHeader(MultiPakFile& file, int descriptorCount)
{
    setBinaryHeaderWords(file, descriptorCount);
}

void RegionMultiPointExporter::setRegionDescriptors(const ESpRegionParameters&, MultiPakFile& file,
                                                    uint64_t channelCount, uint64_t pointCount)
{
    const uint32_t points = toDescriptorWord(pointCount, L"point count");
    const uint32_t channels = toDescriptorWord(channelCount, L"channel count");
    const uint32_t pointBytes = toDescriptorWord(pointCount * 8, L"byte count");
    // Both counts fit 32 bits here, so their product fits 64 bits before it is checked.
    const uint32_t values = toDescriptorWord(static_cast<uint64_t>(points) * channels, L"value count");
    const uint32_t spectraBytes = toDescriptorWord(static_cast<uint64_t>(values) * 8, L"byte count");
    std::vector<MultiPakRegionDescriptor> descriptors(3);
    const uint32_t blockCodes[3] = {8, 2, 1};
    const char* const units[3] = {"um", "c/s", "c/s"};
    const uint32_t trailing[3] = {2, 1, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        MultiPakRegionDescriptor& descriptor = descriptors[i];
        descriptor.blockNumber = i + 1;
        descriptor.firstFormatCode = 1;
        descriptor.secondFormatCode = 1;
        descriptor.layoutFlag = i == 2 ? 1 : 0;
        descriptor.blockCode = blockCodes[i];
        descriptor.extents =
            i < 2 ? std::array<uint32_t, 3>{points, 1, 1} : std::array<uint32_t, 3>{channels, points, 1};
        descriptor.axisLabels = {i < 2 ? "pnt" : "chn", "reg", ""};
        descriptor.unitLabel = units[i];
        descriptor.byteCount = i < 2 ? pointBytes : spectraBytes;
        descriptor.trailingCode = trailing[i];
    }
    setRegionDataOffsets(file, descriptors);
}

void RegionMultiPointExporter::setDataBlocks(const ESpRegionParameters& first, MultiPakFile& file,
                                             const std::vector<CountedValues>& spectra)
{
    file.dataBlocks.resize(3);
    const size_t n = spectra.size();
    if (n < 1) {
        throwMultiPakOutError(L"Invalid number of measurement points.", L"Invalid number of measurement points.",
                              regionNoPointsLine, regionMultiPointUnit);
    }
    const size_t m = spectra.front().values.size();
    for (const CountedValues& spectrum : spectra) {
        if (spectrum.values.size() != m) {
            throwMultiPakOutError(L"The spectra of the points differ in length.", L"Invalid data.", __LINE__,
                                  regionMultiPointUnit);
        }
    }
    double spacing = 1.0;
    double origin = 1.0;
    if (getBrickletInfo().isLineScan()) {
        const double length = getLineLength(first);
        if (!std::isfinite(length)) {
            throwMultiPakOutError(L"The line length is not a finite number.", L"Invalid line length.", __LINE__,
                                  regionMultiPointUnit);
        }
        if (!Base::isAlmostEqual(length, 0.0, 4)) {
            const size_t positions = first._positions.size();
            spacing = positions >= 2 ? length / static_cast<double>(positions - 1) : 0.0;
            origin = 0.0;
            spacing *= 1000000.0;
        }
    }
    std::vector<double> along(n);
    std::vector<double> numbers(n);
    for (size_t i = 0; i < n; ++i) {
        along[i] = static_cast<double>(i) * spacing + origin;
        numbers[i] = static_cast<double>(i) + 1.0;
    }
    file.dataBlocks[0] = MultiPakFile::toBlock(along);
    file.dataBlocks[1] = MultiPakFile::toBlock(numbers);
    std::vector<char>& block = file.dataBlocks[2];
    block.resize(n * m * 8);
    for (size_t k = 0; k < n; ++k) {
        MultiPakFile::toBlock(spectra[k].values.data(), m, block.data() + k * m * 8);
    }
}

double RegionMultiPointExporter::getLineLength(const ESpRegionParameters& record) const
{
    if (!getBrickletInfo().isLineScan()) {
        return 0.0;
    }
    const double length = record._lineScanLength;
    if (!Base::isAlmostEqual(length, 0.0, 4)) {
        return length;
    }
    if (record._positions.empty()) {
        return 0.0;
    }
    const double dx = record._positions.back().first - record._positions.front().first;
    const double dy = record._positions.back().second - record._positions.front().second;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace PlugIn
