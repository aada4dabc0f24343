// Stand-in until the output-file operations land: trivial bodies.
#include "Foundation/Output/OutputFiles.h"

namespace Kestrelle {

std::wstring makePath(const std::wstring& folder, const std::wstring& name)
{
    return folder + L"/" + name;
}

std::vector<std::wstring> splitPath(const std::wstring&)
{
    return {};
}

bool directoryExists(const std::wstring&)
{
    return false;
}

bool createDirectory(const std::wstring&, bool)
{
    return false;
}

bool createOutputFile(const std::wstring&, bool, bool, FILE** file, bool)
{
    if (file != nullptr) {
        *file = nullptr;
    }
    return false;
}

void closeOutputFile(FILE** file)
{
    if (file != nullptr && *file != nullptr) {
        std::fclose(*file);
        *file = nullptr;
    }
}

std::string unicodeToAnsi(const std::wstring&)
{
    return std::string();
}

std::wstring ansiToUnicode(const std::string&)
{
    return std::wstring();
}

}  // namespace Kestrelle
