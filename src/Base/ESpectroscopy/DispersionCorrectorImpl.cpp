/*
 * Sorts detector counts into one bin row per channel and copies finished grid points to the
 * output. preProcess checks the record and sets up the bins and the emission state; it must come
 * before any processReadout, which then does two jobs per call. It first spreads the readout's
 * values over the bins, then hands out the points that all channels of this readout have reached.
 * Bins, emitted count and next output energy carry over between calls, so readouts are meant to
 * arrive one after the other in scan order.
 */
#include "Base/ESpectroscopy/DispersionCorrectorImpl.h"

#include "Base/ESpectroscopy/AlgorithmExceptions.h"
#include "Base/ESpectroscopy/AlgorithmFailure.h"
#include "Base/Numeric/Math.h"

#include <cmath>

#define CORRECTOR_FAILURE(check) BASE_ALGORITHM_FAILURE(DispersionCorrectorException, (check), L"Internal Error.")

namespace Base {

namespace {

const double GRID_TOLERANCE = 1e-8;

bool isAtLeast(double a, double b)
{
    return Math::greaterEqual(a, b, GRID_TOLERANCE);
}

bool isAtMost(double a, double b)
{
    return Math::lessEqual(a, b, GRID_TOLERANCE);
}

}  // namespace

DispersionCorrectorImpl::DispersionCorrectorImpl(const DispersionCorrector::InputData& input) : m_input(input)
{
}

void DispersionCorrectorImpl::preProcess()
{
    const DispersionCorrector::InputData& in = m_input;
    // Products in 64 bits: the counts come from file parameters and must not wrap.
    const int64_t channels = in.channelCount;
    // The null tests come before the size tests that dereference the same pointers, and the first
    // failed check decides the message.
    if (in.inputData == nullptr) {
        CORRECTOR_FAILURE(L"No input data given.");
    }
    if (static_cast<int64_t>(in.inputData->size()) != channels * in.readoutCount) {
        CORRECTOR_FAILURE(L"Invalid number of input data values.");
    }
    if (in.outputData == nullptr) {
        CORRECTOR_FAILURE(L"No output data container give.");
    }
    if (in.dispersionFactors == nullptr) {
        CORRECTOR_FAILURE(L"No dispersion values given.");
    }
    if (in.channelCount < 1) {
        CORRECTOR_FAILURE(L"Invalid curve count.");
    }
    if (static_cast<int64_t>(in.dispersionFactors->size()) < channels) {
        CORRECTOR_FAILURE(L"Number of dispersion values and curve count does not match.");
    }
    if (static_cast<int64_t>(in.outputData->size()) < channels * in.pointCount) {
        CORRECTOR_FAILURE(L"Output data container is not large enough.");
    }
    // A negative count passes the size test above, because its product is negative too. It has to
    // stop here, before the cast to size_t below would turn it into a huge bin length.
    if (in.pointCount < 0) {
        CORRECTOR_FAILURE(L"Invalid number of output points.");
    }
    if (in.energyStep == 0.0 || !std::isfinite(in.energyStep)) {
        CORRECTOR_FAILURE(L"Invalid step size.");
    }
    // Written as a negated comparison so that a value that is not a number is refused as well.
    if (!(in.caeCrrValue > 0.0)) {
        CORRECTOR_FAILURE(L"Invalid pass energy.");
    }

    // Bins that already exist keep what they hold; the output container bounds their size.
    m_channelBins.resize(static_cast<std::size_t>(in.channelCount),
                         std::vector<double>(static_cast<std::size_t>(in.pointCount), 0.0));
    m_emittedCount = 0;
    m_nextOutputEnergy = in.outputStartEnergy;
    m_prepared = true;
}

// A point that some channel never reaches by the last readout is not handed out, so its output
// values stay as the caller left them.
int32_t DispersionCorrectorImpl::processAll()
{
    preProcess();
    for (int32_t readout = 0; readout < m_input.readoutCount; ++readout) {
        processReadout(readout);
    }
    return 0;
}

// In CRR mode the pass energy follows the scan: energy 105, work function 5 and ratio 4 give (105
// - 5) / 4 = 25. Otherwise it is the fixed caeCrrValue.
double DispersionCorrectorImpl::getPassEnergy(double energy) const
{
    if (m_input.crrMode) {
        return (energy - m_input.workFunction) / m_input.caeCrrValue;
    }
    return m_input.caeCrrValue;
}

// Bins add up over calls, so giving the same readout twice counts it twice. A point already handed
// out is not written again, even if its bin still grows.
int32_t DispersionCorrectorImpl::processReadout(int32_t readout)
{
    if (!m_prepared) {
        CORRECTOR_FAILURE(L"Dispersion correction not prepared.");
    }
    if (readout < 0 || readout >= m_input.readoutCount) {
        CORRECTOR_FAILURE(L"Invalid readout index.");
    }
    if (m_input.pointCount < 1) {
        // No output point: no bin to add to and nothing to hand out. (The grid's edge cases below
        // would otherwise address the first or the last bin of an empty grid.)
        return 0;
    }

    const DispersionCorrector::InputData& in = m_input;
    const std::vector<double>& input = *in.inputData;
    const std::vector<double>& dispersion = *in.dispersionFactors;
    const std::size_t channels = static_cast<std::size_t>(in.channelCount);
    const double step = in.energyStep;
    // Multiplying both sides of a comparison by this sign lets descending scans use the same tests
    // as ascending ones.
    const double sign = step > 0.0 ? 1.0 : -1.0;
    const double points = static_cast<double>(in.pointCount);
    // A coarse window from one step before the first point to two steps past the last. The exact
    // decision falls on below and above further down.
    const double gridLow = sign * (in.outputStartEnergy - step);
    const double gridHigh = sign * (in.outputStartEnergy + (points + 1.0) * step);
    const std::size_t base = static_cast<std::size_t>(readout) * channels;

    const double scan = static_cast<double>(readout) * step + in.scanStartEnergy;
    const double passEnergy = getPassEnergy(scan);
    double lowest = 1e10;
    double highest = -1e10;
    for (std::size_t q = 0; q < channels; ++q) {
        const double energy = scan + passEnergy * dispersion[q];
        const double v = input[base + q];
        // Tracked before the window test, so a channel outside the grid still takes part in
        // deciding which points are complete.
        if (energy < lowest) {
            lowest = energy;
        }
        if (energy > highest) {
            highest = energy;
        }
        if (!(isAtLeast(sign * energy, gridLow) && isAtMost(sign * energy, gridHigh))) {
            continue;
        }
        // Indices stay doubles until they are known to lie on the grid, so that an energy
        // that is not a number reaches no bin.
        const double x = (energy - in.outputStartEnergy) / step;
        // With x = 2.25, below is 2, above is 3 and share is 0.75: point 2 gets 0.75 * v and point
        // 3 gets 0.25 * v. When x is exactly 2, both indices are 2 and share is 0, so the second
        // addition brings in the whole value.
        const double below = std::floor(x);
        const double above = std::ceil(x);
        const double share = above - x;
        std::vector<double>& bin = m_channelBins[q];
        if (below >= 0.0 && above <= points - 1.0) {
            bin[static_cast<std::size_t>(below)] += share * v;
            bin[static_cast<std::size_t>(above)] += (1.0 - share) * v;
        } else if (below == -1.0 && above == 0.0) {
            bin[0] += (1.0 - share) * v;
        } else if (above == points && below == points - 1.0) {
            bin[static_cast<std::size_t>(below)] += share * v;
        }
    }

    if (m_emittedCount >= in.pointCount) {
        return 0;
    }
    // The channel furthest behind in scan direction sets the limit: the lowest energy when
    // ascending, the highest when descending.
    const double limit = sign > 0.0 ? lowest : highest;
    std::vector<double>& output = *in.outputData;
    int32_t handedOut = 0;
    // One readout can release several points or none. With a step of 1, the next output energy at
    // 100 and a limit of 102.3, the points at 100, 101 and 102 go out and the result is 3.
    while (isAtLeast(sign * limit, sign * m_nextOutputEnergy) && m_emittedCount < in.pointCount) {
        const std::size_t point = static_cast<std::size_t>(m_emittedCount);
        for (std::size_t j = 0; j < channels; ++j) {
            output[channels * point + j] = m_channelBins[j][point];
        }
        ++m_emittedCount;
        m_nextOutputEnergy += step;
        ++handedOut;
    }
    return handedOut;
}

}  // namespace Base
