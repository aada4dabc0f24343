#ifndef STORE_XMLREADERDOCUMENT_H
#define STORE_XMLREADERDOCUMENT_H

#include "Base/Core/String.h"
#include "Store/Markup/DocumentFiles/DocumentReference.h"
#include "Store/Markup/Schemas/XmlDocumentParser.h"

#include <memory>
#include <optional>

namespace Store {

class CommandLog;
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
    // The root element. A document without one ends the read: an error of the kind's file ("XML-<kind>-File") is
    // traced, then `log` fails with `emptyRootMessage`.
    xercesc::DOMElement* getRootElement(const wchar_t* kind, const Base::String& emptyRootMessage,
                                        const CommandLog& log) const;

private:
    Base::String m_fileName;
    Base::String m_directory;
    Base::String m_schemaPath;
    const wchar_t* m_prefix;
    std::optional<DocumentReadGuard> m_guard;
    std::unique_ptr<XmlParsedDocument> m_document;
};

}  // namespace Store

#endif
