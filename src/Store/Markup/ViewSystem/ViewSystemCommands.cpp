/*
 * Turns the elements of a view-system document into objects of the user's model. The commands for
 * views, processors and controllers follow one path: read the attributes, have a factory make the
 * object, hand it to its owner, record it as current in the node's info and only then visit the
 * children. The info is how a child learns what it belongs to. An Attribute element makes nothing
 * and sets a name and value on whatever is current.
 */
#include "Store/Markup/ViewSystem/ViewSystemCommands.h"

#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/ViewSystem/ViewSystem.h"
#include "Store/Markup/ViewSystem/ViewSystemFactory.h"
#include "Store/Markup/ViewSystem/ViewSystemNode.h"
#include "Store/Markup/ViewSystem/XmlViewSystemReader.h"

#include "Base/Config/Configuration.h"
#include "Base/Values/VString.h"

namespace Store {

namespace {

// The view an element of the node belongs to; a Processor or Controller outside a View has none.
View* currentView(const XmlViewSystemInfo& info)
{
    // Inside a processor or controller this still gives the enclosing view, because making those
    // current leaves the view pointer as it was.
    return info.getElementKind() == XmlViewSystemInfo::NoElement ? nullptr : info.getView();
}

// Older view-system documents carry no modes for the line-slope subtractor: the forward and backward
// topography views subtract automatically, all others not at all.
void setLineSlopeDefaults(Processor& processor, View& view)
{
    // Does nothing unless the setting is switched on, which it is not by default, and the type
    // matches exactly.
    if (!Base::Configuration::getInstance().getBoolValue(
            L"StoreMarkup.ViewSystemParameters.HackProcessorParameterValues", false) ||
        processor.getType() != L"LineSlopeSubtractor") {
        return;
    }
    const Base::String& viewName = view.getName();
    // A view named "Z_Fw" gives "Automatic" for both parameters below, one named "Z_Other" gives
    // "Off". The local value may end with this function because setParameterValue only borrows it.
    const Base::VString mode(viewName == L"Z_Fw" || viewName == L"Z_Bw" ? L"Automatic" : L"Off");
    processor.setParameterValue(L"SlopeSubtraction", mode);
    processor.setParameterValue(L"OffsetSubtraction", mode);
}

}  // namespace

void ViewSystemCommand::execute(ViewSystemNode& node)
{
    // The base execute is not called, so the element's name is not traced here; for the root the
    // reader has already traced it.
    visitChildren(node.getContext()->getChildNodes(), node.getInfo());
}

void VSViewCommand::execute(ViewSystemNode& node)
{
    BaseViewSystemCommand::execute(node);
    // Required attributes are read ahead of the factory call, so that a missing one ends the read
    // before a view exists that nobody owns.
    const Base::String name = readRequired(node, L"name");
    const Base::String type = readRequired(node, L"type");
    const Base::String target = readOptional(node, L"target");
    const Base::String source = readOptional(node, L"source");
    XmlViewSystemInfo& info = node.getInfo();
    // The factory takes source before target, the reverse of the order in which they are read
    // above.
    View* view =
        requireMade(node, info.getReader()->getViewFactory()->createView(name, type, source, target, Base::String()));
    // Added before the children are read: if one of them fails, the view already belongs to the
    // view system and goes with it.
    info.getViewSystem()->addView(view);
    // Must come before visitChildren, since the children take their context from this info. It is
    // this node's own copy, so the elements beside this one are not affected.
    info.setCurrentView(view);
    visitChildren(node.getContext()->getChildNodes(), info);
}

void VSProcessorCommand::execute(ViewSystemNode& node)
{
    BaseViewSystemCommand::execute(node);
    const Base::String name = readRequired(node, L"name");
    const Base::String type = readRequired(node, L"type");
    const Base::String experimentElement = readOptional(node, L"experimentElement");
    const Base::String cloneable = readOptional(node, L"cloneable");
    XmlViewSystemInfo& info = node.getInfo();
    // Refused before anything is made, so that no processor is left without a view to own it.
    View* view = currentView(info);
    if (view == nullptr) {
        failContext(node, L"View");
    }
    Processor* processor = requireMade(node, info.getReader()->getProcessorFactory()->createProcessor(type, name));
    // An absent or empty attribute leaves whatever the factory gave the processor; the same holds
    // for cloneable.
    if (!experimentElement.empty()) {
        processor->setExperimentElement(experimentElement);
    }
    if (!cloneable.empty()) {
        // The comparison is exact: "true" sets true, and other non-empty text such as "false" or
        // "True" sets false.
        processor->setCloneable(cloneable == L"true");
    }
    // Ownership passes to the view before the defaults are set, because setParameterValue may
    // throw when the processor lacks a parameter.
    view->addProcessor(processor);
    setLineSlopeDefaults(*processor, *view);
    info.setCurrentProcessor(processor);
    visitChildren(node.getContext()->getChildNodes(), info);
}

void VSControllerCommand::execute(ViewSystemNode& node)
{
    BaseViewSystemCommand::execute(node);
    const Base::String name = readRequired(node, L"name");
    const Base::String type = readRequired(node, L"type");
    const Base::String experimentElement = readOptional(node, L"experimentElement");
    XmlViewSystemInfo& info = node.getInfo();
    View* view = currentView(info);
    // As for a processor, the missing view is found before the factory is asked for anything.
    if (view == nullptr) {
        failContext(node, L"View");
    }
    // Name comes first here, while createProcessor takes the type first; both are strings, so the
    // compiler would not notice a swap.
    Controller* controller = requireMade(node, info.getReader()->getControllerFactory()->createController(name, type));
    if (!experimentElement.empty()) {
        controller->setExperimentElement(experimentElement);
    }
    view->addController(controller);
    info.setCurrentController(controller);
    visitChildren(node.getContext()->getChildNodes(), info);
}

void VSAttributeCommand::execute(ViewSystemNode& node)
{
    BaseViewSystemCommand::execute(node);
    const Base::String name = readRequired(node, L"name");
    // Read without readRequired, so that an empty value is accepted, traced and set like another.
    const Base::String value = getXmlAttribute(node.getContext(), L"value");
    traceAttribute(value, L"value");
    const XmlViewSystemInfo& info = node.getInfo();
    // The kind decides, not which pointer is set: inside a processor the view pointer is set too,
    // yet the attribute belongs to the processor.
    switch (info.getElementKind()) {
    case XmlViewSystemInfo::ViewElement: info.getView()->setAttribute(name, value); break;
    case XmlViewSystemInfo::ProcessorElement: info.getProcessor()->setAttribute(name, value); break;
    case XmlViewSystemInfo::ControllerElement: info.getController()->setAttribute(name, value); break;
    // An attribute directly below the view system has no receiver; it is traced and then ignored.
    case XmlViewSystemInfo::NoElement: break;
    }
}

}  // namespace Store
