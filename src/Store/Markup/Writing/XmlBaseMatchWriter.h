#ifndef STORE_XMLBASEMATCHWRITER_H
#define STORE_XMLBASEMATCHWRITER_H

#include "Store/Markup/Writing/BaseMatchWriter.h"

namespace Store {

// The XML form of the shared document parts: `<ScriptURI fileSpec="..."/>` lines in UTF-8, the URI
// escaped for an attribute, each line ended with CR LF.
class XmlBaseMatchWriter : public BaseMatchWriter {
public:
    XmlBaseMatchWriter();
    XmlBaseMatchWriter(const XmlBaseMatchWriter& other);
    XmlBaseMatchWriter& operator=(const XmlBaseMatchWriter& other);
    ~XmlBaseMatchWriter() override;

    void writeScriptUri(const std::vector<Base::String>& uris, std::ostream& stream, int& indentation) override;
};

}  // namespace Store

#endif
