/*
 * Writes one escaped ScriptURI line per entry in list order, and nothing for an empty list.
 */
#include "Store/Markup/Writing/XmlBaseMatchWriter.h"

#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Writing/XmlEscape.h"

#include <string>

namespace Store {

XmlBaseMatchWriter::XmlBaseMatchWriter() = default;

XmlBaseMatchWriter::XmlBaseMatchWriter(const XmlBaseMatchWriter& other) : BaseMatchWriter(other)
{
}

XmlBaseMatchWriter& XmlBaseMatchWriter::operator=(const XmlBaseMatchWriter&)
{
    return *this;
}

XmlBaseMatchWriter::~XmlBaseMatchWriter() = default;

void XmlBaseMatchWriter::writeScriptUri(const std::vector<Base::String>& uris, std::ostream& stream, int& indentation)
{
    for (const Base::String& uri : uris) {
        STORE_TRACE(Info, L"XBMW: " << L"write <ScriptURI>");
        // A negative indentation counts as zero, since converting it to size_t would ask for an
        // enormous string. The escaping throws when the URI holds a character XML does not allow.
        stream << std::string(static_cast<size_t>(indentation > 0 ? indentation : 0), ' ') << "<ScriptURI fileSpec=\""
               << escapeXmlAttribute(uri) << "\"/>" << xmlLineEnd;
    }
}

}  // namespace Store
