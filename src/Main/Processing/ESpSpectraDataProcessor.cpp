#include "Main/Processing/ESpSpectraDataProcessor.h"

#include "Main/Processing/BrickletDataProcessor.h"

#include "Base/Core/Exception.h"
#include "Base/ESpectroscopy/CurveMerger.h"
#include "Base/ESpectroscopy/DispersionCorrector.h"
#include "Base/Logging/LogManager.h"
#include "Base/Numeric/Math.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Main {

ESpSpectraDataProcessor::ESpSpectraDataProcessor(BrickletDataProcessor* ownerProcessor, ProcessedBrickletData* data)
    : ESpBaseDataProcessor(data), owner(ownerProcessor)
{
}

void ESpSpectraDataProcessor::failFor(const Base::String& text, int line) const
{
    const Base::String fileName = bricklet != nullptr && bricklet->getChunkBricklet() != nullptr
        ? bricklet->getFileName()
        : Base::String(L"<unknown>");
    const Base::String message = text + L"for >" + fileName + L"<" + L" - line " + Base::String(std::to_wstring(line)) +
        L" in " + sourceFileName(__FILE__);
    BASE_ERRLOG(L"Main", Base::Error, message);
    throw Base::Exception(message);
}

void ESpSpectraDataProcessor::checkChannelListSize(size_t found, const wchar_t* detail, int line) const
{
    if (found != 0 && found != static_cast<size_t>(std::max(channelCount, 0))) {
        fail(detail, line, __FILE__, L"Inconsistent parameter info");
    }
}

template <typename T, typename Convert>
void ESpSpectraDataProcessor::fillChannelList(std::vector<T>& list,
                                              const std::vector<const Store::ExpParameter*>& found,
                                              const wchar_t* badIndex, Convert convert)
{
    list.assign(found.size(), T());
    for (const Store::ExpParameter* parameter : found) {
        const int64_t index = getElementNumber(*parameter);
        if (index < 0 || index >= static_cast<int64_t>(list.size()) || parameter->getValue() == nullptr) {
            BASE_TRACE(L"Main", Base::Error, locate(badIndex, __LINE__, __FILE__));
            continue;
        }
        list[static_cast<size_t>(index)] = convert(*parameter->getValue());
    }
}

void ESpSpectraDataProcessor::readChannelParameters()
{
    readAcquisitionParameters();
    const Store::ChunkCCS::ChannelDescription* channel =
        bricklet != nullptr ? bricklet->getChannelDescription() : nullptr;
    if (channel == nullptr) {
        fail(L"Unable to extract channel description", __LINE__, __FILE__, L"Internal error");
    }
    const Store::ChunkCCS::AxisDescription* a1 = bricklet->getAxisDescription(channel->m_masterAxisID);
    if (a1 == nullptr) {
        failFor(L"BrickletDataProcessor: Axis description missing ", __LINE__);
    }
    const Store::ChunkCCS::AxisDescription* a2 = bricklet->getAxisDescription(a1->m_masterAxisID);
    if (a2 == nullptr) {
        failFor(L"BrickletDataProcessor: Axis description missing ", __LINE__);
    }
    const Store::ChunkCCS::AxisDescription* a3 = bricklet->getAxisDescription(a2->m_masterAxisID);
    const Store::DSPFInChunkCCS* ccs = bricklet->getChunkCCS();
    for (const Store::ChunkCCS::AxisDescription* axis : getAxisChain()) {
        Store::ChunkCCS::ScanDescription scan;
        if (axis->m_name == a2->m_name && ccs != nullptr && ccs->getScanDescription(axis->m_axisID, scan)) {
            axisStartValue = scan.m_values.m_start;
            break;
        }
    }
    // Clocks come from the file: the product is formed in 64 bits and must be a usable count.
    // A root axis above the steps carries no clocks of its own and multiplies nothing.
    const int64_t repetitions = a3 != nullptr && a3->m_numberOfClocks > 0 ? a3->m_numberOfClocks : 1;
    const int64_t steps = static_cast<int64_t>(a2->m_numberOfClocks) * repetitions;
    if (steps < 1 || steps > std::numeric_limits<int32_t>::max()) {
        failFor(L"BrickletDataProcessor: Invalid number of acquisition steps ", __LINE__);
    }
    stepCount = static_cast<int32_t>(steps);
    channelCount = getChannelCount();
    if (channelCount < 1) {
        fail(L"channel count = 0", __LINE__, __FILE__, L"Missing channel definition");
    }

    std::vector<const Store::ExpParameter*> flags =
        findParameters(L"Enable_Channel.*", L"Enable_Channel.*", energyAxisParameters, spectroscopyParameters);
    checkChannelListSize(flags.size(), L"Number of enable channel parameters is unequal channel count", 101);
    std::vector<const Store::ExpParameter*> normalization = findParameters(
        L"Normalisation_Factor.*", L"Normalisation_Factor.*", channelAxisParameters, spectroscopyParameters);
    if (normalization.empty()) {
        normalization = findParameters(L"Normalization_Factor.*", L"Normalization_Factor.*");
    }
    checkChannelListSize(normalization.size(), L"Number of normalization parameters is unequal channel count", 128);
    const std::vector<const Store::ExpParameter*> dispersion =
        findParameters(L"Dispersion_Factor.*", L"Dispersion_Factor.*");
    checkChannelListSize(dispersion.size(), L"Number of dispersion parameters is unequal channel count", 147);

    fillChannelList(channelFlags, flags, L"Wrong index, corrupt data: channel enables",
                    [](const Base::Value& value) { return value.toBoolean(); });
    fillChannelList(normalizationFactors, normalization, L"Wrong index, corrupt data: normalization factors",
                    [](const Base::Value& value) { return value.toDouble(); });
    fillChannelList(dispersionFactors, dispersion, L"Wrong index, corrupt data: dispersion factors",
                    [](const Base::Value& value) { return value.toDouble(); });

    if (!Base::Math::equal(stepEnergy, 0.0, Base::Math::EPSILON_D)) {
        const double points = std::ceil(std::fabs((endEnergy - startEnergy) / stepEnergy)) + 1.0;
        if (!std::isfinite(points) || points > std::numeric_limits<int32_t>::max()) {
            failFor(L"BrickletDataProcessor: Invalid number of spectrum points ", __LINE__);
        }
        pointCount = static_cast<int32_t>(points);
    }
}

void ESpSpectraDataProcessor::checkSizes(int64_t limit) const
{
    // A merged spectrum runs over about as many points as the scan took steps; four times the data
    // (and a small floor for short scans with wide detectors) is more than any real scan needs.
    if (getExpectedValueCount() > limit ||
        static_cast<int64_t>(pointCount) * std::max(channelCount, 1) > 4 * limit + 4096) {
        failFor(L"BrickletDataProcessor: Scan size does not fit the bricklet's data ", __LINE__);
    }
}

bool ESpSpectraDataProcessor::correctAndMerge(std::vector<double>& counts, std::vector<double>& spectrum)
{
    std::vector<double> input(static_cast<size_t>(getExpectedValueCount()), 0.0);
    std::copy_n(counts.begin(), std::min(counts.size(), input.size()), input.begin());
    std::vector<double> corrected(static_cast<size_t>(pointCount) * static_cast<size_t>(channelCount), 0.0);
    const bool crr = transmissionMode != L"CAE";
    Base::DispersionCorrector::InputData correction;
    correction.inputData = &input;
    correction.outputData = &corrected;
    correction.channelCount = channelCount;
    correction.dispersionFactors = &dispersionFactors;
    correction.outputStartEnergy = startEnergy;
    correction.scanStartEnergy = axisStartValue + workFunction;
    correction.energyStep = stepEnergy;
    correction.pointCount = pointCount;
    correction.readoutCount = stepCount;
    correction.crrMode = crr;
    correction.caeCrrValue = transmissionValue;
    correction.readyMarginFactor = 0.0;
    correction.workFunction = workFunction;
    try {
        Base::DispersionCorrector corrector(correction);
        corrector.process(-1);
    } catch (const Base::Exception&) {
        return false;
    }
    spectrum.assign(static_cast<size_t>(pointCount), 0.0);
    Base::CurveMerger::InputData merge;
    merge.inputData = &corrected;
    merge.outputData = &spectrum;
    merge.channelCount = static_cast<int32_t>(dispersionFactors.size());
    merge.outputStartEnergy = startEnergy;
    merge.scanStartEnergy = startEnergy + workFunction;
    merge.energyStep = stepEnergy;
    merge.crrMode = crr;
    merge.caeCrrValue = transmissionValue;
    merge.readyMarginFactor = 0.0;
    merge.pointCount = pointCount;
    merge.workFunction = workFunction;
    Base::CurveMerger merger(merge);
    merger.process(-1);
    if (spectrum.empty()) {
        const Base::String fileName = bricklet != nullptr && bricklet->getChunkBricklet() != nullptr
            ? bricklet->getFileName()
            : Base::String(L"<unknown>");
        const Base::String message =
            Base::String(L"BrickletDataProcessor: Failed to apply dispersion correction to spectra curves ") + L"in >" +
            fileName + L"<" + L" - line 223 in " + sourceFileName(__FILE__);
        BASE_ERRLOG(L"Main", Base::Error, message);
        throw Base::Exception(message);
    }
    const auto range = std::minmax_element(spectrum.begin(), spectrum.end());
    mergedMinimum = *range.first;
    mergedMaximum = *range.second;
    return true;
}

int32_t ESpSpectraDataProcessor::getCompletePointCount(const std::vector<double>& counts) const
{
    if (channelCount < 1) {
        return 0;
    }
    const int64_t expected = getExpectedValueCount();
    const int64_t size = static_cast<int64_t>(counts.size());
    const int64_t missing = size < expected ? (expected - size) / channelCount : 0;
    return static_cast<int32_t>(std::max<int64_t>(pointCount - missing, 0));
}

}  // namespace Main
