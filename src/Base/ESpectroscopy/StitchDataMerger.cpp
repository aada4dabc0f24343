/*
 * Builds one spectrum from detector readouts that arrive in blocks. The constructor fixes the
 * per-channel weights and the dispersion line; process then adds weighted counts into the caller's
 * buffer while a matching array gathers the weights. The scan energy, weight sums and grid persist
 * between calls, so blocks must come in scan order. After each block the finished range is divided
 * by its weights in place, so the buffer holds raw sums outside the ranges completed so far.
 * doResetWork must run before another pass.
 */
#include "Base/ESpectroscopy/StitchDataMerger.h"

#include "Base/ESpectroscopy/AlgorithmFailure.h"

#include <algorithm>
#include <cmath>

#define STITCH_FAILURE(check) BASE_ALGORITHM_FAILURE(Exception, (check), L"Internal error. ")

namespace Base {

namespace {

// Half-width of a channel's window and width of its Gaussian, in channel spacings.
const double WINDOW_SPACINGS = 3.0;
// Divides the spacing, so a point half a spacing from the channel energy gets exp(-1.665 * 1.665),
// about 0.0625, and one a full spacing away about 0.000015.
const double GAUSSIAN_DIVISOR = 3.33;

}  // namespace

// Members initialise in declaration order, so the count and the weightings are taken from
// channelEnables before it is moved into its member.
StitchDataMerger::StitchDataMerger(std::vector<bool> channelEnables, double detectorEnergyWidth,
                                   double outputStartEnergy, double scanStartEnergy, double energyStep,
                                   double passEnergy, std::vector<double> normalisationFactors,
                                   std::vector<double> dispersionFactors)
    : m_channelCount(static_cast<uint32_t>(channelEnables.size())), m_currentEnergy(scanStartEnergy),
      m_detectorEnergyWidth(detectorEnergyWidth), m_outputStartEnergy(outputStartEnergy),
      m_scanStartEnergy(scanStartEnergy), m_energyStep(energyStep), m_passEnergy(passEnergy),
      m_channelWeightings(getChannelWeightings(channelEnables)), m_channelEnables(std::move(channelEnables)),
      m_normalisationFactors(std::move(normalisationFactors))
{
    const std::vector<double>& d = dispersionFactors;
    if (d.empty() || d.size() != m_channelCount) {
        STITCH_FAILURE(L"Invalid vector size for dispersion factors. ");
    }
    const auto firstIt = std::find(m_channelEnables.begin(), m_channelEnables.end(), true);
    // The reverse search stops at the last enabled channel, whose forward position is base() - 1.
    // With no enabled channel that position would not exist, so the test below checks firstIt
    // first.
    const auto lastIt = std::find(m_channelEnables.rbegin(), m_channelEnables.rend(), true);
    // The ramp needs two distinct enabled channels, and the spacing at least two channels.
    if (firstIt == m_channelEnables.end() || firstIt == lastIt.base() - 1) {
        STITCH_FAILURE(L"Fewer than two enabled channels. ");
    }
    const double spacing = getSpacing();
    // The negated comparison also rejects NaN.
    if (!(spacing > 0.0) || !std::isfinite(spacing)) {
        STITCH_FAILURE(L"Invalid detector energy width. ");
    }

    const std::size_t first = static_cast<std::size_t>(firstIt - m_channelEnables.begin());
    const std::size_t last = static_cast<std::size_t>(lastIt.base() - 1 - m_channelEnables.begin());
    const std::size_t span = last - first + 1;
    // A straight line through the factors of the outermost enabled channels replaces every
    // factor, so disabled end channels get extrapolated values.
    const double slope = (d[first] - d[last]) / static_cast<double>(static_cast<uint32_t>(span - 1));
    m_dispersionRamp.resize(m_channelCount);
    // The two branches keep the unsigned subtraction from wrapping. With enabled ends 2 and 6 and
    // factors 1.2 and 0.8 the slope is 0.1, so channel 0 gets 1.4 and channel 7 gets 0.7.
    for (std::size_t g = 0; g < m_channelCount; ++g) {
        if (g >= first) {
            m_dispersionRamp[g] = d[first] - static_cast<double>(g - first) * slope;
        } else {
            m_dispersionRamp[g] = d[first] + static_cast<double>(first - g) * slope;
        }
    }
}

// Runs inside the constructor's initialiser list, so it works from its argument alone and reads no
// member.
std::vector<double> StitchDataMerger::getChannelWeightings(std::vector<bool> channelEnables) const
{
    // The profile is centred on channel 64 for every detector size: spectra of detectors with
    // other channel counts have always been stitched with it, so it stays.
    std::vector<double> weightings(channelEnables.size());
    for (std::size_t i = 0; i < channelEnables.size(); ++i) {
        // The cubic fall-off gives channel 64 weight 1.0, channel 32 weight 0.8875 and channel 0
        // weight 0.1; a disabled channel gets 0.
        const double t = std::fabs((static_cast<double>(i) - 64.0) / 64.0);
        weightings[i] = (channelEnables[i] ? 1.0 : 0.0) * (1.0 - 0.9 * (t * t * t));
    }
    return weightings;
}

// N channels have N - 1 gaps: a width of 12.8 over 129 channels gives 0.1. The count must be at
// least two, which the constructor ensures.
double StitchDataMerger::getSpacing() const
{
    return m_detectorEnergyWidth / static_cast<double>(static_cast<uint32_t>(m_channelCount - 1));
}

// The order matters: pointers are tested before they are dereferenced, and the count before it is
// used as a divisor.
void StitchDataMerger::checkProcessArguments(const std::vector<double>* input, const std::vector<double>* output) const
{
    if (input == nullptr) {
        STITCH_FAILURE(L"Input buffer is invalid. ");
    }
    if (m_channelCount == 0) {
        STITCH_FAILURE(L"Invalid channel count. ");
    }
    // An empty input passes, and process treats it as a block without readouts.
    if (input->size() % m_channelCount != 0) {
        STITCH_FAILURE(L"Invalid input buffer size. ");
    }
    if (output == nullptr) {
        STITCH_FAILURE(L"Output buffer is invalid. ");
    }
    // The weight sums of a pass are sized by its first block; another size would overrun them.
    if (output->empty() || (!m_weightSums.empty() && m_weightSums.size() != output->size()) ||
        (!m_outputEnergies.empty() && m_outputEnergies.size() != output->size())) {
        STITCH_FAILURE(L"Invalid output buffer size. ");
    }
    // Also fails for NaN, and for a negative energy step once an earlier readout has moved the
    // current energy below the start.
    if (!(m_currentEnergy >= m_scanStartEnergy)) {
        STITCH_FAILURE(L"Invalid energies. ");
    }
    if (m_channelWeightings.size() != m_channelCount) {
        STITCH_FAILURE(L"Invalid vector size for channel weightings. ");
    }
    if (m_normalisationFactors.size() != m_channelCount) {
        STITCH_FAILURE(L"Invalid vector size for normalisation factors. ");
    }
}

void StitchDataMerger::process(const std::vector<double>* input, std::vector<double>* output, bool lastBlock)
{
    checkProcessArguments(input, output);

    std::vector<double>& out = *output;
    const std::size_t size = out.size();
    const double spacing = getSpacing();
    if (m_weightSums.empty()) {
        m_weightSums.assign(size, 0.0);
    }
    if (m_outputEnergies.empty()) {
        m_outputEnergies.resize(size);
        for (std::size_t j = 0; j < size; ++j) {
            m_outputEnergies[j] = m_outputStartEnergy + static_cast<double>(j) * spacing;
        }
    }

    const std::size_t channels = m_channelCount;
    const std::size_t readouts = input->size() / channels;
    const double windowHalfWidth = WINDOW_SPACINGS * spacing;
    const double gaussianWidth = spacing / GAUSSIAN_DIVISOR;
    const double lastIndex = static_cast<double>(size - 1);
    std::vector<double> channelEnergy(channels);
    bool haveWindow = false;
    std::size_t lo = 0;
    std::size_t hi = 0;

    for (std::size_t r = 0; r < readouts; ++r) {
        for (std::size_t k = 0; k < channels; ++k) {
            // The pass energy scales the channel's dispersion factor into an offset from the
            // current scan energy.
            channelEnergy[k] = m_passEnergy * m_dispersionRamp[k] + m_currentEnergy;
        }
        const double* values = input->data() + r * channels;
        for (std::size_t l = 0; l < channels; ++l) {
            const double energy = channelEnergy[l];
            // Clamped while still a double: an energy far off the grid, or not a number,
            // lands on an end point instead of overflowing the index.
            double centre = std::floor((energy - m_outputEnergies[0]) / spacing + 0.5);
            if (!(centre >= 0.0)) {
                centre = 0.0;
            }
            if (centre > lastIndex) {
                centre = lastIndex;
            }
            // The window grows outwards from the nearest grid point. The lower limit is inclusive
            // and the upper one is not: with spacing 1 and an energy exactly on point 10, it
            // covers points 7 to 12.
            lo = hi = static_cast<std::size_t>(centre);
            while (lo > 0 && std::fabs(m_outputEnergies[lo - 1] - energy) <= windowHalfWidth) {
                --lo;
            }
            while (hi < size - 1 && std::fabs(m_outputEnergies[hi + 1] - energy) < windowHalfWidth) {
                ++hi;
            }
            haveWindow = true;
            // An energy far off the grid is clamped to an end point with no neighbour in reach. It
            // adds nothing, but its lo and hi still count for the range below.
            if (hi == lo) {
                continue;
            }
            const double v = values[l];
            const double weighting = m_channelWeightings[l];
            const double normalisation = m_normalisationFactors[l];
            for (std::size_t m = lo; m <= hi; ++m) {
                const double z = (m_outputEnergies[m] - energy) / gaussianWidth;
                const double w = std::exp(-(z * z)) * weighting;
                // The normalisation factor stays out of the weight sum, so the later division does
                // not cancel it.
                m_weightSums[m] += w;
                out[m] += (w * v) * normalisation;
            }
        }
        // Carried over to the next block, which continues the scan where this one stops.
        m_currentEnergy += m_energyStep;
    }

    const uint32_t outputSize = static_cast<uint32_t>(size);
    if (!haveWindow) {
        // An empty block: the last one closes the pass, an intermediate one completes nothing.
        if (lastBlock) {
            m_completedStart = std::min(m_previousEnd, outputSize);
            m_completedEnd = outputSize;
            m_previousEnd = 0;
            m_currentEnergy = m_scanStartEnergy;
        } else {
            m_completedStart = m_completedEnd = std::min(m_previousEnd, outputSize);
        }
    } else {
        // Here lo and hi belong to the last channel of the last readout.
        const std::size_t next = hi + 1;
        if (lastBlock && next - lo == size) {
            m_completedStart = static_cast<uint32_t>(lo);
            m_completedEnd = static_cast<uint32_t>(next);
        } else if (lastBlock) {
            m_completedStart = std::min(m_previousEnd, outputSize);
            m_completedEnd = outputSize;
            m_previousEnd = 0;
            m_currentEnergy = m_scanStartEnergy;
        } else {
            if (m_previousEnd > 0) {
                // Starting at the earlier end keeps points that were already divided out of this
                // range.
                m_completedStart = std::min(m_previousEnd, outputSize);
            }
            // If the first block ends with lo = 40, it completes 0 to 41, end excluded; a second
            // with lo = 70 completes 41 to 71. When lo has not passed the old end, the range is
            // empty.
            if (lo > 0 && lo > m_completedEnd) {
                m_completedEnd = static_cast<uint32_t>(std::min<std::size_t>(lo + 1, size));
            } else if (lo == 0 && m_previousEnd > 0) {
                m_completedEnd = outputSize;
            }
            m_previousEnd = m_completedEnd;
        }
    }

    const std::size_t end = std::min<std::size_t>(m_completedEnd, size);
    for (std::size_t n = m_completedStart; n < end; ++n) {
        // Points that received no weight keep their value instead of becoming NaN through 0 / 0.
        if (m_weightSums[n] != 0.0) {
            out[n] = out[n] / m_weightSums[n];
        }
    }
}

uint32_t StitchDataMerger::getOutputBufferSize(double passEnergy, double startEnergy, double endEnergy,
                                               double minDispersion, double maxDispersion, uint32_t channelCount)
{
    if (channelCount < 2) {
        STITCH_FAILURE(L"Invalid channel count. ");
    }
    // Pass energy 20, dispersions 0.9 to 1.1 and five channels give a spacing of 1, so energies
    // 100 to 110 yield 10. A negative spacing works if the end energy lies below the start.
    const double spacing = (maxDispersion - minDispersion) * passEnergy / static_cast<double>(channelCount - 1);
    if (spacing == 0.0 || !std::isfinite(spacing)) {
        STITCH_FAILURE(L"Invalid channel spacing. ");
    }
    const double points = std::floor((endEnergy - startEnergy) / spacing + 0.5);
    // Checked while still a double, because converting an out-of-range value to an integer is
    // undefined. Equal energies give 0, a size that process rejects.
    if (!(points >= 0.0 && points <= static_cast<double>(MAX_OUTPUT_BUFFER_SIZE))) {
        STITCH_FAILURE(L"Invalid output buffer size. ");
    }
    return static_cast<uint32_t>(points);
}

// process never empties the weight sums or the grid, so without this call a new pass would add to
// the old sums. The caller's output is not touched and must be zeroed separately.
void StitchDataMerger::doResetWork()
{
    m_currentEnergy = m_scanStartEnergy;
    m_completedStart = 0;
    m_completedEnd = 0;
    m_previousEnd = 0;
    m_weightSums.clear();
    m_outputEnergies.clear();
}

}  // namespace Base
