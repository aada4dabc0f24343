/*
 * Averages spectroscopy curves position by position, leaving out the values that a broken-off
 * sweep did not measure. processData reads all curves of the list and builds the average from
 * scratch; addToAverage folds one further curve into the result held in point lists 0 and 1, so it
 * needs an earlier processData run. The missing counts travel through the processed data: they are
 * set to 0 before a curve is read and picked up right after it. Both methods turn forward and
 * backward sweep about one common range.
 */
#include "Main/Processing/SpsCurveBrickletDataProcessor.h"

#include "Main/Processing/LoadedBricklet.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace Main {

namespace {

// One split curve and the positions it measured: a positive missing count leaves its tail
// unmeasured, a negative one its head (the split fills them in the direction of the sweep).
struct SplitCurve {
    std::vector<int32_t> forward;
    std::vector<int32_t> backward;
    int32_t missingForward = 0;
    int32_t missingBackward = 0;
};

// Tells whether position k holds a measured value. With length 10, a missing count of 3 makes 0 to
// 6 measured and -3 makes 3 to 9; a count of 12 is cut to 10 and leaves none. The absolute value
// is taken in 64 bits because the smallest int32_t has no positive counterpart in 32.
bool measured(size_t k, size_t length, int32_t missing)
{
    const size_t gap = static_cast<size_t>(std::min<int64_t>(std::llabs(missing), static_cast<int64_t>(length)));
    return k < length && (missing >= 0 ? k < length - gap : k >= gap);
}

// Averages one sweep over all curves; the list must not be empty, as the first curve sets the
// length of the result. Curves that are shorter add nothing beyond their end, and longer ones are
// cut.
std::vector<double> averageSweep(const std::vector<SplitCurve>& curves, bool forward)
{
    const auto sweep = [forward](const SplitCurve& c) -> const std::vector<int32_t>& {
        return forward ? c.forward : c.backward;
    };
    const auto missing = [forward](const SplitCurve& c) { return forward ? c.missingForward : c.missingBackward; };
    const size_t length = sweep(curves.front()).size();
    const double n = static_cast<double>(curves.size());
    std::vector<double> sums(length, 0.0);
    for (size_t k = 0; k < length; ++k) {
        double measuredSum = 0.0;
        double filledSum = 0.0;
        int measuredCount = 0;
        for (const SplitCurve& curve : curves) {
            const std::vector<int32_t>& values = sweep(curve);
            if (k >= values.size()) {
                continue;
            }
            // Both sums run side by side because it is known only after the last curve which one
            // counts. With measured values 6 and 9 and a filled 30 the result is 7.5; had none of
            // the three been measured, it would be 45 / 3 = 15.
            filledSum += static_cast<double>(values[k]) / n;
            if (measured(k, values.size(), missing(curve))) {
                measuredSum += values[k];
                ++measuredCount;
            }
        }
        sums[k] = measuredCount > 0 ? measuredSum / measuredCount : filledSum;
    }
    return sums;
}

// Truncation toward zero into 32 bits, saturated for values beyond them.
int32_t truncated(double value)
{
    // Only NaN differs from itself. It has to be caught first, because it passes both range tests
    // below and its conversion to an integer is undefined.
    if (!(value == value)) {
        return 0;
    }
    const double t = std::trunc(value);
    // The limits are compared as doubles before the cast, since casting a value outside the 32-bit
    // range is undefined. For values inside it, 2.7 gives 2 and -2.7 gives -2.
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(t);
}

}  // namespace

void SpsCurveBrickletDataProcessor::processData(const int32_t* values, int count)
{
    QVector<Store::BrickletDescriptor*> list = processedData->getBricklets();
    if (list.isEmpty()) {
        list.append(brickletDescriptor);
    }
    std::vector<SplitCurve> curves;
    const Store::ChunkCCS::ChannelDescription* channel = nullptr;
    for (Store::BrickletDescriptor* bricklet : list) {
        if (bricklet == nullptr) {
            continue;
        }
        SplitCurve curve;
        // Reset for each curve, so that the counts copied out below belong to this curve and not
        // to the one before.
        processedData->getMissingForwardPoints() = 0;
        processedData->getMissingBackwardPoints() = 0;
        if (bricklet == brickletDescriptor) {
            // The own bricklet's values were handed in by the caller and need no loading; the
            // other bricklets are loaded just for the time of the split.
            readCurveData(values, count, brickletDescriptor, curve.forward, curve.backward, channel);
        } else {
            const LoadedBricklet loaded(bricklet);
            readCurveData(loaded.getValues(), loaded.getCount(), brickletDescriptor, curve.forward, curve.backward,
                          channel);
        }
        curve.missingForward = processedData->getMissingForwardPoints();
        curve.missingBackward = processedData->getMissingBackwardPoints();
        curves.push_back(std::move(curve));
    }
    // A list of nothing but null entries ends here with point lists, range and variant unchanged.
    if (curves.empty()) {
        return;
    }
    const std::vector<double> forward = averageSweep(curves, true);
    const std::vector<double> backward = averageSweep(curves, false);
    // One pair of limits serves both sweeps, so that a single mirror sum keeps their heights
    // relative to each other.
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();
    toPointList(forward, processedData->getPointList0(), minimum, maximum);
    toPointList(backward, processedData->getPointList1(), minimum, maximum);
    // A single curve keeps its missing counts, as its gap is still a gap in the result. In an
    // average of several curves the counts left over would describe only the last one read.
    if (curves.size() > 1) {
        processedData->getMissingForwardPoints() = 0;
        processedData->getMissingBackwardPoints() = 0;
    }
    processedData->setMinimumValue(minimum);
    processedData->setMaximumValue(maximum);
    if (toPhysicalValue(maximum, *channel) - toPhysicalValue(minimum, *channel) < 0) {
        if (!processedData->getPointList0().isEmpty()) {
            mirrorPointList(processedData->getPointList0(), minimum + maximum);
        }
        if (!processedData->getPointList1().isEmpty()) {
            mirrorPointList(processedData->getPointList1(), minimum + maximum);
        }
    }
    // Null entries are not counted, so this can be less than the size of the list.
    processedData->setVariant(static_cast<int32_t>(curves.size()));
}

void SpsCurveBrickletDataProcessor::addToAverage(Store::BrickletDescriptor* bricklet)
{
    if (bricklet == nullptr) {
        return;
    }
    std::vector<int32_t> forward;
    std::vector<int32_t> backward;
    const Store::ChunkCCS::ChannelDescription* channel = nullptr;
    // A complete curve records no missing points: counts of an earlier curve must not stay.
    processedData->getMissingForwardPoints() = 0;
    processedData->getMissingBackwardPoints() = 0;
    {
        const LoadedBricklet loaded(bricklet);
        readCurveData(loaded.getValues(), loaded.getCount(), brickletDescriptor, forward, backward, channel);
    }
    // The list already contains the new bricklet, so n is the number of curves after the fold. The
    // lower bound of 1 avoids a division by zero for an empty list; the new curve then replaces
    // the average where it was measured.
    const double n = std::max(processedData->getBricklets().size(), 1);
    auto fold = [&](std::vector<int32_t>& sweep, const QVector<QPointF>& average, int32_t missing, int line) {
        const int64_t length = average.size();
        // The gap is limited to the length, so a count beyond it leaves no measured position and
        // the whole old average is kept.
        const int64_t gap = std::min<int64_t>(std::llabs(missing), length);
        // The positions the new curve measured: a negative count leaves its head unmeasured (the split
        // filled it walking down), a positive one its tail.
        const int64_t first = missing < 0 ? gap : 0;
        const int64_t end = missing < 0 ? length : length - gap;
        // The sweep's own size also bounds the loop, because the two lengths are compared only
        // afterwards.
        for (int64_t i = first; i < end && i < static_cast<int64_t>(sweep.size()); ++i) {
            const double y = average[static_cast<int>(i)].y();
            const double x = -static_cast<double>(sweep[static_cast<size_t>(i)]);
            // The running mean needs no earlier curves: with an average of 4 over two curves and x
            // = 10 as the third, 4 + (10 - 4) / 3 = 6, the same as (4 + 4 + 10) / 3. It is formed
            // on the negated value and negated back for the sweep.
            sweep[static_cast<size_t>(i)] = truncated(-(y + (x - y) / n));
        }
        // A curve of another length cannot be averaged. The exception leaves point lists and range
        // as they were, since they are replaced only after both folds. The check must also precede
        // keepAverage, which writes up to the average's length.
        if (static_cast<int64_t>(sweep.size()) != length) {
            BASE_TRACE(L"Main", Base::Error,
                       Base::String(L"Destination buffer to short") + L" - line " +
                           Base::String(std::to_wstring(line)) + L" in " + sourceFileName(__FILE__));
            BASE_ERRLOG(L"Main", Base::Error, L"Internal data error");
            throw Base::Exception(L"Internal data error");
        }
        // Where the new curve has no values, the old average stays.
        const auto keepAverage = [&](int64_t from, int64_t to) {
            for (int64_t i = from; i < to; ++i) {
                sweep[static_cast<size_t>(i)] = truncated(-average[static_cast<int>(i)].y());
            }
        };
        // At most one of these two ranges has entries: first is 0 for a count of 0 or more, and
        // end equals the length for a negative one.
        keepAverage(0, first);
        keepAverage(end, length);
    };
    // The last argument appears only in the trace text, where it tells the forward fold from the
    // backward one.
    fold(forward, processedData->getPointList0(), processedData->getMissingForwardPoints(), 185);
    fold(backward, processedData->getPointList1(), processedData->getMissingBackwardPoints(), 198);
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();
    QVector<QPointF> newForward;
    QVector<QPointF> newBackward;
    toPointList(forward, newForward, minimum, maximum);
    toPointList(backward, newBackward, minimum, maximum);
    if (toPhysicalValue(processedData->getMaximum(), *channel) -
            toPhysicalValue(processedData->getMinimum(), *channel) <
        0) {
        if (!processedData->getPointList0().isEmpty()) {
            mirrorPointList(newForward, minimum + maximum);
        }
        if (!processedData->getPointList1().isEmpty()) {
            mirrorPointList(newBackward, minimum + maximum);
        }
    }
    processedData->getPointList0() = newForward;
    processedData->getPointList1() = newBackward;
    processedData->setMinimumValue(minimum);
    processedData->setMaximumValue(maximum);
    // The reading above left the new curve's counts here, but the gap has been filled from the old
    // average.
    processedData->getMissingForwardPoints() = 0;
    processedData->getMissingBackwardPoints() = 0;
}

}  // namespace Main
