#ifndef STORE_XMLREADERDOCUMENT_H
#define STORE_XMLREADERDOCUMENT_H

#include "Base/Core/String.h"
#include "Store/Markup/DocumentReference.h"
#include "Store/Markup/XmlDocumentParser.h"

#include <memory>
#include <optional>

namespace Store {

class SchemaStore;

// A reader's document, opened as every reader opens one: a bare file name is read from the kind folder
// (e.g. "Experiments"), the file and the schema are traced with the family's prefix, and the document is
// parsed and validated against the schema that `schemaPathOf` names. When `guarded`, the document counts as
// being read (DocumentReadGuard) for as long as this object lives.
class XmlReaderDocument {
public:
    XmlReaderDocument(const Base::String& fileName, const wchar_t* folder,
                      Base::String (SchemaStore::*schemaPathOf)() const, const XmlReaderTexts& texts, bool guarded);
    ~XmlReaderDocument();

    XmlReaderDocument(const XmlReaderDocument&) = delete;
    XmlReaderDocument& operator=(const XmlReaderDocument&) = delete;

    // The file as read: a bare name prefixed with the kind folder.
    const Base::String& getFileName() const { return m_fileName; }
    const Base::String& getDirectory() const { return m_directory; }
    const Base::String& getSchemaPath() const { return m_schemaPath; }
    // Null for a document without a root element.
    xercesc::DOMElement* getRootElement() const { return m_document->getRootElement(); }

private:
    Base::String m_fileName;
    Base::String m_directory;
    Base::String m_schemaPath;
    std::optional<DocumentReadGuard> m_guard;
    std::unique_ptr<XmlParsedDocument> m_document;
};

}  // namespace Store

#endif
