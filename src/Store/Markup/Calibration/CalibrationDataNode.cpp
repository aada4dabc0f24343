#include "Store/Markup/Calibration/CalibrationDataNode.h"

#include "Store/Markup/Calibration/CalibrationDataCommands.h"
#include "Store/Markup/Commands/CommandRegistry.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"

#include <xercesc/dom/DOMElement.hpp>

#include <memory>

namespace Store {

namespace {

using Registry = CommandRegistry<BaseCalibrationDataCommand>;

Registry initCommands()
{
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

}  // namespace

CalibrationDataNode::CalibrationDataNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlCalibrationDataInfo& info)
    : BaseNode(element), m_info(info)
{
}

void CalibrationDataNode::visit()
{
    if (!executeRegisteredCommand(getCommandRegistry(&initCommands), *this)) {
        STORE_ERRLOG(Warning,
                     L"Tag <" << getXmlLocalName(getContext()) << L"> in XML file " << m_info.fileName
                              << L" is unknown by schema, or has no command assigned!");
    }
}

}  // namespace Store
