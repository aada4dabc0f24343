/*
 * Gives the window description commands their shared steps: tracing, warning, failing, visiting
 * child elements and reading attributes that must be present. An integer attribute goes through
 * readRequired, which fails or traces, and only then through readWindowInteger. The fail methods
 * do not return, so code after a check may rely on what was checked.
 */
#include "Store/Markup/Windows/BaseWindowDescriptionCommand.h"

#include "Base/Values/Integer.h"
#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Windows/WindowDescriptionNode.h"

namespace Store {

XERCES_CPP_NAMESPACE_USE

namespace {

constexpr CommandLog windowCommandLog(L"BWDC: ");

}  // namespace

int readWindowInteger(const Base::String& text)
{
    return static_cast<int>(Base::Integer(text).toInt());
}

BaseWindowDescriptionCommand::BaseWindowDescriptionCommand() = default;
BaseWindowDescriptionCommand::~BaseWindowDescriptionCommand() = default;

// A derived command that overrides this has to call it to keep the trace of the element's name.
void BaseWindowDescriptionCommand::execute(WindowDescriptionNode& node)
{
    windowCommandLog.traceTag(node.getContext());
}

void BaseWindowDescriptionCommand::warnAttribute(WindowDescriptionNode& node, const Base::String& attribute)
{
    // An empty attribute name means that the element's own text is missing. With L"width" the
    // message ends in "has no or empty attribute width", with an empty name in "is empty: No
    // parsed character data".
    const Base::String tag = L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName();
    windowCommandLog.warn(attribute.empty() ? tag + L" is empty: No parsed character data"
                                            : tag + L" has no or empty attribute " + attribute);
}

void BaseWindowDescriptionCommand::failAttribute(WindowDescriptionNode& node, const Base::String& attribute)
{
    windowCommandLog.fail(getAttributeErrorText(node.getContext(), node.getFileName(), attribute));
}

void BaseWindowDescriptionCommand::traceAttribute(const Base::String& value, const Base::String& name)
{
    windowCommandLog.traceAttribute(value, name);
}

// The two overloads differ only in the context handed to the child nodes; the static type of info
// picks between them.
void BaseWindowDescriptionCommand::visitChildren(DOMNodeList* children, const XmlWindowInfo& info)
{
    visitChildElements<WindowDescriptionNode>(children, info);
}

void BaseWindowDescriptionCommand::visitChildren(DOMNodeList* children, const XmlWindowDescriptionInfo& info)
{
    visitChildElements<WindowDescriptionNode>(children, info);
}

Base::String BaseWindowDescriptionCommand::readRequired(WindowDescriptionNode& node, const wchar_t* name)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    if (value.empty()) {
        failAttribute(node, name);
    }
    traceAttribute(value, name);
    return value;
}

int BaseWindowDescriptionCommand::readRequiredInteger(WindowDescriptionNode& node, const wchar_t* name)
{
    // The empty text, which would read as 0, never gets here because readRequired fails on it
    // first.
    return readWindowInteger(readRequired(node, name));
}

GuiContainer& BaseWindowDescriptionCommand::requireContainer(WindowDescriptionNode& node)
{
    GuiContainer* container = node.getWindowInfo().getContainer();
    if (container == nullptr) {
        windowCommandLog.fail(getMissingContextText(node.getContext(), node.getFileName(), L"container"));
    }
    return *container;
}

// Reached from requireMade when the owner's result is null. Being defined here, it keeps the log
// out of the header's template.
void BaseWindowDescriptionCommand::failNothingMade(WindowDescriptionNode& node)
{
    windowCommandLog.fail(L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName() +
                          L": the window owner made nothing");
}

}  // namespace Store
