#include "Store/Markup/BaseCalibrationDataCommand.h"

#include "Store/Markup/AttributeNameResolver.h"
#include "Store/Markup/CalibrationDataNode.h"
#include "Store/Markup/Instrument.h"
#include "Store/Markup/PackageName.h"
#include "Store/Markup/StoreException.h"
#include "Store/Markup/XmlText.h"

#include "Base/Logging/LogManager.h"
#include "Base/Value/Boolean.h"
#include "Base/Value/Double.h"
#include "Base/Value/Integer.h"
#include "Base/Value/VRawValue.h"
#include "Base/Value/VString.h"

#include <xercesc/dom/DOMElement.hpp>

namespace Store {

XERCES_CPP_NAMESPACE_USE

BaseCalibrationDataCommand::BaseCalibrationDataCommand() = default;
BaseCalibrationDataCommand::~BaseCalibrationDataCommand() = default;

void BaseCalibrationDataCommand::execute(CalibrationDataNode& node)
{
    BASE_TRACE(getPackageName(), Base::Info, L"BCDC: >" << getXmlTagName(node.getContext()) << L"<");
}

void BaseCalibrationDataCommand::warnAttribute(CalibrationDataNode& node, const Base::String& attribute)
{
    Base::String text = L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName();
    text += attribute.empty() ? Base::String(L" is empty: no parsed character data")
                              : L" has no or empty attribute " + attribute;
    BASE_ERRLOG(getPackageName(), Base::Warning, text);
    BASE_TRACE(getPackageName(), Base::Warning, L"BCDC: " << text);
}

void BaseCalibrationDataCommand::failAttribute(CalibrationDataNode& node, const Base::String& attribute)
{
    Base::String text = L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName();
    text += attribute.empty() ? Base::String(L" is empty: no parsed character data")
                              : L" has no, empty, or wrong attribute " + attribute;
    BASE_TRACE(getPackageName(), Base::Error, L"BCDC: " << text);
    BASE_ERRLOG(getPackageName(), Base::Error, text);
    throw StoreException(text);
}

void BaseCalibrationDataCommand::traceAttribute(const Base::String& value, const Base::String& name)
{
    if (name.empty()) {
        BASE_TRACE(getPackageName(), Base::Info, L"BCDC:   " << value);
    } else {
        BASE_TRACE(getPackageName(), Base::Info, L"BCDC:   " << name << L" = " << value);
    }
}

void BaseCalibrationDataCommand::visitChildren(DOMNodeList* children, XmlCalibrationDataInfo& info)
{
    for (XMLSize_t index = 0; index < children->getLength(); ++index) {
        DOMNode* child = children->item(index);
        if (child != nullptr && child->getNodeType() == DOMNode::ELEMENT_NODE) {
            CalibrationDataNode node(static_cast<DOMElement*>(child), info);
            node.visit();
        }
    }
}

std::unique_ptr<Base::Value> BaseCalibrationDataCommand::makeValue(const Base::String& type, const Base::String& text)
{
    switch (AttributeNameResolver().getInstrumentValue(type)) {
    case Instrument::ValueBoolean:
        return std::make_unique<Base::Boolean>(text.empty() ? false : Base::Boolean(text).toBoolean());
    case Instrument::ValueDouble: return std::make_unique<Base::Double>(text);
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
    const Base::String text = L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName() +
        L" has no " + missing + L" to belong to";
    BASE_TRACE(getPackageName(), Base::Error, L"BCDC: " << text);
    BASE_ERRLOG(getPackageName(), Base::Error, text);
    throw StoreException(text);
}

}  // namespace Store
