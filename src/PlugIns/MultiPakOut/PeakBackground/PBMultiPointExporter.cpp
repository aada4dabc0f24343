/*
 * Turns peak/background multipoint data into line profile files, one for each set that delivers
 * values. An export takes a processor from createProcessor, copies its scan parameters into
 * m_parameters, and then calculates each set, fills the header, stores the data blocks and
 * describes them. The helpers read m_parameters, so an export or setScanParameters has to fill it
 * before they are used. The raw variant shares the common header fields and the line descriptors,
 * but stores all detector channels of a point instead of one value. Finished files collect in
 * m_extraFiles.
 */
#include "PlugIns/MultiPakOut/PeakBackground/PBMultiPointExporter.h"

#include "Base/Smoothing/SpectralNumerics.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/MultiPakOut/Exporters/ScanFields.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace PlugIn {

namespace {

const char* const pbUnit = "PBMultiPointExporter";
const char* const pbRawUnit = "PBRawMultiPointExporter";
// The check lines by which the trace names the checks, as every release of the exporters has.
constexpr int pbNoValuesLine = 411;
constexpr int pbRawNoRecordLine = 38;
constexpr int pbRawWrongTypeLine = 43;

const wchar_t* const invalidSetText = L"Invalid peak/background set parameters.";

// Entry s of a per-set list; a list that holds no entry for the set refuses the unit.
template <class List> typename List::value_type pbPerSet(const List& list, int set, const char* unitName)
{
    // A list of 3 entries accepts the sets 0 to 2; set 3 throws instead of reading past the end.
    if (set < 0 || static_cast<size_t>(set) >= list.size()) {
        throwMultiPakOutError(L"A per-set list of the scan parameters is shorter than the sets.", invalidSetText,
                              __LINE__, unitName);
    }
    return list[static_cast<size_t>(set)];
}

// The analyser mode of a set: one entry stands for all sets.
int32_t pbCaeCrrModeOf(const Base::ESpDEMScanParameters& parameters, int set, const char* unitName)
{
    // With a single entry, set 2 reads index 0; with two entries it has none of its own and
    // pbPerSet throws.
    return pbPerSet(parameters._caeCrrModes, parameters._caeCrrModes.size() == 1 ? 0 : set, unitName);
}

Base::String pbRealText(double value)
{
    return Base::Double(value).toString();
}

bool pbIsNearZero(double value)
{
    return Base::isAlmostEqual(value, 0.0, 4);
}

// A missing coordinate counts as 0, so the result keeps one pair per point entry and
// makeDistanceAxis can compare its size with the number of values.
const std::vector<std::pair<double, double>> pbPositionsOf(const Base::ESpDEMScanParameters& parameters)
{
    std::vector<std::pair<double, double>> positions;
    for (const Base::ESpDEMPointEntry& entry : parameters._pointEntries) {
        positions.emplace_back(entry._values.size() > 0 ? entry._values[0] : 0.0,
                               entry._values.size() > 1 ? entry._values[1] : 0.0);
    }
    return positions;
}

// Describes a block of 8-byte doubles laid out as one line of points: 50 points give the extents
// 50, 1, 1 and a byte count of 400. Both numbers pass through toDescriptorWord because a 64-bit
// count need not fit a descriptor word. The raw export reshapes such a descriptor for its
// two-dimensional channel block.
MultiPakRegionDescriptor pbLineDescriptor(uint32_t number, uint32_t blockCode, const char* unit, uint32_t trailingCode,
                                          uint64_t pointCount)
{
    MultiPakRegionDescriptor descriptor;
    descriptor.blockNumber = number;
    descriptor.firstFormatCode = 1;
    descriptor.secondFormatCode = 1;
    descriptor.layoutFlag = 0;
    descriptor.blockCode = blockCode;
    descriptor.extents = {toDescriptorWord(pointCount, L"point count"), 1u, 1u};
    descriptor.axisLabels = {"pnt", "reg", ""};
    descriptor.unitLabel = unit;
    descriptor.byteCount = toDescriptorWord(pointCount * 8, L"block size");
    descriptor.trailingCode = trailingCode;
    return descriptor;
}

}  // namespace

PBMultiPointExporter::PBMultiPointExporter(const PBMultiPointItem* item, Kestrelle::Session* session, bool* running)
    : ExporterBase(session, running), m_item(item)
{
}

// A missing item and an item without a record end in the same exception, so callers can use the
// reference without a test of their own.
const BrickletInfo& PBMultiPointExporter::getBrickletInfo() const
{
    const BrickletInfo* info = m_item == nullptr ? nullptr : m_item->getBrickletInfo();
    if (info == nullptr) {
        throwMultiPakOutError(L"Empty bricklet information pointer.", L"Invalid object information reference.",
                              pbRawNoRecordLine, pbUnit);
    }
    return *info;
}

void* PBMultiPointExporter::getBricklet() const
{
    return getBrickletInfo().getBricklet();
}

// Both exportData and exportRawData get their processor here, one for each call, so an override
// changes the source of data for both.
std::unique_ptr<ESpPBMPProcessor> PBMultiPointExporter::createProcessor()
{
    return std::make_unique<ESpPBMPProcessor>(m_session, m_item);
}

// Runs the calculation of one result kind for every set. The parameters are copied first because
// the per-set lookups, the axis and the header all work from m_parameters. Files of an earlier
// call are dropped, so they have to be written before the next call.
bool PBMultiPointExporter::exportData(int kind)
{
    const std::unique_ptr<ESpPBMPProcessor> made = createProcessor();
    ESpPBMPProcessor& processor = *made;
    m_parameters = processor.getDEMScanParameters();
    m_intensityCoefficientA = processor.getScanParameters()._intensityCoefficientA;
    m_intensityCoefficientB = processor.getScanParameters()._intensityCoefficientB;
    m_extraFiles.clear();
    bool exported = false;
    const int sets = static_cast<int>(m_parameters._setIds.size());
    for (int set = 0; set < sets; ++set) {
        const std::pair<bool, int> outcome = processor.calculateSelected(
            set, static_cast<unsigned>(kind), processor.getChannelCorrections()._channelEnabled);
        if (!outcome.first) {
            continue;  // the set delivers nothing: no file, and no gap in the numbering
        }
        const CountedValues& result = processor.getResult();
        // Only the leading valid values are kept: 100 values with a count of 80 give 80. A
        // negative count is raised to 0 before the cast to an unsigned type; the list is then
        // empty and makeDistanceAxis throws.
        const size_t valid = std::min(result.values.size(), static_cast<size_t>(std::max(result.count, 0)));
        std::vector<double> values(result.values.begin(), result.values.begin() + static_cast<ptrdiff_t>(valid));
        if (kind >= 0 && kind <= 4) {
            // Counts become rates: 200 counts at a dwell time of 0.5 give 400 per second. Kinds 5
            // and 6 are quotients in which the dwell time cancels out, so they stay as they are.
            const double perSecond =
                1.0 / checkedDivisor(pbPerSet(m_parameters._dwellTimes, set, pbUnit), L"dwell time", pbUnit);
            for (double& value : values) {
                value *= perSecond;
            }
        }
        processor.replaceZeroValues(values);
        const std::vector<double> distances = makeDistanceAxis(static_cast<int>(values.size()));
        m_extraFiles.emplace_back();
        MultiPakFile& file = m_extraFiles.back();
        // A file holds one set, so its region number is 1 whatever the set's index. The line has
        // to be in the list before setHeaderFields counts the regions.
        file.header.getList(L"SpectralRegDef").values.push_back(makeSpectralRegDef(1, set));
        const int points = static_cast<int>(values.size());
        setHeaderFields(file, points, kind, set);
        setDataBlocks(file, distances, values);
        setBinaryHeader(file, 3);
        setRegionDescriptors(file, points);
        exported = true;
    }
    return exported;
}

// Takes the step from the first source that serves: the length of the line, then the distance
// between the first and last position, then plain 1. A multipoint scan ignores the step and
// numbers its points from 1.
std::vector<double> PBMultiPointExporter::makeDistanceAxis(int count) const
{
    if (count < 1) {
        throwMultiPakOutError(L"Invalid dataCount, can not be 0.", L"Invalid dataCount, can not be 0.", pbNoValuesLine,
                              pbUnit);
    }
    const bool numbered = m_parameters._scanGeometry == 2;
    std::vector<double> axis(static_cast<size_t>(count));
    if (count == 1) {
        // One point lies at the start of its line: there is no distance to divide.
        axis[0] = numbered ? 1.0 : 0.0;
        return axis;
    }
    const double intervals = static_cast<double>(count - 1);
    double step = 1.0;
    const double offset = 0.0;
    const double length = m_parameters._minimumValue;  // the line scan length, metres
    const std::vector<std::pair<double, double>> positions = pbPositionsOf(m_parameters);
    if (!pbIsNearZero(length) && length > 0.0) {
        // Metres become micrometres: a length of 0.0002 over 5 points has 4 intervals and a step
        // of 50, so the axis reads 0, 50, 100, 150, 200.
        step = length / intervals * 1e6;
    } else if (static_cast<size_t>(count) == positions.size()) {
        // Positions are used only when there is one for every value; otherwise the step stays 1.
        // The points are taken to lie evenly on the straight line from the first to the last.
        const double dx = positions.back().first - positions.front().first;
        const double dy = positions.back().second - positions.front().second;
        const double distance = std::sqrt(dx * dx + dy * dy);
        const double sizeX = m_parameters._axisIncrement1;
        const double sizeY = m_parameters._axisIncrement2;
        // A distance from about 1 upwards is not read as metres. It is used as it stands or, with
        // both axis increments present, as a number of increments: 30 by 40 increments of 1e-6
        // over 51 points make 50 micrometres over 50 intervals, a step of 1.
        if (Base::isAlmostEqual(distance, 1.0, 4) || distance > 1.0) {
            if (pbIsNearZero(sizeX) || pbIsNearZero(sizeY)) {
                step = distance / intervals;
            } else {
                step = std::sqrt((dx * sizeX) * (dx * sizeX) + (dy * sizeY) * (dy * sizeY)) / intervals * 1e6;
            }
        } else if (!pbIsNearZero(distance) && distance > 0.0) {
            // Smaller distances are read as metres, so 0.0001 over 11 points gives a step of 10.
            // If the first and last position all but coincide, the step of 1 remains.
            step = distance / intervals * 1e6;
        }
    }
    for (int i = 0; i < count; ++i) {
        axis[static_cast<size_t>(i)] = numbered ? i + 1.0 : i * step + offset;
    }
    return axis;
}

Base::String PBMultiPointExporter::makeSpectralRegDef(int regionNumber, int set) const
{
    const Base::ESpDEMScanParameters& p = m_parameters;
    const std::wstring label = pbPerSet(p._peakLabels, set, pbUnit);
    const std::wstring prefix = pbPerSet(p._peakLabelSuffixes, set, pbUnit);
    const double peak = pbPerSet(p._peakEnergies, set, pbUnit);
    const double background = pbPerSet(p._background1Energies, set, pbUnit);
    std::wostringstream line;
    // The classic locale writes a decimal point and no digit grouping whatever the global locale
    // is, which keeps the blank-separated numbers in one form.
    line.imbue(std::locale::classic());
    line << regionNumber << L' ' << regionNumber;
    if (label.empty() && prefix.empty()) {
        // A set without any label is named after its position, so set 0 becomes S1.
        line << L" S" << set + 1;
    } else {
        line << L' ' << label << L' ' << prefix;
    }
    line << L" 111 2 0.0000 ";
    // Background and peak energy alternate only when the first background is on and the second is
    // off: a background of 940 and a peak of 950 give 940 950 940 950. In the other cases the peak
    // energy fills all four places.
    if (!pbPerSet(p._background1Enabled, set, pbUnit) || pbPerSet(p._background2Enabled, set, pbUnit)) {
        line << peak << L' ' << peak << L' ' << peak << L' ' << peak << L' ';
    } else {
        line << background << L' ' << peak << L' ' << background << L' ' << peak << L' ';
    }
    line << pbPerSet(p._dwellTimes, set, pbUnit) << L' '
         << pbPerSet(p._caeCrrValues, p._caeCrrValues.size() == 1 ? 0 : set, pbUnit) << L" none";
    return line.str();
}

// Fills the fields from the bricklet record, the session data and m_parameters. The callers add
// what differs afterwards: the scan mode and, for processed data, the result kind in the
// description.
void PBMultiPointExporter::setCommonHeaderFields(MultiPakHeader& header, int pointCount, int set) const
{
    const BrickletInfo& info = getBrickletInfo();
    void* bricklet = info.getBricklet();
    const Base::ESpDEMScanParameters& p = m_parameters;
    header[L"Platform"] = L"PC";
    header[L"Technique"] = info.isXps() || info.isUps() ? L"XPS" : L"AES";
    header[L"FileType"] = L"LINEPRO";
    header[L"FileDesc"] = Base::String();
    addComments(header, p);
    header[L"SoftwareVersion"] = getSoftwareVersion(bricklet);
    header[L"FileDate"] = getFileDate();
    header[L"AcqFileDate"] = getAcquisitionDate(bricklet);
    header[L"AcqFilename"] = getAcqFilename(bricklet);
    header[L"Operator"] = getOperator(bricklet);
    setStagePosition(header, p);
    header[L"SampleDesc"] = p._sampleComment;
    setEBeamFields(header, p);
    setXraySourceFields(header, p);
    header[L"SourceAnalyzerAngle"] = pbRealText(p._sourceAnalyserAngle) + L" d";
    header[L"AnalyzerMode"] = pbCaeCrrModeOf(p, set, pbUnit) != 0 ? L"FRR" : L"FAT";
    header[L"AnalyzerWorkFcn"] = pbRealText(p._workFunction) + L" eV";
    header[L"IntensityRecal"] = L"no";
    header[L"IntensityCalCoeff"] = pbRealText(m_intensityCoefficientA) + L" " + pbRealText(m_intensityCoefficientB);
    header[L"EnergyRecal"] = L"no";
    // Counted from the list itself, so a caller that added its region line only after this call
    // would write 0 regions.
    header[L"NoSpectralReg"] =
        Base::Integer(static_cast<int>(header.getList(L"SpectralRegDef").values.size())).toString();
    header[L"NoLinePts"] = Base::Integer(pointCount).toString();
    header[L"NoSpatialArea"] = L"1";
    header.getList(L"SpatialAreaDef").values = {L"1 Full 2 (0.0 0.0 0.0 0.0 0.0)"};
}

void PBMultiPointExporter::setHeaderFields(MultiPakFile& file, int pointCount, int kind, int set) const
{
    setCommonHeaderFields(file.header, pointCount, set);
    // The kind goes in front of the comments already in FileDesc. Called before
    // setCommonHeaderFields, it would be lost, because that method resets the field.
    prependFileDescKind(file.header, kind);
    file.header[L"ScanMode"] = L"2point";
}

// The blocks must stay in the order of the descriptors from setRegionDescriptors: axis, values,
// ones. The ones are as many as the values, and the descriptors give all three blocks the same
// point count, so distances and values have to be of equal length.
void PBMultiPointExporter::setDataBlocks(MultiPakFile& file, const std::vector<double>& distances,
                                         const std::vector<double>& values)
{
    file.dataBlocks.clear();
    file.dataBlocks.push_back(MultiPakFile::toBlock(distances));
    file.dataBlocks.push_back(MultiPakFile::toBlock(values));
    file.dataBlocks.push_back(MultiPakFile::toBlock(std::vector<double>(values.size(), 1.0)));
}

void PBMultiPointExporter::setBinaryHeader(MultiPakFile& file, int descriptorCount)
{
    setBinaryHeaderWords(file, descriptorCount);
}

// Tests the same geometry as makeDistanceAxis; if the two differed, point numbers would be
// labelled as micrometres.
const char* PBMultiPointExporter::getDistanceUnit() const
{
    return m_parameters._scanGeometry == 2 ? "index" : "um";
}

void PBMultiPointExporter::setRegionDescriptors(MultiPakFile& file, int pointCount) const
{
    // A negative count becomes 0 here, since the cast alone would wrap it to a huge unsigned
    // number.
    const uint64_t points = static_cast<uint64_t>(std::max(pointCount, 0));
    setRegionDataOffsets(file,
                         {pbLineDescriptor(1, 8, getDistanceUnit(), 2, points),
                          pbLineDescriptor(2, 2, "c/s * eV", 1, points),
                          pbLineDescriptor(3, 16, "c/s * eV", 1, points)});
}

// Raw data

PBRawMultiPointExporter::PBRawMultiPointExporter(const PBMultiPointItem* item, Kestrelle::Session* session,
                                                 bool* running)
    : PBMultiPointExporter(item, session, running)
{
}

// Checks the item, its type and the channel count before any file is made. Then it gathers all
// points of a set in one flat list and turns that list into a file; disabled sets are passed over.
bool PBRawMultiPointExporter::exportRawData()
{
    // Tests the record itself rather than through getBrickletInfo, so that the error names the raw
    // exporter as its unit.
    const BrickletInfo* info = m_item == nullptr ? nullptr : m_item->getBrickletInfo();
    if (info == nullptr) {
        throwMultiPakOutError(L"Empty bricklet information pointer.", L"Invalid object information reference.",
                              pbRawNoRecordLine, pbRawUnit);
    }
    if (!info->isRawPathSpectroscopy()) {
        throwMultiPakOutError(L"This exporter can only handle raw path spectroscopy.",
                              L"Logic error when selecting correct exporter type.", pbRawWrongTypeLine, pbRawUnit);
    }
    const std::unique_ptr<ESpPBMPProcessor> made = createProcessor();
    ESpPBMPProcessor& processor = *made;
    m_parameters = processor.getDEMScanParameters();
    m_intensityCoefficientA = processor.getScanParameters()._intensityCoefficientA;
    m_intensityCoefficientB = processor.getScanParameters()._intensityCoefficientB;
    m_extraFiles.clear();

    const int points = static_cast<int>(m_parameters._pointEntries.size());
    const int channels = m_parameters._rawCount;
    if (channels < 1) {
        throwMultiPakOutError(L"Invalid channel count.", L"Invalid channel count.", __LINE__, pbRawUnit);
    }
    // The block of all points' channels must fit a descriptor before anything is allocated.
    const uint64_t valueCount = static_cast<uint64_t>(points) * static_cast<uint64_t>(channels);
    // Adds up the fixed part, two blocks with one number per point and the block of channel
    // values: 50 points of 128 channels give 304 + 800 + 51200 = 52304 bytes. The factors are
    // widened to 64 bits before they are multiplied, as a product of two ints could overflow.
    toDescriptorWord(16 + 3 * 96 + 2 * static_cast<uint64_t>(points) * 8 + valueCount * 8, L"file size");

    const int sets = static_cast<int>(m_parameters._setIds.size());
    for (int set = 0; set < sets; ++set) {
        if (!pbPerSet(m_parameters._setEnabled, set, pbRawUnit)) {
            continue;
        }
        const double perSecond =
            1.0 / checkedDivisor(pbPerSet(m_parameters._dwellTimes, set, pbRawUnit), L"dwell time", pbRawUnit);
        // The zeros remain for points that fail and for channels that are not delivered, so every
        // point keeps a full row and the block its fixed size.
        std::vector<double> list(static_cast<size_t>(valueCount), 0.0);
        uint64_t validCount = 0;
        for (int point = 0; point < points; ++point) {
            // A failed point is skipped and the next one is tried, unlike an incomplete point,
            // which ends the loop below.
            if (!processor.calculate(set, point, ESpDataProcessor::Peak).first) {
                continue;
            }
            // This is a copy, because replaceZeroValues changes the list in place and the
            // processor's own result stays as calculated.
            std::vector<double> values = processor.getResult().values;
            const size_t delivered = values.size();
            const size_t valid = std::min(delivered, static_cast<size_t>(std::max(processor.getResult().count, 0)));
            processor.replaceZeroValues(values);
            // Values beyond the channel count would run into the row of the next point.
            const size_t copied = std::min(valid, static_cast<size_t>(channels));
            for (size_t i = 0; i < copied; ++i) {
                // The rows lie one after the other: with 128 channels, channel 5 of point 2, both
                // counted from 0, lands at 2 * 128 + 5 = 261.
                list[static_cast<size_t>(point) * static_cast<size_t>(channels) + i] = values[i] * perSecond;
            }
            validCount += copied;
            if (valid != delivered) {
                break;  // an incomplete point ends the set's points
            }
        }
        if (validCount < 1) {
            continue;  // nothing valid: no file for the set
        }
        m_extraFiles.emplace_back();
        MultiPakFile& file = m_extraFiles.back();
        setRawHeaderFields(file, set, processor.getChannelCorrections(), points);
        setBinaryHeader(file, 3);
        setRawDataBlocks(file, points, list);
        setRawRegionDescriptors(file, points, channels);
    }
    // Without a file the embedded, empty one would be tried and refused for missing fields.
    return !m_extraFiles.empty();
}

// Derives the energy range of the detector channels around the set's peak energy, first as kinetic
// energy and then, for techniques shown in binding energy, mirrored by the excitation energy.
Base::String PBRawMultiPointExporter::makeRawSpectralRegDef(int set, const ChannelCorrections& setup) const
{
    const Base::ESpDEMScanParameters& p = m_parameters;
    const int caeIndex = p._caeCrrValues.size() == 1 ? 0 : set;
    const double caeCrr = pbPerSet(p._caeCrrValues, caeIndex, pbRawUnit);
    const double peak = pbPerSet(p._peakEnergies, set, pbRawUnit);
    // In the retard ratio mode the pass energy follows from the peak: 1000 at a ratio of 4 gives
    // 250. Otherwise the listed value is the pass energy itself.
    const double passEnergy =
        pbCaeCrrModeOf(p, set, pbRawUnit) != 0 ? peak / checkedDivisor(caeCrr, L"retard ratio", pbRawUnit) : caeCrr;
    const int channels = p._rawCount;
    double start = peak;
    double range = 0.0;
    if (channels >= 2) {
        range = std::fabs(setup._dispersionSlope) * (channels - 1) * passEnergy;
        // Takes the dispersion line at channel 1, scales it by the pass energy and shifts it by
        // the peak. A slope of 0.001, a constant of -0.05, a pass energy of 100 and a peak of 1000
        // start at 995.1; 100 channels then span 9.9 and end at 1005.
        start = passEnergy * (setup._dispersionLineConstant + setup._dispersionSlope) + peak;
    }
    // Fewer than two channels: one point, no step.
    const double intervals = channels >= 2 ? channels - 1.0 : 0.0;
    RegionEnergyAxis axis;
    if (isBindingEnergyTag(getBrickletInfo().getTechnique())) {
        axis.first = p._excitationEnergy - start;
        axis.second = p._excitationEnergy - (start + range);
        // + 0.0: no range gives a step of 0, not -0.
        axis.step = intervals > 0.0 ? -(range / intervals) + 0.0 : 0.0;
    } else {
        axis.first = start;
        axis.second = start + range;
        axis.step = intervals > 0.0 ? range / intervals : 0.0;
    }
    Base::String name = Base::String(pbPerSet(p._peakLabelSuffixes, set, pbRawUnit)) +
        Base::String(pbPerSet(p._peakLabels, set, pbRawUnit));
    name.trim();
    // The namespace has to be named, because the inherited member makeSpectralRegDef hides the
    // free function of that name.
    return PlugIn::makeSpectralRegDef(1, name, axis, pbPerSet(p._dwellTimes, set, pbRawUnit), caeCrr, pbRawUnit);
}

void PBRawMultiPointExporter::setRawHeaderFields(MultiPakFile& file, int set, const ChannelCorrections& setup,
                                                 int pointCount) const
{
    // Assigned before setCommonHeaderFields, which takes the number of regions from this list; the
    // assignment leaves exactly one entry.
    file.header.getList(L"SpectralRegDef").values = {makeRawSpectralRegDef(set, setup)};
    setCommonHeaderFields(file.header, pointCount, set);
    file.header[L"ScanMode"] = Base::String();
}

// Three points give the numbers 1, 2, 3 in both of the first two blocks. The values must hold
// points times channels entries, row by row, because the descriptor derives its byte count from
// those two numbers and not from the list.
void PBRawMultiPointExporter::setRawDataBlocks(MultiPakFile& file, int pointCount, const std::vector<double>& values)
{
    std::vector<double> numbers(static_cast<size_t>(std::max(pointCount, 0)));
    for (size_t i = 0; i < numbers.size(); ++i) {
        numbers[i] = static_cast<double>(i + 1);
    }
    file.dataBlocks.clear();
    file.dataBlocks.push_back(MultiPakFile::toBlock(numbers));
    file.dataBlocks.push_back(MultiPakFile::toBlock(numbers));
    file.dataBlocks.push_back(MultiPakFile::toBlock(values));
}

void PBRawMultiPointExporter::setRawRegionDescriptors(MultiPakFile& file, int pointCount, int channelCount) const
{
    const uint64_t points = static_cast<uint64_t>(std::max(pointCount, 0));
    const uint64_t channels = static_cast<uint64_t>(std::max(channelCount, 0));
    // Starting from a line of points times channels values makes the byte count cover the whole
    // block. The extents are then replaced with the channels first, as they vary fastest in the
    // list: 128 channels at 50 points give 128, 50, 1 and 51200 bytes.
    MultiPakRegionDescriptor counts = pbLineDescriptor(3, 1, "c/s", 0, points * channels);
    counts.layoutFlag = 1;
    counts.extents = {toDescriptorWord(channels, L"channel count"), toDescriptorWord(points, L"point count"), 1u};
    counts.axisLabels = {"cyc", "reg", ""};
    setRegionDataOffsets(
        file, {pbLineDescriptor(1, 8, getDistanceUnit(), 2, points), pbLineDescriptor(2, 2, "c/s", 1, points), counts});
}

}  // namespace PlugIn
