#ifndef STORE_MARKUPLOG_H
#define STORE_MARKUPLOG_H

#include "Base/Logging/LogManager.h"
#include "Store/Markup/Core/PackageName.h"

// The logging idiom of the document library: every line under the package "Store", built only when the
// level is enabled. `text` is a wide stream expression.
#define STORE_TRACE(level, text) BASE_TRACE(::Store::getPackageName(), ::Base::level, text)
#define STORE_ERRLOG(level, text) BASE_ERRLOG(::Store::getPackageName(), ::Base::level, text)

namespace Store {

// The line that sets apart, in the trace, a document read from within another.
inline constexpr const wchar_t* traceRuleLine = L"===================================================";

}  // namespace Store

#endif
