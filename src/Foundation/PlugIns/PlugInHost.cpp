// The session companion's plug-in host: discovery of the plug-in modules of the installation's plug-in
// folder, the registry and its description, and unloading.
#include "Base/Config/Configuration.h"
#include "Base/Config/VersionInfo.h"
#include "Base/Core/Exception.h"
#include "Base/Files/Directory.h"
#include "Base/Logging/LogManager.h"
#include "Base/System/Library.h"
#include "Foundation/PlugIns/PlugInBase.h"
#include "Foundation/Session/FoundationLog.h"
#include "Foundation/Session/SessionInternal.h"
#include "Platform/Conversion/NativeText.h"

#include <sys/stat.h>

#include <algorithm>
#include <cwctype>
#include <memory>

namespace Kestrelle {

namespace {

// Plug-in modules are listed by name without regard to case (the name itself breaks ties), so the
// order of discovery, and with it which of two same-named plug-ins wins, does not depend on file times.
bool precedesIgnoringCase(const Base::String& a, const Base::String& b)
{
    const auto lower = [](wchar_t c) { return std::towlower(static_cast<wint_t>(c)); };
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [&](wchar_t x, wchar_t y) { return lower(x) < lower(y); });
    const bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                      [&](wchar_t x, wchar_t y) { return lower(x) < lower(y); });
    return less || (!greater && a < b);
}

// Only regular files (also behind a link) are modules; folders, devices and dangling links are not.
bool isRegularFile(const Base::String& path)
{
    struct stat info;
    return ::stat(PlatformText::toUtf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The module's objects, freed in reverse order of making: the plug-in (finalized first when it was
// initialized), then its library. A failure there is logged and the rest goes on.
class ModuleGuard {
public:
    explicit ModuleGuard(const Base::String& path) : m_path(path) { }
    ~ModuleGuard() { release(); }

    ModuleGuard(const ModuleGuard&) = delete;
    ModuleGuard& operator=(const ModuleGuard&) = delete;

    std::unique_ptr<Base::Library> library;
    PlugIn::PlugInBase* plugIn = nullptr;
    bool initialized = false;

    // The registry takes both.
    void keep()
    {
        library.release();
        plugIn = nullptr;
    }

    void release()
    {
        if (plugIn != nullptr) {
            if (initialized) {
                try {
                    plugIn->finalize();
                } catch (...) {
                    BASE_ERRLOG(getPackageName(), Base::Error,
                                L"SessionInternal: finalize of the plug-in of >" << m_path << L"< has failed: "
                                                                                 << describeCurrentException());
                }
            }
            try {
                delete plugIn;
            } catch (...) {
                BASE_ERRLOG(getPackageName(), Base::Error,
                            L"SessionInternal: destroying the plug-in of >" << m_path << L"< has failed: "
                                                                            << describeCurrentException());
            }
            plugIn = nullptr;
        }
        library.reset();
    }

private:
    Base::String m_path;
};

}  // namespace

bool SessionInternal::loadPlugIns()
{
    m_loadProblems.clear();
    m_loadResult = true;

    Base::Configuration& configuration = Base::Configuration::getInstance();
    try {
        // This library's own version record names the product.
        const Base::VersionInfo version(Base::String(), L"Foundation", false);
        configuration.setProductDetails(version.getProductName(), version.getProductVersion(),
                                        version.getCompanyName());
    } catch (const Base::Exception& exception) {
        BASE_ERRLOG(getPackageName(), Base::Warning,
                    L"SessionInternal: the session library's version record is not readable: "
                        << exception.getMessage());
    }

    m_plugInModulesPath = configuration.getSystemPlugInModulesPath();
    // Never the working directory: only an absolute folder is searched.
    if (m_plugInModulesPath.empty() || m_plugInModulesPath[0] != L'/') {
        BASE_ERRLOG(getPackageName(), Base::Warning,
                    L"SessionInternal: no plug-ins are loaded: the plug-in folder >" << m_plugInModulesPath
                                                                                     << L"< is not an absolute path");
        return true;
    }

    std::vector<Base::String> names;
    try {
        names = Base::Directory(m_plugInModulesPath).getEntryList(L"*.so");
    } catch (const Base::Exception& exception) {
        BASE_ERRLOG(getPackageName(), Base::Warning,
                    L"SessionInternal: no plug-ins are loaded: the plug-in folder >"
                        << m_plugInModulesPath << L"< cannot be listed: " << exception.getMessage());
        return true;
    }
    std::sort(names.begin(), names.end(), precedesIgnoringCase);

    const Base::String folder = m_plugInModulesPath.back() == L'/' ? m_plugInModulesPath : m_plugInModulesPath + L"/";
    for (const Base::String& name : names) {
        const Base::String path = folder + name;
        if (isRegularFile(path)) {
            loadPlugIn(path);
        }
    }
    return m_loadResult;
}

void SessionInternal::loadPlugIn(const Base::String& path)
{
    ModuleGuard module(path);
    try {
        module.library = std::make_unique<Base::Library>(path);
        if (!module.library->load()) {
            addLoadProblem(L"Unable to load plug-in '" + path + L"'.");
            return;
        }
        const auto factory =
            reinterpret_cast<PlugIn::CreateInstanceFunction>(module.library->getProcedureAddress(L"createInstance"));
        if (factory == nullptr) {
            addLoadProblem(L"The factory function of plug-in '" + path + L"' was not found.");
            return;
        }
        module.plugIn = factory();
        if (module.plugIn == nullptr) {
            addLoadProblem(L"The factory function of plug-in '" + path + L"' has failed.");
            return;
        }
        std::wstring name;
        std::wstring version;
        std::wstring producer;
        module.plugIn->getInfo(&name, &version, &producer);
        const int typeCode = module.plugIn->getTypeCode();
        const Base::String description =
            L"'" + Base::String(name) + L"' (version '" + version + L"', producer '" + producer + L"')";
        if (m_modules.count(name) != 0) {
            addLoadProblem(L"Cannot use plug-in " + description + L": another plug-in of the same name " +
                           L"is already in use.");
            return;
        }
        module.initialized = true;
        module.plugIn->initialize();
        if (typeCode != 0) {
            addLoadProblem(L"Plug-in " + description + L" uses unknown or unsupported type code '" +
                           std::to_wstring(typeCode) + L"'.");
            return;
        }
        PlugInModule entry;
        entry.name = name;
        entry.version = version;
        entry.producer = producer;
        entry.library = module.library.get();
        entry.plugIn = module.plugIn;
        entry.loaded = true;
        m_modules[entry.name] = entry;
        m_exporters[entry.name] = entry;
        module.keep();
    } catch (...) {
        // A module that throws is refused like any other; discovery goes on with the next one.
        addLoadProblem(L"Loading plug-in '" + path + L"' has failed: " + describeCurrentException());
    }
}

void SessionInternal::addLoadProblem(const Base::String& text)
{
    m_loadProblems.push_back(text);
    m_loadResult = false;
}

std::vector<Base::String> SessionInternal::getLoadProblems() const
{
    return m_loadProblems;
}

void SessionInternal::unloadPlugIns()
{
    m_exporters.clear();
    for (auto& entry : m_modules) {
        PlugInModule& module = entry.second;
        const Base::String path = module.library != nullptr ? module.library->getFileSpec() : module.name;
        ModuleGuard guard(path);
        guard.library.reset(module.library);
        guard.plugIn = module.plugIn;
        guard.initialized = true;
        module.library = nullptr;
        module.plugIn = nullptr;
        guard.release();
        module.loaded = false;
    }
    m_modules.clear();
}

std::vector<Session::PlugInInfo> SessionInternal::getPlugInInfo() const
{
    std::vector<Session::PlugInInfo> infos;
    for (const auto& entry : m_modules) {
        const PlugInModule& module = entry.second;
        Session::PlugInInfo info;
        info.fileSpec = module.library->getFileSpec();
        info.name = module.name;
        info.version = module.version;
        info.producer = module.producer;
        // Asked anew on every call.
        info.type = module.plugIn->getTypeCode() == 0 ? L"Exporter" : L"?";
        info.loaded = module.loaded;
        info.loadError = module.statusText;
        infos.push_back(info);
    }
    return infos;
}

int SessionInternal::getPlugInModuleCount() const
{
    return static_cast<int>(m_modules.size());
}

Base::String SessionInternal::getPlugInModulesPath() const
{
    return m_plugInModulesPath;
}

}  // namespace Kestrelle
