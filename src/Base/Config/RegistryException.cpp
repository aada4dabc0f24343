#include "Base/Config/RegistryException.h"

#include "Base/Config/RegistryStore.h"

#include <string>

namespace Base {

RegDoubleConvertException::RegDoubleConvertException(const String& valueText)
    : RegistryException(L"Cannot convert " + valueText + L" to double value")
{
}

InvalidRegIterException::InvalidRegIterException(const String& text)
    : RegistryException(L"Invalid value handle (" + text + L")")
{
}

InvalidRegTypeException::InvalidRegTypeException(uint32_t requested, uint32_t actual, const String& valueName)
    : RegistryException(L"Invalid value type for registry value " + valueName + L": (requested: " +
                        String(std::to_wstring(requested)) + L", actually: " + String(std::to_wstring(actual)) + L")\n")
{
}

RegKeyNotFoundException::RegKeyNotFoundException(const String& keyPath)
    : RegistryException(L"Key not found: " + keyPath)
{
}

RegistryExceptionEx::RegistryExceptionEx(int errorNumber) : RegistryException(String()), m_errorNumber(errorNumber)
{
}

String RegistryExceptionEx::getMessage() const
{
    return RegistryStore::getErrorText(m_errorNumber);
}

void RegistryExceptionEx::printToStream(std::wostream& stream) const
{
    stream << getMessage();
}

}  // namespace Base
