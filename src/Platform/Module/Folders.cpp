#include "Platform/Module/Folders.h"

#include "Platform/Conversion/NativeText.h"
#include "Platform/Module/ModulePath.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const installVariable = "KESTRELLE_INSTALL_DIRECTORY";

std::string withoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The folder above the one that holds the module file ("<install>/bin/program" or
// "<install>/lib/libPlatform.so"). The file system root is no installation folder: sub-folders
// of it such as "/PlugIns" must never be used.
std::string getInstallDirectory(bool isProgram)
{
    const char* configured = std::getenv(installVariable);
    if (configured != nullptr && configured[0] == '/') {
        const std::string folder = withoutTrailingSeparators(configured);
        return folder == "/" ? std::string() : folder;
    }
    const std::string module =
        isProgram ? PlatformModulePath::getExecutablePath() : PlatformModulePath::getPlatformLibraryPath();
    const std::string moduleFolder = PlatformModulePath::getFolder(module);
    if (moduleFolder.empty() || moduleFolder == "/") {
        return std::string();
    }
    const std::string install = PlatformModulePath::getFolder(moduleFolder);
    return install == "/" ? std::string() : install;
}

std::wstring getInstallSubFolder(const char* name)
{
    const std::string install = getInstallDirectory(false);
    return install.empty() ? std::wstring() : PlatformText::fromUtf8((install + "/" + name).c_str());
}

std::string getHomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return withoutTrailingSeparators(home);
    }
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return withoutTrailingSeparators(found->pw_dir);
    }
    return std::string();
}

}  // namespace

std::wstring getApplicationContainerPath()
{
    return PlatformText::fromUtf8(getInstallDirectory(true).c_str());
}

std::wstring getSystemModulesPath()
{
    return getInstallSubFolder("bin");
}

std::wstring getSystemPlugInsPath()
{
    return getInstallSubFolder("PlugIns");
}

std::wstring getSystemTemplatesPath()
{
    return getInstallSubFolder("Templates");
}

std::wstring getSystemCataloguesPath()
{
    return getInstallSubFolder("Catalogues");
}

std::wstring getSystemResourcePath()
{
    return std::wstring();
}

std::wstring getCommonProgramFilesPath()
{
    return L"/usr/lib";
}

std::wstring getDocumentsFolderPath()
{
    // Relative values are invalid for XDG variables and are ignored.
    const char* configured = std::getenv("XDG_CONFIG_HOME");
    if (configured != nullptr && configured[0] == '/') {
        return PlatformText::fromUtf8(withoutTrailingSeparators(configured).c_str());
    }
    const std::string home = getHomeFolder();
    if (home.empty()) {
        return std::wstring();
    }
    return PlatformText::fromUtf8((home == "/" ? std::string("/.config") : home + "/.config").c_str());
}

std::wstring getUserSupportFolderPath()
{
    return getDocumentsFolderPath();
}

std::wstring getUserCacheFolderPath()
{
    const char* configured = std::getenv("XDG_CACHE_HOME");
    if (configured != nullptr && configured[0] == '/') {
        return PlatformText::fromUtf8(withoutTrailingSeparators(configured).c_str());
    }
    const std::string home = getHomeFolder();
    if (home.empty()) {
        return std::wstring();
    }
    return PlatformText::fromUtf8((home == "/" ? std::string("/.cache") : home + "/.cache").c_str());
}

std::wstring getCommonSupportFolderPath()
{
    return L"/etc/xdg";
}

std::wstring getTemporaryFolderPath()
{
    for (const char* variable : {"TMP", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            return PlatformText::fromUtf8(value);
        }
    }
    return L"/tmp";
}
