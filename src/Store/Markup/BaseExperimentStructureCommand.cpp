#include "Store/Markup/BaseExperimentStructureCommand.h"

#include "Store/Markup/ExperimentStructureNode.h"
#include "Store/Markup/MarkupLog.h"
#include "Store/Markup/StoreException.h"
#include "Store/Markup/XmlText.h"

#include <xercesc/dom/DOMElement.hpp>

namespace Store {

XERCES_CPP_NAMESPACE_USE

namespace {

template <class... Context>
void visitElements(DOMNodeList* children, XmlExperimentStructureInfo& info, Context... context)
{
    for (XMLSize_t index = 0; index < children->getLength(); ++index) {
        DOMNode* child = children->item(index);
        if (child != nullptr && child->getNodeType() == DOMNode::ELEMENT_NODE) {
            ExperimentStructureNode node(static_cast<DOMElement*>(child), info, context...);
            node.visit();
        }
    }
}

}  // namespace

BaseExperimentStructureCommand::BaseExperimentStructureCommand() = default;
BaseExperimentStructureCommand::~BaseExperimentStructureCommand() = default;

void BaseExperimentStructureCommand::execute(ExperimentStructureNode& node)
{
    STORE_TRACE(Info, L"BESC: >" << getXmlTagName(node.getContext()) << L"<");
}

void BaseExperimentStructureCommand::warnAttribute(ExperimentStructureNode& node, const Base::String& attribute)
{
    Base::String text = L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName();
    text += attribute.empty() ? Base::String(L" is empty: no parsed character data")
                              : L" has no or empty attribute " + attribute;
    STORE_ERRLOG(Warning, text);
    STORE_TRACE(Warning, L"BESC: " << text);
}

void BaseExperimentStructureCommand::failAttribute(ExperimentStructureNode& node, const Base::String& attribute)
{
    Base::String text = L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName();
    text += attribute.empty() ? Base::String(L" is empty: no parsed character data")
                              : L" has no, empty, or wrong attribute " + attribute;
    STORE_TRACE(Error, L"BESC: " << text);
    STORE_ERRLOG(Error, text);
    throw StoreException(text);
}

void BaseExperimentStructureCommand::traceAttribute(const Base::String& value, const Base::String& name)
{
    if (name.empty()) {
        STORE_TRACE(Info, L"BESC:   " << value);
    } else {
        STORE_TRACE(Info, L"BESC:   " << name << L" = " << value);
    }
}

void BaseExperimentStructureCommand::visitChildren(DOMNodeList* children, XmlExperimentStructureInfo& info,
                                                   XmlConnectionInfo* connectionInfo)
{
    visitElements(children, info, connectionInfo);
}

void BaseExperimentStructureCommand::visitChildren(DOMNodeList* children, XmlExperimentStructureInfo& info,
                                                   ExperimentElementInstance* elementInstance)
{
    visitElements(children, info, elementInstance);
}

void BaseExperimentStructureCommand::visitChildren(DOMNodeList* children, XmlExperimentStructureInfo& info)
{
    visitElements(children, info);
}

Base::String BaseExperimentStructureCommand::readAttribute(ExperimentStructureNode& node, const wchar_t* name,
                                                           bool required)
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

void BaseExperimentStructureCommand::failContext(const Base::String& message)
{
    STORE_TRACE(Error, L"BESC: " << message);
    STORE_ERRLOG(Error, message);
    throw StoreException(message);
}

}  // namespace Store
