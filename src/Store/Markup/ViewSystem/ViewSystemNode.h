#ifndef STORE_VIEWSYSTEMNODE_H
#define STORE_VIEWSYSTEMNODE_H

#include "Store/Markup/Commands/BaseNode.h"
#include "Store/Markup/ViewSystem/XmlViewSystemInfo.h"

namespace Store {

// An element of a view-system document with its own copy of the reading context.
class ViewSystemNode : public BaseNode {
public:
    ViewSystemNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlViewSystemInfo& info);

    void visit() override;

    ViewSystem* getViewSystem() const { return m_info.getViewSystem(); }
    XmlViewSystemInfo& getInfo() { return m_info; }
    Base::String getFileName() const { return m_info.getFileName(); }
    Base::String getDirectory() const { return m_info.getDirectory(); }

private:
    XmlViewSystemInfo m_info;
};

}  // namespace Store

#endif
