#include "Store/Markup/BaseExperimentCommand.h"

#include "Store/Markup/ExperimentNode.h"
#include "Store/Markup/MarkupLog.h"
#include "Store/Markup/StoreException.h"
#include "Store/Markup/WindowDescriptionNode.h"
#include "Store/Markup/XmlText.h"

#include <xercesc/dom/DOMElement.hpp>

namespace Store {

XERCES_CPP_NAMESPACE_USE

namespace {

template <class Node, class Info> void visitElements(DOMNodeList* children, Info& info)
{
    for (XMLSize_t index = 0; index < children->getLength(); ++index) {
        DOMNode* child = children->item(index);
        if (child != nullptr && child->getNodeType() == DOMNode::ELEMENT_NODE) {
            Node node(static_cast<DOMElement*>(child), info);
            node.visit();
        }
    }
}

}  // namespace

BaseExperimentCommand::BaseExperimentCommand() = default;
BaseExperimentCommand::~BaseExperimentCommand() = default;

void BaseExperimentCommand::execute(ExperimentNode& node)
{
    STORE_TRACE(Info, L"BEC:  >" << getXmlTagName(node.getContext()) << L"<");
}

void BaseExperimentCommand::warnAttribute(ExperimentNode& node, const Base::String& attribute)
{
    Base::String text = L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName();
    text += attribute.empty() ? Base::String(L" is empty: no parsed character data")
                              : L" has no or empty attribute " + attribute;
    STORE_ERRLOG(Warning, text);
    STORE_TRACE(Warning, L"BEC:  " << text);
}

void BaseExperimentCommand::failAttribute(ExperimentNode& node, const Base::String& attribute)
{
    Base::String text = L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName();
    text += attribute.empty() ? Base::String(L" is empty: no parsed character data")
                              : L" has no, empty, or wrong attribute " + attribute;
    STORE_TRACE(Error, L"BEC:  " << text);
    STORE_ERRLOG(Error, text);
    throw StoreException(text);
}

void BaseExperimentCommand::traceAttribute(const Base::String& value, const Base::String& name)
{
    if (name.empty()) {
        STORE_TRACE(Info, L"BEC:    " << value);
    } else {
        STORE_TRACE(Info, L"BEC:    " << name << L" = " << value);
    }
}

void BaseExperimentCommand::visitChildren(DOMNodeList* children, XmlWindowDescriptionInfo& info)
{
    visitElements<WindowDescriptionNode>(children, info);
}

void BaseExperimentCommand::visitChildren(DOMNodeList* children, XmlExperimentInfo& info)
{
    visitElements<ExperimentNode>(children, info);
}

Base::String BaseExperimentCommand::readRequiredAttribute(ExperimentNode& node, const wchar_t* name)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    if (value.empty()) {
        failAttribute(node, name);
    }
    traceAttribute(value, name);
    return value;
}

}  // namespace Store
