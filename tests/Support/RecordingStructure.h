#ifndef TESTS_SUPPORT_RECORDINGSTRUCTURE_H
#define TESTS_SUPPORT_RECORDINGSTRUCTURE_H

// Structures for the structure-document tests: every call that fills them goes to a shared call log
// ("<structure>.<operation>(<arguments>)"), and what they were given is kept in the order given, so
// that the writer can be pointed at them.

#include "Store/Markup/Writing/ExperimentElementInstance.h"
#include "Store/Markup/Writing/ExperimentStructure.h"
#include "Store/Markup/Writing/ExperimentStructureFactory.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using CallLog = std::vector<std::string>;

class RecordingInstance : public Store::ExperimentElementInstance {
public:
    RecordingInstance(CallLog& log, const Base::String& name, const Base::String& elementType,
                      const Base::String& catalogue)
        : m_log(log), m_name(name), m_elementType(elementType), m_catalogue(catalogue)
    {
    }

    void setDeploymentParameter(const Base::String& name, const Base::String& value) override
    {
        m_log.push_back(m_name.getString(false) + ".setDeploymentParameter(" + name.getString(false) + ", " +
                        value.getString(false) + ")");
        for (auto& parameter : m_parameters) {
            if (parameter.first == name) {
                parameter.second = value;
                return;
            }
        }
        m_parameters.emplace_back(name, value);
    }
    void getDeploymentParameter(Base::String& name, Base::String& value) const override
    {
        for (const auto& parameter : m_parameters) {
            if (parameter.first == name) {
                value = parameter.second;
            }
        }
    }
    Base::String getName() const override { return m_name; }
    Base::String getElementType() const override { return m_elementType; }
    Base::String getCatalogName() const override { return m_catalogue; }
    std::vector<Base::String> getDeploymentParameterNames() const override
    {
        std::vector<Base::String> names;
        for (const auto& parameter : m_parameters) {
            names.push_back(parameter.first);
        }
        return names;
    }

private:
    CallLog& m_log;
    Base::String m_name, m_elementType, m_catalogue;
    std::vector<std::pair<Base::String, Base::String>> m_parameters;
};

class RecordingStructure : public Store::ExperimentStructure {
public:
    RecordingStructure(CallLog& log, const Base::String& name, const Base::String& version,
                       const Base::String& description, const Base::String& fileName)
        : m_log(log), m_name(name), m_version(version), m_description(description), m_fileName(fileName)
    {
        ++alive();
    }
    ~RecordingStructure() override { --alive(); }

    // How many recording structures exist: a failed read must leave none behind.
    static int& alive()
    {
        static int count = 0;
        return count;
    }

    void addNewExperimentStructure(Store::ExperimentStructure* structure) override
    {
        Base::String name, version, description, fileName;
        structure->getExperimentStructureInfo(name, version, description, fileName);
        m_log.push_back(id() + ".addNewExperimentStructure(" + name.getString(false) + ")");
        m_included.emplace_back(structure);
    }
    Store::ExperimentElementInstance* addNewExperimentElementInstance(const Base::String& name,
                                                                      const Base::String& elementType,
                                                                      const Base::String& catalogue) override
    {
        m_log.push_back(id() + ".addNewExperimentElementInstance(" + name.getString(false) + ", " +
                        elementType.getString(false) + ", " + catalogue.getString(false) + ")");
        m_instances.push_back(std::make_unique<RecordingInstance>(m_log, name, elementType, catalogue));
        return m_instances.back().get();
    }
    void addNewConnection(const Base::String& sourceName, const Base::String& sourcePort,
                          const Base::String& destinationName, const Base::String& destinationPort,
                          const Base::String& colour) override
    {
        m_log.push_back(id() + ".addNewConnection(" + sourceName.getString(false) + ", " + sourcePort.getString(false) +
                        ", " + destinationName.getString(false) + ", " + destinationPort.getString(false) + ", " +
                        colour.getString(false) + ")");
        Base::String value = destinationName + L"." + destinationPort;
        if (!colour.empty()) {
            value += L"," + colour;
        }
        m_connections.emplace(sourceName + L"." + sourcePort, value);
    }
    void addNewScript(const Base::String& name, const Base::String& code) override
    {
        m_log.push_back(id() + ".addNewScript(" + name.getString(false) + ", " + code.getString(false) + ")");
        m_scripts[name] = code;
    }
    const std::vector<Store::ExperimentStructure*> getExperimentStructure() const override
    {
        std::vector<Store::ExperimentStructure*> structures;
        for (const auto& structure : m_included) {
            structures.push_back(structure.get());
        }
        structures.insert(structures.end(), m_foreign.begin(), m_foreign.end());
        return structures;
    }
    int getExperimentStructureCount() const override { return static_cast<int>(getExperimentStructure().size()); }
    const std::vector<Store::ExperimentElementInstance*> getExperimentElementInstance() const override
    {
        std::vector<Store::ExperimentElementInstance*> instances;
        for (const auto& instance : m_instances) {
            instances.push_back(instance.get());
        }
        return instances;
    }
    int getExperimentElementInstanceCount() const override { return static_cast<int>(m_instances.size()); }
    std::multimap<Base::String, Base::String> getConnections() const override { return m_connections; }
    std::map<Base::String, Base::String> getScriptCode() const override { return m_scripts; }
    void getExperimentStructureInfo(Base::String& name, Base::String& version, Base::String& description,
                                    Base::String& fileName) const override
    {
        name = m_name;
        version = m_version;
        description = m_description;
        fileName = m_fileName;
    }

    // An included structure that this one does not own (to build cycles).
    void includeWithoutOwning(Store::ExperimentStructure* structure) { m_foreign.push_back(structure); }
    void setFileName(const Base::String& fileName) { m_fileName = fileName; }

private:
    std::string id() const { return m_name.getString(false); }

    CallLog& m_log;
    Base::String m_name, m_version, m_description, m_fileName;
    std::vector<std::unique_ptr<Store::ExperimentStructure>> m_included;
    std::vector<Store::ExperimentStructure*> m_foreign;
    std::vector<std::unique_ptr<RecordingInstance>> m_instances;
    std::multimap<Base::String, Base::String> m_connections;
    std::map<Base::String, Base::String> m_scripts;
};

// Makes recording structures, and writes each creation to the log with the file name relative to
// `folder` when it lies there.
class RecordingStructureFactory : public Store::ExperimentStructureFactory {
public:
    RecordingStructureFactory(CallLog& log, const std::string& folder) : m_log(log), m_folder(folder) { }

    Store::ExperimentStructure* createExperimentStructure(const Base::String& name, const Base::String& version,
                                                          const Base::String& description, const Base::String& fileName,
                                                          const Base::String& contextText1,
                                                          const Base::String& contextText2) override
    {
        std::string file = fileName.getString(false);
        if (!m_folder.empty() && file.compare(0, m_folder.size(), m_folder) == 0) {
            file = "<folder>" + file.substr(m_folder.size());
        }
        m_log.push_back("createExperimentStructure(" + name.getString(false) + ", " + version.getString(false) + ", " +
                        description.getString(false) + ", " + file + ", " + contextText1.getString(false) + ", " +
                        contextText2.getString(false) + ")");
        ++created;
        if (returnNull) {
            return nullptr;
        }
        return new RecordingStructure(m_log, name, version, description, fileName);
    }

    int created = 0;
    bool returnNull = false;

private:
    CallLog& m_log;
    std::string m_folder;
};

#endif
