#ifndef STORE_PROJECT_H
#define STORE_PROJECT_H

#include "Base/Core/String.h"
#include "Store/Markup/Experiment/WindowOwner.h"

#include <vector>

namespace Store {

class Experiment;
class WindowLayout;

// A project of a user's workspace: its experiments, script files, project window, windows and window
// layouts. Implemented by the library's users. An experiment reader asks it for its name and hands it to
// the experiment factory.
class Project : public WindowOwner {
public:
    Project();
    Project(const Project& other);
    Project& operator=(const Project& other);
    ~Project() override;

    // The experiment belongs to the project from now on.
    virtual void addExperiment(Experiment* experiment) = 0;
    virtual void addScriptUri(const Base::String& fileSpec) = 0;
    virtual void setProjectWindowIcon(const Base::String& icon) = 0;
    virtual void getProjectWindowIcon(Base::String& icon) = 0;
    virtual void setProjectWindowName(const Base::String& name) = 0;
    virtual Base::String getProjectWindowName() = 0;
    // Name, version, description and file name, as the project was created with them.
    virtual void getIdentity(Base::String& name, Base::String& version, Base::String& description,
                             Base::String& fileName) = 0;
    virtual void getScriptUris(std::vector<Base::String>& fileSpecs) = 0;
    virtual void getExperiments(std::vector<Experiment*>& experiments) = 0;
    virtual int getExperimentCount() = 0;
    virtual void getWindowLayouts(std::vector<WindowLayout*>& layouts) = 0;
    virtual WindowLayout* createWindowLayout(const Base::String& name) = 0;
    virtual void setActiveLayout(const Base::String& name) = 0;
    virtual Base::String getActiveLayout() = 0;
};

}  // namespace Store

#endif
