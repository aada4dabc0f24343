#ifndef FOUNDATION_PLUGINMODULE_H
#define FOUNDATION_PLUGINMODULE_H

#include "Base/Core/String.h"

namespace Base {
class Library;
}
namespace PlugIn {
class PlugInBase;
}

namespace Kestrelle {

// The registry entry of one plug-in module. The entries of the companion's modules own the library and
// the plug-in object (freed by unloadPlugIns); the copies in its exporters own nothing.
struct PlugInModule {
    Base::String name;
    Base::String version;
    Base::String producer;
    Base::Library* library = nullptr;
    PlugIn::PlugInBase* plugIn = nullptr;
    // True for every registered entry.
    bool loaded = false;
    Base::String statusText;
};

}  // namespace Kestrelle

#endif
