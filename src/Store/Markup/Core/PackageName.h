#ifndef STORE_PACKAGENAME_H
#define STORE_PACKAGENAME_H

#include "Base/Core/String.h"

namespace Store {

// The package under which the document library and the result-file library log: "Store". It exists
// from the moment the library is loaded, so threads of both libraries can ask for it at any time.
const Base::String& getPackageName();

// The handle of the loaded document library, for reading its embedded resources through Base::Library.
void* getHModule();

}  // namespace Store

#endif
