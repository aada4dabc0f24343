/*
 * Routes an element to one of three commands by its local name. The node hands itself to the
 * command, which reads the element through it. An unknown tag gives a warning and the visit ends
 * normally, without running a command.
 */
#include "Store/Markup/ExperimentElementParameterNode.h"

#include "Store/Markup/ExpParamElementCommands.h"
#include "Store/Markup/ExpParamMessages.h"
#include "Store/Markup/XmlText.h"

#include <map>
#include <memory>

namespace Store {

namespace {

using Registry = std::map<Base::String, std::unique_ptr<BaseExperimentElementParameterCommand>>;

// Filled at the first visit; the commands live until the process ends.
const Registry& getCommands()
{
    static const Registry* registry = [] {
        auto* commands = new Registry;
        commands->emplace(L"ExperimentElementParameters", std::make_unique<ExpParamElementParametersCommand>());
        commands->emplace(L"ExperimentElementInstance", std::make_unique<ExpParamElementInstanceCommand>());
        // The same tag has a different command in ExperimentElementParameterGroupNode, so the node
        // class that visits a Group element decides how it is read.
        commands->emplace(L"Group", std::make_unique<ExpParamElGroupCommand>());
        return commands;
    }();
    return *registry;
}

}  // namespace

ExperimentElementParameterNode::ExperimentElementParameterNode(xercesc::DOMElement* element,
                                                               XmlExperimentElementInstanceInfo& info)
    : BaseNode(element), m_info(info)
{
}

ExperimentElementParameterNode::~ExperimentElementParameterNode() = default;

void ExperimentElementParameterNode::visit()
{
    const Registry& commands = getCommands();
    const auto found = commands.find(getXmlLocalName(getContext()));
    // The return keeps the end iterator from being dereferenced below.
    if (found == commands.end()) {
        warnUnknownTag(getContext(), m_info.fileName);
        return;
    }
    found->second->execute(*this);
}

}  // namespace Store
