#ifndef FOUNDATION_PLUGINBASE_H
#define FOUNDATION_PLUGINBASE_H

#include <string>

namespace Kestrelle {
class Session;
}

namespace PlugIn {

// The contract of a plug-in module: the object its factory makes. The host calls these operations,
// in this slot order, over the module boundary; the order never changes.
//
// Life of a plug-in: made by the factory, getInfo, getTypeCode, initialize, then any number of
// getTypeCode, runExport and cancel calls, then finalize and destruction through slot 0 before its
// module is unloaded.
class PlugInBase {
public:
    // A plug-in may throw from its destructor; the host logs it and unloads the module anyway.
    virtual ~PlugInBase() noexcept(false) { }

    virtual void getInfo(std::wstring* name, std::wstring* version, std::wstring* producer) = 0;
    // 0: an exporter, the only type the host accepts.
    virtual int getTypeCode() = 0;
    virtual void initialize() = 0;
    virtual void finalize() = 0;
    // Runs on the export thread; returns when the export has ended, true when it succeeded.
    virtual bool runExport(Kestrelle::Session* session, std::wstring outputFolder, void* selection) = 0;
    // Called on another thread while runExport may run: makes it return soon.
    virtual void cancel() = 0;
};

// The factory every plug-in module exports under this plain name: a new plug-in object, which belongs
// to the host from then on, or null when none can be made.
using CreateInstanceFunction = PlugInBase* (*)();

}  // namespace PlugIn

// Declares a plug-in module's factory. Plug-ins are built with hidden visibility, so that this is the
// only name a module exports:
//     KESTRELLE_PLUGIN_FACTORY { return new MyPlugIn(); }
#define KESTRELLE_PLUGIN_FACTORY extern "C" __attribute__((visibility("default"))) PlugIn::PlugInBase* createInstance()

#endif
