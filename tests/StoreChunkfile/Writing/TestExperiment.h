/*
 * Implements the experiment interfaces in memory with plain containers, so that code which reads
 * an experiment can be given known content. Experiment hands out a list of Structure pointers and
 * the address of its Parameters object; a Structure holds its instances, connections and child
 * structures. Parameters keeps values, array sizes and group listings in separate maps, which add
 * and addArray fill before a reader asks. Identity getters answer with fixed texts or with texts
 * derived from a name, and several setters have empty bodies and drop what they are given.
 */
#ifndef TESTS_STORECHUNKFILE_WRITING_TESTEXPERIMENT_H
#define TESTS_STORECHUNKFILE_WRITING_TESTEXPERIMENT_H

#include "Base/Values/Double.h"
#include "Base/Values/Value.h"
#include "Store/Chunkfile/SampleData/InertWorkspace.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/Project.h"
#include "Store/Markup/Writing/ExperimentElementInstance.h"
#include "Store/Markup/Writing/ExperimentElementParameterSetter.h"
#include "Store/Markup/Writing/ExperimentStructure.h"
#include "Store/Markup/Writing/GroupParameterInfo.h"

#include <map>
#include <memory>
#include <vector>

// An experiment description as a producer hands it to a result writer, filled field by field.
namespace WritingTest {

// Keeps its deployment parameters as pairs in the order they were set, not in a map, so readers
// get the names back in that order.
class Instance : public Store::ExperimentElementInstance {
public:
    Instance(const Base::String& name, const Base::String& type) : m_name(name), m_type(type) { }
    // Appends without looking for an earlier entry: setting "a" twice leaves two pairs, the name
    // list then holds "a" twice, and a lookup gives the later value.
    void setDeploymentParameter(const Base::String& name, const Base::String& value) override
    {
        m_parameters.emplace_back(name, value);
    }
    // The loop runs on after a match, so the last entry of a name wins. Without a match value
    // keeps what the caller put into it, and name is not written although it is passed by
    // reference.
    void getDeploymentParameter(Base::String& name, Base::String& value) const override
    {
        for (const auto& parameter : m_parameters) {
            if (parameter.first == name) {
                value = parameter.second;
            }
        }
    }
    Base::String getName() const override { return m_name; }
    Base::String getElementType() const override { return m_type; }
    Base::String getCatalogName() const override { return L""; }
    std::vector<Base::String> getDeploymentParameterNames() const override
    {
        std::vector<Base::String> names;
        for (const auto& parameter : m_parameters) {
            names.push_back(parameter.first);
        }
        return names;
    }

    Base::String m_name;
    Base::String m_type;
    std::vector<std::pair<Base::String, Base::String>> m_parameters;
};

// Owns its instances but not its child structures: those are plain pointers which the caller must
// keep alive as long as this object is read.
class Structure : public Store::ExperimentStructure {
public:
    explicit Structure(const Base::String& name) : m_name(name) { }

    void addNewExperimentStructure(Store::ExperimentStructure* structure) override { m_children.push_back(structure); }
    // The third argument is dropped. The returned pointer stays valid while more instances are
    // added, because the vector moves the owning pointers and not the instances; it ends with this
    // structure.
    Store::ExperimentElementInstance*
    addNewExperimentElementInstance(const Base::String& name, const Base::String& type, const Base::String&) override
    {
        m_instances.push_back(std::make_unique<Instance>(name, type));
        return m_instances.back().get();
    }
    // Joins element and port with a dot: ("A", "out", "B", "in") is stored as "A.out" leading to
    // "B.in". The multimap lets one source port lead to several targets.
    void addNewConnection(const Base::String& source, const Base::String& sourcePort, const Base::String& target,
                          const Base::String& targetPort, const Base::String&) override
    {
        m_connections.emplace(source + L"." + sourcePort, target + L"." + targetPort);
    }
    void addNewScript(const Base::String&, const Base::String&) override { }
    const std::vector<Store::ExperimentStructure*> getExperimentStructure() const override { return m_children; }
    int getExperimentStructureCount() const override { return static_cast<int>(m_children.size()); }
    // The list is built anew because owning pointers to Instance cannot be returned as plain base
    // pointers. Ownership stays here.
    const std::vector<Store::ExperimentElementInstance*> getExperimentElementInstance() const override
    {
        std::vector<Store::ExperimentElementInstance*> list;
        for (const auto& instance : m_instances) {
            list.push_back(instance.get());
        }
        return list;
    }
    int getExperimentElementInstanceCount() const override { return static_cast<int>(m_instances.size()); }
    std::multimap<Base::String, Base::String> getConnections() const override { return m_connections; }
    std::map<Base::String, Base::String> getScriptCode() const override { return {}; }
    // Each text carries a prefix of its own, so a mixed-up field shows in the result: the name "S"
    // gives "v-S", "d-S" and "f-S".
    void getExperimentStructureInfo(Base::String& name, Base::String& version, Base::String& description,
                                    Base::String& fileName) const override
    {
        name = m_name;
        version = L"v-" + m_name;
        description = L"d-" + m_name;
        fileName = L"f-" + m_name;
    }

    Base::String m_name;
    std::vector<Store::ExperimentStructure*> m_children;
    std::vector<std::unique_ptr<Instance>> m_instances;
    std::multimap<Base::String, Base::String> m_connections;
};

// The parameters of the group "Current" and of one other group.
class Parameters : public Store::ExperimentElementParameterSetter {
public:
    // Has no effect on the lookups below; content comes in through add and addArray.
    void setParameter(const Base::String&, const Base::String&, const Base::String&, const Base::String&, int,
                      Base::Value*, bool, bool) override
    {
    }
    // The key puts the group first, unlike the argument order. An unknown key gives null, and so
    // does an array, which has a size but no value. The map keeps ownership of the value.
    Base::Value* getParameterValue(const Base::String& instance, const Base::String& name,
                                   const Base::String& group) override
    {
        auto found = m_values.find({group, instance, name});
        return found == m_values.end() ? nullptr : found->second.get();
    }
    // Made from the names without a lookup, so an unknown parameter has a unit too: "I" and "p"
    // give "I.p unit".
    Base::String getParameterUnit(const Base::String& instance, const Base::String& name) override
    {
        return instance + L"." + name + L" unit";
    }
    // Looks in "Current" alone: a parameter added just to "Other" has type 0, like an unknown one.
    int getParameterType(const Base::String& instance, const Base::String& name) override
    {
        Base::Value* value = getParameterValue(instance, name, L"Current");
        return value == nullptr ? 0 : value->getTypeCode();
    }
    bool isParameterMonitored(const Base::String&, const Base::String&, const Base::String&) override { return false; }
    bool isParameterRemoteMonitored(const Base::String&, const Base::String&, const Base::String&) override
    {
        return false;
    }
    void setParameterArray(const Base::String&, const Base::String&, const Base::String&, const Base::String&, bool,
                           bool) override
    {
    }
    // Parameters put in with add have no entry here and give 0.
    int getParameterArraySize(const Base::String& instance, const Base::String& name,
                              const Base::String& group) override
    {
        auto found = m_arraySizes.find({group, instance, name});
        return found == m_arraySizes.end() ? 0 : found->second;
    }
    void setGroup(const Base::String&) override { }
    // Both names are given even when nothing was added to them, and a group added under another
    // name is not listed.
    std::vector<Base::String> getGroupNames() override { return {L"Current", L"Other"}; }
    // Indexing creates an empty listing for an unknown group, so the result is never null. Adding
    // further groups does not invalidate the pointer, since map entries stay where they are.
    std::multimap<Base::String, Store::GroupParameterInfo>* getGroupParameters(const Base::String& group) override
    {
        return &m_groups[group];
    }
    void getInstanceInfo(const Base::String&, Base::String&, Base::String&) override { }
    void setParameterArrayName(Base::String) override { }

    // With listed false the value can be fetched by name but is missing from the group's listing.
    // The value must not be null, as its type is read here.
    void add(const Base::String& group, const Base::String& instance, const Base::String& name,
             std::unique_ptr<Base::Value> value, bool listed = true)
    {
        Store::GroupParameterInfo info;
        info.instanceName = instance;
        // Must come before the move in the next statement, which leaves value null.
        info.valueType = value->getTypeCode();
        // A second add under the same key replaces the value, while the listing, a multimap, gains
        // a second entry.
        m_values[{group, instance, name}] = std::move(value);
        if (listed) {
            m_groups[group].emplace(name, info);
        }
    }
    // Leaves valueType as GroupParameterInfo sets it up, and stores no value.
    void addArray(const Base::String& group, const Base::String& instance, const Base::String& name, int size)
    {
        Store::GroupParameterInfo info;
        info.instanceName = instance;
        info.isArray = true;
        m_arraySizes[{group, instance, name}] = size;
        m_groups[group].emplace(name, info);
    }

    // Keys are compared element by element, so the order group, instance, name has to be the same
    // in add and in the lookups.
    std::map<std::vector<Base::String>, std::unique_ptr<Base::Value>> m_values;
    std::map<std::vector<Base::String>, int> m_arraySizes;
    std::map<Base::String, std::multimap<Base::String, Store::GroupParameterInfo>> m_groups;
};

// The structures are borrowed and must outlive their use. The parameter setter is a member, so its
// pointer is valid as long as the experiment is.
class Experiment : public SampleData::InertExperiment {
public:
    void getExperimentInfo(Base::String& name, Base::String& version, Base::String& description, Base::String& fileName,
                           Base::String& structure, Base::String& viewSystem, Base::String& state) override
    {
        name = L"Exp";
        version = L"2.0";
        description = L"The test experiment";
        fileName = L"/x/Exp.expd";
        structure = L"s";
        viewSystem = L"v";
        state = L"st";
    }
    std::vector<Store::ExperimentStructure*> getExperimentStructures() override { return m_structures; }
    Store::ExperimentElementParameterSetter* getExperimentElementParameterSetter() override { return &m_parameters; }

    std::vector<Store::ExperimentStructure*> m_structures;
    Parameters m_parameters;
};

class Project : public SampleData::InertProject {
public:
    void getIdentity(Base::String& name, Base::String& version, Base::String& description,
                     Base::String& fileName) override
    {
        name = L"Proj";
        version = L"3";
        description = L"The test project";
        fileName = L"/p/Proj.kprj";
    }
};

}  // namespace WritingTest

#endif
