#ifndef PLATFORM_MODULEPATH_H
#define PLATFORM_MODULEPATH_H

#include <string>

// Where the running program and the platform library live (UTF-8 paths, empty when unknown).

namespace PlatformModulePath {

std::string getExecutablePath();
std::string getPlatformLibraryPath();
// The folder part of a path ("/a/b/c" -> "/a/b", "/c" -> "/"); empty without a separator.
std::string getFolder(const std::string& path);

}  // namespace PlatformModulePath

#endif
