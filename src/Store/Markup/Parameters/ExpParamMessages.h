#ifndef STORE_EXPPARAMMESSAGES_H
#define STORE_EXPPARAMMESSAGES_H

#include "Base/Core/String.h"

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace Store {

// The texts that the element-parameter and parameter-group commands report with.
Base::String getExpParamErrorText(const xercesc::DOMElement* element, const Base::String& fileName,
                                  const Base::String& attributeName);
Base::String getExpParamWarningText(const xercesc::DOMElement* element, const Base::String& fileName,
                                    const Base::String& attributeName);
// The warning of a node whose element no command is registered for.
void warnUnknownTag(const xercesc::DOMElement* element, const Base::String& fileName);

}  // namespace Store

#endif
