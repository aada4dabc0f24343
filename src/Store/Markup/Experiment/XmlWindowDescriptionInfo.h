#ifndef STORE_XMLWINDOWDESCRIPTIONINFO_H
#define STORE_XMLWINDOWDESCRIPTIONINFO_H

#include "Base/Core/String.h"

namespace Store {

class Experiment;
class Project;
class WindowOwner;

// The context in which the window description of an experiment or a project document is read.
class XmlWindowDescriptionInfo {
public:
    // The owner is the experiment.
    XmlWindowDescriptionInfo(const Base::String& fileName, const Base::String& directory, Experiment* experiment);
    // The owner is the project.
    XmlWindowDescriptionInfo(const Base::String& fileName, const Base::String& directory, Project* project);
    XmlWindowDescriptionInfo(const XmlWindowDescriptionInfo& other);
    XmlWindowDescriptionInfo& operator=(const XmlWindowDescriptionInfo& other);
    virtual ~XmlWindowDescriptionInfo();

    WindowOwner* getOwner() const { return m_owner; }
    // Null unless the owner is an experiment.
    Experiment* getExperiment() const { return m_experiment; }
    // Null unless the owner is a project.
    Project* getProject() const { return m_project; }
    bool isExperimentOwner() const { return m_ownerIsExperiment; }
    // The document being read and its folder.
    const Base::String& getFileName() const { return m_fileName; }
    const Base::String& getDirectory() const { return m_directory; }

private:
    WindowOwner* m_owner;
    Experiment* m_experiment;
    Project* m_project;
    bool m_ownerIsExperiment;
    Base::String m_fileName;
    Base::String m_directory;
};

}  // namespace Store

#endif
