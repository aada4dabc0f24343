/*
 * Connects the upper levels of an element-parameters document with their commands. Just the root,
 * the element instances and their groups are registered here, so a Parameter met at this level is
 * warned about and skipped.
 */
#include "Store/Markup/Parameters/ExperimentElementParameterNode.h"

#include "Store/Markup/Commands/CommandRegistry.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parameters/ExpParamElementCommands.h"
#include "Store/Markup/Parameters/ExpParamMessages.h"

#include <memory>

namespace Store {

namespace {

using ParameterRegistry = CommandRegistry<BaseExperimentElementParameterCommand>;

ParameterRegistry initParameterCommands()
{
    ParameterRegistry commands;
    commands.emplace(L"ExperimentElementParameters", std::make_unique<ExpParamElementParametersCommand>());
    commands.emplace(L"ExperimentElementInstance", std::make_unique<ExpParamElementInstanceCommand>());
    // "Group" has a different command here than in the registry of the group nodes, since this one
    // works on an ExperimentElementParameterNode.
    commands.emplace(L"Group", std::make_unique<ExpParamElGroupCommand>());
    return commands;
}

}  // namespace

// The context's copy constructor moves the value out of the source, so the info passed in has no
// value object afterwards.
ExperimentElementParameterNode::ExperimentElementParameterNode(xercesc::DOMElement* element,
                                                               XmlExperimentElementInstanceInfo& info)
    : BaseNode(element), m_info(info)
{
}

ExperimentElementParameterNode::~ExperimentElementParameterNode() = default;

void ExperimentElementParameterNode::visit()
{
    if (!executeRegisteredCommand(getCommandRegistry(&initParameterCommands), *this)) {
        warnUnknownTag(getContext(), m_info.fileName);
    }
}

}  // namespace Store
