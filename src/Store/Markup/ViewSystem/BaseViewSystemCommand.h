#ifndef STORE_BASEVIEWSYSTEMCOMMAND_H
#define STORE_BASEVIEWSYSTEMCOMMAND_H

#include "Base/Core/String.h"

#include <xercesc/dom/DOMNodeList.hpp>

namespace Store {

class ViewSystemNode;
class XmlViewSystemInfo;

// The base of the commands that read the elements of a view-system document into the view system.
class BaseViewSystemCommand {
public:
    BaseViewSystemCommand();
    BaseViewSystemCommand(const BaseViewSystemCommand&) = delete;
    BaseViewSystemCommand& operator=(const BaseViewSystemCommand&) = delete;
    virtual ~BaseViewSystemCommand();

    // Traces the element's name.
    virtual void execute(ViewSystemNode& node);
    virtual void warnAttribute(ViewSystemNode& node, const Base::String& attribute);
    [[noreturn]] virtual void failAttribute(ViewSystemNode& node, const Base::String& attribute);
    virtual void traceAttribute(const Base::String& value, const Base::String& name);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlViewSystemInfo& info);

protected:
    // The attribute's text; a required one that is absent or empty fails, one that is there is traced.
    Base::String readRequired(ViewSystemNode& node, const wchar_t* name);
    // The attribute's text, traced when not empty.
    Base::String readOptional(ViewSystemNode& node, const wchar_t* name);
    // Ends the read for an element whose context lacks what it belongs to.
    [[noreturn]] void failContext(ViewSystemNode& node, const wchar_t* missing);
    // Ends the read when a factory made nothing for the element.
    template <class Made> Made* requireMade(ViewSystemNode& node, Made* made)
    {
        if (made == nullptr) {
            failNothingMade(node);
        }
        return made;
    }

private:
    [[noreturn]] void failNothingMade(ViewSystemNode& node);
};

}  // namespace Store

#endif
