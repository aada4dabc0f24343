/*
 * Corrects raw detector counts channel by channel and looks up the axes that describe them. The
 * corrections work in place on the caller's vector and take their factors from the members; with
 * the members' default values they leave the counts as they are. Channel-wise steps derive the
 * channel from the index modulo channelCount, so a vector has to begin at channel 0. The axis
 * lookups start at the channel's master axis and follow m_masterAxisID outwards. Errors leave
 * through fail, which throws.
 */
#include "Main/Processing/ESpBaseDataProcessor.h"

#include "Main/Processing/BrickletDataProcessor.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Integer.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameter.h"
#include "Store/Kestrelle/Parameters/ExpParameterSet.h"

#include <cmath>
#include <limits>
#include <set>

namespace Main {

// The bricklet is taken from the data once, here; null data gives a null bricklet, which the axis
// lookups check for.
ESpBaseDataProcessor::ESpBaseDataProcessor(ProcessedBrickletData* data)
    : processedData(data), bricklet(data != nullptr ? data->getBrickletDescriptor() : nullptr)
{
}

Base::String ESpBaseDataProcessor::locate(const Base::String& text, int line, const char* sourceFile)
{
    return text + L" - line " + Base::String(std::to_wstring(line)) + L" in " + sourceFileName(sourceFile);
}

// The detail and its place go to the trace, while the log and the exception carry the short text,
// so a caller that catches it sees only the latter.
void ESpBaseDataProcessor::fail(const Base::String& detail, int line, const char* sourceFile, const Base::String& text)
{
    BASE_TRACE(L"Main", Base::Error, locate(detail, line, sourceFile));
    BASE_ERRLOG(L"Main", Base::Error, text);
    throw Base::Exception(text);
}

void ESpBaseDataProcessor::correctDeadTime(std::vector<double>& counts)
{
    if (!(counterDeadTime > 0.0)) {
        return;
    }
    // b is the count at which the dead time would fill the whole dwell time. With a dwell time of
    // 1 and a dead time of 0.001, b is 1000 and a count of 500 becomes 500 * 1000 / 500 = 1000.
    // Counts from b upwards stay as they are, since the divisor would be zero or negative.
    const double b = dwellTime / counterDeadTime;
    if (!(b > 0.0)) {
        return;
    }
    for (double& x : counts) {
        if (x < b) {
            x = std::floor(x * b / (b - x) + 0.5);
        }
    }
}

void ESpBaseDataProcessor::clearDisabledChannels(std::vector<double>& counts)
{
    // The flags apply only when there is exactly one per channel; with any other number nothing is
    // cleared.
    if (channelCount < 1 || channelFlags.size() != static_cast<size_t>(channelCount)) {
        return;
    }
    const size_t n = static_cast<size_t>(channelCount);
    for (size_t i = 0; i < counts.size(); ++i) {
        if (!channelFlags[i % n]) {
            counts[i] = 0.0;
        }
    }
}

void ESpBaseDataProcessor::correctEventSize(std::vector<double>& counts)
{
    if (!(eventSizeCorrectionFactor > 0.0)) {
        return;
    }
    // The counts stay fractional here: a factor of 4 turns 10 into 2.5. Rounding is left to a
    // later step.
    const double factor = 1.0 / eventSizeCorrectionFactor;
    for (double& x : counts) {
        x *= factor;
    }
}

void ESpBaseDataProcessor::normalize(std::vector<double>& counts)
{
    if (normalizationFactors.empty()) {
        return;
    }
    // Surplus factors are ignored, but too few would make the modulo access below read past the
    // end.
    if (normalizationFactors.size() < static_cast<size_t>(std::max(channelCount, 0))) {
        fail(L"Invalid normalization value count.", 815, __FILE__, L"Invalid normalization values.");
    }
    if (channelCount < 1) {
        return;
    }
    const size_t n = static_cast<size_t>(channelCount);
    for (size_t i = 0; i < counts.size(); ++i) {
        const double v = counts[i] * normalizationFactors[i % n];
        // A NaN fails the comparison as well.
        if (!(std::fabs(v) <= 2147483647.0)) {
            fail(L"Error during normalisation, result too large or too small.", 825, __FILE__,
                 L"Error during normalisation, result too large or too small.");
        }
        // Rounds half up, so 2.5 becomes 3 and -2.5 becomes -2. The range check above keeps the
        // cast to 32 bits defined.
        counts[i] = static_cast<double>(static_cast<int32_t>(std::floor(v + 0.5)));
    }
}

int ESpBaseDataProcessor::getChannelCount() const
{
    const Store::ChunkCCS::ChannelDescription* channel =
        bricklet != nullptr ? bricklet->getChannelDescription() : nullptr;
    if (channel == nullptr) {
        fail(L"Unable to extract channel description", 900, __FILE__, L"Internal error");
    }
    // The chain comes from the file: a repeated axis ends the walk.
    std::set<int64_t> met;
    for (const Store::ChunkCCS::AxisDescription* axis = bricklet->getAxisDescription(channel->m_masterAxisID);
         axis != nullptr && met.insert(axis->m_axisID).second;
         axis = bricklet->getAxisDescription(axis->m_masterAxisID)) {
        // The first match from the inside wins and the whole name is searched, scope included;
        // findAxis differs in both points.
        if (axis->m_name.find(L"Channel number") != Base::String::npos) {
            return axis->m_numberOfClocks;
        }
    }
    return 1;
}

std::vector<const Store::ChunkCCS::AxisDescription*> ESpBaseDataProcessor::getAxisChain() const
{
    std::vector<const Store::ChunkCCS::AxisDescription*> chain;
    const Store::ChunkCCS::ChannelDescription* channel =
        bricklet != nullptr ? bricklet->getChannelDescription() : nullptr;
    if (channel == nullptr) {
        return chain;
    }
    // The chain comes from the file: a repeated axis ends the walk.
    std::set<const Store::ChunkCCS::AxisDescription*> visited;
    for (const Store::ChunkCCS::AxisDescription* axis = bricklet->getAxisDescription(channel->m_masterAxisID);
         axis != nullptr && visited.insert(axis).second; axis = bricklet->getAxisDescription(axis->m_masterAxisID)) {
        chain.push_back(axis);
    }
    return chain;
}

const Store::ChunkCCS::AxisDescription* ESpBaseDataProcessor::findAxis(const Base::String& namePart) const
{
    // Each parameter read asks for several axes: the descriptor's own descriptions are searched in
    // place rather than copied with their tables.
    const Store::ChunkCCS::AxisDescription* found = nullptr;
    // There is no early exit: a later match replaces an earlier one, so the outermost matching
    // axis is returned.
    for (const Store::ChunkCCS::AxisDescription* axis : getAxisChain()) {
        const size_t scope = axis->m_name.rfind(L"::");
        const size_t from = scope == Base::String::npos ? 0 : scope + 2;
        if (axis->m_name.find(namePart, from) != Base::String::npos) {
            found = axis;
        }
    }
    return found;
}

const Store::ChunkCCS::AxisDescription* ESpBaseDataProcessor::getEnergyAxis() const
{
    const Store::ChunkCCS::AxisDescription* axis = getEnergyIndexAxis();
    return axis != nullptr ? axis : getKineticEnergyAxis();
}

// Each acquisition channel s gets one position. For n = 5 the channels 0 to 4 go to positions 2,
// 1, 3, 0, 4, which gives the map {3, 1, 0, 2, 4}; for n = 4 it is {3, 2, 1, 0}. The callers make
// sure that channelCount is at least 1.
std::vector<int64_t> ESpBaseDataProcessor::getChannelOrder() const
{
    const int64_t n = channelCount;
    std::vector<int64_t> order(static_cast<size_t>(n));
    for (int64_t s = 0; s < n; ++s) {
        int64_t position = n - 1 - s;
        if (n % 2 == 1) {
            const int64_t offset = (s + 1) / 2;
            position = n / 2 + (s % 2 == 0 ? offset : -offset);
        }
        order[static_cast<size_t>(position)] = s;
    }
    return order;
}

void ESpBaseDataProcessor::sortChannels(std::vector<double>& counts) const
{
    if (channelCount < 1 || counts.size() < static_cast<size_t>(channelCount)) {
        return;
    }
    const std::vector<int64_t> order = getChannelOrder();
    const size_t n = order.size();
    const size_t whole = counts.size() / n * n;
    // Starts as a copy so that the elements behind the last whole group keep their values; reading
    // from counts while writing to sorted keeps a group from overwriting its own sources.
    std::vector<double> sorted(counts);
    for (size_t i = 0; i < whole; ++i) {
        sorted[i] = counts[i - i % n + static_cast<size_t>(order[i % n])];
    }
    counts.swap(sorted);
}

void ESpBaseDataProcessor::sortChannelFlags(std::vector<bool>& flags) const
{
    if (channelCount < 1 || flags.size() < static_cast<size_t>(channelCount)) {
        return;
    }
    const std::vector<int64_t> order = getChannelOrder();
    const size_t n = order.size();
    const size_t whole = flags.size() / n * n;
    std::vector<bool> sorted(flags);
    for (size_t i = 0; i < whole; ++i) {
        sorted[i] = flags[i - i % n + static_cast<size_t>(order[i % n])];
    }
    flags.swap(sorted);
}

// The four outputs are written even when the result is false, so a caller has to check the result
// before using them.
bool ESpBaseDataProcessor::getAnalyserSettings(double& value, double& centre, double& excitation,
                                               bool& constantAnalyserEnergy) const
{
    value = transmissionValue;
    centre = centreEnergy;
    excitation = excitationEnergy;
    constantAnalyserEnergy = transmissionMode == L"CAE";
    return analyserSettingsComplete;
}

}  // namespace Main
