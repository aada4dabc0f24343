/*
 * Turns detector snapshots into an image with one row per curve, a list of single spectra and
 * their mean as a point list. The constructor resolves the channel and its three nested axes, and
 * a failure there is kept until a run throws it. A run takes one of two paths: a single snapshot
 * per curve is corrected, sorted and repaired channel by channel, while several snapshots per
 * curve are stitched into one spectrum first. Both paths leave rows of rowLength values in
 * working, from which the image, the spectra and the mean are made.
 */
#include "Main/Processing/ESpSnapshotBrickletDataProcessor.h"

#include "Main/Processing/ESpSpectraDataProcessor.h"

#include "Base/Core/Exception.h"
#include "Base/ESpectroscopy/DeadChannelHandler.h"
#include "Base/ESpectroscopy/StitchDataMerger.h"
#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Main {

namespace {

// Half up to the nearest whole number, saturated to 32 bits (a NaN becomes 0).
int32_t roundToCount(double value)
{
    // A NaN is the one value that differs from itself; it has to go first because the comparisons
    // below would all be false for it and the cast would be undefined.
    if (!(value == value)) {
        return 0;
    }
    // 2.5 becomes 3 and -2.5 becomes -2. The limits are tested before the cast, since converting a
    // double outside the 32-bit range is undefined.
    const double rounded = std::floor(value + 0.5);
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(rounded);
}

// Cuts the leading and trailing values off each row and joins what is left; an incomplete last row
// is cut in the same places. With rows of 5, one value off each end and 7 values, indices 1 to 3
// stay from the first row and index 6 from the rest. Gaps that use up the whole row give an empty
// result.
template <typename T> std::vector<T> trimmedRows(int32_t leading, const std::vector<T>& values, int32_t trailing,
                                                 int32_t rowLength)
{
    std::vector<T> result;
    if (rowLength <= 0 || leading < 0 || trailing < 0 || static_cast<int64_t>(leading) + trailing >= rowLength) {
        return result;
    }
    const size_t r = static_cast<size_t>(rowLength);
    const size_t l = static_cast<size_t>(leading);
    const size_t end = r - static_cast<size_t>(trailing);
    const size_t rows = values.size() / r;
    const size_t rest = values.size() % r;
    // The sizes are unsigned, so the rest is counted only when it reaches past the leading gap;
    // otherwise the subtraction would wrap to a huge number.
    result.reserve(rows * (end - l) + (rest > l ? std::min(rest, end) - l : 0));
    for (size_t row = 0; row < rows; ++row) {
        result.insert(result.end(), values.begin() + static_cast<std::ptrdiff_t>(row * r + l),
                      values.begin() + static_cast<std::ptrdiff_t>(row * r + end));
    }
    if (rest > l) {
        result.insert(result.end(), values.begin() + static_cast<std::ptrdiff_t>(rows * r + l),
                      values.begin() + static_cast<std::ptrdiff_t>(rows * r + std::min(rest, end)));
    }
    return result;
}

}  // namespace

ESpSnapshotBrickletDataProcessor::ESpSnapshotBrickletDataProcessor(ProcessedBrickletData* data)
    : ImageBrickletDataProcessor(data)
{
    // The factory never throws: a missing link is logged now and reported by each run.
    auto missing = [this](const wchar_t* text, int line) {
        m_setupFailure = locate(text, line, __FILE__);
        BASE_ERRLOG(L"Main", Base::Error, m_setupFailure);
    };
    // The order of the tests matters: the descriptor and its chunk bricklet are checked before the
    // lookup in the last operand uses them, and that operand also sets the member.
    if (brickletDescriptor == nullptr || brickletDescriptor->getChunkBricklet() == nullptr ||
        (channelDataDescription = brickletDescriptor->getChannelDataDescription(
             brickletDescriptor->getChunkBricklet()->getChannelDataID())) == nullptr) {
        missing(L"BrickletDataProcessor: Channel data description missing ", 39);
        return;
    }
    channelDescription = brickletDescriptor->getChannelDescription(channelDataDescription->m_masterChannelID);
    if (channelDescription == nullptr) {
        missing(L"BrickletDataProcessor: Channel description missing ", 44);
        return;
    }
    // The axes are nested through their master axis: channels within a snapshot, snapshots within
    // a curve, then the curves. A null at one level is passed on to the next, so the test of
    // curveAxis covers all three.
    channelAxis = brickletDescriptor->getAxisDescription(channelDescription->m_masterAxisID);
    snapshotAxis = channelAxis != nullptr ? brickletDescriptor->getAxisDescription(channelAxis->m_masterAxisID)
                                          : nullptr;
    curveAxis = snapshotAxis != nullptr ? brickletDescriptor->getAxisDescription(snapshotAxis->m_masterAxisID)
                                        : nullptr;
    if (curveAxis == nullptr) {
        // The axes found so far are dropped too, so that the three are either all set or all null
        // after this step.
        channelAxis = nullptr;
        snapshotAxis = nullptr;
        missing(L"BrickletDataProcessor: Axis description missing ", 59);
        return;
    }
    curveCount = curveAxis->m_numberOfClocks;
}

std::vector<int32_t> ESpSnapshotBrickletDataProcessor::trimRows(int32_t leading, std::vector<int32_t> values,
                                                                int32_t trailing, int32_t rowLength)
{
    return trimmedRows(leading, values, trailing, rowLength);
}

std::vector<double> ESpSnapshotBrickletDataProcessor::trimRows(int32_t leading, std::vector<double> values,
                                                               int32_t trailing, int32_t rowLength)
{
    return trimmedRows(leading, values, trailing, rowLength);
}

void ESpSnapshotBrickletDataProcessor::processData(const int32_t* values, int count)
{
    // The list is emptied here and not in processSnapshots, which appends; calling that method
    // repeatedly therefore collects the spectra of several bricklets.
    spectra.clear();
    processSnapshots(values, count);
}

void ESpSnapshotBrickletDataProcessor::processSnapshots(const int32_t* values, int count)
{
    // This must come before any use of the descriptions and axes, which may be null after a failed
    // setup.
    if (!m_setupFailure.empty()) {
        throw Base::Exception(m_setupFailure);
    }
    // A combination processes one bricklet after another: each records its own missing points.
    processedData->getMissingForwardPoints() = 0;
    ESpSpectraDataProcessor dp(this, processedData);
    dp.readChannelParameters();
    // The variant is a pair of bits: 2 for a threshold and 1 for stitching, so a stitched bricklet
    // with a threshold gets 3.
    int32_t variant = dp.hasThreshold() ? 2 : 0;
    if (channelDataDescription->m_dimensions != 3) {
        fail(L"BrickletDataProcessor: Wrong dimension ", 83, __FILE__);
    }
    BASE_TRACE(L"Main", Base::Info,
               L"BrickletDataProcessor: Get pixmap from 3D data " << L"for >" << getFileName() << L"<");
    const int64_t limit = getDataLimit(count);
    // The corrections work on a copy, as the caller's values are const. A negative count gives an
    // empty copy instead of an invalid range.
    std::vector<int32_t> working(values, values + std::max(count, 0));
    const auto factor = channelDescription->m_transferFunctionParameters.find(L"Factor");
    if (factor != channelDescription->m_transferFunctionParameters.end() && factor->second < 0) {
        for (int32_t& value : working) {
            // The smallest 32-bit number has no positive counterpart, so negating it would
            // overflow; it becomes the largest number instead.
            value = value == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -value;
        }
    }
    const bool full = processedData->isFullProcessing();
    int64_t rowLength = 0;
    int64_t rows = 0;
    int64_t leading = 0;
    int64_t trailing = 0;
    // With fewer than two snapshots there is nothing to merge, and each readout is a row of its
    // own.
    if (snapshotAxis->m_numberOfClocks < 2) {
        // The corrections run on doubles and the result is rounded once at the end, so that
        // rounding errors do not add up from step to step.
        std::vector<double> counts(working.begin(), working.end());
        if (full) {
            dp.correctDeadTime(counts);
            dp.correctEventSize(counts);
            dp.normalize(counts);
        }
        dp.sortChannels(counts);
        std::vector<bool>& flags = dp.getChannelFlags();
        dp.sortChannelFlags(flags);
        // Without flags there is no readout length to divide by. With 10 flags and 25 counts, 25 /
        // 10 * 10 = 20 counts are repaired and the last 5 are left alone.
        if (full && !flags.empty()) {
            // Only whole readouts can be repaired; the values of an incomplete last one stay.
            std::vector<double> whole(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(
                                                                           counts.size() / flags.size() * flags.size()));
            Base::DeadChannelHandler().process(flags, whole);
            std::copy(whole.begin(), whole.end(), counts.begin());
        }
        for (size_t i = 0; i < counts.size(); ++i) {
            working[i] = roundToCount(counts[i]);
        }
        // Disabled channels at both ends are cut off, while those in between stay in the row.
        // Flags of off, off, on, on, off give a leading gap of 2 and a trailing gap of 1.
        const auto firstEnabled = std::find(flags.begin(), flags.end(), true);
        leading = firstEnabled - flags.begin();
        // The gaps never overlap: with every channel disabled the leading gap takes them all.
        trailing = firstEnabled == flags.end() ? 0 : std::find(flags.rbegin(), flags.rend(), true) - flags.rbegin();
        rowLength = channelAxis->m_numberOfClocks;
        rows = curveAxis->m_numberOfClocks;
        // A row is made even without any curve (the mean spectrum): its length alone is bounded too.
        if (rowLength < 0 || rows < 0 || rowLength * std::max<int64_t>(rows, 1) > 4 * limit + 4096) {
            fail(L"BrickletDataProcessor: Snapshot size does not fit the bricklet's data ", __LINE__, __FILE__);
        }
        // The flag list may be longer than the channel axis. Limiting the leading gap first and
        // the trailing gap to what remains keeps the width from going below zero.
        leading = std::min(leading, rowLength);
        trailing = std::min(trailing, rowLength - leading);
    } else {
        BASE_TRACE(L"Main", Base::Info, L"Stitch mode");
        variant |= 1;
        // The cast comes before the multiplication, so the product is formed in 64 bits and cannot
        // overflow.
        const int64_t valuesPerCurve =
            static_cast<int64_t>(channelAxis->m_numberOfClocks) * snapshotAxis->m_numberOfClocks;
        rows = curveAxis->m_numberOfClocks;
        if (valuesPerCurve < 1 || rows < 0 || valuesPerCurve > limit) {
            fail(L"BrickletDataProcessor: Snapshot size does not fit the bricklet's data ", __LINE__, __FILE__);
        }
        const std::vector<double> dispersion = dp.getDispersionFactors();
        // The smallest and largest factor are dereferenced below, which needs at least one element
        // in the list.
        if (dispersion.empty() || dp.getPassEnergy() == 0.0) {
            fail(L"BrickletDataProcessor: Stitching needs dispersion factors and a pass energy ", __LINE__, __FILE__);
        }
        const auto range = std::minmax_element(dispersion.begin(), dispersion.end());
        const uint32_t outputLength = Base::StitchDataMerger::getOutputBufferSize(
            dp.getPassEnergy(), dp.getStartEnergy(), dp.getEndEnergy(), *range.first, *range.second,
            static_cast<uint32_t>(dp.getChannelCount()));
        rowLength = outputLength;
        // The output length follows from energies and not from the number of values, so it is
        // bounded before buffers of that size are made. A limit of 1000 allows 4 * 1000 + 4096 =
        // 8096 values in all rows together.
        if (rowLength < 1 || rowLength * std::max<int64_t>(rows, 1) > 4 * limit + 4096) {
            fail(L"BrickletDataProcessor: Snapshot size does not fit the bricklet's data ", __LINE__, __FILE__);
        }
        const std::vector<bool> flags = dp.getChannelFlags();
        // At least 1, because the length of an incomplete curve is divided by it.
        const size_t readout = std::max<size_t>(flags.size(), 1);
        std::vector<int32_t> merged;
        size_t next = 0;
        for (int64_t curve = 0; curve < rows && next < working.size(); ++curve) {
            // With 300 values per curve, 100 flags and 750 values, two curves are complete and the
            // third takes the remaining 150, of which 150 / 100 * 100 = 100 are merged.
            const size_t take = std::min(static_cast<size_t>(valuesPerCurve), working.size() - next);
            const bool complete = take == static_cast<size_t>(valuesPerCurve);
            // The merger takes whole readouts only.
            const size_t whole = complete ? take : take / readout * readout;
            std::vector<double> input(working.begin() + static_cast<std::ptrdiff_t>(next),
                                      working.begin() + static_cast<std::ptrdiff_t>(next + whole));
            next += take;
            // Less than one readout is left, so there is nothing to merge and the row is not
            // begun.
            if (input.empty()) {
                break;
            }
            std::vector<double> output(outputLength, 0.0);
            Base::StitchDataMerger merger(flags, dp.getDetectorEnergyRange(), dp.getStartEnergyParameter(),
                                          dp.getFirstSnapshotCentreEnergy(), dp.getSnapshotStepEnergy(),
                                          dp.getPassEnergy(), dp.getNormalizationFactors(), dispersion);
            // An incomplete curve is not the last block of its pass: the merger then tells how far
            // the snapshots taken so far completed the spectrum.
            merger.process(&input, &output, complete);
            // A complete curve adds its whole output. An incomplete one adds just the finished
            // part, which leaves the last row of working short; the count of missing points below
            // relies on that.
            const size_t keep =
                complete ? output.size()
                         : std::min<size_t>(merger.getEndIndexOfCompletelyProcessedData(), output.size());
            for (size_t i = 0; i < keep; ++i) {
                merged.push_back(roundToCount(output[i]));
            }
            if (!complete) {
                break;
            }
        }
        // From here on working holds stitched spectra instead of raw readouts. The normalisation
        // factors already went into the merger, so dead time and event size are the corrections
        // left to do.
        working.swap(merged);
        if (full) {
            std::vector<double> counts(working.begin(), working.end());
            dp.correctDeadTime(counts);
            dp.correctEventSize(counts);
            for (size_t i = 0; i < counts.size(); ++i) {
                working[i] = roundToCount(counts[i]);
            }
        }
    }
    // Without stitching the data count as a full row, so missing points are recorded for stitched
    // spectra alone.
    const int64_t dataLength = snapshotAxis->m_numberOfClocks < 2 ? rowLength : static_cast<int64_t>(working.size());
    const int64_t width = rowLength - leading - trailing;
    processedData->setWidth(static_cast<int32_t>(width));
    processedData->setHeight(static_cast<int32_t>(rows));
    const int32_t r = static_cast<int32_t>(rowLength);
    const int32_t l = static_cast<int32_t>(leading);
    const int32_t t = static_cast<int32_t>(trailing);
    // With every channel disabled the width is 0 and no image is made, but the width and height
    // above are still set.
    if (width > 0 && rows > 0) {
        const std::vector<int32_t> imageValues = trimRows(l, working, t, r);
        DirectionImageSet set(imageValues.data(), static_cast<int32_t>(imageValues.size()));
        std::vector<int32_t> image;
        fillForwardUpImage(set, static_cast<int32_t>(width), static_cast<int32_t>(rows), image);
        convertToColorIndices(static_cast<int32_t>(width), static_cast<int32_t>(rows), image,
                              processedData->getImageData0(), processedData->isFwdUpIncomplete());
    }
    // The buffer is reused from row to row, so a short last row keeps the previous row's values
    // behind its end, or zeros when it is the first row. The test of rowLength also prevents a
    // step of 0, which would never end the loop.
    std::vector<double> buffer(static_cast<size_t>(rowLength), 0.0);
    for (size_t start = 0; rowLength > 0 && start < working.size(); start += static_cast<size_t>(rowLength)) {
        const size_t end = std::min(working.size(), start + static_cast<size_t>(rowLength));
        std::copy(working.begin() + static_cast<std::ptrdiff_t>(start),
                  working.begin() + static_cast<std::ptrdiff_t>(end), buffer.begin());
        spectra.push_back(trimRows(l, buffer, t, r));
    }
    std::vector<double> mean(static_cast<size_t>(rowLength), 0.0);
    // The mean covers all spectra in the list, including those that earlier calls appended.
    const double n = static_cast<double>(spectra.size());
    for (const std::vector<double>& spectrum : spectra) {
        // Spectra from an earlier call may have another length, so the sum stops at the shortest
        // of the spectrum, the current width and the mean.
        const size_t used = std::min<size_t>(spectrum.size(), static_cast<size_t>(std::max<int64_t>(width, 0)));
        for (size_t i = 0; i < used && i < mean.size(); ++i) {
            mean[i] += spectrum[i] / n;
        }
    }
    if (spectra.empty()) {
        // No row at all: no spectrum to show, rather than a line of zeros.
        mean.clear();
    } else if (dataLength < rowLength) {
        // Fewer values than one row: the curve is cut to the measured part and then filled up with
        // its last value. With a row of 500 and 320 values, 180 points are missing and points 320
        // to 499 repeat point 319.
        processedData->getMissingForwardPoints() = static_cast<int32_t>(rowLength - dataLength);
        mean.resize(static_cast<size_t>(dataLength));
        const double last = mean.empty() ? 0.0 : mean.back();
        mean.resize(static_cast<size_t>(rowLength), last);
    }
    QVector<QPointF>& points = processedData->getPointList0();
    points.resize(static_cast<int>(mean.size()));
    double minimum = 0.0;
    double maximum = 0.0;
    for (size_t i = 0; i < mean.size(); ++i) {
        // The curve is shown with its sign reversed, so the minimum belongs to the largest mean
        // count. The first point sets both limits; an empty mean leaves them at 0.
        const double y = -mean[i];
        points[static_cast<int>(i)] = QPointF(static_cast<double>(i), y);
        minimum = i == 0 ? y : std::min(minimum, y);
        maximum = i == 0 ? y : std::max(maximum, y);
    }
    processedData->setMinimumValue(minimum);
    processedData->setMaximumValue(maximum);
    processedData->setVariant(variant);
}

}  // namespace Main
