/*
 * Sums the channels of each input point into one output point, in one pass or step by step during
 * a scan. A negative step merges all points at once; other steps derive from the scan energy which
 * points are ready and merge those still open. m_nextPoint carries the progress from call to call.
 */
#include "Base/ESpectroscopy/CurveMerger.h"

#include "Base/Core/Exception.h"

#include <algorithm>
#include <cmath>

namespace Base {

namespace {

// A zero divisor from the file parameters gets the processor's divide-by-zero exception,
// whatever the floating-point trap mask of the calling thread.
double divide(double numerator, double divisor)
{
    if (divisor == 0.0) {
        throw MathException(L"Floating divide by zero");
    }
    return numerator / divisor;
}

}  // namespace

CurveMerger::CurveMerger(const InputData& input) : m_input(input)
{
}

double CurveMerger::getCurrentPE(double energy) const
{
    if (m_input.crrMode) {
        return divide(energy - m_input.workFunction, m_input.caeCrrValue);
    }
    return m_input.caeCrrValue;
}

int32_t CurveMerger::getReadyIndex(double energy, double margin) const
{
    // The last point that lies at least margin behind the current energy. Start 10, step 0.5,
    // energy 12 and margin 0.7 give 1.3 / 0.5 = 2.6, so index 2. A falling scan mirrors this.
    const double start = m_input.outputStartEnergy;
    const double step = m_input.energyStep;
    double index = -1.0;
    if (step > 0.0) {
        const double d = energy - margin;
        if (start < d) {
            index = std::floor(std::fabs(divide(d - start, step)));
        }
    } else {
        const double e = energy + margin;
        if (start > e) {
            index = std::floor(std::fabs(divide(start - e, step)));
        }
    }
    // An index that no 32-bit integer holds is never ready.
    if (!(index >= 0.0 && index <= 2147483647.0)) {
        // NaN fails the comparison too; converting such values to an integer would be undefined.
        return -1;
    }
    return static_cast<int32_t>(index);
}

void CurveMerger::mergePoints(std::size_t first, std::size_t end)
{
    const std::vector<double>& input = *m_input.inputData;
    std::vector<double>& output = *m_input.outputData;
    const std::size_t channels = static_cast<std::size_t>(m_input.channelCount);
    for (std::size_t i = first; i < end; ++i) {
        double sum = 0.0;
        for (std::size_t j = 0; j < channels; ++j) {
            // Channels of one point lie side by side: with 3 channels, point 2 reads elements 6 to
            // 8.
            sum += input[i * channels + j];
        }
        output[i] = sum;
    }
}

bool CurveMerger::process(int32_t step)
{
    if (m_input.inputData == nullptr || m_input.outputData == nullptr || m_input.channelCount < 1) {
        return true;
    }
    const std::size_t channels = static_cast<std::size_t>(m_input.channelCount);
    // The integer division drops an incomplete last point.
    const std::size_t inputPoints = m_input.inputData->size() / channels;
    const std::size_t outputPoints = m_input.outputData->size();

    if (step < 0) {
        // Only points that both containers hold; the record's point count is not trusted.
        const std::size_t count = m_input.pointCount > 0 ? static_cast<std::size_t>(m_input.pointCount) : 0;
        mergePoints(0, std::min({count, inputPoints, outputPoints}));
        return true;
    }

    const double energy = static_cast<double>(step) * m_input.energyStep + m_input.scanStartEnergy;
    const double margin = getCurrentPE(energy) * m_input.readyMarginFactor;
    const int32_t ready = getReadyIndex(energy, margin);
    if (ready < 0 || static_cast<std::size_t>(ready) >= outputPoints ||
        static_cast<std::size_t>(ready) >= inputPoints) {
        return true;
    }
    if (m_nextPoint >= 0) {
        // The end is exclusive, hence the + 1. With m_nextPoint 3 and ready 5, points 3 to 5 are
        // merged; the same ready index again gives an empty range.
        mergePoints(static_cast<std::size_t>(m_nextPoint), static_cast<std::size_t>(ready) + 1);
    }
    m_nextPoint = ready + 1;
    return true;
}

}  // namespace Base
