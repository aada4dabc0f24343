/*
 * Connects the elements of the document to the commands that read them. A node looks up the
 * command for its element's tag and runs it on itself; the command then makes nodes for the
 * children, so the visits nest as the elements do. Each node copies the info it is given, which
 * lets a command change the context for its own children without touching its parent or siblings.
 * Visiting is also where not-found exceptions are either traced or passed on.
 */
#include "Store/Markup/ViewSystemParameters/ViewSystemParametersNode.h"

#include "Store/Markup/Commands/CommandRegistry.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/ViewSystem/ViewSystemExceptions.h"
#include "Store/Markup/ViewSystemParameters/ViewSystemParametersCommands.h"
#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersReader.h"

#include <memory>

namespace Store {

namespace {

using ViewSystemParametersRegistry = CommandRegistry<BaseViewSystemParametersCommand>;

// One command object serves all elements of its tag, which works because the commands hold no
// data. A new element needs an entry here, or it is passed over with a warning.
ViewSystemParametersRegistry initViewSystemParametersCommands()
{
    ViewSystemParametersRegistry registry;
    registry[L"ViewSystemParameters"] = std::make_unique<ViewSystemParametersCommand>();
    registry[L"View"] = std::make_unique<VSParamViewCommand>();
    registry[L"Processor"] = std::make_unique<VSParamProcessorCommand>();
    registry[L"Controller"] = std::make_unique<VSParamControllerCommand>();
    registry[L"Parameter"] = std::make_unique<VSParamParameterCommand>();
    registry[L"Cardinal"] = std::make_unique<VSParamCardinalCommand>();
    registry[L"Boolean"] = std::make_unique<VSParamBooleanCommand>();
    registry[L"Double"] = std::make_unique<VSParamDoubleCommand>();
    registry[L"String"] = std::make_unique<VSParamStringCommand>();
    return registry;
}

}  // namespace

// Leaves all three owners null; the other constructors set just the one they are given, so a
// processor's child has no view.
ViewSystemParametersNode::ViewSystemParametersNode(XERCES_CPP_NAMESPACE::DOMElement* element,
                                                   const XmlViewSystemParametersInfo& info)
    : BaseNode(element), m_info(info)
{
}

ViewSystemParametersNode::ViewSystemParametersNode(XERCES_CPP_NAMESPACE::DOMElement* element,
                                                   const XmlViewSystemParametersInfo& info, View* view)
    : BaseNode(element), m_info(info), m_view(view)
{
}

ViewSystemParametersNode::ViewSystemParametersNode(XERCES_CPP_NAMESPACE::DOMElement* element,
                                                   const XmlViewSystemParametersInfo& info, Processor* processor)
    : BaseNode(element), m_info(info), m_processor(processor)
{
}

ViewSystemParametersNode::ViewSystemParametersNode(XERCES_CPP_NAMESPACE::DOMElement* element,
                                                   const XmlViewSystemParametersInfo& info, Controller* controller)
    : BaseNode(element), m_info(info), m_controller(controller)
{
}

ViewSystem* ViewSystemParametersNode::getViewSystem() const
{
    // The info must already carry its reader, which is used here without a check.
    return m_info.getReader()->getViewSystem();
}

void ViewSystemParametersNode::visit()
{
    try {
        visitCommand();
    } catch (const ViewNotFoundException& exception) {
        // The rethrow keeps the exception's own type, so the visits of the enclosing elements meet
        // it too and test their own copy of the flag.
        if (!m_info.isOverrideNameError()) {
            throw;
        }
        STORE_TRACE(Error, L"Caught exception while reading view system parameters: " << exception.getMessage());
    } catch (const ProcessorNotFoundException& exception) {
        if (!m_info.isOverrideNameError()) {
            throw;
        }
        STORE_TRACE(Error, L"Caught exception while reading view system parameters: " << exception.getMessage());
    } catch (const ProcessorParameterNotFoundException& exception) {
        // Can come from setting the collected values. If a, b and c are set in this order and b is
        // refused with this exception, a stays set and c is not reached; with the override on,
        // reading goes on after this processor.
        if (!m_info.isOverrideNameError()) {
            throw;
        }
        STORE_TRACE(Error, L"Caught exception while reading view system parameters: " << exception.getMessage());
    }
}

void ViewSystemParametersNode::visitCommand()
{
    // The commands do the descending, so below a tag without a command nothing is read.
    if (!executeRegisteredCommand(getCommandRegistry(&initViewSystemParametersCommands), *this)) {
        STORE_ERRLOG(Warning,
                     L"Tag >" << getXmlTagName(getContext()) << L"< in XML-File >" << m_info.getFileName()
                              << L"< is unknown by schema, or has no command assigned!");
    }
}

}  // namespace Store
