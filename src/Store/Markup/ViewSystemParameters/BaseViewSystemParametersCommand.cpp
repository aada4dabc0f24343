/*
 * Gives the commands of a view-system parameters document their shared steps: reading a required
 * attribute, tracing, warning, failing, and descending to child elements. A command runs on a
 * node, takes the texts of its messages from that node's element and file name, and hands the
 * children the reading context together with the view, processor or controller they belong to.
 * Nothing is stored in the command itself, so whatever one element must tell its children travels
 * in the info or in the node.
 */
#include "Store/Markup/ViewSystemParameters/BaseViewSystemParametersCommand.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/ViewSystemParameters/ViewSystemParametersNode.h"

namespace Store {

// Lets the definitions below write DOMNodeList unqualified; the header spells the namespace out so
// that its includers are not affected.
XERCES_CPP_NAMESPACE_USE

namespace {

constexpr CommandLog viewSystemParametersCommandLog(L"BVSP: ");

}  // namespace

BaseViewSystemParametersCommand::BaseViewSystemParametersCommand() = default;
// Virtual, because the command registry owns the commands through pointers to this base.
BaseViewSystemParametersCommand::~BaseViewSystemParametersCommand() = default;

void BaseViewSystemParametersCommand::execute(ViewSystemParametersNode& node)
{
    // Derived commands that call this do so first, so the element's trace line comes before those
    // of its children and before a failure.
    viewSystemParametersCommandLog.traceTag(node.getContext());
}

void BaseViewSystemParametersCommand::warnAttribute(ViewSystemParametersNode& node, const Base::String& attribute)
{
    warn(getAttributeWarningText(node.getContext(), node.getFileName(), attribute));
}

void BaseViewSystemParametersCommand::failAttribute(ViewSystemParametersNode& node, const Base::String& attribute)
{
    viewSystemParametersCommandLog.fail(getAttributeErrorText(node.getContext(), node.getFileName(), attribute));
}

void BaseViewSystemParametersCommand::failReference(ViewSystemParametersNode& node, const Base::String& attribute,
                                                    const Base::String& value)
{
    // The tag serves twice, as the place and as the kind of thing sought: a View named Main ends
    // in "is not a known View".
    const Base::String tag = getXmlTagName(node.getContext());
    viewSystemParametersCommandLog.fail(L"Reference Attribute " + attribute + L" = \"" + value + L"\" in tag >" + tag +
                                        L"< in XML file " + node.getFileName() + L" is not a known " + tag +
                                        L" (not a parsed ViewSystem element)");
}

void BaseViewSystemParametersCommand::traceAttribute(const Base::String& value, const Base::String& name)
{
    viewSystemParametersCommandLog.traceAttribute(value, name);
}

// The overloads differ in the owner given to the child nodes. A bare nullptr as owner would be
// ambiguous, so pass a typed pointer.
void BaseViewSystemParametersCommand::visitChildren(DOMNodeList* children, XmlViewSystemParametersInfo& info,
                                                    Controller* controller)
{
    visitChildElements<ViewSystemParametersNode>(children, info, controller);
}

void BaseViewSystemParametersCommand::visitChildren(DOMNodeList* children, XmlViewSystemParametersInfo& info,
                                                    Processor* processor)
{
    visitChildElements<ViewSystemParametersNode>(children, info, processor);
}

void BaseViewSystemParametersCommand::visitChildren(DOMNodeList* children, XmlViewSystemParametersInfo& info,
                                                    View* view)
{
    visitChildElements<ViewSystemParametersNode>(children, info, view);
}

void BaseViewSystemParametersCommand::visitChildren(DOMNodeList* children, XmlViewSystemParametersInfo& info)
{
    visitChildElements<ViewSystemParametersNode>(children, info);
}

Base::String BaseViewSystemParametersCommand::readRequired(ViewSystemParametersNode& node, const wchar_t* name)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    if (value.empty()) {
        // Does not return, so the caller gets a text that is not empty; an override of
        // failAttribute has to keep to that.
        failAttribute(node, name);
    }
    traceAttribute(value, name);
    return value;
}

void BaseViewSystemParametersCommand::failContext(ViewSystemParametersNode& node, const wchar_t* missing)
{
    viewSystemParametersCommandLog.fail(getMissingContextText(node.getContext(), node.getFileName(), missing));
}

void BaseViewSystemParametersCommand::warn(const Base::String& text)
{
    viewSystemParametersCommandLog.warn(text);
}

}  // namespace Store
