/*
 * Reduces volume data, a spectrum at each grid position, to slice images and sample spectra for up
 * to four scan directions. The size and directions of the grid come from the table sets of the
 * spectroscopy axis, which list the clocks of the other two axes at which spectra were taken.
 * processData converts the values to integers, cuts the slices, then the spectra, and writes both
 * to the record. extractSlices has to run before the images are created, because it leaves the
 * slice size in the record, from where processData reads it back.
 */
#include "PlugIns/Utilities/Processors/VolumeCITSBrickletDataProcessor.h"

#include <algorithm>
#include <limits>

namespace PlugIn {

namespace {

// Direction i fills slice i and curves 2i and 2i + 1, so this order fixes which slot of the record
// each result lands in.
const int32_t volumeDirections[4] = {DirectionFwdUp, DirectionBwdUp, DirectionFwdDown, DirectionBwdDown};

}  // namespace

VolumeCITSBrickletDataProcessor::VolumeCITSBrickletDataProcessor(Kestrelle::Session* session,
                                                                 ProcessedBrickletData* record)
    : BrickletDataProcessor(session, record, false)
{
}

// Adds up the positions of all usable intervals and derives the directions from where they lie on
// the axis. Intervals that overlap are counted once each, so shared clocks count repeatedly.
// Without a usable interval the count is 0 and the bits stay forward.
void VolumeCITSBrickletDataProcessor::countTablePositions(const Intervals& intervals,
                                                          const Kestrelle::Session::AxisDescriptor& axis,
                                                          int64_t& count, int32_t& bits)
{
    count = 0;
    bits = DirectionForward;
    int64_t largestEnd = std::numeric_limits<int64_t>::min();
    int64_t smallestStart = std::numeric_limits<int64_t>::max();
    for (const auto& interval : intervals) {
        // Counted as the program counts them: start, start + step, ... up to end. A step below 1 or an
        // interval that leaves the axis has no positions. Recordings count clocks from 0 or from 1
        // (the IGOR layout takes a first clock of 1 as the forward grid), so the last clock may be the
        // clock count itself.
        if (interval.step < 1 || interval.start < 0 || interval.stop < interval.start ||
            interval.stop > axis.valueCount) {
            continue;
        }
        // Both ends belong to the interval: start 0, stop 127 and step 2 give 127 / 2 + 1 = 64
        // positions, the last at clock 126.
        count += (static_cast<int64_t>(interval.stop) - interval.start) / interval.step + 1;
        largestEnd = std::max<int64_t>(largestEnd, interval.stop);
        smallestStart = std::min<int64_t>(smallestStart, interval.start);
    }
    // The turning point of a triangular axis is its middle clock. With 256 clocks, 0 to 255 spans
    // both halves, so its 256 positions become 128 per direction; 128 to 255 is backward only, and
    // 1 to 128 is still forward only. The test for a count above 0 keeps the start values of
    // largestEnd and smallestStart out of the comparison.
    if (axis.triangular && count > 0) {
        const int64_t half = axis.valueCount / 2;
        if (largestEnd > half && smallestStart < half) {
            count /= 2;
            bits = DirectionForward | DirectionBackward;
        } else if (largestEnd > half) {
            bits = DirectionBackward;
        }
    }
}

Kestrelle::Session::AxisDescriptor VolumeCITSBrickletDataProcessor::setUpDirections(DirectionImageSet& set)
{
    std::vector<std::wstring> names;
    const auto axes = readAxisChain(3, "VolumeCITSBrickletDataProcessor", &names);
    const auto tables = getSession()->getAxisTableSets(getBricklet(), names[0]);
    const auto intervalsOf = [&](const std::wstring& name) {
        const auto found = tables.find(name);
        // An axis without a table gets no intervals and thus 0 positions, which makes the grid
        // empty.
        return found == tables.end() ? Intervals() : found->second;
    };
    int64_t points = 0, lines = 0;
    int32_t horizontal = 0, vertical = 0;
    countTablePositions(intervalsOf(names[1]), axes[1], points, horizontal);
    countTablePositions(intervalsOf(names[2]), axes[2], lines, vertical);
    const auto toInt = [](int64_t value) {
        return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
    };
    // Both axes report their directions in the same two low bits; the shift moves the vertical
    // ones above the horizontal ones. Horizontal 3 and vertical 1 give 3 | 4 = 7.
    set.setFlags(horizontal | (vertical << 2));
    set.setPointsPerLine(toInt(points));
    set.setLineCount(toInt(lines));
    return axes[0];
}

void VolumeCITSBrickletDataProcessor::processData(const std::vector<double>& data)
{
    readAxisChain(3, "VolumeCITSBrickletDataProcessor");
    std::vector<int32_t> values(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        values[i] = Processing::truncateToInt(data[i]);
    }
    std::vector<int32_t> slices[4];
    extractSlices(values, slices);
    std::vector<int32_t> curves[8];
    extractSpectra(values, curves);

    ProcessedBrickletData& record = *getRecord();
    // Starts as an inverted range, so the first value replaces both ends. The same pair goes
    // through all eight calls, which gives the curves one common range.
    int32_t minimum = std::numeric_limits<int32_t>::max();
    int32_t maximum = std::numeric_limits<int32_t>::min();
    for (int i = 0; i < 8; ++i) {
        makeCurvePoints(curves[i], record.getPointList(i), minimum, maximum);
    }
    record.setMinimum(minimum);
    record.setMaximum(maximum);

    const int32_t w = record.getSliceWidth();
    const int32_t h = record.getSliceHeight();
    const bool incomplete = static_cast<int64_t>(w) * h != 0;
    for (int i = 0; i < 4; ++i) {
        createImageData(w, h, slices[i], record.getImageData(i), incomplete);
    }
}

void VolumeCITSBrickletDataProcessor::extractSlices(const std::vector<int32_t>& values, std::vector<int32_t> slices[4])
{
    // Starting at the slice index and moving on by one whole spectrum per cell picks the same
    // sweep point at every position: with 200 clocks, index 0 uses values 0, 200, 400 and so on.
    // The index is capped at the data size so that the remaining length cannot become negative.
    const size_t offset = std::min<size_t>(static_cast<size_t>(_sliceIndex), values.size());
    DirectionImageSet set(values.data() + offset, static_cast<int32_t>(values.size() - offset));
    const auto spectroscopy = setUpDirections(set);
    const int32_t w = set.getPointsPerLine();
    const int32_t h = set.getLineCount();
    const int64_t cells = static_cast<int64_t>(w) * h;
    checkSize(cells, values.size());
    for (int i = 0; i < 4; ++i) {
        slices[i].clear();
        if (set.hasDirection(volumeDirections[i])) {
            slices[i].assign(static_cast<size_t>(cells), 0);
            extractDirectionImage(set, slices[i], volumeDirections[i], spectroscopy.valueCount);
        }
    }
    getRecord()->setSliceWidth(w);
    getRecord()->setSliceHeight(h);
}

// Takes the first spectrum of each direction present. Curve 2i gets the first half of the sweep
// and curve 2i + 1 the second; the latter stays empty unless the sweep is triangular, as do both
// curves of an absent direction.
void VolumeCITSBrickletDataProcessor::extractSpectra(const std::vector<int32_t>& values, std::vector<int32_t> curves[8])
{
    for (int i = 0; i < 8; ++i) {
        curves[i].clear();
    }
    DirectionImageSet set(values.data(), static_cast<int32_t>(values.size()));
    const auto spectroscopy = setUpDirections(set);
    const int64_t clocks = std::max(spectroscopy.valueCount, 0);
    // A mirrored sweep of 200 clocks gives two curves of 100 points, while clocks keeps the full
    // 200 for finding where a direction starts.
    const int64_t n = spectroscopy.triangular ? static_cast<int64_t>(clocks * 0.5) : clocks;
    checkSize(n, values.size());
    const bool ascending = spectroscopy.physicalIncrement > 0.0;
    for (int i = 0; i < 4; ++i) {
        if (!set.hasDirection(volumeDirections[i])) {
            continue;
        }
        curves[2 * i].assign(static_cast<size_t>(n), 0);
        extractSpectrum(set, volumeDirections[i], 1, n, clocks, curves[2 * i], ascending);
        if (spectroscopy.triangular) {
            curves[2 * i + 1].assign(static_cast<size_t>(n), 0);
            extractSpectrum(set, volumeDirections[i], 2, n, clocks, curves[2 * i + 1], ascending);
        }
    }
}

// Finds the direction's first value, then copies up to n values into the curve, from the back if
// the physical value falls during the sweep.
void VolumeCITSBrickletDataProcessor::extractSpectrum(const DirectionImageSet& set, int32_t direction, int half,
                                                      int64_t n, int64_t clocks, std::vector<int32_t>& curve,
                                                      bool ascending)
{
    using Processing::multiplySaturated;
    const int64_t p = std::max(set.getPointsPerLine(), 0);
    const int64_t l = std::max(set.getLineCount(), 0);
    // One direction occupies points * lines * clocks values, and the directions follow one
    // another. With a 10 by 10 grid and 200 clocks that is 20000, so fwd-down starts at 40000 when
    // bwd-up was recorded and at 20000 when not; its second half of 100 points begins 100 later.
    // Products that overflow saturate, which puts r past the data, and the loop below then copies
    // nothing.
    const int64_t scan = multiplySaturated(multiplySaturated(p, l), clocks);
    int64_t r = 0;
    switch (direction) {
    case DirectionBwdUp: r = scan; break;
    case DirectionFwdDown: r = set.hasBwdUp() ? multiplySaturated(scan, 2) : scan; break;
    case DirectionBwdDown: r = multiplySaturated(scan, 3); break;
    default: break;
    }
    if (half == 2) {
        r = r > std::numeric_limits<int64_t>::max() - n ? std::numeric_limits<int64_t>::max() : r + n;
    }
    const int64_t count = std::max(set.getValueCount(), 0);
    // Clipped only now, because the offset of the second half above needs the unclipped length.
    n = std::min<int64_t>(n, static_cast<int64_t>(curve.size()));
    int32_t minimum = std::numeric_limits<int32_t>::max();
    int64_t index = ascending ? 0 : n - 1;
    int64_t filled = 0;
    while (index >= 0 && index < n && r < count) {
        const int32_t value = set.getRaw()[r];
        curve[static_cast<size_t>(index)] = value;
        minimum = std::min(minimum, value);
        index += ascending ? 1 : -1;
        ++r;
        ++filled;
    }
    // The indices without a value get the smallest value found.
    for (int64_t i = filled; i < n; ++i) {
        // Gaps lie at the end the loop had not reached. With n = 4, a falling sweep and only 10,
        // 20, 30 available, indices 3, 2 and 1 are filled and index 0 gets 10.
        curve[static_cast<size_t>(ascending ? i : n - 1 - i)] = minimum;
    }
}

}  // namespace PlugIn
