#ifndef BASE_FILEEXCEPTION_H
#define BASE_FILEEXCEPTION_H

#include "Base/Core/Exception.h"

#include <cstdint>

namespace Base {

// The errors of file, folder and registry operations.

class FileNotFoundException : public IOException {
public:
    explicit FileNotFoundException(const String& path);
};

// Not an IOException: a refused registry key is no input/output failure.
class PermissionDeniedException : public Exception {
public:
    enum SecuredObject : int32_t { FileObject = 0, RegistryObject = 1 };

    PermissionDeniedException(SecuredObject kind, const String& name);
};

class SystemIOException : public IOException {
public:
    // The detail is the operating system's text for the error code.
    SystemIOException(const String& file, int code);
    SystemIOException(const String& file, const String& text);

    String getMessage() const override;
    void printToStream(std::wostream& stream) const override;

private:
    [[maybe_unused]] int32_t m_errorCode;  // kept with the text made from it
    String m_errorText;
};

}  // namespace Base

#endif
