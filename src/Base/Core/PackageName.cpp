#include "Base/Core/PackageName.h"

namespace Base {
const String& getPackageName()
{
    // Never destroyed: pool threads still log while static objects are torn down at exit.
    static const String* const name = new String(L"Base");
    return *name;
}
}  // namespace Base

const Base::String& getPackageName()
{
    static const Base::String* const name = new Base::String(L"No package");
    return *name;
}
