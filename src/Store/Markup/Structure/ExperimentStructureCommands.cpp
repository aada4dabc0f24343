#include "Store/Markup/Structure/ExperimentStructureCommands.h"

#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/DocumentFiles/DocumentReference.h"
#include "Store/Markup/DocumentFiles/XercesBase64.h"
#include "Store/Markup/Structure/ExperimentStructureNode.h"
#include "Store/Markup/Structure/ExperimentStructureReader.h"
#include "Store/Markup/Writing/ExperimentElementInstance.h"
#include "Store/Markup/Writing/ExperimentStructure.h"
#include "Store/Markup/Writing/XmlConnectionInfo.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <memory>

namespace Store {

XERCES_CPP_NAMESPACE_USE

void ExperimentStructureCommand::execute(ExperimentStructureNode& node)
{
    visitChildren(node.getContext()->getChildNodes(), node.getInfo());
}

void ExperimentstructureURICommand::execute(ExperimentStructureNode& node)
{
    BaseExperimentStructureCommand::execute(node);
    const Base::String reference = readAttribute(node, L"fileSpec", true);
    STORE_TRACE(Info, L"BESC: " << traceRuleLine);
    const XmlExperimentStructureInfo info = node.getInfo();
    const Base::String path =
        resolveDocumentReference(L"Experiments", info.getFileName(), info.getDirectory(), reference);
    STORE_TRACE(Info, L"BESC: parsing " << path);
    std::unique_ptr<ExperimentStructure> included;
    {
        const std::unique_ptr<ExperimentStructureReader> reader(
            ExperimentStructureReaderFactory().createFileExperimentStructureReader(
                path, info.getContextText1(), info.getContextText2(),
                info.getReader()->getExperimentStructureFactory()));
        included.reset(reader->read());
    }
    node.getExperimentStructure()->addNewExperimentStructure(included.get());
    included.release();
    STORE_TRACE(Info, L"BESC: " << traceRuleLine);
    STORE_TRACE(Info, L"BESC: Continue Parsing -> " << info.getFileName());
}

void ExperimentElementInstanceCommand::execute(ExperimentStructureNode& node)
{
    BaseExperimentStructureCommand::execute(node);
    const Base::String name = readAttribute(node, L"name", true);
    const Base::String elementType = readAttribute(node, L"elementType", true);
    const Base::String catalogue = getXmlAttribute(node.getContext(), L"catalogue");
    if (catalogue.empty()) {
        warnAttribute(node, L"catalogue");
    } else {
        traceAttribute(catalogue, L"catalogue");
    }
    ExperimentElementInstance* instance =
        node.getExperimentStructure()->addNewExperimentElementInstance(name, elementType, catalogue);
    visitChildren(node.getContext()->getChildNodes(), node.getInfo(), instance);
}

void DeploymentParameterCommand::execute(ExperimentStructureNode& node)
{
    BaseExperimentStructureCommand::execute(node);
    const Base::String name = readAttribute(node, L"name", true);
    // An empty value is refused like a missing one, though the schema lets it through.
    const Base::String value = readAttribute(node, L"value", true);
    if (node.getElementInstance() == nullptr) {
        failContext(L"No ExperimentElementInstance available for tag >" + getXmlTagName(node.getContext()) +
                    L"< in XML file " + node.getFileName());
    }
    node.getElementInstance()->setDeploymentParameter(name, value);
}

void ConnectionCommand::execute(ExperimentStructureNode& node)
{
    BaseExperimentStructureCommand::execute(node);
    XmlConnectionInfo connection;
    visitChildren(node.getContext()->getChildNodes(), node.getInfo(), &connection);
}

namespace {

Base::String getNoConnectionText(ExperimentStructureNode& node)
{
    return L"No XmlConnectionInfo availabe during parsing ExperimentStructure in file " + node.getFileName();
}

}  // namespace

void SourceRefCommand::execute(ExperimentStructureNode& node)
{
    BaseExperimentStructureCommand::execute(node);
    const Base::String name = readAttribute(node, L"name", true);
    const Base::String port = readAttribute(node, L"port", true);
    XmlConnectionInfo* connection = node.getConnectionInfo();
    if (connection == nullptr) {
        failContext(getNoConnectionText(node));
    }
    connection->sourceName = name;
    connection->sourcePort = port;
}

void DestinationRefCommand::execute(ExperimentStructureNode& node)
{
    BaseExperimentStructureCommand::execute(node);
    const Base::String name = readAttribute(node, L"name", true);
    const Base::String port = readAttribute(node, L"port", true);
    const Base::String colour = readAttribute(node, L"colour", false);
    XmlConnectionInfo* connection = node.getConnectionInfo();
    if (connection == nullptr) {
        failContext(getNoConnectionText(node));
    }
    node.getExperimentStructure()->addNewConnection(connection->sourceName, connection->sourcePort, name, port, colour);
}

void ScriptCodeCommand::execute(ExperimentStructureNode& node)
{
    BaseExperimentStructureCommand::execute(node);
    const Base::String name = readAttribute(node, L"name", true);
    const Base::String format = readAttribute(node, L"format", false);
    Base::String code;
    for (DOMNode* child = node.getContext()->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->getNodeType() != DOMNode::TEXT_NODE) {
            continue;
        }
        const Base::String text = fromXmlText(static_cast<DOMText*>(child)->getData());
        if (format == L"base") {
            const std::string encoded = text.getString(false);
            std::string bytes;
            if (isBlankText(encoded)) {
                continue;
            }
            if (!decodeBase64(encoded, bytes)) {
                STORE_ERRLOG(Warning,
                             L"Tag >ScriptCode< named " << name << L" in XML file " << node.getFileName()
                                                        << L" holds text that is no Base64: it is left out");
                continue;
            }
            // UTF-8 as written now; bytes that are not UTF-8 come from older files in the ANSI code page.
            code += textFromUtf8OrAnsi(bytes.c_str());
        } else if (format == L"plain") {
            code += text;
        }
    }
    node.getExperimentStructure()->addNewScript(name, code);
}

}  // namespace Store
