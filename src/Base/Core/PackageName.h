#ifndef BASE_PACKAGENAME_H
#define BASE_PACKAGENAME_H

#include "Base/Core/String.h"

namespace Base {
// The package under which the base library logs: "Base".
const String& getPackageName();
}  // namespace Base

// The package of the export plug-ins' log messages: "No package".
const Base::String& getPackageName();

#endif
