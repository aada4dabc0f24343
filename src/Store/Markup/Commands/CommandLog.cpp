/*
 * Writes the reports of document commands and readers and composes their message texts. Trace
 * lines carry the family's prefix, errlog lines only the text. The text functions report nothing
 * themselves: the caller passes their result to warn(), which returns, or to fail(), which throws.
 */
#include "Store/Markup/Commands/CommandLog.h"

#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlText.h"

namespace Store {

namespace {

// The tag name keeps its prefix: element x:Data in a.xml gives "Tag >x:Data< in XML file a.xml".
Base::String getTagText(const xercesc::DOMElement* element, const Base::String& fileName)
{
    return L"Tag >" + getXmlTagName(element) + L"< in XML file " + fileName;
}

const wchar_t* const emptyTextSuffix = L" is empty: no parsed character data";

}  // namespace

void CommandLog::traceTag(const xercesc::DOMElement* element) const
{
    STORE_TRACE(Info, m_prefix << L">" << getXmlTagName(element) << L"<");
}

void CommandLog::traceAttribute(const Base::String& value, const Base::String& name) const
{
    if (name.empty()) {
        STORE_TRACE(Info, m_prefix << L"  " << value);
    } else {
        STORE_TRACE(Info, m_prefix << L"  " << name << L" = " << value);
    }
}

void CommandLog::warn(const Base::String& text) const
{
    STORE_ERRLOG(Warning, text);
    STORE_TRACE(Warning, m_prefix << text);
}

void CommandLog::fail(const Base::String& text) const
{
    // Both reports come before the throw, so the text is recorded even where a handler drops the
    // exception.
    STORE_TRACE(Error, m_prefix << text);
    STORE_ERRLOG(Error, text);
    throw StoreException(text);
}

void failLogged(const Base::String& message)
{
    STORE_ERRLOG(Error, message);
    throw StoreException(message);
}

Base::String getAttributeWarningText(const xercesc::DOMElement* element, const Base::String& fileName,
                                     const Base::String& attribute)
{
    // The parentheses are needed because + binds tighter than ?:, which would otherwise take the
    // tag text into the condition.
    return getTagText(element, fileName) +
        (attribute.empty() ? Base::String(emptyTextSuffix) : L" has no or empty attribute " + attribute);
}

// Differs from the warning text by "wrong", so it also suits an attribute that is present but has
// an unusable value.
Base::String getAttributeErrorText(const xercesc::DOMElement* element, const Base::String& fileName,
                                   const Base::String& attribute)
{
    return getTagText(element, fileName) +
        (attribute.empty() ? Base::String(emptyTextSuffix) : L" has no, empty, or wrong attribute " + attribute);
}

Base::String getMissingContextText(const xercesc::DOMElement* element, const Base::String& fileName,
                                   const Base::String& missing)
{
    // With `missing` "parameter set", the text ends in "has no parameter set to belong to".
    return getTagText(element, fileName) + L" has no " + missing + L" to belong to";
}

}  // namespace Store
