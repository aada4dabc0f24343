/*
 * Gives derived commands tracing, error reporting, attribute reading and descent into child
 * elements. Messages are built from the node's context and file name and leave through one
 * file-local log. The visitChildren overload a command picks decides whether its children share
 * the caller's info or each work on a copy.
 */
#include "Store/Markup/Parameters/BaseExperimentElementParameterCommand.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parameters/ExpParamMessages.h"
#include "Store/Markup/Parameters/ExperimentElementParameterGroupNode.h"
#include "Store/Markup/Parameters/ExperimentElementParameterNode.h"

namespace Store {

namespace {

constexpr CommandLog parameterCommandLog(L"BEEI: ");

}  // namespace

BaseExperimentElementParameterCommand::BaseExperimentElementParameterCommand() = default;

BaseExperimentElementParameterCommand::~BaseExperimentElementParameterCommand() = default;

void BaseExperimentElementParameterCommand::execute(ExperimentElementParameterNode& node)
{
    parameterCommandLog.traceTag(node.getContext());
}

void BaseExperimentElementParameterCommand::warnAttribute(ExperimentElementParameterNode& node,
                                                          const Base::String& attributeName)
{
    parameterCommandLog.warn(getExpParamWarningText(node.getContext(), node.getFileName(), attributeName));
}

void BaseExperimentElementParameterCommand::failAttribute(ExperimentElementParameterNode& node,
                                                          const Base::String& attributeName)
{
    parameterCommandLog.fail(getExpParamErrorText(node.getContext(), node.getFileName(), attributeName));
}

void BaseExperimentElementParameterCommand::traceAttribute(const Base::String& value, const Base::String& attributeName)
{
    parameterCommandLog.traceAttribute(value, attributeName);
}

// The unnamed node parameter is not read; it only selects this overload. A call without it still
// compiles but gives each child a copy of the info, so what one child stores there is lost to the
// next.
void BaseExperimentElementParameterCommand::visitChildren(xercesc::DOMNodeList* children,
                                                          XmlExperimentElementInstanceInfo* info,
                                                          ExperimentElementParameterNode&)
{
    visitChildElements<ExperimentElementParameterGroupNode>(children, info);
}

// Dereferences info, so it must not be null. Values set before the call are copied down to the
// children; what a child changes in its copy stays there.
void BaseExperimentElementParameterCommand::visitChildren(xercesc::DOMNodeList* children,
                                                          XmlExperimentElementInstanceInfo* info)
{
    visitChildElements<ExperimentElementParameterNode>(children, *info);
}

Base::String BaseExperimentElementParameterCommand::getRequiredAttribute(ExperimentElementParameterNode& node,
                                                                         const wchar_t* name)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    if (value.empty()) {
        // Relies on failAttribute throwing: an override that returned would let the empty value be
        // traced and handed to the caller as if it were present.
        failAttribute(node, name);
    }
    traceAttribute(value, name);
    return value;
}

}  // namespace Store
