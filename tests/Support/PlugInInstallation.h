#ifndef TESTS_SUPPORT_PLUGININSTALLATION_H
#define TESTS_SUPPORT_PLUGININSTALLATION_H

// A test installation of the system for the session library's tests: a fresh folder with a
// "PlugIns" folder, named by KESTRELLE_INSTALL_DIRECTORY while the object lives, into which a test
// copies the test plug-ins it needs (FOUNDATION_TEST_PLUGINS, set by the test program's build, is
// the folder where they are built).

#include "Support/ScopedVariable.h"
#include "Support/TemporaryFolder.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

class PlugInInstallation {
public:
    PlugInInstallation() : m_variable("KESTRELLE_INSTALL_DIRECTORY", m_folder.path().c_str())
    {
        std::filesystem::create_directories(plugInFolder());
    }

    std::string installFolder() const { return m_folder.path().string(); }
    std::string plugInFolder() const { return m_folder.file("PlugIns"); }

    // Copies the test plug-in module (its target's name, "Alpha") into the plug-in folder, under its
    // own file name or the one given; returns the copy's path.
    std::string install(const std::string& module, const std::string& fileName = std::string()) const
    {
        const std::string target = plugInFolder() + "/" + (fileName.empty() ? module + ".so" : fileName);
        std::filesystem::copy_file(std::string(FOUNDATION_TEST_PLUGINS) + "/" + module + ".so", target,
                                   std::filesystem::copy_options::overwrite_existing);
        return target;
    }

    std::string addFile(const std::string& fileName, const std::string& content) const
    {
        const std::string target = plugInFolder() + "/" + fileName;
        writeTextFile(target, content);
        return target;
    }

private:
    TemporaryFolder m_folder;
    ScopedVariable m_variable;
};

// Whether the module file is loaded into the process now.
inline bool isModuleLoaded(const std::string& path)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        ::dlclose(handle);
    }
    return handle != nullptr;
}

#endif
