#include "Base/Files/FileException.h"

#include "Platform/System/SystemServices.h"

namespace Base {

FileNotFoundException::FileNotFoundException(const String& path) : IOException(L"No such file or directory: " + path)
{
}

PermissionDeniedException::PermissionDeniedException(SecuredObject kind, const String& name)
    : Exception((kind == RegistryObject ? L"Access denied on registry key/value " : L"Access denied on file ") + name)
{
}

SystemIOException::SystemIOException(const String& file, int code)
    : IOException(L"Error on file: " + file), m_errorCode(code), m_errorText(formatMessage(code))
{
}

SystemIOException::SystemIOException(const String& file, const String& text)
    : IOException(L"Error on file: " + file), m_errorCode(0), m_errorText(text)
{
}

String SystemIOException::getMessage() const
{
    return IOException::getMessage() + L": " + m_errorText;
}

void SystemIOException::printToStream(std::wostream& stream) const
{
    stream << getMessage();
}

}  // namespace Base
