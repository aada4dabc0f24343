#ifndef STORE_BASEWINDOWDESCRIPTIONCOMMAND_H
#define STORE_BASEWINDOWDESCRIPTIONCOMMAND_H

#include "Base/Core/String.h"

#include <xercesc/dom/DOMNodeList.hpp>

namespace Store {

class GuiContainer;
class WindowDescriptionNode;
class XmlWindowDescriptionInfo;
class XmlWindowInfo;

// The base of the commands that read the elements of a window description into the owner's windows.
class BaseWindowDescriptionCommand {
public:
    BaseWindowDescriptionCommand();
    BaseWindowDescriptionCommand(const BaseWindowDescriptionCommand&) = delete;
    BaseWindowDescriptionCommand& operator=(const BaseWindowDescriptionCommand&) = delete;
    virtual ~BaseWindowDescriptionCommand();

    // Traces the element's name.
    virtual void execute(WindowDescriptionNode& node);
    virtual void warnAttribute(WindowDescriptionNode& node, const Base::String& attribute);
    [[noreturn]] virtual void failAttribute(WindowDescriptionNode& node, const Base::String& attribute);
    virtual void traceAttribute(const Base::String& value, const Base::String& name);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, const XmlWindowInfo& info);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, const XmlWindowDescriptionInfo& info);

protected:
    // The attribute's text; an absent or empty one fails, one that is there is traced.
    Base::String readRequired(WindowDescriptionNode& node, const wchar_t* name);
    // The attribute's integer; an absent or empty one fails.
    int readRequiredInteger(WindowDescriptionNode& node, const wchar_t* name);
    // The container of the node's window info; ends the read when the element is in no container.
    GuiContainer& requireContainer(WindowDescriptionNode& node);
    // Ends the read when the model made nothing for the element.
    template <class Made> Made* requireMade(WindowDescriptionNode& node, Made* made)
    {
        if (made == nullptr) {
            failNothingMade(node);
        }
        return made;
    }

private:
    [[noreturn]] void failNothingMade(WindowDescriptionNode& node);
};

// The integer of an attribute text: the number at its start, 0 for the empty text.
int readWindowInteger(const Base::String& text);

}  // namespace Store

#endif
