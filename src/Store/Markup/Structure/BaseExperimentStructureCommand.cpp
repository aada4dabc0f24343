#include "Store/Markup/Structure/BaseExperimentStructureCommand.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Structure/ExperimentStructureNode.h"

namespace Store {

XERCES_CPP_NAMESPACE_USE

namespace {

constexpr CommandLog structureCommandLog(L"BESC: ");

}  // namespace

BaseExperimentStructureCommand::BaseExperimentStructureCommand() = default;
BaseExperimentStructureCommand::~BaseExperimentStructureCommand() = default;

void BaseExperimentStructureCommand::execute(ExperimentStructureNode& node)
{
    structureCommandLog.traceTag(node.getContext());
}

void BaseExperimentStructureCommand::warnAttribute(ExperimentStructureNode& node, const Base::String& attribute)
{
    structureCommandLog.warn(getAttributeWarningText(node.getContext(), node.getFileName(), attribute));
}

void BaseExperimentStructureCommand::failAttribute(ExperimentStructureNode& node, const Base::String& attribute)
{
    structureCommandLog.fail(getAttributeErrorText(node.getContext(), node.getFileName(), attribute));
}

void BaseExperimentStructureCommand::traceAttribute(const Base::String& value, const Base::String& name)
{
    structureCommandLog.traceAttribute(value, name);
}

void BaseExperimentStructureCommand::visitChildren(DOMNodeList* children, XmlExperimentStructureInfo& info,
                                                   XmlConnectionInfo* connectionInfo)
{
    visitChildElements<ExperimentStructureNode>(children, info, connectionInfo);
}

void BaseExperimentStructureCommand::visitChildren(DOMNodeList* children, XmlExperimentStructureInfo& info,
                                                   ExperimentElementInstance* elementInstance)
{
    visitChildElements<ExperimentStructureNode>(children, info, elementInstance);
}

void BaseExperimentStructureCommand::visitChildren(DOMNodeList* children, XmlExperimentStructureInfo& info)
{
    visitChildElements<ExperimentStructureNode>(children, info);
}

Base::String BaseExperimentStructureCommand::readAttribute(ExperimentStructureNode& node, const wchar_t* name,
                                                           bool required)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    if (value.empty()) {
        if (required) {
            failAttribute(node, name);
        }
        return value;
    }
    traceAttribute(value, name);
    return value;
}

void BaseExperimentStructureCommand::failContext(const Base::String& message)
{
    structureCommandLog.fail(message);
}

}  // namespace Store
