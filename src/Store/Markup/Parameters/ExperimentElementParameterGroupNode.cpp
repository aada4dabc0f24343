/*
 * Connects the elements inside a parameter group with the commands that read them. A visit looks
 * up the element's name in the registry and runs the command with this node, which gives it access
 * to the DOM element and the shared context. The command then decides whether to go deeper:
 * groups, arrays, parameters and tableset elements visit their children, the other value commands
 * do not.
 */
#include "Store/Markup/Parameters/ExperimentElementParameterGroupNode.h"

#include "Store/Markup/Commands/CommandRegistry.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parameters/ExpParamGroupCommands.h"
#include "Store/Markup/Parameters/ExpParamMessages.h"
#include "Store/Markup/Parameters/ExpParamValueCommands.h"

#include <memory>

namespace Store {

namespace {

using GroupRegistry = CommandRegistry<BaseExperimentElementParameterGroupCommand>;

// The keys are the element names of the document. A new element needs an entry here, or visit
// warns and skips it.
GroupRegistry initGroupCommands()
{
    GroupRegistry commands;
    commands.emplace(L"Group", std::make_unique<ExpParamGroupCommand>());
    commands.emplace(L"ParameterArray", std::make_unique<ExpParamParameterArrayCommand>());
    commands.emplace(L"Parameter", std::make_unique<ExpParamParameterCommand>());
    commands.emplace(L"TablesetElement", std::make_unique<ExpParamTablesetElementCommand>());
    commands.emplace(L"Cardinal", std::make_unique<ExpParamCardinalCommand>());
    commands.emplace(L"Boolean", std::make_unique<ExpParamBooleanCommand>());
    commands.emplace(L"String", std::make_unique<ExpParamStringCommand>());
    commands.emplace(L"Double", std::make_unique<ExpParamDoubleCommand>());
    commands.emplace(L"Pair", std::make_unique<ExpParamPairCommand>());
    commands.emplace(L"MoveVector", std::make_unique<ExpParamMoveVectorCommand>());
    commands.emplace(L"MoveVectorPair", std::make_unique<ExpParamMoveVectorPairCommand>());
    commands.emplace(L"Triplet", std::make_unique<ExpParamTripletCommand>());
    return commands;
}

}  // namespace

// Keeps the pointer and makes no copy, because a Parameter reads the value and kind that its child
// nodes have written.
ExperimentElementParameterGroupNode::ExperimentElementParameterGroupNode(xercesc::DOMElement* element,
                                                                         XmlExperimentElementInstanceInfo* info)
    : BaseNode(element), m_info(info)
{
}

ExperimentElementParameterGroupNode::~ExperimentElementParameterGroupNode() = default;

void ExperimentElementParameterGroupNode::visit()
{
    if (!executeRegisteredCommand(getCommandRegistry(&initGroupCommands), *this)) {
        warnUnknownTag(getContext(), m_info->fileName);
    }
}

}  // namespace Store
