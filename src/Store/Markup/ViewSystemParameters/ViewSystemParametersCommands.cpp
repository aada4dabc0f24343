/*
 * Applies the parameter values of a document to the processors of a view system that is already
 * there. Control goes down the elements: a view is looked up by name, then a processor in that
 * view, then each parameter puts its name into the info and the value element below it adds the
 * value to a map. The map belongs to the processor command, which passes its address down in the
 * info and sets the values once its children are done.
 */
#include "Store/Markup/ViewSystemParameters/ViewSystemParametersCommands.h"

#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parameters/ExpParamValueCommands.h"
#include "Store/Markup/ViewSystem/ViewSystem.h"
#include "Store/Markup/ViewSystemParameters/ViewSystemParametersNode.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/NamedValueMap.h"
#include "Base/Values/VString.h"

#include <xercesc/dom/DOMElement.hpp>

namespace Store {

void ViewSystemParametersCommand::execute(ViewSystemParametersNode& node)
{
    // The root has no owner to pass on, so its children start with neither view, processor nor
    // controller.
    visitChildren(node.getContext()->getChildNodes(), node.getInfo());
}

void VSParamViewCommand::execute(ViewSystemParametersNode& node)
{
    BaseViewSystemParametersCommand::execute(node);
    const Base::String name = readRequired(node, L"name");
    View* view = node.getViewSystem()->findView(name);
    // Handles a lookup that answers null; a not-found exception from the lookup goes to the node's
    // visit instead.
    if (view == nullptr) {
        failReference(node, L"name", name);
    }
    visitChildren(node.getContext()->getChildNodes(), node.getInfo(), view);
}

void VSParamProcessorCommand::execute(ViewSystemParametersNode& node)
{
    BaseViewSystemParametersCommand::execute(node);
    const Base::String name = readRequired(node, L"name");
    // Only a node made for a child of a View element carries a view, so a Processor placed
    // elsewhere ends here.
    if (node.getView() == nullptr) {
        failContext(node, L"View");
    }
    Processor* processor = node.getView()->findProcessor(name);
    if (processor == nullptr) {
        failReference(node, L"name", name);
    }
    Base::NamedValueMap parameters;
    XmlViewSystemParametersInfo& info = node.getInfo();
    // Child nodes copy the info, but the copied pointer still leads to this one map. If a child
    // throws, the map is dropped and no value of this processor is set.
    info.setParameters(&parameters);
    visitChildren(node.getContext()->getChildNodes(), info, processor);
    info.setParameters(nullptr);
    // A value is set only once its processor has been read whole, each name once, with its last value.
    for (const auto& entry : parameters) {
        processor->setParameterValue(entry.first, *entry.second);
    }
}

void VSParamControllerCommand::execute(ViewSystemParametersNode& node)
{
    BaseViewSystemParametersCommand::execute(node);
    // The children are not visited, so the values below a controller are not even parsed.
    warn(L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName() +
         L" is skipped: parameters of controllers are not applied");
}

void VSParamParameterCommand::execute(ViewSystemParametersNode& node)
{
    BaseViewSystemParametersCommand::execute(node);
    const Base::String name = readRequired(node, L"name");
    XmlViewSystemParametersInfo& info = node.getInfo();
    // Must come before the visit, since the children copy the info as it stands then.
    info.setParameterName(name);
    visitChildren(node.getContext()->getChildNodes(), info, node.getView());
}

void VSParamValueCommand::execute(ViewSystemParametersNode& node)
{
    BaseViewSystemParametersCommand::execute(node);
    const XmlViewSystemParametersInfo& info = node.getInfo();
    // Both are needed: the map comes from a Processor above, the name from a Parameter above.
    if (info.getParameters() == nullptr || info.getParameterName().empty()) {
        failContext(node, L"Parameter of a Processor");
    }
    Base::String text = getXmlTextContent(node.getContext());
    text.trim();
    // The made value lives until the end of this statement. For a parameter rate with the Double
    // text " 0.5 ", the map gets 0.5 under rate.
    info.getParameters()->set(info.getParameterName(), *makeValue(text));
}

std::unique_ptr<Base::Value> VSParamCardinalCommand::makeValue(const Base::String& text) const
{
    return std::make_unique<Base::Integer>(text);
}

std::unique_ptr<Base::Value> VSParamBooleanCommand::makeValue(const Base::String& text) const
{
    return std::make_unique<Base::Boolean>(text);
}

std::unique_ptr<Base::Value> VSParamDoubleCommand::makeValue(const Base::String& text) const
{
    // The special values of the schema's double too, as the writer writes them.
    return std::make_unique<Base::Double>(readXmlDouble(text));
}

std::unique_ptr<Base::Value> VSParamStringCommand::makeValue(const Base::String& text) const
{
    return std::make_unique<Base::VString>(text);
}

}  // namespace Store
