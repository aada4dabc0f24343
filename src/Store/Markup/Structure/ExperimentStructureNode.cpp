#include "Store/Markup/Structure/ExperimentStructureNode.h"

#include "Store/Markup/Commands/CommandRegistry.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Structure/ExperimentStructureCommands.h"

#include <memory>

namespace Store {

namespace {

using StructureRegistry = CommandRegistry<BaseExperimentStructureCommand>;

StructureRegistry initStructureCommands()
{
    StructureRegistry registry;
    registry[L"ExperimentStructure"] = std::make_unique<ExperimentStructureCommand>();
    registry[L"ExperimentStructureURI"] = std::make_unique<ExperimentstructureURICommand>();
    registry[L"ExperimentElementInstance"] = std::make_unique<ExperimentElementInstanceCommand>();
    registry[L"ScriptCode"] = std::make_unique<ScriptCodeCommand>();
    registry[L"Connection"] = std::make_unique<ConnectionCommand>();
    registry[L"DeploymentParameter"] = std::make_unique<DeploymentParameterCommand>();
    registry[L"SourceRef"] = std::make_unique<SourceRefCommand>();
    registry[L"DestinationRef"] = std::make_unique<DestinationRefCommand>();
    return registry;
}

}  // namespace

ExperimentStructureNode::ExperimentStructureNode(XERCES_CPP_NAMESPACE::DOMElement* element,
                                                 const XmlExperimentStructureInfo& info)
    : BaseNode(element), m_info(info)
{
}

ExperimentStructureNode::ExperimentStructureNode(XERCES_CPP_NAMESPACE::DOMElement* element,
                                                 const XmlExperimentStructureInfo& info,
                                                 ExperimentElementInstance* elementInstance)
    : BaseNode(element), m_info(info), m_elementInstance(elementInstance)
{
}

ExperimentStructureNode::ExperimentStructureNode(XERCES_CPP_NAMESPACE::DOMElement* element,
                                                 const XmlExperimentStructureInfo& info,
                                                 XmlConnectionInfo* connectionInfo)
    : BaseNode(element), m_info(info), m_connectionInfo(connectionInfo)
{
}

void ExperimentStructureNode::visit()
{
    if (!executeRegisteredCommand(getCommandRegistry(&initStructureCommands), *this)) {
        STORE_ERRLOG(Warning,
                     L"Tag <" << getXmlLocalName(getContext()) << L"> in XML file " << m_info.getFileName()
                              << L" is unknown by schema, or has no command assigned!");
    }
}

}  // namespace Store
