/*
 * Supplies the package name: "Base" inside the namespace, "No package" for global lookups.
 */
#include "Base/PackageName.h"

namespace Base {
const String& getPackageName() {
    static const String name(L"Base");
    return name;
}
}  // namespace Base

const Base::String& getPackageName() {
    static const Base::String name(L"No package");
    return name;
}
