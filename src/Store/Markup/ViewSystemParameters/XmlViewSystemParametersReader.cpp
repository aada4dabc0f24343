/*
 * Reads a parameters document in one pass: the document is opened against its schema, its root
 * element is fetched, a fresh context is built and a node for the root is visited, which carries
 * the values to the view system. The factory hands out such readers. The view system is held as a
 * plain pointer and has to outlive the reader's calls to read.
 */
#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersReader.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parsing/XmlReaderDocument.h"
#include "Store/Markup/Schemas/SchemaStore.h"
#include "Store/Markup/ViewSystemParameters/ViewSystemParametersNode.h"

#include "Base/Config/Configuration.h"

namespace Store {

namespace {

constexpr CommandLog viewSystemParametersReaderLog(L"XVSP: ");
const XmlReaderTexts viewSystemParametersReaderTexts{L"XVSP: ", L"viewSystemParameters definition file not found ",
                                                     true};

}  // namespace

ViewSystemParametersReader::ViewSystemParametersReader() = default;
ViewSystemParametersReader::ViewSystemParametersReader(const ViewSystemParametersReader&) = default;
ViewSystemParametersReader& ViewSystemParametersReader::operator=(const ViewSystemParametersReader&) = default;
ViewSystemParametersReader::~ViewSystemParametersReader() = default;

ViewSystemParametersReaderFactory::ViewSystemParametersReaderFactory() = default;
ViewSystemParametersReaderFactory::ViewSystemParametersReaderFactory(const ViewSystemParametersReaderFactory&) =
    default;
ViewSystemParametersReaderFactory&
ViewSystemParametersReaderFactory::operator=(const ViewSystemParametersReaderFactory&) = default;
ViewSystemParametersReaderFactory::~ViewSystemParametersReaderFactory() = default;

ViewSystemParametersReader*
ViewSystemParametersReaderFactory::createFileViewSystemParametersReader(const Base::String& fileName,
                                                                        ViewSystem* viewSystem)
{
    // Checked here because the constructor accepts a null view system without complaint; callers
    // have to test the result before using it.
    if (viewSystem == nullptr) {
        return nullptr;
    }
    return new XmlViewSystemParametersReader(fileName, viewSystem);
}

XmlViewSystemParametersReader::XmlViewSystemParametersReader(const Base::String& fileName, ViewSystem* viewSystem)
    : m_fileName(fileName), m_viewSystem(viewSystem)
{
}

XmlViewSystemParametersReader::~XmlViewSystemParametersReader() = default;

void XmlViewSystemParametersReader::read()
{
    // A reader built directly, not through the factory, can still hold null. Failing here comes
    // before the document is opened.
    if (m_viewSystem == nullptr) {
        viewSystemParametersReaderLog.fail(L"No view system to apply the XML file " + m_fileName + L" to");
    }
    // The document stays a local of this method because the root is a plain pointer into its tree;
    // it has to live until the visit below has returned.
    const XmlReaderDocument document(getFileName(), L"Experiments", &SchemaStore::getViewSystemParametersSchemaPath,
                                     viewSystemParametersReaderTexts, true);
    const Base::String& fileName = document.getFileName();
    xercesc::DOMElement* root = document.getRootElement(L"ViewSystemParameters",
                                                        L"DO XMLfile " + fileName + L" and Schemafile " +
                                                            document.getSchemaPath() + L" exist?  Root seems empty!",
                                                        viewSystemParametersReaderLog);
    STORE_TRACE(Info, L"XVSP: >" << getXmlTagName(root) << L"<");
    // Looked up once per read and stored in the context, so a change of the setting during the
    // visit does not affect this document.
    const bool overrideNameError =
        Base::Configuration::getInstance().getBoolValue(L"StoreMarkup.ViewSystemParameters.OverrideNameError", true);
    // Replaces the context of an earlier read, so a pointer got from getViewSystemParametersInfo
    // before this is no longer valid. A failure further up leaves the earlier context in place.
    m_info = std::make_unique<XmlViewSystemParametersInfo>(fileName, document.getDirectory(), this, overrideNameError);
    ViewSystemParametersNode node(root, *m_info);
    node.visit();
}

}  // namespace Store
