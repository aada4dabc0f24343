/*
 * Answers experiment and project operations with null, zero, false or nothing, so that a deriving
 * class only adds what it has to say. InertWindowOwner sits between the store's interface and both
 * classes, which lets one set of window overrides serve the two. The texts, structures, parameters
 * and identity a writer asks for have no override here.
 */
#ifndef SAMPLEDATA_INERTWORKSPACE_H
#define SAMPLEDATA_INERTWORKSPACE_H

// An experiment and a project for programs that only write result files: the result writers ask an
// experiment for its texts, structures and element parameters and a project for its identity. Every
// other operation does nothing and holds nothing; the writers never call them.
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/Project.h"

namespace SampleData {

// The window operations both share: no windows, no groups.
template <class Owner> class InertWindowOwner : public Owner {
public:
    // Creation yields null, so a caller must test the pointer before using it.
    Store::Window* createWindow(const Base::String&, const Base::String&) override { return nullptr; }
    Store::WindowGroup* createWindowGroup(const Base::String&, const Base::String&, const Base::String&,
                                          const Base::String&) override
    {
        return nullptr;
    }
    // The caller's list is neither filled nor cleared; entries it held before the call are still
    // there afterwards.
    void getWindows(std::vector<Store::Window*>&) override { }
    int getWindowCount() override { return 0; }
    void getWindowGroups(std::vector<Store::WindowGroup*>&) override { }
    int getWindowGroupCount() override { return 0; }
};

class InertExperiment : public InertWindowOwner<Store::Experiment> {
public:
    void addScriptURI(const Base::String&) override { }
    void setViewSystemParametersURI(const Base::String&) override { }
    void addExperimentStructureParametersURI(const Base::String&) override { }
    // The pointer is neither stored nor deleted, so ownership stays with the caller.
    void addExperimentStructure(Store::ExperimentStructure*) override { }
    void setViewSystem(Store::ViewSystem*) override { }
    void addInstrument(const Base::String&, const Base::String&, const Base::String&, const Base::String&,
                       const Base::String&) override
    {
    }
    void reservedOperation1() override { }
    Store::ViewSystem* getViewSystem() override { return nullptr; }
    // Returns a reference, so the empty text has to be a member that outlives the call; a
    // reference to a local string would dangle.
    const Base::String& getViewSystemParametersURI() override { return m_noText; }
    std::vector<Base::String> getScriptURIs() override { return {}; }
    void reservedOperation2() override { }
    void reservedOperation3() override { }
    std::map<Base::String, Store::InstrumentCalibrationInfo> getInstruments() override { return {}; }
    bool needsWriting() override { return false; }

private:
    const Base::String m_noText{};
};

class InertProject : public InertWindowOwner<Store::Project> {
public:
    // As with the experiment's setters, the object passed in is not kept, and getExperimentCount
    // stays 0 afterwards.
    void addExperiment(Store::Experiment*) override { }
    void addScriptUri(const Base::String&) override { }
    void setProjectWindowIcon(const Base::String&) override { }
    // The caller's string keeps its former content, unlike getProjectWindowName, which returns an
    // empty one.
    void getProjectWindowIcon(Base::String&) override { }
    void setProjectWindowName(const Base::String&) override { }
    Base::String getProjectWindowName() override { return {}; }
    void getScriptUris(std::vector<Base::String>&) override { }
    void getExperiments(std::vector<Store::Experiment*>&) override { }
    int getExperimentCount() override { return 0; }
    void getWindowLayouts(std::vector<Store::WindowLayout*>&) override { }
    Store::WindowLayout* createWindowLayout(const Base::String&) override { return nullptr; }
    void setActiveLayout(const Base::String&) override { }
    Base::String getActiveLayout() override { return {}; }
};

}  // namespace SampleData

#endif
