#ifndef STORE_WINDOWDESCRIPTIONNODE_H
#define STORE_WINDOWDESCRIPTIONNODE_H

#include "Store/Markup/Commands/BaseNode.h"
#include "Store/Markup/Experiment/XmlWindowDescriptionInfo.h"
#include "Store/Markup/Windows/XmlWindowInfo.h"

namespace Store {

class BasicGuiElement;

// An element of a window description with its reading context: a child of WindowDescription (a Window or
// a WindowGroup) carries the description info, an element inside a Window the window info as well.
class WindowDescriptionNode : public BaseNode {
public:
    WindowDescriptionNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlWindowDescriptionInfo& info);
    WindowDescriptionNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlWindowInfo& windowInfo);

    void visit() override;

    // Throws Base::Exception for a node inside a Window.
    const XmlWindowDescriptionInfo& getDescriptionInfo() const;
    // Throws Base::Exception for a child of WindowDescription.
    const XmlWindowInfo& getWindowInfo() const;
    Base::String getFileName() const { return m_descriptionInfo.getFileName(); }
    // The container of the window info, else its panel, else null.
    BasicGuiElement* getCurrentElement() const;

private:
    XmlWindowDescriptionInfo m_descriptionInfo;
    XmlWindowInfo m_windowInfo;
    bool m_hasWindowInfo;
};

}  // namespace Store

#endif
