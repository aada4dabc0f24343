/*
 * Connects the tags of an experiment document with the commands that handle them. Visiting a node
 * looks its element up in the registry and runs the command on the node itself, which gives the
 * command both the element and the reading context.
 */
#include "Store/Markup/Experiment/ExperimentNode.h"

#include "Store/Markup/Commands/CommandRegistry.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Experiment/ExperimentCommands.h"

#include <memory>

namespace Store {

namespace {

using ExperimentRegistry = CommandRegistry<BaseExperimentCommand>;

// Builds the table from tag name to command. A new element of the document needs an entry here,
// otherwise visit only logs a warning for it.
ExperimentRegistry initExperimentCommands()
{
    ExperimentRegistry registry;
    registry[L"Experiment"] = std::make_unique<ExperimentCommand>();
    registry[L"Instrument"] = std::make_unique<ExpInstrumentCommand>();
    registry[L"ScriptURI"] = std::make_unique<ExperimentScriptUriCommand>();
    registry[L"ExperimentStructureParametersURI"] = std::make_unique<ExperimentStructureParametersURICommand>();
    registry[L"ViewSystemParametersURI"] = std::make_unique<ViewSystemParametersURICommand>();
    registry[L"WindowDescription"] = std::make_unique<ExpWindowDescriptionCommand>();
    return registry;
}

}  // namespace

ExperimentNode::ExperimentNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlExperimentInfo& info)
    : BaseNode(element), m_info(info)
{
}

// A tag without a command is not an error: it is logged with the file name, and visit returns
// normally.
void ExperimentNode::visit()
{
    if (!executeRegisteredCommand(getCommandRegistry(&initExperimentCommands), *this)) {
        STORE_ERRLOG(Warning,
                     L"Tag >" << getXmlTagName(getContext()) << L"< in XML-File >" << m_info.getFileName()
                              << L"< is unknown by schema, or has no command assigned!");
    }
}

}  // namespace Store
