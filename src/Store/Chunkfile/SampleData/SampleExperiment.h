#ifndef STORE_TOOLS_SAMPLEEXPERIMENT_H
#define STORE_TOOLS_SAMPLEEXPERIMENT_H

#include "Base/Values/Value.h"
#include "InertWorkspace.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/Project.h"
#include "Store/Markup/Writing/ExperimentElementInstance.h"
#include "Store/Markup/Writing/ExperimentElementParameterSetter.h"
#include "Store/Markup/Writing/ExperimentStructure.h"
#include "Store/Markup/Writing/GroupParameterInfo.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

// The experiment description behind a sample recording: a project, an experiment with a structure
// of element instances (one of them in a sub-structure) and the element parameters of the set
// "Current", arrays and every storable value kind among them.
namespace SampleData {

class Instance : public Store::ExperimentElementInstance {
public:
    Instance(const Base::String& name, const Base::String& elementType, const Base::String& catalogue);

    void setDeploymentParameter(const Base::String& name, const Base::String& value) override;
    void getDeploymentParameter(Base::String& name, Base::String& value) const override;
    Base::String getName() const override { return m_name; }
    Base::String getElementType() const override { return m_elementType; }
    Base::String getCatalogName() const override { return m_catalogue; }
    std::vector<Base::String> getDeploymentParameterNames() const override;

private:
    Base::String m_name;
    Base::String m_elementType;
    Base::String m_catalogue;
    std::vector<std::pair<Base::String, Base::String>> m_deploymentParameters;
};

class Structure : public Store::ExperimentStructure {
public:
    Structure(const Base::String& name, const Base::String& version, const Base::String& description);
    ~Structure() override;

    void addNewExperimentStructure(Store::ExperimentStructure* structure) override;
    Store::ExperimentElementInstance* addNewExperimentElementInstance(const Base::String& name,
                                                                      const Base::String& elementType,
                                                                      const Base::String& catalogue) override;
    void addNewConnection(const Base::String& sourceName, const Base::String& sourcePort,
                          const Base::String& destinationName, const Base::String& destinationPort,
                          const Base::String& colour) override;
    void addNewScript(const Base::String& name, const Base::String& code) override;
    const std::vector<Store::ExperimentStructure*> getExperimentStructure() const override;
    int getExperimentStructureCount() const override { return static_cast<int>(m_structures.size()); }
    const std::vector<Store::ExperimentElementInstance*> getExperimentElementInstance() const override;
    int getExperimentElementInstanceCount() const override { return static_cast<int>(m_instances.size()); }
    std::multimap<Base::String, Base::String> getConnections() const override { return m_connections; }
    std::map<Base::String, Base::String> getScriptCode() const override { return m_scripts; }
    void getExperimentStructureInfo(Base::String& name, Base::String& version, Base::String& description,
                                    Base::String& fileName) const override;

private:
    Base::String m_name;
    Base::String m_version;
    Base::String m_description;
    std::vector<std::unique_ptr<Store::ExperimentStructure>> m_structures;
    std::vector<std::unique_ptr<Instance>> m_instances;
    std::multimap<Base::String, Base::String> m_connections;
    std::map<Base::String, Base::String> m_scripts;
};

// The parameters of one group ("Current"), with their units.
class ParameterStore : public Store::ExperimentElementParameterSetter {
public:
    void setParameter(const Base::String& instanceName, const Base::String& elementType, const Base::String& catalogue,
                      const Base::String& parameterName, int valueKind, Base::Value* value, bool monitored,
                      bool remoteMonitored) override;
    Base::Value* getParameterValue(const Base::String& instanceName, const Base::String& parameterName,
                                   const Base::String& groupName) override;
    Base::String getParameterUnit(const Base::String& instanceName, const Base::String& parameterName) override;
    int getParameterType(const Base::String& instanceName, const Base::String& parameterName) override;
    bool isParameterMonitored(const Base::String& instanceName, const Base::String& parameterName,
                              const Base::String& groupName) override;
    bool isParameterRemoteMonitored(const Base::String& instanceName, const Base::String& parameterName,
                                    const Base::String& groupName) override;
    void setParameterArray(const Base::String& instanceName, const Base::String& elementType,
                           const Base::String& catalogue, const Base::String& arrayName, bool monitored,
                           bool remoteMonitored) override;
    int getParameterArraySize(const Base::String& instanceName, const Base::String& arrayName,
                              const Base::String& groupName) override;
    void setGroup(const Base::String& groupName) override;
    std::vector<Base::String> getGroupNames() override;
    std::multimap<Base::String, Store::GroupParameterInfo>* getGroupParameters(const Base::String& groupName) override;
    void getInstanceInfo(const Base::String& instanceName, Base::String& elementType, Base::String& catalogue) override;
    void setParameterArrayName(Base::String arrayName) override;

    // A parameter of the group "Current" with its unit; an array element is named array + "." + index.
    void addParameter(const Base::String& instance, const Base::String& name, const Base::String& unit,
                      std::unique_ptr<Base::Value> value);
    // An array of that many elements; only the elements added with addParameter have values.
    void addArray(const Base::String& instance, const Base::String& name, int size);

private:
    using Key = std::pair<Base::String, Base::String>;
    struct Entry {
        Base::String unit;
        std::unique_ptr<Base::Value> value;
    };

    std::map<Key, Entry> m_values;
    std::map<Key, int> m_arraySizes;
    std::multimap<Base::String, Store::GroupParameterInfo> m_current;
    std::multimap<Base::String, Store::GroupParameterInfo> m_none;
};

class Experiment : public InertExperiment {
public:
    // channelInstances adds two instances of the element type "Channel" of the catalogue "ZIZEdozu":
    // "ZChannel" named "Z" (with a logical name "I" that its name hides) and "ZLogical" with an
    // empty name and the logical name "Z". The spectrometer and its scanner are instances of the
    // element types "Spectroscopy" and "LarkspanScanner" of these names; technique is the
    // spectrometer's "Experiment_Technique".
    Experiment(const Base::String& name, bool channelInstances, const Base::String& spectrometer = L"Spectro",
               const Base::String& scanner = L"Larkspan", const Base::String& technique = L"XPS");

    void getExperimentInfo(Base::String& name, Base::String& version, Base::String& description, Base::String& fileName,
                           Base::String& experimentStructureURI, Base::String& viewSystemURI,
                           Base::String& experimentStateRepresentative) override;
    std::vector<Store::ExperimentStructure*> getExperimentStructures() override;
    Store::ExperimentElementParameterSetter* getExperimentElementParameterSetter() override { return &m_parameters; }
    // Where further parameters go before the recording starts.
    ParameterStore& getParameters() { return m_parameters; }

private:
    Base::String m_name;
    Structure m_structure;
    ParameterStore m_parameters;
};

class Project : public InertProject {
public:
    void getIdentity(Base::String& name, Base::String& version, Base::String& description,
                     Base::String& fileName) override;
};

}  // namespace SampleData

#endif
