#ifndef STORE_BASEEXPERIMENTELEMENTPARAMETERCOMMAND_H
#define STORE_BASEEXPERIMENTELEMENTPARAMETERCOMMAND_H

#include "Base/Core/String.h"

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMNodeList;
XERCES_CPP_NAMESPACE_END

namespace Store {

class ExperimentElementParameterNode;
class XmlExperimentElementInstanceInfo;

// The base of the commands of an element-parameters document above the groups (trace prefix "BEEI:").
// Commands keep nothing between calls.
class BaseExperimentElementParameterCommand {
public:
    BaseExperimentElementParameterCommand();
    BaseExperimentElementParameterCommand(const BaseExperimentElementParameterCommand&) = delete;
    BaseExperimentElementParameterCommand& operator=(const BaseExperimentElementParameterCommand&) = delete;
    virtual ~BaseExperimentElementParameterCommand();

    // Traces the element; every command overrides it.
    virtual void execute(ExperimentElementParameterNode& node);
    // Reports an absent or empty attribute (or, without a name, empty text) and goes on.
    virtual void warnAttribute(ExperimentElementParameterNode& node, const Base::String& attributeName);
    // Reports an absent or empty attribute (or, without a name, empty text) and ends the reading with
    // StoreException.
    virtual void failAttribute(ExperimentElementParameterNode& node, const Base::String& attributeName);
    virtual void traceAttribute(const Base::String& value, const Base::String& attributeName);
    // Visits each child element with a group node that shares the context.
    virtual void visitChildren(xercesc::DOMNodeList* children, XmlExperimentElementInstanceInfo* info,
                               ExperimentElementParameterNode& node);
    // Visits each child element with a node of its own copy of the context.
    virtual void visitChildren(xercesc::DOMNodeList* children, XmlExperimentElementInstanceInfo* info);

protected:
    // The attribute's value, traced; absent or empty ends the reading through failAttribute.
    Base::String getRequiredAttribute(ExperimentElementParameterNode& node, const wchar_t* name);
};

}  // namespace Store

#endif
