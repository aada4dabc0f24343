#include "Store/Markup/Schemas/XmlDocumentParser.h"

#include "Store/Markup/Core/DocumentNamespace.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parsing/XmlParseErrorReporter.h"
#include "Store/Markup/Schemas/CompiledSchema.h"
#include "Store/Markup/Schemas/SchemaEntityResolver.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/RefHashTableOf.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/validators/common/Grammar.hpp>
#include <xercesc/validators/common/GrammarResolver.hpp>

#include <cerrno>
#include <system_error>

namespace Store {

namespace {

// Far above what a document of the library holds (it declares no entities at all), far below what an
// expansion bomb needs.
constexpr XMLSize_t entityExpansionLimit = 10000;

// Far deeper than any document of the library nests. The parser's work per element grows with the depth,
// and the schema only judges an element's content at its end tag: without a limit, a file of nothing but
// start tags keeps the parser busy for minutes before validation refuses it.
constexpr int maximumDepth = 256;

// The DOM parser with an element nesting limit.
class BoundedDOMParser : public xercesc::XercesDOMParser {
public:
    BoundedDOMParser(xercesc::MemoryManager* memory, xercesc::XMLGrammarPool* pool)
        : xercesc::XercesDOMParser(nullptr, memory, pool)
    {
    }

    void startElement(const xercesc::XMLElementDecl& declaration, const unsigned int uriId, const XMLCh* const prefix,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, const XMLSize_t attributeCount,
                      const bool isEmpty, const bool isRoot) override
    {
        if (!isEmpty && ++m_depth > maximumDepth) {
            const xercesc::Locator* locator = getScanner()->getLocator();
            XmlParseErrorReporter::report(
                fromXmlText(locator->getSystemId()), locator->getLineNumber(), locator->getColumnNumber(),
                L"elements are nested deeper than " + Base::String(std::to_wstring(maximumDepth)) + L" levels");
        }
        xercesc::XercesDOMParser::startElement(declaration, uriId, prefix, attributes, attributeCount, isEmpty, isRoot);
    }

    void endElement(const xercesc::XMLElementDecl& declaration, const unsigned int uriId, const bool isRoot,
                    const XMLCh* const prefix) override
    {
        --m_depth;
        xercesc::XercesDOMParser::endElement(declaration, uriId, isRoot, prefix);
    }

    // Before each parse: one that ended with an error leaves its depth behind.
    void resetDepth() { m_depth = 0; }

    // Whether the grammars the parser holds for itself are only the document type grammar, which each parse
    // starts afresh: a schema that a document named for itself must not serve the next document.
    bool holdsOnlyDocumentTypeGrammar() const
    {
        xercesc::RefHashTableOfEnumerator<xercesc::Grammar> grammars = getGrammarResolver()->getGrammarEnumerator();
        while (grammars.hasMoreElements()) {
            if (grammars.nextElement().getGrammarType() != xercesc::Grammar::DTDGrammarType) {
                return false;
            }
        }
        return true;
    }

private:
    int m_depth = 0;
};

[[noreturn]] void failParse(const XmlReaderTexts& texts, const wchar_t* kind, const Base::String& fileName,
                            const Base::String& message, bool asStoreException)
{
    STORE_ERRLOG(Error, kind << L" exception while parsing file " << fileName << L":" << L"\n" << message);
    const Base::String text = Base::String(kind) + L" exception in file " + fileName + L" " + message;
    if (asStoreException) {
        throw StoreException(text);
    }
    throw Base::Exception(text);
}

}  // namespace

XmlParsedDocument::XmlParsedDocument(xercesc::DOMDocument* document, std::shared_ptr<const CompiledSchema> schema)
    : m_schema(std::move(schema)), m_document(document)
{
}

XmlParsedDocument::~XmlParsedDocument()
{
    if (m_document != nullptr) {
        m_document->release();
    }
}

xercesc::DOMElement* XmlParsedDocument::getRootElement() const
{
    return m_document != nullptr ? m_document->getDocumentElement() : nullptr;
}

std::unique_ptr<XmlParsedDocument> parseXmlDocument(const Base::String& fileName, const Base::String& schemaPath,
                                                    const Base::String& schemaDirectory, const XmlReaderTexts& texts)
{
    std::string bytes;
    if (!readWholeFile(fileName.getString(false), bytes, true)) {
        const Base::String reason(std::error_code(errno, std::generic_category()).message(), false);
        STORE_ERRLOG(Error, texts.notFoundText << fileName);
        throw StoreException(L"File not found: " + fileName + L" (" + reason + L")");
    }
    BufferInputSource source(std::move(bytes), fileName);
    STORE_TRACE(Info, texts.prefix << L"Apply " << fileName);

    // The schema is found by the external location below either way: from the thread's compiled grammar when
    // there is one, which the parser then neither loads again nor adds to.
    std::shared_ptr<const CompiledSchema> schema = CompiledSchema::findForThisThread(schemaPath, schemaDirectory);
    std::unique_ptr<BoundedDOMParser> parser;
    if (schema) {
        parser.reset(static_cast<BoundedDOMParser*>(schema->takeParser().release()));
    }
    if (!parser) {
        if (schema) {
            parser = std::make_unique<BoundedDOMParser>(&schema->getParserMemory(), &schema->getPool());
            parser->useCachedGrammarInParse(true);
        } else {
            parser = std::make_unique<BoundedDOMParser>(xercesc::XMLPlatformUtils::fgMemoryManager, nullptr);
        }
    }
    parser->resetDepth();
    XmlParseErrorReporter reporter;
    SchemaEntityResolver resolver(schemaDirectory);
    xercesc::SecurityManager security;
    security.setEntityExpansionLimit(entityExpansionLimit);

    const std::u16string location = toXmlText(Base::String(documentNamespaceUri) + L" " + schemaPath);
    parser->setExternalSchemaLocation(reinterpret_cast<const XMLCh*>(location.c_str()));
    parser->setValidationScheme(xercesc::XercesDOMParser::Val_Always);
    parser->setDoNamespaces(true);
    parser->setDoSchema(true);
    parser->setValidationSchemaFullChecking(true);
    parser->setErrorHandler(&reporter);
    parser->setCreateEntityReferenceNodes(true);
    parser->setXMLEntityResolver(&resolver);
    parser->setDisableDefaultEntityResolution(true);
    parser->setSecurityManager(&security);

    // The parser must not keep pointers to the helpers of this call, whatever way the call ends; it keeps no
    // document either (a document that failed is released with it), and it is kept for the thread's next
    // document when it holds nothing of this one that the next could see.
    struct Detach {
        std::unique_ptr<BoundedDOMParser>& parser;
        const std::shared_ptr<const CompiledSchema>& schema;
        bool reusable = true;
        ~Detach()
        {
            parser->setErrorHandler(nullptr);
            parser->setXMLEntityResolver(nullptr);
            parser->setSecurityManager(nullptr);
            if (schema && reusable) {
                parser->resetDocumentPool();
                if (parser->holdsOnlyDocumentTypeGrammar()) {
                    schema->keepParser(std::move(parser));
                }
            }
        }
    } detach{parser, schema};

    STORE_TRACE(Info, texts.prefix << L"Parse " << fileName);
    try {
        parser->parse(source);
    } catch (const xercesc::XMLException& e) {
        failParse(texts, L"XML", fileName, fromXmlText(e.getMessage()), true);
    } catch (const xercesc::DOMException& e) {
        failParse(texts, L"DOM", fileName, fromXmlText(e.getMessage()), true);
    } catch (const xercesc::SAXException& e) {
        failParse(texts, L"SAX", fileName, fromXmlText(e.getMessage()), texts.saxFailureIsStoreException);
    } catch (const xercesc::OutOfMemoryException&) {
        detach.reusable = false;
        failParse(texts, L"XML", fileName, L"out of memory", true);
    }
    struct Release {
        void operator()(xercesc::DOMDocument* document) const { document->release(); }
    };
    std::unique_ptr<xercesc::DOMDocument, Release> built(parser->adoptDocument());
    auto document = std::make_unique<XmlParsedDocument>(built.get(), schema);
    built.release();
    return document;
}

}  // namespace Store
