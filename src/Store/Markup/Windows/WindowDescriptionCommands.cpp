/*
 * Turns the elements of a window description into calls on the window model. Window and
 * WindowGroup start from the description info and create their object through its owner; the other
 * commands take the container or panel from the window info and set or extend it. Window, Panel
 * and GuiContainer wrap what they created in a new window info and visit their children with it,
 * while Layout and LayoutInfo hand their own on unchanged. Nesting in the document thus decides
 * which object an element changes. Words such as a border style go through one shared resolver,
 * which answers an unknown word with a default.
 */
#include "Store/Markup/Windows/WindowDescriptionCommands.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Experiment/WindowOwner.h"
#include "Store/Markup/Windows/GuiElements.h"
#include "Store/Markup/Windows/WindowDescriptionNode.h"
#include "Store/Markup/Writing/AttributeNameResolver.h"

#include <xercesc/dom/DOMElement.hpp>

namespace Store {

XERCES_CPP_NAMESPACE_USE

namespace {

constexpr CommandLog windowElementLog(L"BWDC: ");

const AttributeNameResolver& getWindowWords()
{
    // Built on the first call and kept, so the word tables are filled once and shared by the
    // commands.
    static const AttributeNameResolver resolver;
    return resolver;
}

// An attribute that is present but empty counts as absent: border="" reads as noFrame in
// LayoutCommand.
Base::String attributeOr(const DOMElement* element, const wchar_t* name, const wchar_t* fallback)
{
    const Base::String value = getXmlAttribute(element, name);
    return value.empty() ? Base::String(fallback) : value;
}

// The panel or container whose LayoutInfo is being read; ends the read when there is none.
BasicGuiElement& requireElement(WindowDescriptionNode& node)
{
    BasicGuiElement* element = node.getCurrentElement();
    if (element == nullptr) {
        windowElementLog.fail(getMissingContextText(node.getContext(), node.getFileName(), L"panel or container"));
    }
    // Relies on fail not returning; otherwise a null pointer would be dereferenced here.
    return *element;
}

}  // namespace

// Works only on a child of WindowDescription, since getDescriptionInfo throws for a node inside a
// Window. The primary window is optional and is passed on as empty text when it is absent.
void WindowGroupCommand::execute(WindowDescriptionNode& node)
{
    BaseWindowDescriptionCommand::execute(node);
    const XmlWindowDescriptionInfo& info = node.getDescriptionInfo();
    const Base::String name = readRequired(node, L"name");
    const Base::String caption = readRequired(node, L"caption");
    const Base::String icon = readRequired(node, L"icon");
    const Base::String primaryWindow = getXmlAttribute(node.getContext(), L"primaryWindow");
    if (!primaryWindow.empty()) {
        traceAttribute(primaryWindow, L"primaryWindow");
    }
    WindowGroup* group = requireMade(node, info.getOwner()->createWindowGroup(name, caption, icon, primaryWindow));
    // The children are read right here instead of through visitChildren, which is why WindowRef
    // has no command of its own. The tag is not checked: a child element with a non-empty
    // windowRef is added, in document order, and one without is passed over.
    for (DOMElement* child = node.getContext()->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        const Base::String windowRef = getXmlAttribute(child, L"windowRef");
        if (!windowRef.empty()) {
            traceAttribute(windowRef, L"windowRef");
            group->addWindowRef(windowRef);
        }
    }
}

void WindowCommand::execute(WindowDescriptionNode& node)
{
    BaseWindowDescriptionCommand::execute(node);
    const XmlWindowDescriptionInfo& info = node.getDescriptionInfo();
    const Base::String name = readRequired(node, L"name");
    const Base::String caption = readRequired(node, L"caption");
    Window* window = requireMade(node, info.getOwner()->createWindow(name, caption));
    // The window serves as the container for its children. The info points at the description info
    // held by this node, so it must not be used after the node is gone.
    const XmlWindowInfo windowInfo(&info, window, nullptr);
    visitChildren(node.getContext()->getChildNodes(), windowInfo);
}

// Changes the container it stands in and creates nothing. A Layout directly inside a Window
// therefore sets up the window itself, and its GridSpecification or BoxSpecification child reaches
// the same container.
void LayoutCommand::execute(WindowDescriptionNode& node)
{
    BaseWindowDescriptionCommand::execute(node);
    GuiContainer& container = requireContainer(node);
    const Base::String border = attributeOr(node.getContext(), L"border", L"noFrame");
    traceAttribute(border, L"border");
    container.setBorderStyle(getWindowWords().getBorderStyle(border));
    const Base::String spacing = getXmlAttribute(node.getContext(), L"spacing");
    // Without the attribute the container keeps the spacing it already has.
    if (!spacing.empty()) {
        traceAttribute(spacing, L"spacing");
        container.setSpacing(readWindowInteger(spacing));
    }
    visitChildren(node.getContext()->getChildNodes(), node.getWindowInfo());
}

void GridSpecificationCommand::execute(WindowDescriptionNode& node)
{
    BaseWindowDescriptionCommand::execute(node);
    GuiContainer& container = requireContainer(node);
    const int cols = readRequiredInteger(node, L"cols");
    const int rows = readRequiredInteger(node, L"rows");
    container.setGridLayout(cols, rows);
}

void BoxSpecificationCommand::execute(WindowDescriptionNode& node)
{
    BaseWindowDescriptionCommand::execute(node);
    GuiContainer& container = requireContainer(node);
    // The fallback "none" is not in the resolver's alignment table, so getAlignment turns it into
    // AlignmentAuto. A BoxSpecification without attributes thus means auto and vertical, which is
    // the pair the writer leaves out.
    const Base::String alignment = attributeOr(node.getContext(), L"alignment", L"none");
    traceAttribute(alignment, L"alignment");
    const Base::String direction = attributeOr(node.getContext(), L"direction", L"vertical");
    traceAttribute(direction, L"direction");
    container.setBoxLayout(getWindowWords().getAlignment(alignment), getWindowWords().getDirection(direction));
}

void PanelCommand::execute(WindowDescriptionNode& node)
{
    BaseWindowDescriptionCommand::execute(node);
    GuiContainer& container = requireContainer(node);
    const Base::String name = readRequired(node, L"name");
    const Base::String instance = readRequired(node, L"experimentElementInstanceName");
    const Base::String panelType = readRequired(node, L"panelType");
    Panel* panel = requireMade(node, container.addPanel(name, instance, panelType));
    // The container is null from here down, so that SizePolicy, Alignment and the position
    // elements below this Panel find the panel as their current element.
    const XmlWindowInfo panelInfo(node.getWindowInfo().getDescriptionInfo(), nullptr, panel);
    visitChildren(node.getContext()->getChildNodes(), panelInfo);
}

void StretchCommand::execute(WindowDescriptionNode& node)
{
    BaseWindowDescriptionCommand::execute(node);
    GuiContainer& container = requireContainer(node);
    // Unlike the optional attributes elsewhere, this one has no fallback here; the text goes to
    // readWindowInteger as it is, even when empty.
    const Base::String value = getXmlAttribute(node.getContext(), L"value");
    traceAttribute(value, L"value");
    container.addStretch(readWindowInteger(value));
}

void GuiContainerCommand::execute(WindowDescriptionNode& node)
{
    BaseWindowDescriptionCommand::execute(node);
    GuiContainer& container = requireContainer(node);
    const Base::String name = readRequired(node, L"name");
    GuiContainer* added = requireMade(node, container.addGuiContainer(name));
    // Elements below this one work on the added container. The info is local to this call, so
    // siblings that follow still see the outer container.
    const XmlWindowInfo containerInfo(node.getWindowInfo().getDescriptionInfo(), added, nullptr);
    visitChildren(node.getContext()->getChildNodes(), containerInfo);
}

// Sets nothing itself. Its children apply to the panel or container that encloses the LayoutInfo.
void LayoutInfoCommand::execute(WindowDescriptionNode& node)
{
    BaseWindowDescriptionCommand::execute(node);
    visitChildren(node.getContext()->getChildNodes(), node.getWindowInfo());
}

void SizePolicyCommand::execute(WindowDescriptionNode& node)
{
    BaseWindowDescriptionCommand::execute(node);
    BasicGuiElement& element = requireElement(node);
    const AttributeNameResolver& words = getWindowWords();
    // The fallback has to stay equal to the word that the writer omits for a policy, or a saved
    // description would read back with another one.
    element.setSizePolicy(words.getSizePolicy(attributeOr(node.getContext(), L"horizontal", L"minimumExpanding")),
                          words.getSizePolicy(attributeOr(node.getContext(), L"vertical", L"minimumExpanding")));
}

void AlignmentCommand::execute(WindowDescriptionNode& node)
{
    BaseWindowDescriptionCommand::execute(node);
    BasicGuiElement& element = requireElement(node);
    const AttributeNameResolver& words = getWindowWords();
    // Both directions share one word table, so the resolver takes "top" for the horizontal value
    // as readily as "left".
    element.setAlignment(words.getAlignment(attributeOr(node.getContext(), L"horizontal", L"auto")),
                         words.getAlignment(attributeOr(node.getContext(), L"vertical", L"auto")));
}

void GridPositionCommand::execute(WindowDescriptionNode& node)
{
    BaseWindowDescriptionCommand::execute(node);
    BasicGuiElement& element = requireElement(node);
    const DOMElement* context = node.getContext();
    // Column and row have no fallback, whereas a missing span means one cell, matching the writer,
    // which omits spans of 1.
    element.setGridPosition(readWindowInteger(getXmlAttribute(context, L"col")),
                            readWindowInteger(getXmlAttribute(context, L"row")),
                            readWindowInteger(attributeOr(context, L"colspan", L"1")),
                            readWindowInteger(attributeOr(context, L"rowspan", L"1")));
}

void BoxPositionCommand::execute(WindowDescriptionNode& node)
{
    BaseWindowDescriptionCommand::execute(node);
    BasicGuiElement& element = requireElement(node);
    element.setBoxPosition(readWindowInteger(attributeOr(node.getContext(), L"index", L"1")));
}

}  // namespace Store
