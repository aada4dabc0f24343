#ifndef STORE_BASEVIEWSYSTEMPARAMETERSCOMMAND_H
#define STORE_BASEVIEWSYSTEMPARAMETERSCOMMAND_H

#include "Base/Core/String.h"

#include <xercesc/dom/DOMNodeList.hpp>

namespace Store {

class Controller;
class Processor;
class View;
class ViewSystemParametersNode;
class XmlViewSystemParametersInfo;

// The base of the commands that read the elements of a view-system parameters document and apply their
// values to the view system.
class BaseViewSystemParametersCommand {
public:
    BaseViewSystemParametersCommand();
    BaseViewSystemParametersCommand(const BaseViewSystemParametersCommand&) = delete;
    BaseViewSystemParametersCommand& operator=(const BaseViewSystemParametersCommand&) = delete;
    virtual ~BaseViewSystemParametersCommand();

    // Traces the element's name.
    virtual void execute(ViewSystemParametersNode& node);
    virtual void warnAttribute(ViewSystemParametersNode& node, const Base::String& attribute);
    [[noreturn]] virtual void failAttribute(ViewSystemParametersNode& node, const Base::String& attribute);
    // Ends the read for a name that the view system does not know.
    [[noreturn]] virtual void failReference(ViewSystemParametersNode& node, const Base::String& attribute,
                                            const Base::String& value);
    virtual void traceAttribute(const Base::String& value, const Base::String& name);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlViewSystemParametersInfo& info,
                               Controller* controller);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlViewSystemParametersInfo& info,
                               Processor* processor);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlViewSystemParametersInfo& info,
                               View* view);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlViewSystemParametersInfo& info);

protected:
    // The attribute's text; a required one that is absent or empty fails, one that is there is traced.
    Base::String readRequired(ViewSystemParametersNode& node, const wchar_t* name);
    // Ends the read for an element whose context lacks what it belongs to.
    [[noreturn]] void failContext(ViewSystemParametersNode& node, const wchar_t* missing);
    // Errlogs and traces a warning.
    void warn(const Base::String& text);
};

}  // namespace Store

#endif
