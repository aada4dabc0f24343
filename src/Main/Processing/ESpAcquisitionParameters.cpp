// The acquisition-parameter reader of ESpBaseDataProcessor and its lookups.
#include "Main/Processing/ESpBaseDataProcessor.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Numeric/Math.h"
#include "Base/Values/Integer.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameter.h"
#include "Store/Kestrelle/Parameters/ExpParameterSet.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"

#include <cstdlib>

namespace Main {

namespace {

// A parameter without a value counts as not found.
const Store::ExpParameter* valued(const Store::ExpParameter* parameter)
{
    return parameter != nullptr && parameter->getValue() != nullptr ? parameter : nullptr;
}

std::vector<const Store::ExpParameter*> valuedOnly(const std::vector<const Store::ExpParameter*>& parameters)
{
    std::vector<const Store::ExpParameter*> result;
    for (const Store::ExpParameter* parameter : parameters) {
        if (valued(parameter) != nullptr) {
            result.push_back(parameter);
        }
    }
    return result;
}

const Store::ExpParameterSet* axisSet(const Store::ExpParameters* axisParameters,
                                      const Store::ChunkCCS::AxisDescription* axis)
{
    return axisParameters != nullptr && axis != nullptr ? axisParameters->getParameterSet(axis->m_name) : nullptr;
}

// One per-region list of a multi-region scan: its patterns and the text traced for a bad index.
struct RegionList {
    const wchar_t* pattern;
    const wchar_t* alternative;
    const wchar_t* badIndex;
};

const RegionList regionLists[] = {
    {L"Dwell_Time.*", nullptr, L"Wrong index, corrupt data: dwell times"},
    {L"Start_Energy.*", nullptr, L"Wrong index, corrupt data: start Energies"},
    {L"End_Energy.*", nullptr, L"Wrong index, corrupt data: end Energies"},
    {L"Step_Energy.*", nullptr, L"Wrong index, corrupt data: step Energies"},
    {L"Transmission_Mode.*", L"CAE_CRR_Mode.*", L"Wrong index, corrupt data: transmission modes"},
    {L"Transmission_Value.*", L"CAE_CRR_Value.*", L"Wrong index, corrupt data: transmission values"},
};

}  // namespace

int64_t ESpBaseDataProcessor::getElementNumber(const Store::ExpParameter& parameter)
{
    const Base::String& name = parameter.getName();
    const size_t dot = name.rfind(L".");
    if (dot == Base::String::npos) {
        return -1;
    }
    try {
        return Base::Integer(Base::String(name.substr(dot + 1))).toInt();
    } catch (const Base::Exception&) {
        return -1;
    }
}

double ESpBaseDataProcessor::toDouble(const Store::ExpParameter& parameter)
{
    return parameter.getValue()->toDouble();
}

Base::String ESpBaseDataProcessor::toModeText(const Store::ExpParameter& parameter)
{
    const std::string text = parameter.getValue()->toString().getString(false);
    // Leading white space and sign, then the leading digits; saturation keeps a long number non-zero.
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    return number != 0 ? Base::String(L"CRR") : Base::String(L"CAE");
}

const Store::ExpParameter* ESpBaseDataProcessor::findParameter(const Base::String& name,
                                                               const Base::String& secondName)
{
    if (primaryLookupSet != nullptr) {
        if (const Store::ExpParameter* found = valued(primaryLookupSet->getParameter(name))) {
            return found;
        }
    }
    if (secondaryLookupSet != nullptr) {
        return valued(secondaryLookupSet->getParameter(secondName.empty() ? name : secondName));
    }
    return nullptr;
}

const Store::ExpParameter* ESpBaseDataProcessor::findParameter(const Base::String& name,
                                                               const Base::String& secondName,
                                                               const Store::ExpParameterSet* primary,
                                                               const Store::ExpParameterSet* secondary)
{
    if (primary != nullptr) {
        primaryLookupSet = primary;
    }
    if (secondary != nullptr) {
        secondaryLookupSet = secondary;
    }
    return findParameter(name, secondName);
}

std::vector<const Store::ExpParameter*> ESpBaseDataProcessor::findParameters(const Base::String& pattern,
                                                                            const Base::String& secondPattern)
{
    if (primaryLookupSet != nullptr) {
        return primaryLookupSet->getParameters(pattern, -1);
    }
    if (secondaryLookupSet != nullptr) {
        return secondaryLookupSet->getParameters(secondPattern.empty() ? pattern : secondPattern, -1);
    }
    return {};
}

std::vector<const Store::ExpParameter*> ESpBaseDataProcessor::findParameters(const Base::String& pattern,
                                                                            const Base::String& secondPattern,
                                                                            const Store::ExpParameterSet* primary,
                                                                            const Store::ExpParameterSet* secondary)
{
    if (primary != nullptr) {
        primaryLookupSet = primary;
    }
    if (secondary != nullptr) {
        secondaryLookupSet = secondary;
    }
    return findParameters(pattern, secondPattern);
}

void ESpBaseDataProcessor::readRegionLists()
{
    std::vector<double>* const lists[] = {&regionDwellTimes,   &regionStartEnergies, &regionEndEnergies,
                                          &regionStepEnergies, nullptr,              &regionTransmissionValues};
    for (size_t row = 0; row < sizeof(regionLists) / sizeof(regionLists[0]); ++row) {
        const RegionList& list = regionLists[row];
        std::vector<const Store::ExpParameter*> found =
            row == 0 ? findParameters(list.pattern, list.pattern, energyAxisParameters, spectroscopyParameters)
                     : findParameters(list.pattern, list.pattern);
        found = valuedOnly(found);
        if (found.empty() && list.alternative != nullptr) {
            found = valuedOnly(findParameters(list.alternative, list.alternative));
        }
        if (found.empty()) {
            continue;
        }
        const size_t size = found.size();
        std::vector<double>* values = lists[row];
        if (values != nullptr) {
            values->resize(size);
        } else {
            regionTransmissionModes.resize(size);
        }
        for (const Store::ExpParameter* parameter : found) {
            const int64_t index = getElementNumber(*parameter);
            if (index < 0 || index >= static_cast<int64_t>(size)) {
                BASE_TRACE(L"Main", Base::Error, locate(list.badIndex, __LINE__, __FILE__));
                continue;
            }
            if (values != nullptr) {
                (*values)[static_cast<size_t>(index)] = toDouble(*parameter);
            } else {
                regionTransmissionModes[static_cast<size_t>(index)] = toModeText(*parameter);
            }
        }
    }
}

void ESpBaseDataProcessor::readRegionValues(int regionIndex)
{
    const Store::ExpParameterSet* set = energyAxisParameters != nullptr ? energyAxisParameters : spectroscopyParameters;
    if (set == nullptr) {
        return;
    }
    // The element whose number is the region index; only a set without it gives its first element.
    auto elementOf = [&](const wchar_t* pattern) -> const Store::ExpParameter* {
        Base::String indexed(pattern);
        indexed[indexed.size() - 1] = L'?';
        for (const Store::ExpParameter* parameter : valuedOnly(set->getParameters(indexed, regionIndex))) {
            if (getElementNumber(*parameter) == regionIndex) {
                return parameter;
            }
        }
        return nullptr;
    };
    auto firstOf = [&](const wchar_t* pattern) -> const Store::ExpParameter* {
        const std::vector<const Store::ExpParameter*> found = valuedOnly(set->getParameters(pattern, regionIndex));
        return found.empty() ? nullptr : found.front();
    };
    for (size_t row = 0; row < sizeof(regionLists) / sizeof(regionLists[0]); ++row) {
        const RegionList& list = regionLists[row];
        const Store::ExpParameter* parameter = elementOf(list.pattern);
        if (parameter == nullptr && list.alternative != nullptr) {
            parameter = elementOf(list.alternative);
        }
        if (parameter == nullptr) {
            parameter = firstOf(list.pattern);
        }
        if (parameter == nullptr && list.alternative != nullptr) {
            parameter = firstOf(list.alternative);
        }
        if (parameter == nullptr) {
            continue;
        }
        switch (row) {
        case 0: dwellTime = toDouble(*parameter); break;
        case 1: startEnergy = toDouble(*parameter); break;
        case 2: endEnergy = toDouble(*parameter); break;
        case 3: stepEnergy = toDouble(*parameter); break;
        case 4: transmissionMode = toModeText(*parameter); break;
        default: transmissionValue = toDouble(*parameter); break;
        }
    }
}

void ESpBaseDataProcessor::readAcquisitionParameters()
{
    if (bricklet == nullptr) {
        return;
    }
    // 1. Element sets.
    if (const Store::ExpParameters* elements = bricklet->getExpElParameters()) {
        spectroscopyParameters = elements->getParameterSet(L"Spectroscopy");
        deflectorScannerParameters = elements->getParameterSet(L"DeflectorScanner");
        larkspanScannerParameters = elements->getParameterSet(L"LarkspanScanner");
    }
    // 2. Axis sets.
    if (const Store::ExpParameters* axes = bricklet->getAxisParameters()) {
        energyAxisParameters = axisSet(axes, getEnergyAxis());
        curveIndexAxisParameters = axisSet(axes, getCurveIndexAxis());
        channelAxisParameters = axisSet(axes, getChannelNumberAxis());
        indexAxisParameters = axisSet(axes, getIndexAxis());
    }
    // 3. Region values.
    const int regionIndex = bricklet->getESpRegionIndex();
    if (regionIndex == -1) {
        readRegionLists();
    } else {
        readRegionValues(regionIndex);
    }
    // 4. Detector range.
    if (const Store::ExpParameter* p =
            findParameter(L"Detector_Energy_Range", L"", energyAxisParameters, spectroscopyParameters)) {
        detectorEnergyRange = toDouble(*p);
    }
    // 5. Scalars.
    if (const Store::ExpParameter* p = findParameter(L"Start_Energy", L"")) {
        startEnergyParameter = toDouble(*p);
        startEnergy = startEnergyParameter;
    } else if (!regionStartEnergies.empty()) {
        startEnergy = regionStartEnergies.front();
    }
    firstSnapshotCentreEnergy = startEnergy;
    if (const Store::ExpParameter* p = findParameter(L"End_Energy", L"")) {
        endEnergy = toDouble(*p);
    } else if (!regionEndEnergies.empty()) {
        endEnergy = regionEndEnergies.front();
    }
    if (const Store::ExpParameter* p = findParameter(L"Step_Energy", L"")) {
        stepEnergy = toDouble(*p);
    } else if (!regionStepEnergies.empty()) {
        stepEnergy = regionStepEnergies.front();
    }
    if (const Store::ExpParameter* p = findParameter(L"Snapshot_Step_Energy", L"")) {
        snapshotStepEnergy = toDouble(*p);
    } else {
        snapshotStepEnergy = detectorEnergyRange * 0.5;
    }
    if (const Store::ExpParameter* p = findParameter(L"Work_Function", L"")) {
        workFunction = toDouble(*p);
    }
    if (const Store::ExpParameter* p = findParameter(L"Centre_Energy", L"")) {
        centreEnergy = toDouble(*p);
    } else {
        centreEnergy = startEnergy + (endEnergy - startEnergy) / 2;
    }
    bool valueKnown = false;
    const Store::ExpParameter* value = findParameter(L"Transmission_Value", L"");
    if (value == nullptr) {
        value = findParameter(L"CAE_CRR_Value", L"");
    }
    if (value != nullptr) {
        transmissionValue = toDouble(*value);
        valueKnown = true;
    } else if (!regionTransmissionValues.empty()) {
        transmissionValue = regionTransmissionValues.front();
        valueKnown = true;
    }
    bool modeKnown = false;
    Base::String mode;
    const Store::ExpParameter* modeParameter = findParameter(L"Transmission_Mode", L"");
    if (modeParameter == nullptr) {
        modeParameter = findParameter(L"CAE_CRR_Mode", L"");
    }
    if (modeParameter != nullptr) {
        mode = toModeText(*modeParameter);
        modeKnown = true;
    } else if (!regionTransmissionModes.empty()) {
        mode = regionTransmissionModes.front() == L"CAE" ? Base::String(L"CAE") : Base::String(L"CRR");
        modeKnown = true;
    }
    if (modeKnown) {
        transmissionMode = mode;
    }
    bool excitationKnown = false;
    if (const Store::ExpParameter* p = findParameter(L"Excitation_Energy", L"")) {
        excitationEnergy = toDouble(*p);
        excitationKnown = true;
    }
    if (valueKnown && modeKnown && excitationKnown) {
        analyserSettingsComplete = true;
    }
    if (Base::Math::equal(endEnergy, 0.0, Base::Math::EPSILON_D) ||
        Base::Math::equal(startEnergy, 0.0, Base::Math::EPSILON_D)) {
        energyWidth = detectorEnergyRange;
    } else {
        energyWidth = endEnergy - startEnergy;
    }
    if (transmissionMode == L"CAE") {
        passEnergy = transmissionValue;
    }
    if (const Store::ExpParameter* p = findParameter(L"First_Snapshot_Centre_Energy", L"")) {
        firstSnapshotCentreEnergy = toDouble(*p);
    }
    if (const Store::ExpParameter* p = findParameter(L"Event_Size_Correction_Factor", L"")) {
        eventSizeCorrectionFactor = toDouble(*p);
    }
    if (const Store::ExpParameter* p = findParameter(L"Counter_Dead_Time_Sec", L"")) {
        counterDeadTime = toDouble(*p);
    }
    if (regionDwellTimes.empty()) {
        const Store::ExpParameter* p = findParameter(L"DEM_Dwell_Time", L"");
        if (p == nullptr) {
            p = findParameter(L"SEM_Dwell_Time", L"");
        }
        if (p != nullptr) {
            regionDwellTimes.push_back(toDouble(*p));
        }
    }
    if (const Store::ExpParameter* p = findParameter(L"Dwell_Time", L"")) {
        dwellTime = toDouble(*p);
    } else if (!regionDwellTimes.empty()) {
        dwellTime = regionDwellTimes.front();
    }
    if (const Store::ExpParameter* p = findParameter(L"Inter_Snapshot_Delay", L"")) {
        interSnapshotDelay = toDouble(*p);
    }
    // 6. Thresholds.
    if (const Store::ExpParameter* p =
            findParameter(L"Threshold_Start", L"Threshold_Start", curveIndexAxisParameters, spectroscopyParameters)) {
        if (processedData != nullptr && processedData->getBricklets().size() == 1) {
            thresholdStart = toDouble(*p);
            hasThresholdValue = true;
        }
    }
    if (const Store::ExpParameter* p = findParameter(L"Threshold_Step", L"Threshold_Step")) {
        thresholdStep = toDouble(*p);
    }
}

}  // namespace Main
