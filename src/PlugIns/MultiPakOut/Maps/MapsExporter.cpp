/*
 * Builds MultiPak "MAP" files from image data in two ways. The plain exporter fills one file per
 * set with up to five calculated maps, one data block each; the raw exporter makes one file per
 * set with a block of zeros and a block of counts for each channel. Both check the image size
 * before they calculate or allocate, turn the pixels from row order to column order, and share the
 * common header fields. Data blocks come before descriptors and the set header, because block
 * numbers and region counts are taken from the blocks present. Input that does not fit ends the
 * export through throwMultiPakOutError.
 */
#include "PlugIns/MultiPakOut/Maps/MapsExporter.h"

#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"

#include <algorithm>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace PlugIn {

namespace {

const char* const mapsUnit = "MapsExporter";
const char* const rawMapsUnit = "RawMapsExporter";
// The check lines by which the trace names the checks, as every release of the exporters has.
constexpr int rawNoRecordLine = 42;
constexpr int rawWrongTypeLine = 47;
constexpr int rawImageSizeLine = 58;
constexpr int rawProcessingLine = 96;
constexpr int rawChannelCountLine = 265;

const wchar_t* const invalidSizeText = L"Invalid image size values.";

// The kinds of a per-set file, in block order.
constexpr int mapKinds[] = {ESpDataProcessor::Peak, ESpDataProcessor::Background, ESpDataProcessor::PeakMinusBackground,
                            ESpDataProcessor::RelativePeak, ESpDataProcessor::PeakContrast};

// Takes the same kind numbers that are handed to the processor. A number without a case of its
// own, such as 2 or 3, is named "PB".
const wchar_t* mapKindName(int kind)
{
    switch (kind) {
    case 0: return L"P";
    case 1: return L"B";
    case 4: return L"P-B";
    case 5: return L"P-B/B";
    case 6: return L"P-B/P+B";
    default: return L"PB";
    }
}

// The set whose energies, times, mode and label apply: one analyser-mode entry stands for all sets.
int mapEntryOf(const Base::ESpDEMScanParameters& parameters, int set)
{
    // With a single mode entry, set 3 reads entry 0; with four entries it reads entry 3. The same
    // index then serves the energies, dwell times and labels.
    return parameters._caeCrrModes.size() == 1 ? 0 : set;
}

// Refuses a set outside the list instead of reading past its end, so an empty list is refused for
// every set. The sign is tested before the cast, which would turn -1 into a huge index. The value
// is returned as a copy.
template <class List> typename List::value_type mapPerSet(const List& list, int set, const char* unitName)
{
    if (set < 0 || static_cast<size_t>(set) >= list.size()) {
        throwMultiPakOutError(L"A per-set list of the scan parameters is shorter than the sets.",
                              L"Invalid peak/background set parameters.", __LINE__, unitName);
    }
    return list[static_cast<size_t>(set)];
}

Base::String mapRealText(double value)
{
    return Base::Double(value).toString();
}

// Joins the entry of the suffix list and the entry of the label list, in that order. Trimming
// afterwards removes the outer blanks left when one of them is empty; with both empty the result
// is empty and the caller chooses a substitute.
Base::String mapRegionName(const Base::ESpDEMScanParameters& parameters, int s, const char* unitName)
{
    Base::String name = Base::String(mapPerSet(parameters._peakLabelSuffixes, s, unitName)) +
        Base::String(mapPerSet(parameters._peakLabels, s, unitName));
    name.trim();
    return name;
}

// Describes one block with a single double per pixel. The axis lengths must already have passed
// checkedImageSize, since a negative one would turn into a huge number in the casts below.
MultiPakRegionDescriptor imageDescriptor(uint32_t number, uint32_t layoutFlag,
                                         const Base::ESpDEMScanParameters& parameters)
{
    MultiPakRegionDescriptor descriptor;
    descriptor.blockNumber = number;
    descriptor.firstFormatCode = 1;
    descriptor.secondFormatCode = 1;
    descriptor.layoutFlag = layoutFlag;
    descriptor.blockCode = 4;
    const uint64_t x = static_cast<uint64_t>(parameters._axisLength1);
    const uint64_t y = static_cast<uint64_t>(parameters._axisLength2);
    // The y length comes first because reorder lets y run fastest in the block. An image 4 wide
    // and 3 high gives the extents 3, 4, 1 and a byte count of 96.
    descriptor.extents = {toDescriptorWord(y, L"image size"), toDescriptorWord(x, L"image size"), 1u};
    descriptor.axisLabels = {"pnt", "pnt", ""};
    descriptor.unitLabel = "cnt";
    descriptor.byteCount = toDescriptorWord(x * y * 8, L"block size");
    return descriptor;
}

}  // namespace

MapsExporter::MapsExporter(const BrickletItem* item, Kestrelle::Session* session, bool* running)
    : ExporterBase(session, running), m_item(item)
{
}

// Covers a missing item as well as an item without information, so callers can use the returned
// reference without a test of their own.
const BrickletInfo& MapsExporter::getBrickletInfo() const
{
    const BrickletInfo* info = m_item == nullptr ? nullptr : m_item->getBrickletInfo();
    if (info == nullptr) {
        throwMultiPakOutError(L"Empty bricklet information pointer.", L"Invalid object information reference.",
                              rawNoRecordLine, mapsUnit);
    }
    return *info;
}

void* MapsExporter::getBricklet() const
{
    return getBrickletInfo().getBricklet();
}

// Returns the number of doubles, width times height times channels, after making sure that both
// axis lengths and the channel count are at least 1. An image of 256 by 256 with one channel gives
// 65536 values and is tested as 65536 x 40 + 496 = 2621936 bytes.
uint64_t MapsExporter::checkedImageSize(const Base::ESpDEMScanParameters& parameters, int channels,
                                        const char* unitName)
{
    if (parameters._axisLength1 <= 0 || parameters._axisLength2 <= 0) {
        throwMultiPakOutError(invalidSizeText, invalidSizeText, rawImageSizeLine, unitName);
    }
    if (channels < 1) {
        throwMultiPakOutError(L"Invalid channel count.", L"Invalid channel count.", rawChannelCountLine, unitName);
    }
    // Three factors of up to 31 bits each can wrap 64 bits: a product beyond any file's 32-bit words is
    // refused before it is formed.
    const uint64_t largest = std::numeric_limits<uint32_t>::max();
    const uint64_t x = static_cast<uint64_t>(parameters._axisLength1);
    const uint64_t y = static_cast<uint64_t>(parameters._axisLength2);
    const uint64_t c = static_cast<uint64_t>(channels);
    // The order of the two tests matters. Two 31-bit factors fit into 64 bits, and the third is
    // multiplied in only when their product is within 32 bits, which keeps the result below 2^63.
    if (x * y > largest || x * y * c > largest) {
        // Passes a value one above the limit so that the usual refusal and its message are used.
        toDescriptorWord(largest + 1, L"file size");
    }
    const uint64_t values = x * y * c;
    // Five maps, or a raw file's two blocks, must be addressable by the descriptors' 32-bit words.
    toDescriptorWord(values * 8 * 5 + 16 + 5 * 96, L"file size");
    return values;
}

// Reads pixels row by row and stores them column by column, keeping the channels of a pixel
// together. With 2 columns, 3 rows and one channel, the input 0 1 2 3 4 5 becomes 0 2 4 1 3 5. The
// output must hold columns x rows x channels x 8 bytes and must not overlap the input.
void MapsExporter::reorder(const double* in, char* out, int pointCountX, int pointCountY, int channels)
{
    const size_t x = static_cast<size_t>(pointCountX);
    const size_t y = static_cast<size_t>(pointCountY);
    const size_t c = static_cast<size_t>(channels);
    for (size_t row = 0; row < y; ++row) {
        for (size_t column = 0; column < x; ++column) {
            MultiPakFile::toBlock(in + (row * x + column) * c, c, out + (column * y + row) * c * 8);
        }
    }
}

std::unique_ptr<ESpImageProcessor> MapsExporter::createProcessor()
{
    return std::make_unique<ESpImageProcessor>(m_session, m_item);
}

// Reports that no file was made by kind; here the maps come set by set from exportSet.
bool MapsExporter::exportKind(int)
{
    return false;
}

// Calculates each kind in turn and keeps those that yield points, so a file can hold fewer than
// five maps. Returns false when none did, although the headers are filled even then.
bool MapsExporter::exportSet(int set, Base::ESpDEMScanParameters parameters)
{
    // Starts from an empty file, since addMap appends blocks and region lines and numbers them by
    // the blocks already there.
    m_file = MultiPakFile();
    const std::unique_ptr<ESpImageProcessor> made = createProcessor();
    ESpImageProcessor& processor = *made;
    // Called for its refusal alone: a bad image size stops the export before any map is
    // calculated.
    const uint64_t size = checkedImageSize(parameters, 1, mapsUnit);
    (void)size;
    int pointMode = 0;
    bool added = false;
    for (const int kind : mapKinds) {
        const std::pair<bool, int> outcome = processor.calculateSelected(
            set, static_cast<unsigned>(kind), processor.getChannelCorrections()._channelEnabled);
        if (!outcome.first) {
            continue;
        }
        // A copy of its own, because replacing the zeros changes the values and addMap then takes
        // them over.
        std::vector<double> values = processor.getResult().values;
        const int count = processor.getResult().count;
        processor.replaceZeroValues(values);
        if (count > 0) {
            addMap(std::move(values), count, parameters, kind, set);
            added = true;
            // The header has room for one scan mode, so the highest among the maps kept is used:
            // modes 1 and 2 together give "2point".
            pointMode = std::max(pointMode, outcome.second);
        }
    }
    const int blocks = static_cast<int>(m_file.dataBlocks.size());
    // Only after the loop is the number of blocks known, as skipped kinds leave no gap.
    setBinaryHeaderWords(m_file, blocks);
    std::vector<MultiPakRegionDescriptor> descriptors;
    for (int b = 1; b <= blocks; ++b) {
        // One descriptor for each block, in block order and numbered from 1; for calculated maps
        // the layout flag repeats the number.
        descriptors.push_back(imageDescriptor(static_cast<uint32_t>(b), static_cast<uint32_t>(b), parameters));
    }
    setRegionDataOffsets(m_file, descriptors);
    // Comes last because "NoSpectralReg" is taken from the blocks. The region lines added by
    // addMap survive, as the common header does not touch that list.
    fillSetHeader(parameters, set, pointMode);
    return added;
}

// Appends one block and its region line together, which keeps their numbers in step.
void MapsExporter::addMap(std::vector<double> values, int count, const Base::ESpDEMScanParameters& parameters, int kind,
                          int set)
{
    const uint64_t size = checkedImageSize(parameters, 1, mapsUnit);
    if (values.size() < size) {
        throwMultiPakOutError(L"The image holds fewer values than its points.", invalidSizeText, __LINE__, mapsUnit);
    }
    // Drops surplus values so that the block has exactly the size its descriptor states.
    values.resize(static_cast<size_t>(size));
    // Brings the count into the range from 0 to the number of points, so the iterator arithmetic
    // below stays inside the vector.
    const size_t valid = std::min(static_cast<size_t>(std::max(count, 0)), values.size());
    // Points beyond the count get the smallest value before it: with six points, a count of 4 and
    // the values 5 3 9 4, the last two become 3. A count of 0 gives no minimum to use, so the
    // values stay as they are.
    if (valid > 0 && valid < values.size()) {
        const double smallest = *std::min_element(values.begin(), values.begin() + static_cast<ptrdiff_t>(valid));
        std::fill(values.begin() + static_cast<ptrdiff_t>(valid), values.end(), smallest);
    }
    std::vector<char> block(values.size() * 8);
    reorder(values.data(), block.data(), parameters._axisLength1, parameters._axisLength2, 1);
    m_file.dataBlocks.push_back(std::move(block));
    // Read after the block was added, hence counted from 1 like the descriptors.
    const int number = static_cast<int>(m_file.dataBlocks.size());
    m_file.header.getList(L"SpectralRegDef").values.push_back(makeMapRegionDef(number, parameters, kind, set));
}

// For block 2, kind 1, energy 284.8, dwell time 0.1 and a CAE/CRR value of 50 the line reads "2 2
// B 111 0 0.0", the energy 284.800000 four times, then "0.100 50.00 none".
Base::String MapsExporter::makeMapRegionDef(int number, const Base::ESpDEMScanParameters& parameters, int kind,
                                            int set) const
{
    const int s = mapEntryOf(parameters, set);
    const double energy = mapPerSet(parameters._peakEnergies, s, mapsUnit);
    std::wostringstream line;
    // The classic locale keeps the decimal point and leaves out digit grouping, whatever locale
    // the program runs in.
    line.imbue(std::locale::classic());
    line << std::fixed << number << L' ' << number << L' ' << mapKindName(kind) << L" 111 0 0.0"
         << std::setprecision(6);
    // A map has one energy, so it stands in all four energy places of the line.
    for (int i = 0; i < 4; ++i) {
        line << L' ' << energy;
    }
    line << L' ' << std::setprecision(3) << mapPerSet(parameters._dwellTimes, s, mapsUnit) << L' '
         << std::setprecision(2) << mapPerSet(parameters._caeCrrValues, s, mapsUnit) << L" none";
    return line.str();
}

void MapsExporter::addMapComments(MultiPakHeader& header, const Base::ESpDEMScanParameters& parameters) const
{
    addComments(header, parameters);
    const int mode = parameters._magnificationMode;
    // A mode of -1 adds no line at all, while any other number outside 0 to 2 adds the line
    // without a name.
    if (mode == -1) {
        return;
    }
    static const wchar_t* const modes[] = {L"Low", L"Medium", L"High"};
    Base::String line(L"Magnification Mode: ");
    if (mode >= 0 && mode < 3) {
        line += modes[mode];
    }
    header.getList(L"Comment").values.push_back(line);
}

// Writes the fields that calculated and raw maps have in common. It empties "FileDesc" and appends
// comments, so it belongs once in each file and before anything that adds to the description.
void MapsExporter::fillCommonHeader(MultiPakHeader& header, const Base::ESpDEMScanParameters& parameters, int set) const
{
    const BrickletInfo& info = getBrickletInfo();
    void* bricklet = info.getBricklet();
    const int s = mapEntryOf(parameters, set);
    header[L"Platform"] = L"PC";
    header[L"Technique"] = info.isAes() ? L"AES" : L"XPS";
    header[L"FileType"] = L"MAP";
    header[L"FileDesc"] = Base::String();
    addMapComments(header, parameters);
    header[L"SoftwareVersion"] = getSoftwareVersion(bricklet);
    header[L"FileDate"] = getFileDate();
    header[L"AcqFileDate"] = getAcquisitionDate(bricklet);
    header[L"AcqFilename"] = getAcqFilename(bricklet);
    header[L"Operator"] = getOperator(bricklet);
    setStagePosition(header, parameters);
    header[L"SampleDesc"] = parameters._sampleComment;
    setEBeamFields(header, parameters);
    setXraySourceFields(header, parameters);
    header[L"SourceAnalyzerAngle"] = mapRealText(parameters._sourceAnalyserAngle) + L" d";
    // Zero stands for constant analyser energy, the same reading that makeRawRegionDef uses for
    // the pass energy.
    header[L"AnalyzerMode"] = mapPerSet(parameters._caeCrrModes, s, mapsUnit) != 0 ? L"FRR" : L"FAT";
    header[L"AnalyzerWorkFcn"] = mapRealText(parameters._workFunction) + L" eV";
    header[L"IntensityRecal"] = L"no";
    header[L"EnergyRecal"] = L"no";
    // Width first here, unlike the descriptors, which give the y length first.
    header[L"NoMapPixelsXY"] =
        Base::Integer(parameters._axisLength1).toString() + L" " + Base::Integer(parameters._axisLength2).toString();
    // The factor turns metres into the micrometres named by the unit: an increment of 0.000005 is
    // written as 5.
    header[L"EBeamScanIncXY"] = mapRealText(parameters._axisIncrement1 * 1000000) + L" " +
        mapRealText(parameters._axisIncrement2 * 1000000) + L" um";
    header[L"NoSpatialArea"] = L"1";
    // Assigning replaces the list, so there is exactly one area line to match the count above.
    header.getList(L"SpatialAreaDef").values = {L"1 Area1 1 (0.0 0.0 0.0 0.0 0.0)"};
}

void MapsExporter::fillSetHeader(const Base::ESpDEMScanParameters& parameters, int set, int pointMode)
{
    MultiPakHeader& header = m_file.header;
    fillCommonHeader(header, parameters, set);
    const int s = mapEntryOf(parameters, set);
    const Base::String label = mapPerSet(parameters._peakLabels, s, mapsUnit);
    // The description must follow the common header, which empties it. A set without a label is
    // named by its number counted from 1, so set 0 becomes "1".
    prependFileDesc(header, label.empty() ? Base::Integer(set + 1).toString() : label);
    static const wchar_t* const scanModes[] = {L"1point", L"2point", L"3point"};
    // A mode outside 1 to 3 leaves the field empty, and an empty field is not written.
    header[L"ScanMode"] = pointMode >= 1 && pointMode <= 3 ? Base::String(scanModes[pointMode - 1]) : Base::String();
    header[L"NoSpectralReg"] = Base::Integer(static_cast<int>(m_file.dataBlocks.size())).toString();
}

// Raw images

RawMapsExporter::RawMapsExporter(const BrickletItem* item, Kestrelle::Session* session, bool* running)
    : MapsExporter(item, session, running)
{
}

// Makes the files of all sets in one call, for kind 0 only; for another kind it reports that
// nothing was made. Sets that the processor cannot calculate are left out, so the files need not
// match the set numbers.
bool RawMapsExporter::exportKind(int kind)
{
    if (kind != 0) {
        return false;
    }
    const BrickletInfo* info = m_item == nullptr ? nullptr : m_item->getBrickletInfo();
    if (info == nullptr) {
        throwMultiPakOutError(L"Empty bricklet information pointer.", L"Invalid object information reference.",
                              rawNoRecordLine, rawMapsUnit);
    }
    if (!info->isESpImageMap()) {
        throwMultiPakOutError(L"This exporter can only handle raw images, not normal images.",
                              L"Logic error when selecting correct exporter type.", rawWrongTypeLine, rawMapsUnit);
    }
    const std::unique_ptr<ESpImageProcessor> made = createProcessor();
    ESpImageProcessor& processor = *made;
    const Base::ESpDEMScanParameters parameters = processor.getDEMScanParameters();
    const int channels = parameters._rawCount;
    const uint64_t size = checkedImageSize(parameters, channels, rawMapsUnit);
    // Divides without remainder, since the size is a multiple of the channel count, which
    // checkedImageSize has proved to be at least 1.
    const uint64_t pixels = size / static_cast<uint64_t>(channels);
    const ChannelCorrections setup = processor.getChannelCorrections();
    // Removes the files of an earlier call, which would otherwise be counted in the result.
    m_extraFiles.clear();
    m_extraFiles.reserve(parameters._setIds.size());
    for (int set = 0; set < static_cast<int>(parameters._setIds.size()); ++set) {
        if (!processor.calculateSelected(set, ESpDataProcessor::Peak, setup._channelEnabled).first) {
            continue;
        }
        m_extraFiles.emplace_back();
        MultiPakFile& file = m_extraFiles.back();
        file.dataBlocks.resize(2);
        // Eight zero bytes read as the double 0.0, so the first block is an image of zeros with
        // one value for each pixel.
        file.dataBlocks[0].assign(static_cast<size_t>(pixels * 8), 0);
        // The first calculation only decides whether the set takes part; this one supplies the
        // channel values. Its failure ends the export, because the set's file has already been
        // started.
        if (!processor.calculateResult(set, ESpDataProcessor::Peak).first) {
            throwMultiPakOutError(L"Error when doing raw processing of raw image data.",
                                  L"Error when doing raw processing of raw image data.", rawProcessingLine,
                                  rawMapsUnit);
        }
        const std::vector<double>& values = processor.getResult().values;
        // reorder reads exactly size values without a check of its own, so a short result must be
        // caught before it.
        if (values.size() < size) {
            throwMultiPakOutError(L"The raw image holds fewer values than its points and channels.", invalidSizeText,
                                  __LINE__, rawMapsUnit);
        }
        // Straight into the block's bytes: no second copy of the largest buffer of the export.
        file.dataBlocks[1].resize(static_cast<size_t>(size * 8));
        reorder(values.data(), file.dataBlocks[1].data(), parameters._axisLength1, parameters._axisLength2, channels);
        fillRawHeader(file, parameters, set, setup);
        setRawBinaryHeader(file);
        setRawRegionDescriptors(file, parameters);
    }
    // Without a file the embedded, empty one would be tried and refused for missing fields.
    return !m_extraFiles.empty();
}

// Derives the energy range from the peak energy, the pass energy and the detector's dispersion,
// and writes it as binding energies. Each is the excitation energy minus the kinetic energy.
Base::String RawMapsExporter::makeRawRegionDef(const Base::ESpDEMScanParameters& parameters, int set,
                                               const ChannelCorrections& setup) const
{
    const int s = mapEntryOf(parameters, set);
    const int channels = parameters._rawCount;
    if (channels < 1) {
        throwMultiPakOutError(L"Invalid channel count.", L"Invalid channel count.", rawChannelCountLine, rawMapsUnit);
    }
    const double peak = mapPerSet(parameters._peakEnergies, s, rawMapsUnit);
    const double caeCrr = mapPerSet(parameters._caeCrrValues, s, rawMapsUnit);
    // In mode 0 the stored value is the pass energy itself. Otherwise it is a retard ratio: a peak
    // at 1000 with ratio 4 gives 250.
    const double passEnergy = mapPerSet(parameters._caeCrrModes, s, rawMapsUnit) == 0
        ? caeCrr
        : peak / checkedDivisor(caeCrr, L"retard ratio", rawMapsUnit);
    double first = peak;
    double last = peak;
    if (channels > 1) {
        // Channels count from 1 in the dispersion formula. With constant -0.055, slope 0.01, ten
        // channels and pass energy 100, the range runs from peak - 4.5 to peak + 4.5.
        first = peak + (setup._dispersionLineConstant + setup._dispersionSlope) * passEnergy;
        last = peak + (setup._dispersionLineConstant + channels * setup._dispersionSlope) * passEnergy;
    }
    const double bindingFirst = parameters._excitationEnergy - first;
    const double bindingLast = parameters._excitationEnergy - last;
    // One channel: a single energy, no step.
    // + 0.0: channels at one energy give a step of 0, not -0.
    const double step = channels > 1 ? -(last - first) / (channels - 1) + 0.0 : 0.0;
    Base::String name = mapRegionName(parameters, s, rawMapsUnit);
    if (name.empty()) {
        name = L"Unknown";
    }
    std::wostringstream line;
    line.imbue(std::locale::classic());
    // Numbers use the stream's default notation with six significant digits, not fixed decimals as
    // in the map lines; 1195.4567 appears as 1195.46. The pair of end energies is written twice.
    line << L"1 1 " << static_cast<const std::wstring&>(name) << L" 111 " << channels << L' ' << step << L' '
         << bindingFirst << L' ' << bindingLast << L' ' << bindingFirst << L' ' << bindingLast << L' '
         << mapPerSet(parameters._dwellTimes, s, rawMapsUnit) << L' ' << passEnergy << L" AREA";
    return line.str();
}

void RawMapsExporter::fillRawHeader(MultiPakFile& file, const Base::ESpDEMScanParameters& parameters, int set,
                                    const ChannelCorrections& setup) const
{
    // Assigning gives the file exactly one region line, in keeping with the region count of 1 set
    // below.
    file.header.getList(L"SpectralRegDef").values = {makeRawRegionDef(parameters, set, setup)};
    fillCommonHeader(file.header, parameters, set);
    file.header[L"ScanMode"] = Base::String();
    // One region although the file has two blocks, since the block of zeros has no region line.
    file.header[L"NoSpectralReg"] = L"1";
}

void RawMapsExporter::setRawBinaryHeader(MultiPakFile& file)
{
    // Two blocks in each raw file: the zeros and the channel counts.
    setBinaryHeaderWords(file, 2);
}

void RawMapsExporter::setRawRegionDescriptors(MultiPakFile& file, const Base::ESpDEMScanParameters& parameters)
{
    const MultiPakRegionDescriptor zeros = imageDescriptor(1, 1, parameters);
    // Starts from the image descriptor for the shared codes and labels, then replaces what
    // differs. Both blocks keep layout flag 1, while their numbers are 1 and 2.
    MultiPakRegionDescriptor counts = imageDescriptor(2, 1, parameters);
    const uint64_t x = static_cast<uint64_t>(parameters._axisLength1);
    const uint64_t y = static_cast<uint64_t>(parameters._axisLength2);
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // number.
    const uint64_t channels = static_cast<uint64_t>(std::max(parameters._rawCount, 0));
    counts.blockCode = 1;
    // Fastest axis first, as reorder lays the block out: channels, then y, then x. Sixteen
    // channels on an image 4 wide and 3 high give 16, 3, 4 and 1536 bytes.
    counts.extents = {toDescriptorWord(channels, L"channel count"), toDescriptorWord(y, L"image size"),
                      toDescriptorWord(x, L"image size")};
    counts.axisLabels = {"chn", "pnt", "pnt"};
    counts.byteCount = toDescriptorWord(x * y * channels * 8, L"block size");
    // The order must be that of the data blocks, zeros first and counts second, or the descriptors
    // would describe each other's data.
    setRegionDataOffsets(file, {zeros, counts});
}

}  // namespace PlugIn
