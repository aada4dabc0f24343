#include "Store/Markup/Core/PackageName.h"

#include "Base/Faults/FaultTranslator.h"

#include <dlfcn.h>

namespace Store {

namespace {

// Never destroyed: pool threads still log while static objects are torn down at exit.
const Base::String* const packageName = new Base::String(L"Store");

void* libraryHandle()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&getHModule), &info) == 0 || info.dli_fname == nullptr) {
        return nullptr;
    }
    // RTLD_NOLOAD only looks the library up; the reference it adds is given back at once, the
    // library stays loaded for as long as this code runs anyway.
    void* handle = ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) {
        ::dlclose(handle);
    }
    return handle;
}

// What the library does when it is loaded: remember its handle, and let the loading thread turn
// processor faults in the system's code into exceptions.
void* attachLibrary()
{
    Base::installFaultTranslator();
    return libraryHandle();
}

void* const moduleHandle = attachLibrary();

}  // namespace

const Base::String& getPackageName()
{
    return *packageName;
}

void* getHModule()
{
    return moduleHandle;
}

}  // namespace Store
