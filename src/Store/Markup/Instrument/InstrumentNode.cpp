/*
 * Ties each element of an instrument document to the command that reads it. The registry maps tag
 * names to command objects, and visit runs the one that matches the node's own element. The three
 * constructors differ only in the device they hand on, which tells a command whose part the
 * element describes. An element without a command is logged and the read goes on.
 */
#include "Store/Markup/Instrument/InstrumentNode.h"

#include "Store/Markup/Commands/CommandRegistry.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Instrument/InstrumentCommands.h"

#include <memory>

namespace Store {

namespace {

using InstrumentRegistry = CommandRegistry<BaseInstrumentCommand>;

// Passed by address to getCommandRegistry in visit. The registry owns its commands through
// unique_ptr, so it can be moved out of here but not copied.
InstrumentRegistry initInstrumentCommands()
{
    InstrumentRegistry registry;
    // The keys are the tag names that XmlInstrumentWriter writes; a tag renamed on one side only
    // would end in the warning of visit.
    registry[L"Instrument"] = std::make_unique<InstrumentCommand>();
    registry[L"DeviceMap"] = std::make_unique<InstrumentDeviceMapCommand>();
    registry[L"ForeignDevice"] = std::make_unique<InstrumentForeignDeviceCommand>();
    registry[L"PhysicalDevice"] = std::make_unique<InstrumentPhysicalDeviceCommand>();
    registry[L"ExperimentElement"] = std::make_unique<InstrumentExperimentElementCommand>();
    registry[L"Device"] = std::make_unique<InstrumentDeviceCommand>();
    registry[L"DependentDevice"] = std::make_unique<InstrumentDependentDeviceCommand>();
    registry[L"CalibrationData"] = std::make_unique<InstrumentCalibrationDataCommand>();
    registry[L"ParameterSet"] = std::make_unique<InstrumentParameterSetCommand>();
    registry[L"BoardMap"] = std::make_unique<InstrumentBoardMapCommand>();
    registry[L"Board"] = std::make_unique<InstrumentBoardCommand>();
    registry[L"ImageSet"] = std::make_unique<InstrumentImageSetCommand>();
    registry[L"Image"] = std::make_unique<InstrumentImageCommand>();
    return registry;
}

}  // namespace

InstrumentNode::InstrumentNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlInstrumentInfo& info)
    : BaseNode(element), m_info(info)
{
}

// The physical device stays null here and the foreign one stays null in the next constructor, so a
// node has at most one of the two.
InstrumentNode::InstrumentNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlInstrumentInfo& info,
                               ForeignDevice* foreignDevice)
    : BaseNode(element), m_info(info), m_foreignDevice(foreignDevice)
{
}

InstrumentNode::InstrumentNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlInstrumentInfo& info,
                               PhysicalDevice* physicalDevice)
    : BaseNode(element), m_info(info), m_physicalDevice(physicalDevice)
{
}

void InstrumentNode::visit()
{
    // False means that no command was run for this tag.
    if (!executeRegisteredCommand(getCommandRegistry(&initInstrumentCommands), *this)) {
        STORE_ERRLOG(Warning,
                     L"Tag >" << getXmlTagName(getContext()) << L"< in XML-File >" << m_info.getFileName()
                              << L"< is unknown by schema, or has no command assigned!");
    }
}

}  // namespace Store
