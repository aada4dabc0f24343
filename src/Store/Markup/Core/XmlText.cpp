/*
 * Converts between the XML library's UTF-16 text and Base::String, which holds one code point per
 * character, and reads names, attributes and text of elements through these conversions. Null text
 * becomes an empty string, but element pointers must not be null. Unpaired surrogates pass through
 * unchanged in both directions.
 */
#include "Store/Markup/Core/XmlText.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/util/XMLString.hpp>

// getXmlAttribute reinterprets a char16_t buffer as XMLCh, which needs units of equal size.
static_assert(sizeof(XMLCh) == sizeof(char16_t), "the XML library's characters are UTF-16 code units");

namespace Store {

namespace {

bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

Base::String fromXmlText(const XMLCh* text, size_t length)
{
    Base::String result;
    if (text == nullptr) {
        return result;
    }
    // An upper bound: each surrogate pair shrinks to one character.
    result.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const char32_t unit = static_cast<char16_t>(text[i]);
        // The length test keeps the look-ahead inside the text; a high surrogate in last place is
        // copied as it is.
        if (isHighSurrogate(unit) && i + 1 < length && isLowSurrogate(static_cast<char16_t>(text[i + 1]))) {
            const char32_t low = static_cast<char16_t>(text[++i]);
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            result.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        } else {
            result.push_back(static_cast<wchar_t>(unit));
        }
    }
    return result;
}

Base::String fromXmlText(const XMLCh* text)
{
    return text == nullptr ? Base::String() : fromXmlText(text, xercesc::XMLString::stringLen(text));
}

std::u16string toXmlText(const Base::String& text)
{
    std::u16string result;
    result.reserve(text.size());
    for (const wchar_t ch : text) {
        const auto code = static_cast<char32_t>(ch);
        if (code >= 0x10000 && code <= 0x10FFFF) {
            // The reverse split: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D
            // and lower ten bits 0x200 give DE00.
            result.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else if (code > 0x10FFFF) {
            // Beyond the Unicode range, which includes a negative wchar_t after the cast, the
            // replacement character is written.
            result.push_back(u'\uFFFD');
        } else {
            result.push_back(static_cast<char16_t>(code));
        }
    }
    return result;
}

Base::String getXmlTagName(const xercesc::DOMElement* element)
{
    return fromXmlText(element->getTagName());
}

Base::String getXmlLocalName(const xercesc::DOMElement* element)
{
    // The DOM gives a null local name for elements created without namespace support; the tag name
    // stands in for it.
    const XMLCh* local = element->getLocalName();
    return fromXmlText(local != nullptr ? local : element->getTagName());
}

Base::String getXmlAttribute(const xercesc::DOMElement* element, const wchar_t* name)
{
    // The readers ask for a few short names, attribute by attribute: a name of the basic plane is written
    // into a buffer on the stack rather than a text of its own.
    XMLCh shortName[64];
    size_t length = 0;
    // Takes at most 63 characters, leaving room for the terminator, and stops at 0xD800, below
    // which one character is exactly one UTF-16 unit.
    while (length < sizeof shortName / sizeof shortName[0] - 1 && name[length] != L'\0' &&
           static_cast<char32_t>(name[length]) < 0xD800) {
        shortName[length] = static_cast<XMLCh>(name[length]);
        ++length;
    }
    // Only a name copied to its end is used from the buffer; one of 70 characters stops at 63 and
    // is converted afresh below.
    if (name[length] == L'\0') {
        shortName[length] = 0;
        // The DOM returns an empty string for an absent attribute, so callers cannot tell absent
        // from empty here.
        return fromXmlText(element->getAttribute(shortName));
    }
    const std::u16string xmlName = toXmlText(name);
    return fromXmlText(element->getAttribute(reinterpret_cast<const XMLCh*>(xmlName.c_str())));
}

Base::String getXmlTextContent(const xercesc::DOMElement* element)
{
    Base::String text;
    for (const xercesc::DOMNode* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        // Only direct text children count: x, a child element containing y, then z gives "xz".
        // CDATA sections have a node type of their own and are passed over too.
        if (child->getNodeType() == xercesc::DOMNode::TEXT_NODE) {
            const auto* node = static_cast<const xercesc::DOMText*>(child);
            text += fromXmlText(node->getData());
        }
    }
    return text;
}

}  // namespace Store
