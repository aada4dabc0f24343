/*
 * Supplies what the commands for experiment elements share: tracing, attribute messages, required
 * attributes and the descent into child elements. Messages take their element and file name from
 * the node passed in and go through one CommandLog with a common prefix. The methods keep no state
 * between calls.
 */
#include "Store/Markup/Experiment/BaseExperimentCommand.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Experiment/ExperimentNode.h"
#include "Store/Markup/Windows/WindowDescriptionNode.h"

namespace Store {

XERCES_CPP_NAMESPACE_USE

namespace {

constexpr CommandLog experimentCommandLog(L"BEC:  ");

}  // namespace

BaseExperimentCommand::BaseExperimentCommand() = default;
BaseExperimentCommand::~BaseExperimentCommand() = default;

void BaseExperimentCommand::execute(ExperimentNode& node)
{
    experimentCommandLog.traceTag(node.getContext());
}

void BaseExperimentCommand::warnAttribute(ExperimentNode& node, const Base::String& attribute)
{
    experimentCommandLog.warn(getAttributeWarningText(node.getContext(), node.getFileName(), attribute));
}

void BaseExperimentCommand::failAttribute(ExperimentNode& node, const Base::String& attribute)
{
    experimentCommandLog.fail(getAttributeErrorText(node.getContext(), node.getFileName(), attribute));
}

void BaseExperimentCommand::traceAttribute(const Base::String& value, const Base::String& name)
{
    experimentCommandLog.traceAttribute(value, name);
}

// The type of `info` selects the overload, and with it the node class made for the children: here
// WindowDescriptionNode, below ExperimentNode.
void BaseExperimentCommand::visitChildren(DOMNodeList* children, XmlWindowDescriptionInfo& info)
{
    visitChildElements<WindowDescriptionNode>(children, info);
}

void BaseExperimentCommand::visitChildren(DOMNodeList* children, XmlExperimentInfo& info)
{
    visitChildElements<ExperimentNode>(children, info);
}

Base::String BaseExperimentCommand::readRequiredAttribute(ExperimentNode& node, const wchar_t* name)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    // Absent attributes without a schema default read as empty text, so one test covers both
    // cases. failAttribute does not return, so the value traced and returned is not empty.
    if (value.empty()) {
        failAttribute(node, name);
    }
    traceAttribute(value, name);
    return value;
}

}  // namespace Store
