#include "Store/Markup/BaseInstrumentCommand.h"

#include "Store/Markup/CalibrationDataNode.h"
#include "Store/Markup/InstrumentNode.h"
#include "Store/Markup/MarkupLog.h"
#include "Store/Markup/StoreException.h"
#include "Store/Markup/XmlText.h"

#include <xercesc/dom/DOMElement.hpp>

namespace Store {

XERCES_CPP_NAMESPACE_USE

namespace {

template <class NodeType, class Info, class... Context>
void visitElements(DOMNodeList* children, Info& info, Context... context)
{
    for (XMLSize_t index = 0; index < children->getLength(); ++index) {
        DOMNode* child = children->item(index);
        if (child != nullptr && child->getNodeType() == DOMNode::ELEMENT_NODE) {
            NodeType node(static_cast<DOMElement*>(child), info, context...);
            node.visit();
        }
    }
}

}  // namespace

BaseInstrumentCommand::BaseInstrumentCommand() = default;
BaseInstrumentCommand::~BaseInstrumentCommand() = default;

void BaseInstrumentCommand::execute(InstrumentNode& node)
{
    STORE_TRACE(Info, L"BIC:  >" << getXmlTagName(node.getContext()) << L"<");
}

void BaseInstrumentCommand::warnAttribute(InstrumentNode& node, const Base::String& attribute)
{
    Base::String text = L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName();
    text += attribute.empty() ? Base::String(L" is empty: no parsed character data")
                              : L" has no or empty attribute " + attribute;
    STORE_ERRLOG(Warning, text);
    STORE_TRACE(Warning, L"BIC:  " << text);
}

void BaseInstrumentCommand::failAttribute(InstrumentNode& node, const Base::String& attribute)
{
    Base::String text = L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName();
    text += attribute.empty() ? Base::String(L" is empty: no parsed character data")
                              : L" has no, empty, or wrong attribute " + attribute;
    fail(text);
}

void BaseInstrumentCommand::traceAttribute(const Base::String& value, const Base::String& name)
{
    if (name.empty()) {
        STORE_TRACE(Info, L"BIC:    " << value);
    } else {
        STORE_TRACE(Info, L"BIC:    " << name << L" = " << value);
    }
}

void BaseInstrumentCommand::visitChildren(DOMNodeList* children, XmlCalibrationDataInfo& info)
{
    visitElements<CalibrationDataNode>(children, info);
}

void BaseInstrumentCommand::visitChildren(DOMNodeList* children, XmlInstrumentInfo& info,
                                          PhysicalDevice* physicalDevice)
{
    visitElements<InstrumentNode>(children, info, physicalDevice);
}

void BaseInstrumentCommand::visitChildren(DOMNodeList* children, XmlInstrumentInfo& info, ForeignDevice* foreignDevice)
{
    visitElements<InstrumentNode>(children, info, foreignDevice);
}

void BaseInstrumentCommand::visitChildren(DOMNodeList* children, XmlInstrumentInfo& info)
{
    visitElements<InstrumentNode>(children, info);
}

Base::String BaseInstrumentCommand::readRequired(InstrumentNode& node, const wchar_t* name)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    if (value.empty()) {
        failAttribute(node, name);
    }
    traceAttribute(value, name);
    return value;
}

Base::String BaseInstrumentCommand::readOptional(InstrumentNode& node, const wchar_t* name, bool traced)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    if (traced && !value.empty()) {
        traceAttribute(value, name);
    }
    return value;
}

void BaseInstrumentCommand::failContext(InstrumentNode& node, const wchar_t* missing)
{
    fail(L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName() + L" has no " + missing +
         L" to belong to");
}

void BaseInstrumentCommand::fail(const Base::String& message)
{
    STORE_TRACE(Error, L"BIC:  " << message);
    STORE_ERRLOG(Error, message);
    throw StoreException(message);
}

}  // namespace Store
