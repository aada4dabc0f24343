#ifndef STORE_XMLPROJECTINFO_H
#define STORE_XMLPROJECTINFO_H

#include "Base/Core/String.h"

namespace Store {

class Project;
class WindowLayout;
class XmlProjectReader;

// The context in which the elements of a project document are read; every node holds its own copy.
class XmlProjectInfo {
public:
    XmlProjectInfo(Project* project, const Base::String& fileName, const Base::String& directory,
                   XmlProjectReader* reader);
    XmlProjectInfo(const XmlProjectInfo& other);
    XmlProjectInfo& operator=(const XmlProjectInfo& other);
    virtual ~XmlProjectInfo();

    Project* getProject() const { return m_project; }
    const Base::String& getFileName() const { return m_fileName; }
    const Base::String& getDirectory() const { return m_directory; }
    XmlProjectReader* getReader() const { return m_reader; }
    // The layout whose WindowSettings are being read; null outside a WindowLayout.
    WindowLayout* getCurrentWindowLayout() const { return m_currentLayout; }
    void setCurrentWindowLayout(WindowLayout* layout) { m_currentLayout = layout; }

private:
    Project* m_project;
    Base::String m_fileName;
    Base::String m_directory;
    XmlProjectReader* m_reader;
    WindowLayout* m_currentLayout = nullptr;
};

}  // namespace Store

#endif
