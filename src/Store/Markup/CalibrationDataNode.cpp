/*
 * Dispatches each calibration element to the command registered for its local name. A visit looks
 * the name up in a process-wide registry, built on first use, and passes the node itself to the
 * command, which reaches the element and the reading context through it. An element without a
 * command is logged as a warning and the read goes on.
 */
#include "Store/Markup/CalibrationDataNode.h"

#include "Store/Markup/CalibrationDataCommands.h"
#include "Store/Markup/PackageName.h"
#include "Store/Markup/XmlText.h"

#include "Base/Logging/LogManager.h"

#include <xercesc/dom/DOMElement.hpp>

#include <map>
#include <memory>

namespace Store {

namespace {

using Registry = std::map<Base::String, std::unique_ptr<BaseCalibrationDataCommand>>;

// Made at the first visit, safely for every thread; the commands live until the process ends.
Registry initCommands()
{
    // The keys are local names; an element missing from this table only produces the warning in
    // visit().
    Registry registry;
    registry[L"CalibrationData"] = std::make_unique<CalibrationCalibrationDataCommand>();
    registry[L"DeviceParameters"] = std::make_unique<CalibrationDeviceParametersCommand>();
    registry[L"ParameterSet"] = std::make_unique<CalibrationParameterSetCommand>();
    registry[L"ParameterSetRef"] = std::make_unique<CalibrationParameterSetRefCommand>();
    registry[L"Data"] = std::make_unique<CalibrationDataCommand>();
    registry[L"CalibrationReference"] = std::make_unique<CalibrationReferenceCommand>();
    registry[L"Condition"] = std::make_unique<CalibrationConditionCommand>();
    registry[L"Parameter"] = std::make_unique<CalibrationParameterCommand>();
    registry[L"TransferFunction"] = std::make_unique<CalibrationTransferFunctionCommand>();
    return registry;
}

const Registry& getRegistry()
{
    // Never deleted, so no static destructor can take the commands away from a thread that is
    // still reading at exit.
    static const Registry* const registry = new Registry(initCommands());
    return *registry;
}

}  // namespace

CalibrationDataNode::CalibrationDataNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlCalibrationDataInfo& info)
    : BaseNode(element), m_info(info)
{
}

void CalibrationDataNode::visit()
{
    const Base::String name = getXmlLocalName(getContext());
    const Registry& registry = getRegistry();
    const auto command = registry.find(name);
    if (command == registry.end()) {
        BASE_ERRLOG(getPackageName(), Base::Warning,
                    L"Tag <" << name << L"> in XML file " << m_info.fileName
                             << L" is unknown by schema, or has no command assigned!");
        // Nothing here walks the children, so the whole subtree of an unregistered element is
        // passed over.
        return;
    }
    // The same command object serves every node and thread, so the state of a read belongs in the
    // node's info.
    command->second->execute(*this);
}

}  // namespace Store
