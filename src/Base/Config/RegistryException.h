#ifndef BASE_REGISTRYEXCEPTION_H
#define BASE_REGISTRYEXCEPTION_H

#include "Base/Core/Exception.h"

#include <cstdint>

namespace Base {

class RegistryException : public Exception {
public:
    explicit RegistryException(const String& text) : Exception(text) { }
};

class RegDoubleConvertException : public RegistryException {
public:
    explicit RegDoubleConvertException(const String& valueText);
};

class InvalidRegIterException : public RegistryException {
public:
    explicit InvalidRegIterException(const String& text);
};

class InvalidRegTypeException : public RegistryException {
public:
    InvalidRegTypeException(uint32_t requested, uint32_t actual, const String& valueName);
};

class RegKeyNotFoundException : public RegistryException {
public:
    explicit RegKeyNotFoundException(const String& keyPath);
};

// A registry error code; the message is the registry's English text for it.
class RegistryExceptionEx : public RegistryException {
public:
    explicit RegistryExceptionEx(int errorNumber);

    int32_t getErrNo() const { return m_errorNumber; }
    String getMessage() const override;
    void printToStream(std::wostream& stream) const override;

private:
    int32_t m_errorNumber;
};

}  // namespace Base

#endif
