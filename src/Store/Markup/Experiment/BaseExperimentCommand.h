#ifndef STORE_BASEEXPERIMENTCOMMAND_H
#define STORE_BASEEXPERIMENTCOMMAND_H

#include "Base/Core/String.h"

#include <xercesc/dom/DOMNodeList.hpp>

namespace Store {

class ExperimentNode;
class XmlExperimentInfo;
class XmlWindowDescriptionInfo;

// The base of the commands that read the elements of an experiment document into the experiment.
class BaseExperimentCommand {
public:
    BaseExperimentCommand();
    BaseExperimentCommand(const BaseExperimentCommand&) = delete;
    BaseExperimentCommand& operator=(const BaseExperimentCommand&) = delete;
    virtual ~BaseExperimentCommand();

    // Traces the element's name.
    virtual void execute(ExperimentNode& node);
    virtual void warnAttribute(ExperimentNode& node, const Base::String& attribute);
    [[noreturn]] virtual void failAttribute(ExperimentNode& node, const Base::String& attribute);
    virtual void traceAttribute(const Base::String& value, const Base::String& name);
    // Every element child as a part of a window description.
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlWindowDescriptionInfo& info);
    // Every element child as an element of the experiment document.
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, XmlExperimentInfo& info);

protected:
    // The attribute's text, traced; an absent or empty one fails.
    Base::String readRequiredAttribute(ExperimentNode& node, const wchar_t* name);
};

}  // namespace Store

#endif
