/*
 * Builds the message texts for elements with missing content or attributes and logs elements that
 * have no command. The error and warning texts share one beginning that names the tag and the
 * file; an empty attribute name selects the message about the element's own text.
 */
#include "Store/Markup/Parameters/ExpParamMessages.h"

#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"

namespace Store {

namespace {

Base::String getExpParamTagText(const xercesc::DOMElement* element, const Base::String& fileName)
{
    return L"TAG >" + getXmlTagName(element) + L"< in XML-File " + fileName;
}

}  // namespace

// For a Pair without x in a.expp the result is "TAG >Pair< in XML-File a.expp has NO or EMPTY or
// WRONG ATTRIBUTE x".
Base::String getExpParamErrorText(const xercesc::DOMElement* element, const Base::String& fileName,
                                  const Base::String& attributeName)
{
    if (attributeName.empty()) {
        return getExpParamTagText(element, fileName) + L" is EMPTY: NO PCDATA";
    }
    return getExpParamTagText(element, fileName) + L" has NO or EMPTY or WRONG ATTRIBUTE " + attributeName;
}

Base::String getExpParamWarningText(const xercesc::DOMElement* element, const Base::String& fileName,
                                    const Base::String& attributeName)
{
    if (attributeName.empty()) {
        return getExpParamTagText(element, fileName) + L" is EMPTY: NO PCDATA";
    }
    return getExpParamTagText(element, fileName) + L" has NO or EMPTY ATTRIBUTE " + attributeName;
}

// Returns normally after logging, so an unknown element does not by itself end the reading.
void warnUnknownTag(const xercesc::DOMElement* element, const Base::String& fileName)
{
    STORE_ERRLOG(Warning,
                 L"Tag <" << getXmlTagName(element) << L"> in XML file " << fileName
                          << L" is unknown by schema, or has no command assigned!");
}

}  // namespace Store
