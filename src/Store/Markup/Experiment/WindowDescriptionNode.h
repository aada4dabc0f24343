#ifndef STORE_WINDOWDESCRIPTIONNODE_H
#define STORE_WINDOWDESCRIPTIONNODE_H

#include "Store/Markup/Commands/BaseNode.h"
#include "Store/Markup/Experiment/XmlWindowDescriptionInfo.h"

namespace Store {

// A child of a WindowDescription element (a Window or a WindowGroup) with its reading context; visiting
// it fills the owner's windows and window groups.
class WindowDescriptionNode : public BaseNode {
public:
    WindowDescriptionNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlWindowDescriptionInfo& info);

    void visit() override;

    const XmlWindowDescriptionInfo& getDescriptionInfo() const { return m_info; }
    Base::String getFileName() const { return m_info.getFileName(); }

private:
    XmlWindowDescriptionInfo m_info;
};

}  // namespace Store

#endif
