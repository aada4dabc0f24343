/*
 * Walks an element-parameters document from its root through instances to groups. Each level fills
 * the info before visiting its children, because instances pass it down by copy and groups by
 * sharing.
 */
#include "Store/Markup/Parameters/ExpParamElementCommands.h"

#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parameters/ExperimentElementParameterNode.h"
#include "Store/Markup/Writing/ExperimentElementParameterSetter.h"

#include <xercesc/dom/DOMElement.hpp>

namespace Store {

void ExpParamElementParametersCommand::execute(ExperimentElementParameterNode& node)
{
    visitChildren(node.getContext()->getChildNodes(), &node.getInfo());
}

void ExpParamElementInstanceCommand::execute(ExperimentElementParameterNode& node)
{
    BaseExperimentElementParameterCommand::execute(node);
    const Base::String name = getRequiredAttribute(node, L"name");
    const Base::String elementType = getRequiredAttribute(node, L"elementType");
    const Base::String catalogue = getXmlAttribute(node.getContext(), L"catalogue");
    if (!catalogue.empty()) {
        traceAttribute(catalogue, L"catalogue");
    }
    // Both required attributes are read before the info is touched, so a failed read leaves it
    // unchanged. An absent catalogue is stored as an empty string, replacing an earlier value.
    XmlExperimentElementInstanceInfo& info = node.getInfo();
    info.instanceName = name;
    info.elementType = elementType;
    info.catalogue = catalogue;
    visitChildren(node.getContext()->getChildNodes(), &info);
}

void ExpParamElGroupCommand::execute(ExperimentElementParameterNode& node)
{
    BaseExperimentElementParameterCommand::execute(node);
    const Base::String name = getRequiredAttribute(node, L"name");
    XmlExperimentElementInstanceInfo& info = node.getInfo();
    // Without a parameter reader the group is not announced to the setter, yet its name is still
    // required and its children are still visited.
    if (info.parameterReader != nullptr) {
        info.getExperimentElementParameterSetter()->setGroup(name);
    }
    visitChildren(node.getContext()->getChildNodes(), &info, node);
}

}  // namespace Store
