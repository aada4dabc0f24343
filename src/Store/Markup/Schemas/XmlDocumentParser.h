#ifndef STORE_XMLDOCUMENTPARSER_H
#define STORE_XMLDOCUMENTPARSER_H

#include "Base/Core/String.h"

#include <xercesc/util/XercesDefs.hpp>

#include <memory>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace Store {

class CompiledSchema;

// How one reader family words the failures of opening and parsing its document.
struct XmlReaderTexts {
    // The family's trace prefix, e.g. "XEEI: ".
    const wchar_t* prefix;
    // Written to the error log, followed by the file name, when the file cannot be opened.
    const wchar_t* notFoundText;
    // Whether an exception of the parser's SAX layer reaches the caller as StoreException; otherwise as a
    // plain Base::Exception.
    bool saxFailureIsStoreException;
};

// A parsed and validated document; the DOM lives as long as this object.
class XmlParsedDocument {
public:
    // Takes the document over from the parser that built it; the schema it was validated against, if any,
    // is kept as long.
    XmlParsedDocument(xercesc::DOMDocument* document, std::shared_ptr<const CompiledSchema> schema);
    ~XmlParsedDocument();

    XmlParsedDocument(const XmlParsedDocument&) = delete;
    XmlParsedDocument& operator=(const XmlParsedDocument&) = delete;

    // Null for a document without a root element.
    xercesc::DOMElement* getRootElement() const;

private:
    // Before the document, so that it goes after it.
    std::shared_ptr<const CompiledSchema> m_schema;
    xercesc::DOMDocument* m_document;
};

// Reads the file (a UTF-8 path, opened by the library itself), then parses and validates it against the
// schema at schemaPath (blanks written as "%20") for the documents' namespace. Schemas are loaded from
// schemaDirectory only; other external entities and schema locations load nothing, and entity expansion is
// capped. The schema is compiled once per thread and used again while its files are unchanged (see
// CompiledSchema), and so is the document parser made with it; a document is accepted or refused, with the
// same texts, as if both were made anew. The first validation or well-formedness error ends the parse with
// XmlReadException; a file that cannot be opened, and the parser's own exceptions, end it as the family's
// texts say.
std::unique_ptr<XmlParsedDocument> parseXmlDocument(const Base::String& fileName, const Base::String& schemaPath,
                                                    const Base::String& schemaDirectory, const XmlReaderTexts& texts);

}  // namespace Store

#endif
