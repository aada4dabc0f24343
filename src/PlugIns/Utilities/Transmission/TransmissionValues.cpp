#include "PlugIns/Utilities/Transmission/TransmissionValues.h"

#include "Base/Core/Exception.h"
#include "Base/ESpectroscopy/Regression.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"

#include <cmath>
#include <cstddef>

namespace PlugIn {

namespace {

const wchar_t* const noValidAxis = L"No valid axis found. ";
const wchar_t* const divideByZero = L"Floating divide by zero";
const wchar_t* const invalidOperation = L"Invalid floating point operation";

// The quotient as the processor computes it, with the fault it would raise for a zero divisor
// (traps stay masked here, so the check is explicit).
double divide(double numerator, double divisor, int line)
{
    if (divisor == 0.0) {
        if (numerator == 0.0 || std::isnan(numerator)) {
            reportInternalError(invalidOperation, invalidOperation, line, __FILE__);
            throw Base::Exception(invalidOperation);
        }
        reportInternalError(divideByZero, divideByZero, line, __FILE__);
        throw Base::MathException(divideByZero);
    }
    return numerator / divisor;
}

}  // namespace

std::vector<double> createTransmissionValues(const std::vector<double>& values,
                                             const Base::ESpESCAScanParameters& parameters, const AxisInfo& layout)
{
    enum Source { FromScan, OverChannels, OverPoints };
    Source source = FromScan;
    if (const AxisEntry* kinetic = layout.getKineticAxis()) {
        source = kinetic->descriptor.valueCount == 1 ? OverChannels : FromScan;
    } else {
        const AxisEntry* energyIndex = layout.getEnergyIndexAxis();
        if (energyIndex == nullptr || layout.getChannelNumberAxis() == nullptr) {
            PLUGIN_REPORTED_ERROR(Base::Exception, noValidAxis);
        }
        source = energyIndex->descriptor.valueCount == 1 ? OverChannels : OverPoints;
    }
    if (source == OverChannels && layout.getChannelNumberAxis() == nullptr) {
        PLUGIN_REPORTED_ERROR(Base::Exception, noValidAxis);
    }
    const size_t n = values.size();
    std::vector<double> result;
    if (n == 0) {
        return result;
    }
    double start = parameters._startEnergy;
    double step = parameters._stepEnergy;
    if (source != FromScan) {
        const double range = parameters._scanEndEnergy - parameters._scanStartEnergy;
        const double intervals = source == OverChannels
            ? static_cast<double>(layout.getChannelNumberAxis()->descriptor.valueCount) - 1.0
            : static_cast<double>(n) - 1.0;
        start = parameters._scanStartEnergy;
        step = divide(range, intervals, __LINE__);
    }

    const bool constantAnalyserEnergy = parameters._caeCrrMode == 0;
    const double modeValue = parameters._caeCrrValue;
    const double a2 = parameters._intensityCoefficientA * parameters._intensityCoefficientA;
    const double b = parameters._intensityCoefficientB;
    result.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double energy = start + static_cast<double>(i) * step;
        const double pass = constantAnalyserEnergy ? modeValue : divide(energy, modeValue, __LINE__);
        const double ratio = divide(energy, pass, __LINE__);
        const double q = divide(a2, a2 + ratio * ratio, __LINE__);
        if (q == 0.0 && b < 0.0) {
            // pow(0, negative) is a pole: the divide-by-zero fault.
            reportInternalError(divideByZero, divideByZero, __LINE__, __FILE__);
            throw Base::MathException(divideByZero);
        }
        result[i] = pass * std::pow(q, b);
    }
    return result;
}

std::pair<double, double> fitChannelLine(const std::vector<bool>& channelEnables, const std::vector<double>& values)
{
    size_t first = 0;
    size_t count = values.size();
    if (count == 128) {
        first = 20;
        count = 88;
    }
    // One flag per channel of the whole detector, or one per fitted channel; any other count
    // describes other channels and is not applied.
    const bool wholeDetector = channelEnables.size() == values.size();
    const bool fittedOnly = !wholeDetector && channelEnables.size() == count;
    // The processing fits every channel set of a scan: the lists are the thread's own, kept between
    // calls, and the channel numbers of a detector without flags are made once.
    thread_local std::vector<double> x, y, channels;
    thread_local size_t channelsFirst = 0;
    if (!wholeDetector && !fittedOnly) {
        if (channels.size() != count || channelsFirst != first) {
            channels.resize(count);
            for (size_t i = 0; i < count; ++i) {
                channels[i] = static_cast<double>(first + i + 1);
            }
            channelsFirst = first;
        }
        if (count < 2) {
            return {0.0, 0.0};
        }
        y.assign(values.begin() + static_cast<std::ptrdiff_t>(first),
                 values.begin() + static_cast<std::ptrdiff_t>(first + count));
        const std::pair<double, double> line = Base::Regression::linearRegression(channels, y);  // (intercept, slope)
        return {line.second, line.first};
    }
    // The points are gathered and summed in one pass, then fitted as linearRegression fits them (the
    // same sums in the same order, so the same results to the last bit) without a second pass over
    // the gathered lists for their means.
    x.resize(count);
    y.resize(count);
    double* const xs = x.data();
    double* const ys = y.data();
    const double* const source = values.data() + first;
    const size_t flagOffset = wholeDetector ? first : 0;
    double sx = 0.0;
    double sy = 0.0;
    size_t used = 0;
    // The channel numbers count up exactly in doubles; the flags are read bit by bit in order.
    auto enabled = channelEnables.begin() + static_cast<std::ptrdiff_t>(flagOffset);
    double channel = static_cast<double>(first);
    for (size_t i = 0; i < count; ++i, ++enabled) {
        channel += 1.0;
        if (!*enabled) {
            continue;
        }
        xs[used] = channel;
        ys[used] = source[i];
        sx += channel;
        sy += source[i];
        ++used;
    }
    if (used < 2) {
        return {0.0, 0.0};
    }
    const double mx = sx / static_cast<double>(used);
    const double my = sy / static_cast<double>(used);
    double sxx = 0.0;
    double sxy = 0.0;
    for (size_t i = 0; i < used; ++i) {
        const double dx = xs[i] - mx;
        sxx += dx * dx;
        sxy += dx * (ys[i] - my);
    }
    if (sxx == 0.0) {
        // Not with two distinct channels; the regression reports it as it does.
        x.resize(used);
        y.resize(used);
        const std::pair<double, double> line = Base::Regression::linearRegression(x, y);  // (intercept, slope)
        return {line.second, line.first};
    }
    const double slope = sxy / sxx;
    return {slope, my - slope * mx};
}

}  // namespace PlugIn
