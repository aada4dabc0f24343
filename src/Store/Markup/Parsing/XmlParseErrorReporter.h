#ifndef STORE_XMLPARSEERRORREPORTER_H
#define STORE_XMLPARSEERRORREPORTER_H

#include "Base/Core/String.h"

#include <xercesc/sax/ErrorHandler.hpp>

namespace Store {

// The error handler of every document parse: the first error or fatal error ends the parse with an
// XmlReadException "XML file <system id>, line <n>, column <m>: <message>" (traced with "XPER: "), so a
// document is either valid against its schema or not read at all. Warnings are dropped.
class XmlParseErrorReporter : public xercesc::ErrorHandler {
public:
    XmlParseErrorReporter();
    ~XmlParseErrorReporter() override;

    void warning(const xercesc::SAXParseException& exception) override;
    void error(const xercesc::SAXParseException& exception) override;
    void fatalError(const xercesc::SAXParseException& exception) override;
    // Clears nothing: a reporter that has seen an error keeps saying so.
    void resetErrors() override;

    bool hasErrors() const { return m_errors; }

    // The same report for a problem that the parser does not see itself, e.g. a schema file that
    // cannot be read.
    [[noreturn]] static void report(const Base::String& systemId, unsigned long long line, unsigned long long column,
                                    const Base::String& message);

private:
    [[noreturn]] void handle(const xercesc::SAXParseException& exception);

    bool m_errors;
};

}  // namespace Store

#endif
