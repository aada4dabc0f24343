#ifndef TESTS_SUPPORT_RECORDINGEXPERIMENT_H
#define TESTS_SUPPORT_RECORDINGEXPERIMENT_H

// Experiments, projects and their factories for the experiment-document tests: every call that fills
// them goes to a shared call log ("<operation>(<arguments>)"), and what they were given is kept, so that
// the writer can be pointed at them and a read compared with what was written.

#include "Support/RecordingStructure.h"
#include "Support/RecordingViewSystem.h"
#include "Support/RecordingWindows.h"
#include "Support/StoringSetter.h"

#include "Base/Core/UserMessage.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/ExperimentFactory.h"
#include "Store/Markup/Experiment/Project.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

inline std::string narrow(const Base::String& text)
{
    return text.getString(false);
}

class RecordingExperiment : public Store::Experiment {
public:
    RecordingExperiment(CallLog& log, const Base::String& name, const Base::String& version,
                        const Base::String& description, const Base::String& fileName,
                        const Base::String& experimentStructureURI, const Base::String& viewSystemURI,
                        const Base::String& experimentStateRepresentative)
        : setter(&log), windows(log), m_log(log), m_name(name), m_version(version), m_description(description),
          m_fileName(fileName), m_structureURI(experimentStructureURI), m_viewSystemURI(viewSystemURI),
          m_stateRepresentative(experimentStateRepresentative)
    {
        ++alive();
    }
    ~RecordingExperiment() override { --alive(); }

    // How many recording experiments exist: a failed read must leave none behind.
    static int& alive()
    {
        static int count = 0;
        return count;
    }

    Store::Window* createWindow(const Base::String& name, const Base::String& caption) override
    {
        return windows.createWindow(name, caption);
    }
    Store::WindowGroup* createWindowGroup(const Base::String& name, const Base::String& caption,
                                          const Base::String& icon, const Base::String& primaryWindow) override
    {
        return windows.createWindowGroup(name, caption, icon, primaryWindow);
    }
    void getWindows(std::vector<Store::Window*>& list) override { windows.getWindows(list); }
    int getWindowCount() override { return static_cast<int>(windows.windows.size()); }
    void getWindowGroups(std::vector<Store::WindowGroup*>& list) override { windows.getWindowGroups(list); }
    int getWindowGroupCount() override { return static_cast<int>(windows.windowGroups.size()); }

    void addScriptURI(const Base::String& fileSpec) override
    {
        m_log.push_back("addScriptURI(" + narrow(fileSpec) + ")");
        scripts.push_back(fileSpec);
    }
    void setViewSystemParametersURI(const Base::String& fileSpec) override
    {
        m_log.push_back("setViewSystemParametersURI(" + narrow(fileSpec) + ")");
        viewSystemParametersURI = fileSpec;
    }
    void addExperimentStructureParametersURI(const Base::String& path) override
    {
        m_log.push_back("addExperimentStructureParametersURI(" + narrow(path) + ")");
        parameterFiles.push_back(path);
    }
    void addExperimentStructure(Store::ExperimentStructure* structure) override
    {
        Base::String name, version, description, fileName;
        structure->getExperimentStructureInfo(name, version, description, fileName);
        m_log.push_back("addExperimentStructure(" + narrow(name) + ")");
        structures.emplace_back(structure);
    }
    void setViewSystem(Store::ViewSystem* given) override
    {
        const auto* known = dynamic_cast<TestViewSystem*>(given);
        m_log.push_back("setViewSystem(" + (known != nullptr ? known->origin : std::string("?")) + ")");
        viewSystem.reset(given);
    }
    void addInstrument(const Base::String& name, const Base::String& dataSet, const Base::String& parameterSet,
                       const Base::String& dataSetVariant, const Base::String& parameterSetVariant) override
    {
        m_log.push_back("addInstrument(" + narrow(name) + ", " + narrow(dataSet) + ", " + narrow(parameterSet) + ", " +
                        narrow(dataSetVariant) + ", " + narrow(parameterSetVariant) + ")");
        Store::InstrumentCalibrationInfo& info = instruments[name];
        info.dataSet = dataSet;
        info.parameterSet = parameterSet;
        info.dataSetVariant = dataSetVariant;
        info.parameterSetVariant = parameterSetVariant;
    }
    void getExperimentInfo(Base::String& name, Base::String& version, Base::String& description, Base::String& fileName,
                           Base::String& experimentStructureURI, Base::String& viewSystemURI,
                           Base::String& experimentStateRepresentative) override
    {
        name = m_name;
        version = m_version;
        description = m_description;
        fileName = m_fileName;
        experimentStructureURI = m_structureURI;
        viewSystemURI = m_viewSystemURI;
        experimentStateRepresentative = m_stateRepresentative;
    }
    void reservedOperation1() override { }
    Store::ViewSystem* getViewSystem() override { return viewSystem.get(); }
    const Base::String& getViewSystemParametersURI() override { return viewSystemParametersURI; }
    std::vector<Base::String> getScriptURIs() override { return scripts; }
    void reservedOperation2() override { }
    std::vector<Store::ExperimentStructure*> getExperimentStructures() override
    {
        std::vector<Store::ExperimentStructure*> list;
        for (const auto& structure : structures) {
            list.push_back(structure.get());
        }
        return list;
    }
    void reservedOperation3() override { }
    Store::ExperimentElementParameterSetter* getExperimentElementParameterSetter() override { return &setter; }
    std::map<Base::String, Store::InstrumentCalibrationInfo> getInstruments() override { return instruments; }
    bool needsWriting() override { return true; }

    void setFileName(const Base::String& fileName) { m_fileName = fileName; }
    void setReferences(const Base::String& structureURI, const Base::String& viewSystemURI)
    {
        m_structureURI = structureURI;
        m_viewSystemURI = viewSystemURI;
    }

    // What the experiment holds, open to the tests.
    StoringSetter setter;
    std::vector<Base::String> scripts;
    Base::String viewSystemParametersURI;
    std::vector<Base::String> parameterFiles;
    std::vector<std::unique_ptr<Store::ExperimentStructure>> structures;
    std::unique_ptr<Store::ViewSystem> viewSystem;
    std::map<Base::String, Store::InstrumentCalibrationInfo> instruments;
    RecordingWindows windows;

private:
    CallLog& m_log;
    Base::String m_name, m_version, m_description, m_fileName, m_structureURI, m_viewSystemURI, m_stateRepresentative;
};

class RecordingExperimentFactory : public Store::ExperimentFactory {
public:
    explicit RecordingExperimentFactory(CallLog& log) : m_log(log) { }

    Store::Experiment* createExperiment(const Base::String& name, const Base::String& version,
                                        const Base::String& description, const Base::String& fileName,
                                        const Base::String& experimentStructureURI, const Base::String& viewSystemURI,
                                        const Base::String& experimentStateRepresentative,
                                        Store::Project* project) override
    {
        Base::String projectName, projectVersion, projectDescription, projectFile;
        if (project != nullptr) {
            project->getIdentity(projectName, projectVersion, projectDescription, projectFile);
        }
        m_log.push_back("createExperiment(" + narrow(name) + ", " + narrow(version) + ", " + narrow(description) +
                        ", " + narrow(fileName) + ", " + narrow(experimentStructureURI) + ", " + narrow(viewSystemURI) +
                        ", " + narrow(experimentStateRepresentative) + ", " +
                        (project != nullptr ? narrow(projectName) : std::string("no project")) + ")");
        ++created;
        if (returnNull) {
            return nullptr;
        }
        return new RecordingExperiment(m_log, name, version, description, fileName, experimentStructureURI,
                                       viewSystemURI, experimentStateRepresentative);
    }

    int created = 0;
    bool returnNull = false;

private:
    CallLog& m_log;
};

// A project that only has a name.
class NamedProject : public Store::Project {
public:
    explicit NamedProject(const Base::String& name) : m_name(name) { }

    Store::Window* createWindow(const Base::String&, const Base::String&) override { return nullptr; }
    Store::WindowGroup* createWindowGroup(const Base::String&, const Base::String&, const Base::String&,
                                          const Base::String&) override
    {
        return nullptr;
    }
    void getWindows(std::vector<Store::Window*>&) override { }
    int getWindowCount() override { return 0; }
    void getWindowGroups(std::vector<Store::WindowGroup*>&) override { }
    int getWindowGroupCount() override { return 0; }
    void addExperiment(Store::Experiment*) override { }
    void addScriptUri(const Base::String&) override { }
    void setProjectWindowIcon(const Base::String&) override { }
    void getProjectWindowIcon(Base::String&) override { }
    void setProjectWindowName(const Base::String&) override { }
    Base::String getProjectWindowName() override { return Base::String(); }
    void getIdentity(Base::String& name, Base::String& version, Base::String& description,
                     Base::String& fileName) override
    {
        name = m_name;
        version = L"1";
        description.clear();
        fileName = m_name + L".xml";
    }
    void getScriptUris(std::vector<Base::String>&) override { }
    void getExperiments(std::vector<Store::Experiment*>&) override { }
    int getExperimentCount() override { return 0; }
    void getWindowLayouts(std::vector<Store::WindowLayout*>&) override { }
    Store::WindowLayout* createWindowLayout(const Base::String&) override { return nullptr; }
    void setActiveLayout(const Base::String&) override { }
    Base::String getActiveLayout() override { return Base::String(); }

private:
    Base::String m_name;
};

class RecordingUserMessage : public Base::UserMessage {
public:
    explicit RecordingUserMessage(CallLog& log) : m_log(log) { }
    virtual ~RecordingUserMessage() = default;
    void showMessage(Base::String text) override { m_log.push_back("showMessage(" + narrow(text) + ")"); }

private:
    CallLog& m_log;
};

#endif
