#include "Store/Markup/ViewSystem/BaseViewSystemCommand.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/ViewSystem/ViewSystemNode.h"

namespace Store {

XERCES_CPP_NAMESPACE_USE

namespace {

constexpr CommandLog viewSystemCommandLog(L"BVSC: ");

}  // namespace

BaseViewSystemCommand::BaseViewSystemCommand() = default;
BaseViewSystemCommand::~BaseViewSystemCommand() = default;

void BaseViewSystemCommand::execute(ViewSystemNode& node)
{
    viewSystemCommandLog.traceTag(node.getContext());
}

void BaseViewSystemCommand::warnAttribute(ViewSystemNode& node, const Base::String& attribute)
{
    viewSystemCommandLog.warn(getAttributeWarningText(node.getContext(), node.getFileName(), attribute));
}

void BaseViewSystemCommand::failAttribute(ViewSystemNode& node, const Base::String& attribute)
{
    viewSystemCommandLog.fail(getAttributeErrorText(node.getContext(), node.getFileName(), attribute));
}

void BaseViewSystemCommand::traceAttribute(const Base::String& value, const Base::String& name)
{
    viewSystemCommandLog.traceAttribute(value, name);
}

void BaseViewSystemCommand::visitChildren(DOMNodeList* children, XmlViewSystemInfo& info)
{
    visitChildElements<ViewSystemNode>(children, info);
}

Base::String BaseViewSystemCommand::readRequired(ViewSystemNode& node, const wchar_t* name)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    if (value.empty()) {
        failAttribute(node, name);
    }
    traceAttribute(value, name);
    return value;
}

Base::String BaseViewSystemCommand::readOptional(ViewSystemNode& node, const wchar_t* name)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    if (!value.empty()) {
        traceAttribute(value, name);
    }
    return value;
}

void BaseViewSystemCommand::failContext(ViewSystemNode& node, const wchar_t* missing)
{
    viewSystemCommandLog.fail(getMissingContextText(node.getContext(), node.getFileName(), missing));
}

void BaseViewSystemCommand::failNothingMade(ViewSystemNode& node)
{
    viewSystemCommandLog.fail(L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName() +
                              L": the factory made nothing");
}

}  // namespace Store
