/*
 * Turns an interleaved measurement into one displacement per channel. process() validates the
 * record, splits the data into one row per channel and hands the rows to the correlation or the
 * fit, which fill a local result vector. The correlation yields lags in samples that still need
 * the step and the scale, whereas the fit delivers values already divided by the scale. Outputs
 * are written after the calculations have succeeded, so a throw on the way leaves the caller's
 * containers as they were.
 */
#include "Base/Smoothing/MCDCalibratorImpl.h"

#include "Base/ESpectroscopy/AlgorithmFailure.h"
#include "Base/Smoothing/CurveShiftFit.h"
#include "Base/Smoothing/SavitzkyGolay.h"
#include "Base/Smoothing/SpectralNumerics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#define CALIBRATOR_FAILURE(message) BASE_ALGORITHM_FAILURE(MCDCalibratorException, (message), (message))

namespace Base {

namespace {

// Rows are padded to the next power of two above their length, which an int must hold.
const double MAX_ROW_LENGTH = 1 << 29;

}  // namespace

MCDCalibratorImpl::MCDCalibratorImpl(const MCDCalibrator::InputData* input)
    : m_input(input), m_channelCount(0), m_pointCount(0), m_step(0.0)
{
}

// Must run before the rows are built, since it also derives the channel and point counts used by
// the other methods.
void MCDCalibratorImpl::checkInput()
{
    const MCDCalibrator::InputData& in = *m_input;
    if (in.inputData == nullptr) {
        CALIBRATOR_FAILURE(L"No input data has been provided.");
    }
    if (in.outputData == nullptr) {
        CALIBRATOR_FAILURE(L"No output data container has been provided");
    }
    const std::size_t channels = in.outputData->size();
    if (channels == 0) {
        CALIBRATOR_FAILURE(L"The output data container size is 0. Please resize it to the number of channels");
    }
    // Whole points count and a remainder is ignored: 13 values for 4 channels give 3 points, and
    // the last value is never read.
    const std::size_t points = in.inputData->size() / channels;
    if (points < 3) {
        CALIBRATOR_FAILURE(L"With less than 3 measurement points the algorithm cannot work properly.");
    }
    // Both limits are tested before the casts below, so neither count can overflow an int.
    if (channels > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !(static_cast<double>(points) < MAX_ROW_LENGTH)) {
        CALIBRATOR_FAILURE(L"The measurement is too large.");
    }
    m_channelCount = static_cast<int>(channels);
    m_pointCount = static_cast<int>(points);
    // Both methods measure every channel against the null channel's row, so there must be one.
    if (in.nullChannelIndex < 0 || in.nullChannelIndex >= m_channelCount) {
        CALIBRATOR_FAILURE(L"The null channel index is invalid.");
    }
    // The correlation results are divided by the scale; the fit refuses a small scale itself.
    if (in.method == 0 && in.scale == 0.0) {
        CALIBRATOR_FAILURE(L"The scale must not be zero.");
    }
}

void MCDCalibratorImpl::process()
{
    checkInput();
    const MCDCalibrator::InputData& in = *m_input;
    const auto channels = static_cast<std::size_t>(m_channelCount);
    // The rows are rebuilt on each run, because the correlation rescales, lengthens and pads them
    // in place.
    m_channels.assign(channels, std::vector<double>(static_cast<std::size_t>(m_pointCount)));
    for (std::size_t c = 0; c < channels; ++c) {
        for (std::size_t p = 0; p < static_cast<std::size_t>(m_pointCount); ++p) {
            // With 4 channels, point 2 of channel 1 comes from index 2 * 4 + 1 = 9.
            m_channels[c][p] = (*in.inputData)[p * channels + c];
        }
    }

    std::vector<double> results;
    try {
        if (in.method == 0) {
            correlateChannels(results);
            for (double& r : results) {
                // A lag of 3 samples with a step of 0.5 and a scale of 10 becomes 0.15. m_step
                // must be read after correlateChannels(), which makes it smaller when it
                // resamples.
                r = r * m_step / in.scale;
            }
        } else {
            fitChannels(results);
        }
    } catch (const SavitzkyGolayException&) {
        // Presents a smoothing failure that escapes the channel analysis as the calibrator's own
        // exception type.
        throw MCDCalibratorException(L"Internal Computation Error: Insufficient Data.");
    }
    // The null channel takes part too: its result is 0 up to here, so it ends up equal to the
    // offset.
    for (double& r : results) {
        r += in.offset;
    }
    *in.outputData = results;
}

// Prepares the rows in a fixed order: optional smoothing, scaling to the range 0 to 1, resampling
// to the minimum point count, and padding. Then it correlates each row with the null channel's.
void MCDCalibratorImpl::correlateChannels(std::vector<double>& results)
{
    const MCDCalibrator::InputData& in = *m_input;
    if (in.smoothChannels) {
        for (std::vector<double>& row : m_channels) {
            try {
                smoothChannel(row);
            } catch (const Exception&) {
                // A row that cannot be smoothed is analysed as it is.
            }
        }
    }
    for (std::vector<double>& row : m_channels) {
        const double lowest = *std::min_element(row.begin(), row.end());
        for (double& v : row) {
            v -= lowest;
        }
        const double highest = *std::max_element(row.begin(), row.end());
        // A row of 2, 4, 6 becomes 0, 2, 4 and then 0, 0.5, 1. A constant row has a highest value
        // of 0 after the subtraction; the factor 0 keeps it at zero and avoids the division.
        const double factor = isAlmostEqual(highest, 0.0, 10) ? 0.0 : 1.0 / highest;
        for (double& v : row) {
            v *= factor;
        }
    }

    int length = m_pointCount;
    m_step = in.stepSize;
    if (m_pointCount < in.minPointCount) {
        // The new spacing divides the old one by a whole number, so every old point is kept.
        const int a = m_pointCount - 1;
        // These are interval counts, one less than the points; a is at least 2 because
        // checkInput() demands 3 points. With 5 points and a minimum of 10, a is 4, b is 9, the
        // quotient rounds up to 3 and the new length is 4 * 3 + 1 = 13.
        const int b = in.minPointCount - 1;
        const double newLength = a * std::ceil(static_cast<double>(b) / a) + 1;
        // Checked before anything is allocated: the padded length must stay an int.
        if (!(newLength < MAX_ROW_LENGTH)) {
            CALIBRATOR_FAILURE(L"The measurement is too large.");
        }
        length = static_cast<int>(newLength);
        for (std::vector<double>& row : m_channels) {
            resampleChannel(row, length);
        }
        // The covered distance stays the same: in that example the step becomes stepSize * 4 / 12,
        // a third of the old one.
        m_step = in.stepSize * a / (length - 1);
    }
    const auto padded = static_cast<std::size_t>(nextPowerOfTwoAbove(length));
    for (std::vector<double>& row : m_channels) {
        // The padding repeats the last value, so a row that does not end at zero gets no
        // artificial drop there.
        row.resize(padded, row.back());
    }

    const auto channels = static_cast<std::size_t>(m_channelCount);
    results.assign(channels, 0.0);
    // The pairs are collected locally and copied out after the loop, so a channel that throws
    // leaves matchInfo untouched.
    MatchPairs pairs(channels, std::make_pair(0.0, 0.0));
    const CorrelationLagFinder finder;
    const auto reference = static_cast<std::size_t>(in.nullChannelIndex);
    for (std::size_t c = 0; c < channels; ++c) {
        if (c == reference) {
            // The null channel is not compared with itself and keeps the result 0 and the pair (0,
            // 0).
            continue;
        }
        double peak = 0.0;
        double minimum = 0.0;
        results[c] = finder.findCorrelationLag(m_channels[reference], m_channels[c], peak, minimum, true,
                                               in.smoothHalfWidth, in.smoothOrder);
        pairs[c] = std::make_pair(peak, minimum);
    }
    if (in.matchInfo != nullptr) {
        *in.matchInfo = pairs;
    }
}

void MCDCalibratorImpl::fitChannels(std::vector<double>& results)
{
    const MCDCalibrator::InputData& in = *m_input;
    m_step = in.stepSize;
    const auto channels = static_cast<std::size_t>(m_channelCount);
    results.assign(channels, 0.0);
    MatchPairs pairs(channels, std::make_pair(0.0, 0.0));
    const auto reference = static_cast<std::size_t>(in.nullChannelIndex);
    const double start = in.startFactor * in.scale;
    // The last point lies one step less than the point count after the start: 5 points with step
    // 0.5 from 1.0 end at 3.0.
    const double end = (m_pointCount - 1) * m_step + start;
    for (std::size_t c = 0; c < channels; ++c) {
        if (c == reference) {
            continue;
        }
        SampledCurve referenceCurve(m_channels[reference], start, end, m_step);
        SampledCurve channelCurve(m_channels[c], start, end, m_step);
        ShiftFitData data;
        data.reference = &referenceCurve;
        data.channel = &channelCurve;
        data.startFactor = in.startFactor;
        data.shiftCount = in.shiftCount;
        data.scale = in.scale;
        data.smoothPast = in.smoothHalfWidth;
        data.smoothFuture = in.smoothHalfWidth;
        data.smoothOrder = in.smoothOrder;
        CurveShiftFit fit(&data);
        // A scale of 0, which checkInput() lets through for this method, is refused here, as is a
        // start factor outside 0.01 to 1. The pair of a refused channel stays (0, 0).
        if (!fit.run(m_channelCount, static_cast<int>(c))) {
            // The channel keeps the result 0; say so, since it looks like a real result.
            BASE_ERRLOG(getPackageName(), Warning,
                        L"The shift fit refused the data of channel >" << c << L"<; its result is left at 0.");
        }
        results[c] = data.shift;
        // The best merit comes first, matching the peak and minimum order of the correlation.
        pairs[c] = std::make_pair(data.bestMerit, data.worstMerit);
    }
    if (in.matchInfo != nullptr) {
        *in.matchInfo = pairs;
    }
}

void MCDCalibratorImpl::smoothChannel(std::vector<double>& row) const
{
    SavitzkyGolay::InputData request;
    // The same width on both sides keeps the window centred on the point being smoothed.
    request.past = m_input->smoothHalfWidth;
    request.future = m_input->smoothHalfWidth;
    request.derivativeOrder = 0;
    request.polynomialOrder = m_input->smoothOrder;
    request.data = row;
    request.smoothedData = &row;
    SavitzkyGolay(request).process();
}

void MCDCalibratorImpl::resampleChannel(std::vector<double>& row, int newLength) const
{
    // The copy is needed because the row is overwritten while the old points are still being read.
    const std::vector<double> original = row;
    row.assign(static_cast<std::size_t>(newLength), 0.0);
    // Going from 5 to 13 points gives a ratio of 1/3: new point 3 falls on old point 1 and is
    // copied, while new point 4 lies at 1.33 and is interpolated between old points 1 and 2.
    const double ratio = static_cast<double>(m_pointCount - 1) / (newLength - 1);
    const double last = static_cast<double>(original.size() - 1);
    for (std::size_t i = 0; i < row.size(); ++i) {
        const double x = static_cast<double>(i) * ratio;
        // Rounding may carry the last position a hair past the last point.
        const auto i0 = static_cast<std::size_t>(std::min(std::floor(x), last));
        const auto i1 = static_cast<std::size_t>(std::min(std::ceil(x), last));
        // Equal indices mean the position hits an old point, and interpolating would span an
        // interval of zero width.
        if (i0 == i1) {
            row[i] = original[i0];
        } else {
            interpolateLinear(static_cast<double>(i0), original[i0], static_cast<double>(i1), original[i1], x, row[i]);
        }
    }
}

}  // namespace Base
