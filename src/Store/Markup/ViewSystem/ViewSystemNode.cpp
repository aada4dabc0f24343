/*
 * Connects the elements of a view-system document to their commands: visiting a node runs the
 * command registered for its element, and that command works on the element and on the node's own
 * reading context.
 */
#include "Store/Markup/ViewSystem/ViewSystemNode.h"

#include "Store/Markup/Commands/CommandRegistry.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/ViewSystem/ViewSystemCommands.h"

#include <memory>

namespace Store {

namespace {

using ViewSystemRegistry = CommandRegistry<BaseViewSystemCommand>;

// The registry owns the commands. What belongs to a single element is kept in the node's info, not
// in a command.
ViewSystemRegistry initViewSystemCommands()
{
    ViewSystemRegistry registry;
    registry[L"ViewSystem"] = std::make_unique<ViewSystemCommand>();
    registry[L"View"] = std::make_unique<VSViewCommand>();
    registry[L"Processor"] = std::make_unique<VSProcessorCommand>();
    registry[L"Controller"] = std::make_unique<VSControllerCommand>();
    registry[L"Attribute"] = std::make_unique<VSAttributeCommand>();
    return registry;
}

}  // namespace

ViewSystemNode::ViewSystemNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlViewSystemInfo& info)
    : BaseNode(element), m_info(info)
{
}

void ViewSystemNode::visit()
{
    // An element without a command is only logged and the read goes on; nothing here descends into
    // its children.
    if (!executeRegisteredCommand(getCommandRegistry(&initViewSystemCommands), *this)) {
        STORE_ERRLOG(Warning,
                     L"Tag >" << getXmlTagName(getContext()) << L"< in XML-File >" << m_info.getFileName()
                              << L"< is unknown by schema, or has no command assigned!");
    }
}

}  // namespace Store
