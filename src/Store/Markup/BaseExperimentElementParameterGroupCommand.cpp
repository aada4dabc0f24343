#include "Store/Markup/BaseExperimentElementParameterGroupCommand.h"

#include "Store/Markup/ExpParamMessages.h"
#include "Store/Markup/ExperimentElementParameterGroupNode.h"
#include "Store/Markup/MarkupLog.h"
#include "Store/Markup/StoreException.h"
#include "Store/Markup/XmlText.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

namespace Store {

BaseExperimentElementParameterGroupCommand::BaseExperimentElementParameterGroupCommand() = default;

BaseExperimentElementParameterGroupCommand::~BaseExperimentElementParameterGroupCommand() = default;

void BaseExperimentElementParameterGroupCommand::execute(ExperimentElementParameterGroupNode& node)
{
    STORE_TRACE(Info, L"BEEG: >" << getXmlTagName(node.getContext()) << L"<");
}

void BaseExperimentElementParameterGroupCommand::warnAttribute(ExperimentElementParameterGroupNode& node,
                                                               const Base::String& attributeName)
{
    const Base::String text = getExpParamWarningText(node.getContext(), node.getFileName(), attributeName);
    STORE_ERRLOG(Warning, text);
    STORE_TRACE(Warning, L"BEEG: " << text);
}

void BaseExperimentElementParameterGroupCommand::failAttribute(ExperimentElementParameterGroupNode& node,
                                                               const Base::String& attributeName)
{
    const Base::String text = getExpParamErrorText(node.getContext(), node.getFileName(), attributeName);
    STORE_TRACE(Error, L"BEEG: " << text);
    STORE_ERRLOG(Error, text);
    throw StoreException(text);
}

void BaseExperimentElementParameterGroupCommand::traceAttribute(const Base::String& value,
                                                                const Base::String& attributeName)
{
    if (attributeName.empty()) {
        STORE_TRACE(Info, L"BEEG:   " << value);
    } else {
        STORE_TRACE(Info, L"BEEG:   " << attributeName << L" = " << value);
    }
}

void BaseExperimentElementParameterGroupCommand::visitChildren(xercesc::DOMNodeList* children,
                                                               XmlExperimentElementInstanceInfo* info)
{
    for (XMLSize_t i = 0; children != nullptr && i < children->getLength(); ++i) {
        xercesc::DOMNode* child = children->item(i);
        if (child != nullptr && child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) {
            ExperimentElementParameterGroupNode childNode(static_cast<xercesc::DOMElement*>(child), info);
            childNode.visit();
        }
    }
}

Base::String BaseExperimentElementParameterGroupCommand::getRequiredAttribute(ExperimentElementParameterGroupNode& node,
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
