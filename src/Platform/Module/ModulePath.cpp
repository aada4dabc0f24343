#include "Platform/Module/ModulePath.h"

#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>
#include <vector>

namespace PlatformModulePath {

std::string getExecutablePath()
{
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return std::string();
        }
        if (static_cast<size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string getPlatformLibraryPath()
{
    Dl_info info;
    if (::dladdr(reinterpret_cast<void*>(&getPlatformLibraryPath), &info) == 0 || info.dli_fname == nullptr) {
        return std::string();
    }
    char* resolved = ::realpath(info.dli_fname, nullptr);
    if (resolved == nullptr) {
        return info.dli_fname;
    }
    std::string path(resolved);
    std::free(resolved);
    return path;
}

std::string getFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return std::string();
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace PlatformModulePath
