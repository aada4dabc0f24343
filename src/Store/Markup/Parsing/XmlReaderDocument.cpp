#include "Store/Markup/Parsing/XmlReaderDocument.h"

#include "Base/Files/FileSpec.h"
#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Paths/XmlPathAssigner.h"
#include "Store/Markup/Schemas/SchemaStore.h"

namespace Store {

XmlReaderDocument::XmlReaderDocument(const Base::String& fileName, const wchar_t* folder,
                                     Base::String (SchemaStore::*schemaPathOf)() const, const XmlReaderTexts& texts,
                                     bool guarded)
    : m_fileName(fileName), m_directory(Base::FileSpec(fileName).getPathName()), m_prefix(texts.prefix)
{
    if (m_directory.empty()) {
        XmlPathAssigner().assignXmlfilePath(folder, m_directory);
        m_fileName = m_directory + m_fileName;
    }
    STORE_TRACE(Info, texts.prefix << L"PARSING -> " << m_fileName);

    const SchemaStore schemaStore;
    m_schemaPath = (schemaStore.*schemaPathOf)();
    m_schemaPath.replaceEnvironment();
    STORE_TRACE(Info, texts.prefix << L"Schema: " << m_schemaPath);

    if (guarded) {
        m_guard.emplace(m_fileName);
    }
    m_document = parseXmlDocument(m_fileName, m_schemaPath, schemaStore.getDirectory(), texts);
}

XmlReaderDocument::~XmlReaderDocument() = default;

xercesc::DOMElement* XmlReaderDocument::getRootElement(const wchar_t* kind, const Base::String& emptyRootMessage,
                                                       const CommandLog& log) const
{
    xercesc::DOMElement* root = m_document->getRootElement();
    if (root == nullptr) {
        STORE_TRACE(Error, m_prefix << L"Error while parsing XML-" << kind << L"-File " << m_fileName);
        log.fail(emptyRootMessage);
    }
    return root;
}

}  // namespace Store
