// The session's output-file operations: the plug-ins' one way to build paths, check folders and open
// their output files.
#include "Foundation/Output/OutputFiles.h"
#include "Foundation/Session/Session.h"

namespace Kestrelle {

// Passes each call with its arguments unchanged to the free function of the same name and returns
// its result. The Kestrelle:: in front is needed: without it the name would find the member
// itself, and the call would recurse.
std::wstring Session::makePath(std::wstring folder, std::wstring name)
{
    return Kestrelle::makePath(folder, name);
}

std::vector<std::wstring> Session::splitPath(std::wstring path)
{
    return Kestrelle::splitPath(path);
}

bool Session::directoryExists(std::wstring path)
{
    return Kestrelle::directoryExists(path);
}

bool Session::createDirectory(std::wstring path, bool throwOnError)
{
    return Kestrelle::createDirectory(path, throwOnError);
}

// With throwOnError false, the returned bool is what tells the caller about a failure.
bool Session::createOutputFile(std::wstring path, bool binary, bool overwrite, FILE** file, bool throwOnError)
{
    return Kestrelle::createOutputFile(path, binary, overwrite, file, throwOnError);
}

// Takes the address of the caller's handle, as createOutputFile does.
void Session::closeOutputFile(FILE** file)
{
    Kestrelle::closeOutputFile(file);
}

std::string Session::unicodeToAnsi(std::wstring text)
{
    return Kestrelle::unicodeToAnsi(text);
}

std::wstring Session::ansiToUnicode(std::string text)
{
    return Kestrelle::ansiToUnicode(text);
}

}  // namespace Kestrelle
