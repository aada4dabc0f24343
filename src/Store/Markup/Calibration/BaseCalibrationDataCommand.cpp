#include "Store/Markup/Calibration/BaseCalibrationDataCommand.h"

#include "Store/Markup/Calibration/CalibrationDataNode.h"
#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Instrument/Instrument.h"
#include "Store/Markup/Parameters/ExpParamValueCommands.h"
#include "Store/Markup/Writing/AttributeNameResolver.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VRawValue.h"
#include "Base/Values/VString.h"

namespace Store {

XERCES_CPP_NAMESPACE_USE

namespace {

constexpr CommandLog commandLog(L"BCDC: ");

}  // namespace

BaseCalibrationDataCommand::BaseCalibrationDataCommand() = default;
BaseCalibrationDataCommand::~BaseCalibrationDataCommand() = default;

void BaseCalibrationDataCommand::execute(CalibrationDataNode& node)
{
    commandLog.traceTag(node.getContext());
}

void BaseCalibrationDataCommand::warnAttribute(CalibrationDataNode& node, const Base::String& attribute)
{
    commandLog.warn(getAttributeWarningText(node.getContext(), node.getFileName(), attribute));
}

void BaseCalibrationDataCommand::failAttribute(CalibrationDataNode& node, const Base::String& attribute)
{
    commandLog.fail(getAttributeErrorText(node.getContext(), node.getFileName(), attribute));
}

void BaseCalibrationDataCommand::traceAttribute(const Base::String& value, const Base::String& name)
{
    commandLog.traceAttribute(value, name);
}

void BaseCalibrationDataCommand::visitChildren(DOMNodeList* children, XmlCalibrationDataInfo& info)
{
    visitChildElements<CalibrationDataNode>(children, info);
}

std::unique_ptr<Base::Value> BaseCalibrationDataCommand::makeValue(const Base::String& type, const Base::String& text)
{
    switch (AttributeNameResolver().getInstrumentValue(type)) {
    case Instrument::ValueBoolean:
        return std::make_unique<Base::Boolean>(text.empty() ? false : Base::Boolean(text).toBoolean());
    // The writers put a double that is no finite number as "NaN", "INF" or "-INF".
    case Instrument::ValueDouble: return std::make_unique<Base::Double>(readXmlDouble(text));
    case Instrument::ValueInteger64:
    case Instrument::ValueUinteger64:
        return std::make_unique<Base::VRawValue>(text.empty() ? Base::RawValue(int64_t(0)) : Base::RawValue(text));
    case Instrument::ValueString:
    case Instrument::ValueRef: return std::make_unique<Base::VString>(text);
    default: return std::make_unique<Base::Integer>(text);
    }
}

Base::String BaseCalibrationDataCommand::readAttribute(CalibrationDataNode& node, const wchar_t* name, bool required)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    if (value.empty()) {
        if (required) {
            failAttribute(node, name);
        }
        return value;
    }
    traceAttribute(value, name);
    return value;
}

void BaseCalibrationDataCommand::failContext(CalibrationDataNode& node, const wchar_t* missing)
{
    commandLog.fail(getMissingContextText(node.getContext(), node.getFileName(), missing));
}

}  // namespace Store
