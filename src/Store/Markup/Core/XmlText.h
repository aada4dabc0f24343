#ifndef STORE_XMLTEXT_H
#define STORE_XMLTEXT_H

#include "Base/Core/String.h"

#include <xercesc/util/XercesDefs.hpp>

#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace Store {

// Text crossing between the system and the XML library. The library's text is UTF-16; converting it here
// keeps characters beyond the Basic Multilingual Plane whole and does not depend on the process's locale.
Base::String fromXmlText(const XMLCh* text);
Base::String fromXmlText(const XMLCh* text, size_t length);
std::u16string toXmlText(const Base::String& text);

// The element's tag name as the document writes it, e.g. for messages.
Base::String getXmlTagName(const xercesc::DOMElement* element);
// The element's name without a namespace prefix: the key of the command registries.
Base::String getXmlLocalName(const xercesc::DOMElement* element);
// The attribute's value, the schema's default for an absent attribute that has one, else empty text.
Base::String getXmlAttribute(const xercesc::DOMElement* element, const wchar_t* name);
// The element's text-node children, joined in document order; CDATA sections, comments and entity
// references are not part of it.
Base::String getXmlTextContent(const xercesc::DOMElement* element);

}  // namespace Store

#endif
