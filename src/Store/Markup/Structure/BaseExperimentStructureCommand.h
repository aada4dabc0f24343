#ifndef STORE_BASEEXPERIMENTSTRUCTURECOMMAND_H
#define STORE_BASEEXPERIMENTSTRUCTURECOMMAND_H

#include "Base/Core/String.h"

#include <xercesc/dom/DOMNodeList.hpp>

namespace Store {

class ExperimentElementInstance;
class ExperimentStructureNode;
class XmlConnectionInfo;
class XmlExperimentStructureInfo;

// The base of the commands that read the elements of a structure document into the structure.
class BaseExperimentStructureCommand {
public:
    BaseExperimentStructureCommand();
    BaseExperimentStructureCommand(const BaseExperimentStructureCommand&) = delete;
    BaseExperimentStructureCommand& operator=(const BaseExperimentStructureCommand&) = delete;
    virtual ~BaseExperimentStructureCommand();

    // Traces the element's name.
    virtual void execute(ExperimentStructureNode& node);
    virtual void warnAttribute(ExperimentStructureNode& node, const Base::String& attribute);
    [[noreturn]] virtual void failAttribute(ExperimentStructureNode& node, const Base::String& attribute);
    virtual void traceAttribute(const Base::String& value, const Base::String& name);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlExperimentStructureInfo& info,
                               XmlConnectionInfo* connectionInfo);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlExperimentStructureInfo& info,
                               ExperimentElementInstance* elementInstance);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlExperimentStructureInfo& info);

protected:
    // The attribute's text, traced when not empty; a required one that is absent or empty fails.
    Base::String readAttribute(ExperimentStructureNode& node, const wchar_t* name, bool required);
    // Ends the read for an element whose context lacks what it belongs to.
    [[noreturn]] void failContext(const Base::String& message);
};

}  // namespace Store

#endif
