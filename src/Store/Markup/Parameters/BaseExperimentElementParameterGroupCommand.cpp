/*
 * Supports commands that run on group nodes with tracing, reporting, required attributes and
 * descent. Element and file name come from the node, while the log prefix sets these messages
 * apart from those of the commands above the groups. Descent has a single form here: the info
 * pointer is handed on unchanged, so nested elements go on working with the same object.
 */
#include "Store/Markup/Parameters/BaseExperimentElementParameterGroupCommand.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parameters/ExpParamMessages.h"
#include "Store/Markup/Parameters/ExperimentElementParameterGroupNode.h"

namespace Store {

namespace {

constexpr CommandLog groupCommandLog(L"BEEG: ");

}  // namespace

BaseExperimentElementParameterGroupCommand::BaseExperimentElementParameterGroupCommand() = default;

BaseExperimentElementParameterGroupCommand::~BaseExperimentElementParameterGroupCommand() = default;

void BaseExperimentElementParameterGroupCommand::execute(ExperimentElementParameterGroupNode& node)
{
    groupCommandLog.traceTag(node.getContext());
}

void BaseExperimentElementParameterGroupCommand::warnAttribute(ExperimentElementParameterGroupNode& node,
                                                               const Base::String& attributeName)
{
    groupCommandLog.warn(getExpParamWarningText(node.getContext(), node.getFileName(), attributeName));
}

void BaseExperimentElementParameterGroupCommand::failAttribute(ExperimentElementParameterGroupNode& node,
                                                               const Base::String& attributeName)
{
    groupCommandLog.fail(getExpParamErrorText(node.getContext(), node.getFileName(), attributeName));
}

void BaseExperimentElementParameterGroupCommand::traceAttribute(const Base::String& value,
                                                                const Base::String& attributeName)
{
    groupCommandLog.traceAttribute(value, attributeName);
}

// Passing the pointer rather than the object it points to keeps one info for all siblings, so what
// one child's command stores there is visible to the next. With copies, that state would end with
// the child.
void BaseExperimentElementParameterGroupCommand::visitChildren(xercesc::DOMNodeList* children,
                                                               XmlExperimentElementInstanceInfo* info)
{
    visitChildElements<ExperimentElementParameterGroupNode>(children, info);
}

// Failure and trace go through virtual methods, so a derived command can change the reporting
// without repeating the read. An override of failAttribute must still throw, or the empty value is
// returned.
Base::String BaseExperimentElementParameterGroupCommand::getRequiredAttribute(ExperimentElementParameterGroupNode& node,
                                                                              const wchar_t* name)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    if (value.empty()) {
        failAttribute(node, name);
    }
    traceAttribute(value, name);
    return value;
}

}  // namespace Store
