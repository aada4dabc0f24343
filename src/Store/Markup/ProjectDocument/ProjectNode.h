#ifndef STORE_PROJECTNODE_H
#define STORE_PROJECTNODE_H

#include "Store/Markup/Commands/BaseNode.h"
#include "Store/Markup/ProjectDocument/XmlProjectInfo.h"

namespace Store {

// An element of a project document with its own copy of the reading context.
class ProjectNode : public BaseNode {
public:
    ProjectNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlProjectInfo& info);

    void visit() override;

    Project* getProject() const { return m_info.getProject(); }
    XmlProjectInfo& getInfo() { return m_info; }
    Base::String getFileName() const { return m_info.getFileName(); }
    Base::String getFilePath() const { return m_info.getDirectory(); }

private:
    XmlProjectInfo m_info;
};

}  // namespace Store

#endif
