#ifndef TESTS_SUPPORT_PLUGINMODULE_H
#define TESTS_SUPPORT_PLUGINMODULE_H

// A plug-in module file as the tests look at it: installed where a session finds it, the names it
// exports, and the module loaded into the process with its factory.

#include "Base/Names/UserManager.h"
#include "Foundation/PlugIns/PlugInBase.h"
#include "Support/RunProgram.h"
#include "Support/ScopedVariable.h"
#include "Support/TemporaryFolder.h"

#include <dlfcn.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A test installation of the system with plug-in modules, for a session that loads them: the user
// "tester" logged in (as a session needs) and a fresh folder, named by KESTRELLE_INSTALL_DIRECTORY
// while the object lives, whose "PlugIns" folder holds a copy of each module file (its path, then its
// file name there).
class ModuleInstallation {
public:
    explicit ModuleInstallation(std::initializer_list<std::pair<const char*, const char*>> modules)
        : m_loggedIn(logIn()), m_variable("KESTRELLE_INSTALL_DIRECTORY", m_folder.path().c_str())
    {
        std::filesystem::create_directories(m_folder.path() / "PlugIns");
        for (const auto& module : modules) {
            std::filesystem::copy_file(module.first, m_folder.path() / "PlugIns" / module.second);
        }
    }

private:
    static bool logIn()
    {
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"tester", L"");
        }
        return true;
    }

    [[maybe_unused]] bool m_loggedIn;
    TemporaryFolder m_folder;
    ScopedVariable m_variable;
};

// The names a module file exports (defined dynamic symbols).
inline std::vector<std::string> exportedNames(const std::string& module)
{
    const ProgramRun run = runProgram("nm", {"-D", "--defined-only", module});
    std::vector<std::string> names;
    for (const std::string& line : run.lines) {
        const size_t blank = line.rfind(' ');
        if (blank != std::string::npos && line.size() > 2 && line[blank - 1] != 'A') {
            names.push_back(line.substr(blank + 1));
        }
    }
    return names;
}

// A loaded module; closed at the end.
class LoadedModule {
public:
    explicit LoadedModule(const char* path) : m_handle(::dlopen(path, RTLD_NOW | RTLD_LOCAL)) { }
    ~LoadedModule()
    {
        if (m_handle != nullptr) {
            ::dlclose(m_handle);
        }
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    void* get() const { return m_handle; }
    // What the module's factory makes, or null.
    std::unique_ptr<PlugIn::PlugInBase> create() const
    {
        const auto factory = reinterpret_cast<PlugIn::CreateInstanceFunction>(::dlsym(m_handle, "createInstance"));
        return std::unique_ptr<PlugIn::PlugInBase>(factory == nullptr ? nullptr : factory());
    }
    // Made as the session makes it: the factory, then the first hook.
    std::unique_ptr<PlugIn::PlugInBase> createInitialized() const
    {
        std::unique_ptr<PlugIn::PlugInBase> plugIn = create();
        if (plugIn != nullptr) {
            plugIn->initialize();
        }
        return plugIn;
    }

private:
    void* m_handle;
};

#endif
