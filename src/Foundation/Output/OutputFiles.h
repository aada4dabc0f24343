#ifndef FOUNDATION_OUTPUTFILES_H
#define FOUNDATION_OUTPUTFILES_H

#include <cstdio>
#include <string>
#include <vector>

namespace Kestrelle {

// Stand-in until the output-file operations land: the signatures only.
std::wstring makePath(const std::wstring& folder, const std::wstring& name);
std::vector<std::wstring> splitPath(const std::wstring& path);
bool directoryExists(const std::wstring& path);
bool createDirectory(const std::wstring& path, bool throwOnError);
bool createOutputFile(const std::wstring& path, bool binary, bool overwrite, FILE** file, bool throwOnError);
void closeOutputFile(FILE** file);
std::string unicodeToAnsi(const std::wstring& text);
std::wstring ansiToUnicode(const std::string& text);

}  // namespace Kestrelle

#endif
