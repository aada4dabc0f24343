#include "Store/Markup/Parsing/XmlParseErrorReporter.h"

#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlText.h"

#include <xercesc/sax/SAXParseException.hpp>

namespace Store {

XmlParseErrorReporter::XmlParseErrorReporter() : m_errors(false)
{
}

XmlParseErrorReporter::~XmlParseErrorReporter() = default;

void XmlParseErrorReporter::warning(const xercesc::SAXParseException&)
{
}

void XmlParseErrorReporter::error(const xercesc::SAXParseException& exception)
{
    handle(exception);
}

void XmlParseErrorReporter::fatalError(const xercesc::SAXParseException& exception)
{
    handle(exception);
}

void XmlParseErrorReporter::resetErrors()
{
}

void XmlParseErrorReporter::handle(const xercesc::SAXParseException& exception)
{
    m_errors = true;
    report(fromXmlText(exception.getSystemId()), exception.getLineNumber(), exception.getColumnNumber(),
           fromXmlText(exception.getMessage()));
}

void XmlParseErrorReporter::report(const Base::String& systemId, unsigned long long line, unsigned long long column,
                                   const Base::String& message)
{
    const Base::String text = L"XML file " + systemId + L", line " + Base::String(std::to_wstring(line)) +
        L", column " + Base::String(std::to_wstring(column)) + L": " + message;
    STORE_TRACE(Error, L"XPER: " << text);
    throw XmlReadException(text);
}

}  // namespace Store
