/*
 * Turns an error code into its English text once, at construction, so that the exception carries
 * both from then on.
 */
#include "Foundation/Output/IOException.h"

namespace Kestrelle {

namespace {

std::wstring ioErrorText(IOException::IOError code)
{
    // Having no default label lets a compiler warn about an enumerator without a text. A value
    // such as 9 drops out of the switch and gets its number in the text.
    switch (code) {
    case IOException::NoSuchDirectory: return L"No such directory";
    case IOException::NoWritePermissionForDirectory: return L"No write permission for directory";
    case IOException::NoWritePermissionForFile: return L"No write permission for (existing) file";
    case IOException::NoSuchFile: return L"No such file";
    case IOException::FileAlreadyExists: return L"File does already exist";
    case IOException::DirectoryAlreadyExists: return L"Directory does already exist";
    case IOException::CannotCreate: return L"Cannot create file or directory";
    case IOException::UnableToRead: return L"Unable to read file";
    }
    return L"Unknown I/O error code: " + std::to_wstring(static_cast<int>(code));
}

}  // namespace

IOException::IOException(IOError code) : m_code(code), m_text(ioErrorText(code))
{
}

}  // namespace Kestrelle
