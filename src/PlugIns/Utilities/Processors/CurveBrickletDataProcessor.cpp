/*
 * Turns the values of a one-axis bricklet into one or two point lists in the record. processData
 * checks the axis chain, truncates the values to int32, splits them by sweep, makes negated points
 * with a common range, and flips the curves last, because the flip needs the range of both.
 */
#include "PlugIns/Utilities/Processors/CurveBrickletDataProcessor.h"

#include "PlugIns/Utilities/Thumbnails/PlugInImaging.h"

#include "Main/Imaging/Drawing/ThumbnailDrawing.h"

#include <limits>

namespace PlugIn {

CurveBrickletDataProcessor::CurveBrickletDataProcessor(Kestrelle::Session* session, ProcessedBrickletData* record)
    : BrickletDataProcessor(session, record, false)
{
}

void CurveBrickletDataProcessor::splitForwardBackward(const std::vector<int32_t>& values, size_t count,
                                                      const Kestrelle::Session::AxisDescriptor& axis,
                                                      std::vector<int32_t>& forward, std::vector<int32_t>& backward)
{
    forward.clear();
    backward.clear();
    const int64_t clocks = std::max(axis.valueCount, 0);
    // A triangular axis counts both sweeps, so each curve gets half: 8 clocks give 4 points each,
    // and 7 give 3, leaving the last value unused.
    const int64_t n = axis.triangular ? static_cast<int64_t>(clocks * 0.5) : clocks;
    checkSize(n, values.size());
    forward.assign(static_cast<size_t>(n), 0);
    if (axis.triangular) {
        backward.assign(static_cast<size_t>(n), 0);
    }
    // Written as a negation so that an increment of 0 or NaN also counts as descending.
    const bool descending = !(axis.physicalIncrement > 0.0);
    count = std::min(count, values.size());
    size_t next = 0;
    for (int64_t i = 0; i < n && next < count; ++i) {
        forward[static_cast<size_t>(descending ? n - 1 - i : i)] = values[next++];
    }
    if (axis.triangular) {
        for (int64_t i = 0; i < n && next < count; ++i) {
            // The return sweep runs against the first, so the index rule is reversed. With n = 4
            // and an ascending axis, values[4] goes to backward[3] and values[7] to backward[0].
            backward[static_cast<size_t>(descending ? i : n - 1 - i)] = values[next++];
        }
    }
}

void CurveBrickletDataProcessor::processData(const std::vector<double>& data)
{
    const auto axes = readAxisChain(1, "CurveBrickletDataProcessor");
    std::vector<int32_t> values(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        values[i] = Processing::truncateToInt(data[i]);
    }
    std::vector<int32_t> forward, backward;
    splitForwardBackward(values, values.size(), axes[0], forward, backward);

    ProcessedBrickletData& record = *getRecord();
    // Starting from the opposite extremes lets the first point set both ends.
    int32_t minimum = std::numeric_limits<int32_t>::max();
    int32_t maximum = std::numeric_limits<int32_t>::min();
    makeCurvePoints(forward, record.getPointList0(), minimum, maximum);
    makeCurvePoints(backward, record.getPointList1(), minimum, maximum);
    record.setMinimum(minimum);
    record.setMaximum(maximum);

    // A decreasing transfer function turns the curves upside down.
    if (applyTransferFunction(maximum) < applyTransferFunction(minimum)) {
        // The sum is the constant of a reflection that maps the range onto itself: for 10 to 30 it
        // is 40, so 10 and 30 change places.
        const double axis = static_cast<double>(maximum) + static_cast<double>(minimum);
        for (int list = 0; list < 2; ++list) {
            if (!record.getPointList(list).isEmpty()) {
                Main::addCurve(record.getPointList(list), axis);
            }
        }
    }
}

}  // namespace PlugIn
