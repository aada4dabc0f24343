/*
 * Builds the sample experiment and project in memory and answers questions about them. The
 * Experiment constructor does the whole set-up: element instances, connections and scripts go into
 * a tree of Structure objects, parameter values into a ParameterStore. The two are linked only by
 * instance names as text, which nothing checks, so the same name must be used on both sides.
 * ParameterStore keeps the values by instance and name, and beside them a listing of the
 * parameters in its single group. Getters hand out plain pointers to objects that stay owned here.
 */
#include "SampleExperiment.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/MoveVector.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/VMoveVector.h"
#include "Base/Values/VMoveVectorPair.h"
#include "Base/Values/VString.h"
#include "Base/Values/VTableset.h"
#include "Base/Values/VXYPair.h"

#include <string>

namespace SampleData {

namespace {

// The only group the store has. Queries that take a group name answer any other one with null, 0
// or the m_none map.
const wchar_t* const currentSet = L"Current";

}  // namespace

Instance::Instance(const Base::String& name, const Base::String& elementType, const Base::String& catalogue)
    : m_name(name), m_elementType(elementType), m_catalogue(catalogue)
{
}

// Overwrites the value of a name already present, so names stay unique and
// getDeploymentParameterNames lists them in the order they were first set.
void Instance::setDeploymentParameter(const Base::String& name, const Base::String& value)
{
    for (auto& parameter : m_deploymentParameters) {
        if (parameter.first == name) {
            parameter.second = value;
            return;
        }
    }
    m_deploymentParameters.emplace_back(name, value);
}

// For an unknown name value is left unchanged, so the caller should set it beforehand to tell the
// cases apart. The name is only read, although it is passed by non-const reference.
void Instance::getDeploymentParameter(Base::String& name, Base::String& value) const
{
    for (const auto& parameter : m_deploymentParameters) {
        if (parameter.first == name) {
            value = parameter.second;
            return;
        }
    }
}

std::vector<Base::String> Instance::getDeploymentParameterNames() const
{
    std::vector<Base::String> names;
    for (const auto& parameter : m_deploymentParameters) {
        names.push_back(parameter.first);
    }
    return names;
}

Structure::Structure(const Base::String& name, const Base::String& version, const Base::String& description)
    : m_name(name), m_version(version), m_description(description)
{
}

Structure::~Structure() = default;

// Takes ownership of the pointer: it must come from new, and the caller must not delete it.
void Structure::addNewExperimentStructure(Store::ExperimentStructure* structure)
{
    m_structures.emplace_back(structure);
}

Store::ExperimentElementInstance* Structure::addNewExperimentElementInstance(const Base::String& name,
                                                                             const Base::String& elementType,
                                                                             const Base::String& catalogue)
{
    // Each instance is a heap object of its own, so the returned pointer stays valid when
    // m_instances grows and its storage moves.
    m_instances.push_back(std::make_unique<Instance>(name, elementType, catalogue));
    return m_instances.back().get();
}

void Structure::addNewConnection(const Base::String& sourceName, const Base::String& sourcePort,
                                 const Base::String& destinationName, const Base::String& destinationPort,
                                 const Base::String& colour)
{
    // Both ends are joined with a dot and a colour is appended after a comma: Channeltron, in and
    // red give "Channeltron.in,red". Without a colour the comma is left out too, as in
    // "Regulator.trigger".
    Base::String target = destinationName + L"." + destinationPort;
    if (!colour.empty()) {
        target += L"," + colour;
    }
    m_connections.emplace(sourceName + L"." + sourcePort, target);
}

void Structure::addNewScript(const Base::String& name, const Base::String& code)
{
    // A second script of the same name replaces the first one's code.
    m_scripts[name] = code;
}

// Lists the direct children only; deeper levels are reached by asking each child. The pointers are
// borrowed and end with this structure.
const std::vector<Store::ExperimentStructure*> Structure::getExperimentStructure() const
{
    std::vector<Store::ExperimentStructure*> list;
    for (const auto& structure : m_structures) {
        list.push_back(structure.get());
    }
    return list;
}

const std::vector<Store::ExperimentElementInstance*> Structure::getExperimentElementInstance() const
{
    std::vector<Store::ExperimentElementInstance*> list;
    for (const auto& instance : m_instances) {
        list.push_back(instance.get());
    }
    return list;
}

void Structure::getExperimentStructureInfo(Base::String& name, Base::String& version, Base::String& description,
                                           Base::String& fileName) const
{
    name = m_name;
    version = m_version;
    description = m_description;
    // Derived from the name: SampleStructure gives SampleStructure.exps.
    fileName = m_name + L".exps";
}

// Stores a clone, so the caller keeps its own object. The value must not be null, because it is
// cloned without a test, and the parameter is stored with an empty unit.
void ParameterStore::setParameter(const Base::String& instanceName, const Base::String&, const Base::String&,
                                  const Base::String& parameterName, int, Base::Value* value, bool, bool)
{
    addParameter(instanceName, parameterName, Base::String(), std::unique_ptr<Base::Value>(value->clone()));
}

Base::Value* ParameterStore::getParameterValue(const Base::String& instanceName, const Base::String& parameterName,
                                               const Base::String& groupName)
{
    if (groupName != currentSet) {
        return nullptr;
    }
    const auto found = m_values.find({instanceName, parameterName});
    // The store keeps ownership. Storing the same instance and name again destroys the value this
    // pointer refers to.
    return found == m_values.end() ? nullptr : found->second.value.get();
}

Base::String ParameterStore::getParameterUnit(const Base::String& instanceName, const Base::String& parameterName)
{
    const auto found = m_values.find({instanceName, parameterName});
    // An empty text means either an unknown parameter or one without a unit.
    return found == m_values.end() ? Base::String() : found->second.unit;
}

int ParameterStore::getParameterType(const Base::String& instanceName, const Base::String& parameterName)
{
    const auto found = m_values.find({instanceName, parameterName});
    // 0 covers both an unknown parameter and one stored with a null value.
    return found == m_values.end() || !found->second.value ? 0 : found->second.value->getTypeCode();
}

bool ParameterStore::isParameterMonitored(const Base::String&, const Base::String&, const Base::String&)
{
    return false;
}

bool ParameterStore::isParameterRemoteMonitored(const Base::String&, const Base::String&, const Base::String&)
{
    return false;
}

void ParameterStore::setParameterArray(const Base::String& instanceName, const Base::String&, const Base::String&,
                                       const Base::String& arrayName, bool, bool)
{
    // The call carries no size, so the array is registered with 0 elements.
    addArray(instanceName, arrayName, 0);
}

int ParameterStore::getParameterArraySize(const Base::String& instanceName, const Base::String& arrayName,
                                          const Base::String& groupName)
{
    if (groupName != currentSet) {
        return 0;
    }
    const auto found = m_arraySizes.find({instanceName, arrayName});
    return found == m_arraySizes.end() ? 0 : found->second;
}

void ParameterStore::setGroup(const Base::String&)
{
}

std::vector<Base::String> ParameterStore::getGroupNames()
{
    return {currentSet};
}

std::multimap<Base::String, Store::GroupParameterInfo>*
ParameterStore::getGroupParameters(const Base::String& groupName)
{
    // Points to the store's own map, so the caller must not delete it. For other groups it is
    // m_none, which this code never fills, so a caller gets a map rather than null.
    return groupName == currentSet ? &m_current : &m_none;
}

void ParameterStore::getInstanceInfo(const Base::String&, Base::String& elementType, Base::String& catalogue)
{
    // Cleared rather than left alone, so texts from an earlier call are not mistaken for an
    // answer.
    elementType.clear();
    catalogue.clear();
}

void ParameterStore::setParameterArrayName(Base::String)
{
}

void ParameterStore::addParameter(const Base::String& instance, const Base::String& name, const Base::String& unit,
                                  std::unique_ptr<Base::Value> value)
{
    // The type has to be read before the value is moved into the entry; afterwards the pointer is
    // null.
    const int type = value ? value->getTypeCode() : 0;
    Entry& entry = m_values[{instance, name}];
    entry.unit = unit;
    entry.value = std::move(value);
    // Array elements are found through their array.
    if (name.find(L'.') == Base::String::npos) {
        Store::GroupParameterInfo info;
        info.instanceName = instance;
        info.valueType = type;
        // Keyed by the parameter name alone, so several instances can share a key: Experiment_Type
        // is listed for the spectrometer and for the scanner, and instanceName tells them apart.
        m_current.emplace(name, info);
    }
}

// Registers the array itself; its elements are added separately by addParameter under names such
// as "Gain.0". The size is not compared with the elements that exist.
void ParameterStore::addArray(const Base::String& instance, const Base::String& name, int size)
{
    m_arraySizes[{instance, name}] = size;
    Store::GroupParameterInfo info;
    info.instanceName = instance;
    info.isArray = true;
    m_current.emplace(name, info);
}

// The spectrometer and scanner names must differ: with one name for both, the scanner's
// Experiment_Type would replace the spectrometer's value.
Experiment::Experiment(const Base::String& name, bool channelInstances, const Base::String& spectrometer,
                       const Base::String& scanner, const Base::String& technique)
    : m_name(name), m_structure(L"SampleStructure", L"1.0", L"Structure of the sample recordings")
{
    auto* spectro = m_structure.addNewExperimentElementInstance(spectrometer, L"Spectroscopy", L"Analysers");
    spectro->setDeploymentParameter(L"Experiment_Technique", technique);
    m_structure.addNewExperimentElementInstance(scanner, L"LarkspanScanner", L"");
    m_structure.addNewExperimentElementInstance(L"Regulator", L"Z_Regulator", L"Regulators");
    // Created with new because addNewExperimentStructure below takes it over. Channeltron is thus
    // an instance of the nested structure and does not appear among the outer structure's own
    // instances.
    auto* detector = new Structure(L"Detector", L"1.0", L"The detector's own structure");
    detector->addNewExperimentElementInstance(L"Channeltron", L"Detector", L"");
    m_structure.addNewExperimentStructure(detector);
    m_structure.addNewConnection(spectrometer, L"out", scanner, L"in", L"");
    // Connection ends are plain texts, so this one can name an instance that lives in the nested
    // structure.
    m_structure.addNewConnection(spectrometer, L"out", L"Channeltron", L"in", L"red");
    m_structure.addNewConnection(scanner, L"sync", L"Regulator", L"trigger", L"");
    m_structure.addNewScript(L"Init", L"print('sample')");
    // Two optional channel instances in which Z turns up in different places: the first has it as
    // Name, with Logical_Name I; the second has an empty Name and Z as Logical_Name.
    if (channelInstances) {
        auto* named = m_structure.addNewExperimentElementInstance(L"ZChannel", L"Channel", L"ZIZEdozu");
        named->setDeploymentParameter(L"Name", L"Z");
        named->setDeploymentParameter(L"Logical_Name", L"I");
        auto* logical = m_structure.addNewExperimentElementInstance(L"ZLogical", L"Channel", L"ZIZEdozu");
        logical->setDeploymentParameter(L"Name", L"");
        logical->setDeploymentParameter(L"Logical_Name", L"Z");
    }

    // The spectrometer's parameters span many value classes: text, integer, double, boolean, move
    // vector, vector pair, XY pair and table set. A writer that is given this experiment therefore
    // meets values of each of them.
    m_parameters.addParameter(spectrometer, L"Experiment_Type", L"", std::make_unique<Base::VString>(L"XPS Survey"));
    m_parameters.addParameter(spectrometer, L"Device_1_Repetitions", L"", std::make_unique<Base::Integer>(3));
    m_parameters.addParameter(spectrometer, L"Energy", L"eV", std::make_unique<Base::Double>(1486.6));
    m_parameters.addParameter(spectrometer, L"Enabled", L"", std::make_unique<Base::Boolean>(true));
    // The size is 3 but only elements 0 and 2 get values, so getParameterValue returns null for
    // "Gain.1". The group listing shows Gain once, as an array, because names with a dot are not
    // listed.
    m_parameters.addArray(spectrometer, L"Gain", 3);
    m_parameters.addParameter(spectrometer, L"Gain.0", L"", std::make_unique<Base::Double>(1.5));
    m_parameters.addParameter(spectrometer, L"Gain.2", L"", std::make_unique<Base::Double>(2.5));
    m_parameters.addParameter(spectrometer, L"Step", L"",
                              std::make_unique<Base::VMoveVector>(Base::MoveVector(Base::RawValue(25), 2)));
    m_parameters.addParameter(spectrometer, L"Steps", L"",
                              std::make_unique<Base::VMoveVectorPair>(Base::MoveVectorPair(
                                  Base::MoveVector(Base::RawValue(-5), 1), Base::MoveVector(Base::RawValue(7), 3))));
    m_parameters.addParameter(spectrometer, L"Area", L"m", std::make_unique<Base::VXYPair>(Base::XYPair(1e-6, 2e-6)));
    Base::Tableset windows;
    Base::TablesetElement element;
    element.addTriplet(Base::TablesetTriplet(0, 100, 10));
    windows.addElement(element);
    m_parameters.addParameter(spectrometer, L"Windows", L"", std::make_unique<Base::VTableset>(windows));
    // Lower-case letters: the store compares the upper-cased text.
    m_parameters.addParameter(scanner, L"Experiment_Type", L"", std::make_unique<Base::VString>(L"m.l.s"));
    // Regulator and Channeltron repeat the instance names given to the structures above; renaming
    // one there means renaming it here.
    m_parameters.addParameter(L"Regulator", L"Setpoint", L"A", std::make_unique<Base::Double>(1e-9));
    m_parameters.addParameter(L"Regulator", L"Loop", L"", std::make_unique<Base::Integer>(7));
    m_parameters.addParameter(L"Channeltron", L"Voltage", L"V", std::make_unique<Base::Double>(2400.0));
}

void Experiment::getExperimentInfo(Base::String& name, Base::String& version, Base::String& description,
                                   Base::String& fileName, Base::String& experimentStructureURI,
                                   Base::String& viewSystemURI, Base::String& experimentStateRepresentative)
{
    name = m_name;
    version = L"1.0";
    description = L"Sample recording of the Kestrelle sample-data tool";
    // An experiment named Test gives "Experiments/Test.expd".
    fileName = L"Experiments/" + m_name + L".expd";
    // The same text that getExperimentStructureInfo forms from the structure's name, so a renamed
    // structure needs this line changed as well.
    experimentStructureURI = L"SampleStructure.exps";
    viewSystemURI = L"SampleViews.vsys";
    experimentStateRepresentative = L"Sample";
}

std::vector<Store::ExperimentStructure*> Experiment::getExperimentStructures()
{
    // Only the outer structure is listed; the detector is found through its
    // getExperimentStructure. The pointer refers to a member and is valid as long as the
    // experiment lives.
    return {&m_structure};
}

// Fixed texts, so each recording made with this project carries the same identity.
void Project::getIdentity(Base::String& name, Base::String& version, Base::String& description, Base::String& fileName)
{
    name = L"Samples";
    version = L"1";
    description = L"Sample recordings";
    fileName = L"Projects/Samples.kprj";
}

}  // namespace SampleData
