#ifndef STORE_BASEEXPERIMENTELEMENTPARAMETERGROUPCOMMAND_H
#define STORE_BASEEXPERIMENTELEMENTPARAMETERGROUPCOMMAND_H

#include "Base/Core/String.h"

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMNodeList;
XERCES_CPP_NAMESPACE_END

namespace Store {

class ExperimentElementParameterGroupNode;
class XmlExperimentElementInstanceInfo;

// The base of the commands inside a parameter group (trace prefix "BEEG:"). Commands keep nothing between
// calls; the state of the group lives in the shared context.
class BaseExperimentElementParameterGroupCommand {
public:
    BaseExperimentElementParameterGroupCommand();
    BaseExperimentElementParameterGroupCommand(const BaseExperimentElementParameterGroupCommand&) = delete;
    BaseExperimentElementParameterGroupCommand& operator=(const BaseExperimentElementParameterGroupCommand&) = delete;
    virtual ~BaseExperimentElementParameterGroupCommand();

    // Traces the element; every command overrides it.
    virtual void execute(ExperimentElementParameterGroupNode& node);
    virtual void warnAttribute(ExperimentElementParameterGroupNode& node, const Base::String& attributeName);
    virtual void failAttribute(ExperimentElementParameterGroupNode& node, const Base::String& attributeName);
    virtual void traceAttribute(const Base::String& value, const Base::String& attributeName);
    // Visits each child element with a group node that shares the context.
    virtual void visitChildren(xercesc::DOMNodeList* children, XmlExperimentElementInstanceInfo* info);

protected:
    // The attribute's value, traced; absent or empty ends the reading through failAttribute.
    Base::String getRequiredAttribute(ExperimentElementParameterGroupNode& node, const wchar_t* name);
};

}  // namespace Store

#endif
