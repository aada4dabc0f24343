/*
 * Computes one image plane from the peak and background counts of a selected set. The parameters
 * yield a list of entries such as "0.0" and "0.1", set number and plane number, from which labels,
 * plane choices and buffer sizes are derived. computePlane then extracts the set's values,
 * corrects them while they are still per channel, adds up the channels, combines the planes by
 * display mode and delivers the result. It relies on the image size, energy loop, set list,
 * selection and energies having been set before; the set lookups in turn need the parameter sets
 * that readDemParameters gathers.
 */
#include "Main/Processing/ESpDemImageDataProcessor.h"

#include "Main/Processing/BrickletDataProcessor.h"
#include "Main/Processing/PBSetHandler.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Numeric/Math.h"
#include "Base/Values/Value.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Markers/MarkerRecords.h"
#include "Store/Kestrelle/Parameters/ExpParameter.h"
#include "Store/Kestrelle/Parameters/ExpParameterSet.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace Main {

namespace {

const int32_t largestCount = std::numeric_limits<int32_t>::max();

// A corrected count as a whole count: rounded half up, saturated to +-2147483647 (a NaN is 0).
int32_t toWholeCount(double value)
{
    // Only a NaN differs from itself; it has to go first because it would pass both range checks
    // and reach the cast.
    if (!(value == value)) {
        return 0;
    }
    const double rounded = std::floor(value + 0.5);
    if (rounded >= largestCount) {
        return largestCount;
    }
    if (rounded <= -largestCount) {
        return -largestCount;
    }
    return static_cast<int32_t>(rounded);
}

Base::String nameAfterLastScope(const Base::String& name)
{
    const size_t scope = name.rfind(L"::");
    return scope == Base::String::npos ? name : Base::String(name.substr(scope + 2));
}

// Parameters of a set carry its number as a suffix: "DEM_Peak_Energy" and 2 give
// "DEM_Peak_Energy.2".
Base::String setParameterName(const wchar_t* base, int number)
{
    return Base::String(base) + L"." + Base::String(std::to_wstring(number));
}

// The corrections run on pieces of this many channel groups, so that no second copy of the set
// values is held as doubles.
const int64_t correctionGroups = 4096;

}  // namespace

ESpDemImageDataProcessor::ESpDemImageDataProcessor(BrickletDataProcessor* ownerProcessor, ProcessedBrickletData* data)
    : ESpBaseDataProcessor(data), demBricklet(data != nullptr ? data->getBrickletDescriptor() : nullptr),
      demProcessedData(data), owner(ownerProcessor)
{
}

// An index outside 0 to 5 falls back to the peak plane.
Base::String ESpDemImageDataProcessor::getDisplayModeName(int index)
{
    static const wchar_t* const names[] = {L"Peak", L"Background 1", L"Background 2",
                                           L"P-B",  L"(P-B)/B",      L"(P-B)/(P+B)"};
    return index >= 0 && index < 6 ? Base::String(names[index]) : Base::String(names[0]);
}

// Five significant digits with trailing zeros kept: 285 gives "285.00" and 1253.6 gives "1253.6".
// The classic locale keeps the decimal point independent of the user's settings.
Base::String ESpDemImageDataProcessor::formatEnergy(double energy)
{
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text << std::showpoint << std::setprecision(5) << energy;
    return Base::String(text.str());
}

void ESpDemImageDataProcessor::useDemSets()
{
    // Exactly these two: a set left current by an earlier lookup (the index axis's) never answers.
    primaryLookupSet = energyAxisParameters;
    secondaryLookupSet = spectroscopyParameters;
}

// The first name is tried in both sets before the second name is tried at all, so it wins even if
// the second stands in the primary set.
const Store::ExpParameter* ESpDemImageDataProcessor::findSetParameter(const wchar_t* demName, const wchar_t* semName,
                                                                      int set)
{
    useDemSets();
    const Store::ExpParameter* found = findParameter(setParameterName(demName, set), L"");
    return found != nullptr ? found : findParameter(setParameterName(semName, set), L"");
}

// Same formula as the base class, but with the dwell time of the selected set's region; the common
// dwell time serves when the selection has no entry in the list. The selection must therefore be
// set before the corrections run.
void ESpDemImageDataProcessor::correctDeadTime(std::vector<double>& counts)
{
    const double dwell = selectedSet >= 0 && static_cast<size_t>(selectedSet) < regionDwellTimes.size()
        ? regionDwellTimes[static_cast<size_t>(selectedSet)]
        : dwellTime;
    if (!(counterDeadTime > 0.0)) {
        return;
    }
    const double b = dwell / counterDeadTime;
    if (!(b > 0.0)) {
        return;
    }
    for (double& x : counts) {
        if (x < b) {
            x = std::floor(x * b / (b - x) + 0.5);
        }
    }
}

// Besides gathering the parameters this settles pointIndexAxis. The supplementary data is asked
// first, then the line scan length, and the experiment type only when there is no length parameter
// and the flag is still set.
void ESpDemImageDataProcessor::readDemParameters()
{
    readAcquisitionParameters();
    bool scanTypeKnown = false;
    Store::MultiPointSupplementaryData supplementary;
    if (demBricklet != nullptr && demBricklet->getMultiPointSupplementaryData(&supplementary)) {
        pointIndexAxis = supplementary.kind != 0;
        // A kind of -1 sets the flag like any other non-zero kind but leaves the type open, so a
        // line scan length other than zero may still clear it below.
        scanTypeKnown = supplementary.kind != -1;
    }
    const Store::ExpParameterSet* scanner =
        deflectorScannerParameters != nullptr ? deflectorScannerParameters : larkspanScannerParameters;
    if (const Store::ExpParameter* length = findParameter(L"Line_Scan_Length", L"", indexAxisParameters, scanner)) {
        lineScanLength = length->getValue()->toDouble();
        if (!scanTypeKnown && !Base::Math::equal(lineScanLength, 0.0, Base::Math::EPSILON_D)) {
            pointIndexAxis = false;
        }
        return;
    }
    if (!pointIndexAxis) {
        return;
    }
    // Looked up as it is: a type without value is a fault of the file, not a missing parameter.
    const Store::ExpParameter* type =
        primaryLookupSet != nullptr ? primaryLookupSet->getParameter(L"Experiment_Type") : nullptr;
    if (type == nullptr && secondaryLookupSet != nullptr) {
        type = secondaryLookupSet->getParameter(L"Experiment_Type");
    }
    if (type == nullptr) {
        return;
    }
    if (type->getValue() == nullptr) {
        fail(L"Invalid parameter value.", 128, __FILE__, L"Internal Error.");
    }
    const std::vector<Base::String> pieces = type->getValue()->toString().toLower().tokenize(L'.', false);
    if (!pieces.empty()) {
        // Only the part before the first dot counts, in lower case: "M.x" yields "m" and clears
        // the flag.
        pointIndexAxis = pieces.front() != L"m";
    }
}

// The three energies are required even if the set has a background disabled; a missing one throws.
// It reads for selectedSet, so it has to follow the final selection.
void ESpDemImageDataProcessor::readSetEnergies()
{
    const Store::ExpParameter* peak = findSetParameter(L"DEM_Peak_Energy", L"SEM_Peak_Energy", selectedSet);
    if (peak == nullptr) {
        fail(L"Parameter for peak energy not found.", 73, __FILE__, L"Internal Error");
    }
    peakEnergy = peak->getValue()->toDouble();
    const Store::ExpParameter* first =
        findSetParameter(L"DEM_Background_Energy_1", L"SEM_Background_Energy_1", selectedSet);
    if (first == nullptr) {
        fail(L"Parameter for background energy 1 not found.", 80, __FILE__, L"Internal Error");
    }
    background1Energy = first->getValue()->toDouble();
    const Store::ExpParameter* second =
        findSetParameter(L"DEM_Background_Energy_2", L"SEM_Background_Energy_2", selectedSet);
    if (second == nullptr) {
        fail(L"Parameter for background energy 2 not found.", 87, __FILE__, L"Internal Error");
    }
    background2Energy = second->getValue()->toDouble();
}

void ESpDemImageDataProcessor::readImageSize()
{
    if (demBricklet == nullptr) {
        return;
    }
    // Names are compared exactly after their scope, so "A::X" counts as "X". If several axes
    // match, the last one decides; without a match the side keeps its value, and computePlane
    // turns down sides below 1.
    for (const Store::ChunkCCS::AxisDescription& axis : demBricklet->getAxisDescriptions()) {
        const Base::String name = nameAfterLastScope(axis.m_name);
        if (name == L"X" || name == L"Index") {
            width = axis.m_numberOfClocks;
        } else if (name == L"Y") {
            height = axis.m_numberOfClocks;
        }
    }
}

// The position counts in the order of the descriptor's list, not along the chain of master axes;
// the first exact match is returned, or -1.
int ESpDemImageDataProcessor::findAxisPosition(const Base::String& name) const
{
    if (demBricklet == nullptr) {
        return -1;
    }
    int position = 0;
    for (const Store::ChunkCCS::AxisDescription& axis : demBricklet->getAxisDescriptions()) {
        if (nameAfterLastScope(axis.m_name) == name) {
            return position;
        }
        ++position;
    }
    return -1;
}

void ESpDemImageDataProcessor::setUpEnergyLoop()
{
    if (demBricklet == nullptr) {
        fail(L"Invalid bricklet descriptor; empty pointer.", 389, __FILE__, L"Invalid bricklet reference object.");
    }
    // The plain energy axis stands behind the channel axis, the others first.
    const int plain = findAxisPosition(L"Kinetic Energy");
    // The channel axis in front is not counted as a loop: in the order channel, energy, X, Y the
    // energy stands at 1 and the loop is 0. Any position outside 1 to 3 moves on to the other two
    // names.
    if (plain >= 1 && plain <= 3) {
        energyLoop = plain - 1;
        return;
    }
    int position = findAxisPosition(L"Kinetic Energy.auger");
    if (position == -1) {
        position = findAxisPosition(L"Kinetic Energy.areaScan");
    }
    // These axes have no channel axis before them, so the position is the loop itself and has to
    // lie in 0 to 2.
    if (position < 0 || position > 2) {
        fail(L"Unable to locate the energy axis in the current axes set.", 419, __FILE__,
             L"Invalid axes description encountered.");
    }
    energyLoop = position;
}

// Counts the enabling parameters whatever their value, so disabled sets are included. buildSetList
// uses the result as the upper bound of the set numbers, which run from 0.
int ESpDemImageDataProcessor::countSets()
{
    useDemSets();
    std::vector<const Store::ExpParameter*> found = findParameters(L"Enable_Peak_Background_Set.*", L"");
    if (found.empty()) {
        found = findParameters(L"Enable_SEM_PB_Set.*", L"");
    }
    return static_cast<int>(std::min<size_t>(found.size(), std::numeric_limits<int>::max()));
}

// Writes one entry for the peak of each enabled set, followed by one for each enabled background.
// If set 0 has its first background enabled, set 1 is disabled and set 2 has the peak alone, the
// list is "0.0", "0.1", "2.0": numbers are kept, not closed up. The order matters, because
// findSelectedFirstEntry takes the position of the peak entry as the start of the set.
void ESpDemImageDataProcessor::buildSetList(int count)
{
    setEntries.clear();
    setEnergyLabels.clear();
    for (int s = 0; s < count; ++s) {
        const Store::ExpParameter* enabled = findSetParameter(L"Enable_Peak_Background_Set", L"Enable_SEM_PB_Set", s);
        const Store::ExpParameter* first =
            findSetParameter(L"Enable_DEM_Background_Energy_1", L"Enable_SEM_Background_Energy_1", s);
        const Store::ExpParameter* second =
            findSetParameter(L"Enable_DEM_Background_Energy_2", L"Enable_SEM_Background_Energy_2", s);
        if (enabled == nullptr || !enabled->getValue()->toBoolean()) {
            continue;
        }
        const Base::String number(std::to_wstring(s));
        setEntries.push_back(number + L".0");
        const Store::ExpParameter* peak = findSetParameter(L"DEM_Peak_Energy", L"SEM_Peak_Energy", s);
        // A missing peak energy does not drop the set; its label then shows "0.0000 eV".
        const double energy = peak != nullptr ? peak->getValue()->toDouble() : 0.0;
        setEnergyLabels.emplace(s, formatEnergy(energy) + L" " + L"eV");
        if (first != nullptr && first->getValue()->toBoolean()) {
            setEntries.push_back(number + L".1");
        }
        if (second != nullptr && second->getValue()->toBoolean()) {
            setEntries.push_back(number + L".2");
        }
    }
}

bool ESpDemImageDataProcessor::readSetNumber(const Base::String& entry, int& set, int& plane)
{
    const size_t dot = entry.find(L'.');
    // At most nine digits may precede the dot, so that std::stoi cannot overflow.
    if (dot == 0 || dot == Base::String::npos || dot > 9) {
        return false;
    }
    for (size_t i = 0; i < dot; ++i) {
        if (entry[i] < L'0' || entry[i] > L'9') {
            return false;
        }
    }
    set = std::stoi(entry.substr(0, dot));
    const Base::String rest = entry.substr(dot + 1);
    // Anything but a single digit after the dot gives plane -1, yet the entry still counts as
    // readable: "3.1" is set 3, plane 1, and "3.12" is set 3, plane -1.
    plane = rest.size() == 1 && rest[0] >= L'0' && rest[0] <= L'9' ? rest[0] - L'0' : -1;
    return true;
}

std::map<int, Base::String> ESpDemImageDataProcessor::getSetLabels() const
{
    std::map<int, Base::String> labels;
    for (const Base::String& entry : setEntries) {
        int set = 0;
        int plane = 0;
        // The first readable entry of a set makes its label; its further planes are passed over.
        if (!readSetNumber(entry, set, plane) || labels.count(set) != 0) {
            continue;
        }
        const std::wstring number = std::to_wstring(static_cast<int64_t>(set) + 1);
        // Numbers are shown from 1 and padded so that the energies line up: set 0 at 285 eV reads
        // "1:  (285.00 eV)", and set 11 has one space after "12:".
        Base::String label(number + L":" + std::wstring(number.size() < 3 ? 3 - number.size() : 0, L' '));
        const auto energy = setEnergyLabels.find(set);
        if (energy != setEnergyLabels.end()) {
            label += Base::String(L"(") + energy->second + L")";
        }
        labels.emplace(set, label);
    }
    return labels;
}

QList<int> ESpDemImageDataProcessor::getSetPlanes(int set) const
{
    QList<int> planes;
    for (const Base::String& entry : setEntries) {
        int number = 0;
        int plane = 0;
        if (readSetNumber(entry, number, plane) && number == set && plane >= 0 && !planes.contains(plane)) {
            planes.append(plane);
        }
    }
    return planes;
}

// The number of values stored per position and channel: with buildSetList's entries 1 for the peak
// alone, up to 3 with both backgrounds.
int ESpDemImageDataProcessor::countSelectedPlanes() const
{
    int count = 0;
    for (const Base::String& entry : setEntries) {
        int number = 0;
        int plane = 0;
        if (readSetNumber(entry, number, plane) && number == selectedSet) {
            ++count;
        }
    }
    return count;
}

// For the entries "0.0", "0.1", "1.0", "1.1" and set 1 the result is 2. A set that is not in
// buildSetList's list gives -1, but then countSelectedPlanes gives 0 and computePlane returns
// before the index is used.
int ESpDemImageDataProcessor::findSelectedFirstEntry() const
{
    const Base::String wanted = Base::String(std::to_wstring(selectedSet)) + L".0";
    for (size_t i = 0; i < setEntries.size(); ++i) {
        if (setEntries[i] == wanted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The labels are replaced, whereas planes only gains the pairs it lacks. Without labels the
// selection and the planes stay untouched.
void ESpDemImageDataProcessor::publishSets(int32_t& selected, QMultiMap<int, int>& planes,
                                           std::map<int, Base::String>& labels) const
{
    labels = getSetLabels();
    if (labels.empty()) {
        return;
    }
    // Only a selection below the first set on offer is moved; a higher number is kept even if that
    // set is disabled.
    selected = std::max(selected, labels.begin()->first);
    for (const auto& label : labels) {
        for (int plane : getSetPlanes(label.first)) {
            if (!planes.contains(label.first, plane)) {
                planes.insert(label.first, plane);
            }
        }
    }
}

// Adds up in place: sum g is written to index g, which lies in a group already read, so no unread
// value is lost. With 2 channels {1, 2, 3, 4, 5} begins with 3, 7 afterwards and the result is 2;
// an incomplete last group is dropped. Values behind the returned count are leftovers.
int64_t ESpDemImageDataProcessor::sumChannels(std::vector<int32_t>& values, int64_t count) const
{
    const int64_t channels = channelCount;
    count = std::min(count, static_cast<int64_t>(values.size()));
    if (channels <= 1) {
        return count;
    }
    const int64_t sums = count / channels;
    for (int64_t g = 0; g < sums; ++g) {
        const int32_t* run = values.data() + g * channels;
        int64_t sum = 0;
        for (int64_t i = 0; i < channels; ++i) {
            sum += run[i];
        }
        // The sum is built in 64 bits and saturated, as many large channels can exceed 32 bits.
        values[static_cast<size_t>(g)] =
            static_cast<int32_t>(std::max<int64_t>(-largestCount, std::min<int64_t>(largestCount, sum)));
    }
    return sums;
}

void ESpDemImageDataProcessor::applyCorrections(std::vector<int32_t>& values, int64_t count)
{
    // 0x27 gathers the four bits tested below: 1 dead time, 2 event size, 4 normalisation and 0x20
    // disabled channels.
    if ((correctionBits & 0x27) == 0) {
        return;
    }
    count = std::min(count, static_cast<int64_t>(values.size()));
    // Whole channel groups per piece, so that every value keeps its channel (index modulo channels).
    const int64_t piece = correctionGroups * std::max(channelCount, 1);
    std::vector<double> counts;
    for (int64_t start = 0; start < count; start += piece) {
        const int64_t length = std::min(piece, count - start);
        counts.assign(values.begin() + start, values.begin() + start + length);
        // The order matters: the dead time formula needs counts that have not been scaled yet, so
        // event size and normalisation follow it.
        if ((correctionBits & 0x20) != 0) {
            clearDisabledChannels(counts);
        }
        if ((correctionBits & 1) != 0) {
            correctDeadTime(counts);
        }
        if ((correctionBits & 2) != 0) {
            correctEventSize(counts);
        }
        if ((correctionBits & 4) != 0) {
            normalize(counts);
        }
        std::transform(counts.begin(), counts.end(), values.begin() + start, toWholeCount);
    }
}

// Zeros move to just below the smallest positive value, which closes the gap at the bottom of the
// range: {0, 5, 9} becomes {4, 5, 9}. A plane whose minimum is not exactly 0, a negative one
// included, is left alone.
void ESpDemImageDataProcessor::raiseZeroMinimum(std::vector<int32_t>& values, int64_t count)
{
    count = std::min(count, static_cast<int64_t>(values.size()));
    if (count <= 0 || *std::min_element(values.begin(), values.begin() + count) != 0) {
        return;
    }
    int32_t aboveZero = largestCount;
    for (int64_t i = 0; i < count; ++i) {
        if (values[static_cast<size_t>(i)] > 0) {
            aboveZero = std::min(aboveZero, values[static_cast<size_t>(i)]);
        }
    }
    std::replace(values.begin(), values.begin() + count, 0, aboveZero - 1);
}

void ESpDemImageDataProcessor::deliverPlane(const std::vector<int32_t>& values, int64_t)
{
    demProcessedData->setWidth(width);
    demProcessedData->setHeight(height);
    if (owner != nullptr) {
        owner->convertToColorIndices(width, height, values, demProcessedData->getImageData2(),
                                     demProcessedData->isFwdDownIncomplete());
    }
}

int ESpDemImageDataProcessor::computePlane(const int32_t* values, int count, bool readChannelCount)
{
    // Replaces the count that the parameters may have given. With 1 the values are taken as
    // already summed: sumChannels passes them through and the channel-wise corrections use their
    // first factor for each value.
    channelCount = 1;
    if (readChannelCount) {
        channelCount = getChannelCount();
        if (channelCount < 1) {
            fail(L"channel count = 0", 151, __FILE__, L"Missing channel definition");
        }
    }
    selectedPlaneCount = countSelectedPlanes();
    setEntryCount = static_cast<int32_t>(setEntries.size());
    selectedFirstEntry = findSelectedFirstEntry();
    const Base::String fileName = demBricklet != nullptr && demBricklet->getChunkBricklet() != nullptr
        ? demBricklet->getFileName()
        : Base::String(L"<unknown>");
    // An unusable size or a selection without planes is logged and returns 0 before the processed
    // data is changed; it does not throw.
    if (width < 1 || height < 1 || selectedPlaneCount < 1) {
        BASE_ERRLOG(L"Main", Base::Error,
                    Base::String(L"Error calculating SEM-SAM display data for >") + fileName + L"<; " +
                        L"probably loaded incompatible data sets.");
        return 0;
    }
    // The sizes come from the file: checked against the bricklet's data before anything is allocated.
    // Sides near 2^31 and a few planes overflow 64 bits, so the product is taken with a check.
    const int64_t positions = static_cast<int64_t>(width) * height;
    int64_t setSize = 0;
    const bool overflows = __builtin_mul_overflow(positions, static_cast<int64_t>(channelCount), &setSize) ||
        __builtin_mul_overflow(setSize, static_cast<int64_t>(selectedPlaneCount), &setSize);
    const int32_t declared =
        demBricklet != nullptr && demBricklet->getChunkBricklet() != nullptr ? demBricklet->getMaxDataItemCount() : 0;
    // The declared item count is the limit if there is one, otherwise the number of values passed
    // in. A map of 256 by 256 with 3 planes and 1 channel needs 196608 values.
    const int64_t limit = declared > 0 ? declared : std::max(count, 0);
    if (overflows || setSize > limit || positions > limit) {
        const std::wstring size =
            overflows ? L"more than " + std::to_wstring(std::numeric_limits<int64_t>::max()) : std::to_wstring(setSize);
        fail(Base::String(L"Set of ") + Base::String(size) + L" values larger than the " +
                 Base::String(std::to_wstring(limit)) + L" values of the bricklet",
             __LINE__, __FILE__, L"Internal data error");
    }
    std::vector<int32_t> setValues(static_cast<size_t>(setSize), largestCount);
    PBSetHandler<int32_t> handler(energyLoop, selectedPlaneCount, setEntryCount, peakEnergy, background1Energy,
                                  background2Energy, height, width);
    int32_t kinds = 0;
    for (int plane : getSetPlanes(selectedSet)) {
        // One bit per plane kind: the peak and the second background, planes 0 and 2, give 1 + 4 =
        // 5.
        kinds |= plane >= 0 && plane < 3 ? 1 << plane : 0;
    }
    handler.setPlaneKinds(kinds);
    handler.extractSetValues(values, std::max(count, 0), setValues, selectedFirstEntry, channelCount);
    // Read right after the extraction, because the same getter is read again for the plane after
    // calculate.
    int64_t valid = handler.getResultCount();
    if (demProcessedData->isFullProcessing()) {
        applyCorrections(setValues, valid);
    }
    // Has to follow the corrections, which need one value per channel. From here on valid counts
    // summed values.
    valid = sumChannels(setValues, valid);
    std::vector<int32_t> plane(static_cast<size_t>(positions), largestCount);
    handler.calculate(setValues, valid, plane, displayMode);
    // The set values are done with before the plane is delivered.
    std::vector<int32_t>().swap(setValues);
    // Comes before the marker is chosen, as the marker depends on the minimum that this leaves.
    raiseZeroMinimum(plane, positions);
    const int64_t computed = handler.getResultCount();
    if (computed != positions) {
        auto smallest = std::min_element(plane.begin(), plane.end());
        if (*smallest == std::numeric_limits<int32_t>::min()) {
            // One below the smallest value must exist.
            std::replace(plane.begin(), plane.end(), *smallest, *smallest + 1);
        }
        const int32_t marker = *smallest - 1;
        // Positions that were not computed get the marker, one below the smallest value: 40 gives
        // 39. The start is capped so that a count above the number of positions fills nothing.
        std::fill(plane.begin() + std::min(computed, positions), plane.end(), marker);
        // Set before the delivery, since deliverPlane passes this flag on to the colour
        // conversion.
        demProcessedData->setFwdDownIncomplete(true);
    }
    deliverPlane(plane, positions);
    return static_cast<int>(computed);
}

}  // namespace Main
