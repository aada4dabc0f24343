// Experiment-element parameters, deployment parameters and calibration of a bricklet: copies of the
// store's values into plain records of wide strings. Nothing is reported: what is missing gives the
// empty value of the result.
#include "Foundation/BrickletData/SessionDataAccess.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"
#include "Store/Markup/Writing/ExperimentElementInstance.h"

namespace Kestrelle {

namespace {

// The parameter set of an experiment-element instance; null when the bricklet has none.
const Store::ExpParameterSet* findElementParameterSet(void* bricklet, const std::wstring& instanceName)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr || descriptor->getExpElParameters() == nullptr) {
        return nullptr;
    }
    return descriptor->getExpElParameters()->getParameterSet(instanceName);
}

// The first instance of that name in the bricklet's experiment structure, or null.
const Store::ExperimentElementInstance* findElementInstance(void* bricklet, const std::wstring& instanceName)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr || descriptor->getExpStructureSnapshot() == nullptr) {
        return nullptr;
    }
    for (const Store::ExperimentElementInstance* instance :
         descriptor->getExpStructureSnapshot()->getExperimentElementInstance()) {
        if (instance != nullptr && instance->getName() == instanceName) {
            return instance;
        }
    }
    return nullptr;
}

}  // namespace

Session::Parameter makeParameter(const Store::ExpParameter& parameter)
{
    Session::Parameter result;
    const Base::ValueType type = parameter.getType();
    result.type = type >= Base::ValueInteger && type <= Base::ValueString ? static_cast<int>(type) : 0;
    result.unit = parameter.getUnit();
    if (const Base::Value* value = parameter.getValue()) {
        result.value = value->toString();
    }
    return result;
}

std::map<std::wstring, Session::CalibrationInfo> Session::getCalibrationInformation(void* bricklet,
                                                                                    std::wstring instrumentName)
{
    std::map<std::wstring, CalibrationInfo> result;
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr) {
        return result;
    }
    for (const Store::InstrumentInformation& entry : descriptor->getInstrumentInformation()) {
        if (!instrumentName.empty() && entry.instrumentName != instrumentName) {
            continue;
        }
        // A later entry of the same instrument replaces an earlier one.
        result[entry.instrumentName] = CalibrationInfo{entry.calibrationDataSet, entry.calibrationDataSetVariant,
                                                       entry.parameterSet, entry.parameterSetVariant};
    }
    return result;
}

std::vector<std::wstring> Session::getExperimentElementInstanceNames(void* bricklet, std::wstring elementType,
                                                                     std::wstring catalogueName)
{
    const Store::BrickletDescriptor* descriptor = toDescriptor(bricklet);
    if (descriptor == nullptr || descriptor->getExpResult() == nullptr) {
        return {};
    }
    const Base::String type(elementType);
    const Base::String catalogue(catalogueName);
    // An empty criterion is left out.
    const std::vector<Base::String> names = descriptor->getExpResult()->getExpElInstanceNames(
        elementType.empty() ? nullptr : &type, catalogueName.empty() ? nullptr : &catalogue);
    return std::vector<std::wstring>(names.begin(), names.end());
}

std::map<std::wstring, Session::Parameter> Session::getExperimentElementParameters(void* bricklet,
                                                                                   std::wstring instanceName)
{
    std::map<std::wstring, Parameter> result;
    if (const Store::ExpParameterSet* set = findElementParameterSet(bricklet, instanceName)) {
        for (const auto& entry : set->getParameterMap()) {
            // A parameter the recording removed is kept by the store, inactive; it is no parameter of
            // the bricklet.
            if (entry.second != nullptr && entry.second->isActive()) {
                result[entry.second->getName()] = makeParameter(*entry.second);
            }
        }
    }
    return result;
}

Session::Parameter Session::getExperimentElementParameter(void* bricklet, std::wstring instanceName,
                                                          std::wstring parameterName)
{
    const Store::ExpParameterSet* set = findElementParameterSet(bricklet, instanceName);
    const Store::ExpParameter* parameter = set == nullptr ? nullptr : set->getParameter(parameterName);
    if (parameter == nullptr || !parameter->isActive()) {
        return Parameter();
    }
    return makeParameter(*parameter);
}

std::wstring Session::getExperimentElementDeploymentParameter(void* bricklet, std::wstring instanceName,
                                                              std::wstring parameterName)
{
    Base::String value;
    if (const Store::ExperimentElementInstance* instance = findElementInstance(bricklet, instanceName)) {
        Base::String name(parameterName);
        instance->getDeploymentParameter(name, value);
    }
    return value;
}

std::map<std::wstring, std::wstring> Session::getExperimentElementDeploymentParameters(void* bricklet,
                                                                                       std::wstring instanceName)
{
    std::map<std::wstring, std::wstring> result;
    if (const Store::ExperimentElementInstance* instance = findElementInstance(bricklet, instanceName)) {
        for (Base::String name : instance->getDeploymentParameterNames()) {
            Base::String value;
            instance->getDeploymentParameter(name, value);
            result[name] = value;
        }
    }
    return result;
}

}  // namespace Kestrelle
