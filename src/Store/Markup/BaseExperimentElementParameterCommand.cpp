#include "Store/Markup/BaseExperimentElementParameterCommand.h"

#include "Store/Markup/ExpParamMessages.h"
#include "Store/Markup/ExperimentElementParameterGroupNode.h"
#include "Store/Markup/ExperimentElementParameterNode.h"
#include "Store/Markup/MarkupLog.h"
#include "Store/Markup/StoreException.h"
#include "Store/Markup/XmlText.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

namespace Store {

BaseExperimentElementParameterCommand::BaseExperimentElementParameterCommand() = default;

BaseExperimentElementParameterCommand::~BaseExperimentElementParameterCommand() = default;

void BaseExperimentElementParameterCommand::execute(ExperimentElementParameterNode& node)
{
    STORE_TRACE(Info, L"BEEI: >" << getXmlTagName(node.getContext()) << L"<");
}

void BaseExperimentElementParameterCommand::warnAttribute(ExperimentElementParameterNode& node,
                                                          const Base::String& attributeName)
{
    const Base::String text = getExpParamWarningText(node.getContext(), node.getFileName(), attributeName);
    STORE_ERRLOG(Warning, text);
    STORE_TRACE(Warning, L"BEEI: " << text);
}

void BaseExperimentElementParameterCommand::failAttribute(ExperimentElementParameterNode& node,
                                                          const Base::String& attributeName)
{
    const Base::String text = getExpParamErrorText(node.getContext(), node.getFileName(), attributeName);
    STORE_TRACE(Error, L"BEEI: " << text);
    STORE_ERRLOG(Error, text);
    throw StoreException(text);
}

void BaseExperimentElementParameterCommand::traceAttribute(const Base::String& value, const Base::String& attributeName)
{
    if (attributeName.empty()) {
        STORE_TRACE(Info, L"BEEI:   " << value);
    } else {
        STORE_TRACE(Info, L"BEEI:   " << attributeName << L" = " << value);
    }
}

void BaseExperimentElementParameterCommand::visitChildren(xercesc::DOMNodeList* children,
                                                          XmlExperimentElementInstanceInfo* info,
                                                          ExperimentElementParameterNode&)
{
    for (XMLSize_t i = 0; children != nullptr && i < children->getLength(); ++i) {
        xercesc::DOMNode* child = children->item(i);
        if (child != nullptr && child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) {
            ExperimentElementParameterGroupNode groupNode(static_cast<xercesc::DOMElement*>(child), info);
            groupNode.visit();
        }
    }
}

void BaseExperimentElementParameterCommand::visitChildren(xercesc::DOMNodeList* children,
                                                          XmlExperimentElementInstanceInfo* info)
{
    for (XMLSize_t i = 0; children != nullptr && i < children->getLength(); ++i) {
        xercesc::DOMNode* child = children->item(i);
        if (child != nullptr && child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) {
            ExperimentElementParameterNode childNode(static_cast<xercesc::DOMElement*>(child), *info);
            childNode.visit();
        }
    }
}

Base::String BaseExperimentElementParameterCommand::getRequiredAttribute(ExperimentElementParameterNode& node,
                                                                         const wchar_t* name)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    if (value.empty()) {
        failAttribute(node, name);
    }
    traceAttribute(value, name);
    return value;
}

}  // namespace Store
