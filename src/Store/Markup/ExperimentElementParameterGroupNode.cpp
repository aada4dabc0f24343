/*
 * Dispatches an element of a parameter group to the command registered for its tag. On a visit the
 * node looks up its element's local name in a registry shared by the nodes of this class, then
 * passes itself to the command found, which does the reading. An element without a command is
 * reported as a warning and passed over, so the read goes on.
 */
#include "Store/Markup/ExperimentElementParameterGroupNode.h"

#include "Store/Markup/ExpParamGroupCommands.h"
#include "Store/Markup/ExpParamMessages.h"
#include "Store/Markup/ExpParamValueCommands.h"
#include "Store/Markup/XmlText.h"

#include <map>
#include <memory>

namespace Store {

namespace {

using Registry = std::map<Base::String, std::unique_ptr<BaseExperimentElementParameterGroupCommand>>;

// Filled at the first visit; the commands live until the process ends.
const Registry& getCommands()
{
    // The static is initialised once, even when first visits run at the same time. One command
    // object then serves each element with its tag, so the state of a single element belongs in
    // the node.
    static const Registry* registry = [] {
        auto* commands = new Registry;
        commands->emplace(L"Group", std::make_unique<ExpParamGroupCommand>());
        commands->emplace(L"ParameterArray", std::make_unique<ExpParamParameterArrayCommand>());
        commands->emplace(L"Parameter", std::make_unique<ExpParamParameterCommand>());
        commands->emplace(L"TablesetElement", std::make_unique<ExpParamTablesetElementCommand>());
        commands->emplace(L"Cardinal", std::make_unique<ExpParamCardinalCommand>());
        commands->emplace(L"Boolean", std::make_unique<ExpParamBooleanCommand>());
        commands->emplace(L"String", std::make_unique<ExpParamStringCommand>());
        commands->emplace(L"Double", std::make_unique<ExpParamDoubleCommand>());
        commands->emplace(L"Pair", std::make_unique<ExpParamPairCommand>());
        commands->emplace(L"MoveVector", std::make_unique<ExpParamMoveVectorCommand>());
        commands->emplace(L"MoveVectorPair", std::make_unique<ExpParamMoveVectorPairCommand>());
        commands->emplace(L"Triplet", std::make_unique<ExpParamTripletCommand>());
        return commands;
    }();
    return *registry;
}

}  // namespace

ExperimentElementParameterGroupNode::ExperimentElementParameterGroupNode(xercesc::DOMElement* element,
                                                                         XmlExperimentElementInstanceInfo* info)
    : BaseNode(element), m_info(info)
{
}

ExperimentElementParameterGroupNode::~ExperimentElementParameterGroupNode() = default;

void ExperimentElementParameterGroupNode::visit()
{
    const Registry& commands = getCommands();
    // The local name leaves out a namespace prefix, so p:Group finds Group.
    const auto found = commands.find(getXmlLocalName(getContext()));
    if (found == commands.end()) {
        // The info must not be null here, as the file name is read through it.
        warnUnknownTag(getContext(), m_info->fileName);
        return;
    }
    found->second->execute(*this);
}

}  // namespace Store
