#include "Base/Config/RegistryConfiguration.h"

#include "Base/Config/Registry.h"
#include "Base/Config/VersionInfo.h"
#include "Base/Core/PackageName.h"
#include "Base/Files/FileException.h"
#include "Base/Logging/LogManager.h"

#include <algorithm>
#include <sstream>

namespace Base {

namespace {

void setRegistryFound(bool* found, bool value)
{
    if (found != nullptr) {
        *found = value;
    }
}

String printed(const Exception& exception)
{
    std::wostringstream out;
    exception.printToStream(out);
    return String(out.str());
}

}  // namespace

RegistryConfiguration::RegistryConfiguration(int section)
    : m_registry(std::make_unique<Registry>(static_cast<Registry::Section>(section))), m_section(section)
{
    MutexWrapper lock(m_mutex);
    m_registry->diveIn(LocalVersionInfo::getInstance().getProductVersion(), false);
    m_inVersionKey = true;
}

RegistryConfiguration::~RegistryConfiguration() = default;

String RegistryConfiguration::getName() const
{
    Registry registry;
    return L"Registry (" + registry.getSectionName(static_cast<Registry::Section>(m_section)) + L")";
}

void RegistryConfiguration::enterVersionKey()
{
    m_inVersionKey = false;
    m_registry->setRootKey(static_cast<Registry::Section>(m_section), false);
    m_registry->diveIn(LocalVersionInfo::getInstance().getProductVersion(), false);
    m_inVersionKey = true;
}

template <typename T, typename Read>
T RegistryConfiguration::readValue(const String& key, bool* found, T result, const wchar_t* expectedType, Read read)
{
    setRegistryFound(found, false);
    String path(key);
    std::replace(path.begin(), path.end(), L'.', L'\\');
    const size_t last = path.rfind(L'\\');
    const String keyPath = last == String::npos ? String() : String(path.substr(0, last));
    const String valueName = last == String::npos ? path : String(path.substr(last + 1));

    MutexWrapper lock(m_mutex);
    try {
        if (!m_inVersionKey) {
            // An earlier failure could not put the registry back; try again before reading.
            enterVersionKey();
        }
        const int levels = keyPath.empty() ? 0 : m_registry->diveIn(keyPath, false);
        try {
            const RegistryValueIterator value = m_registry->at(valueName);
            if (value != m_registry->end()) {
                result = read(value);
                setRegistryFound(found, true);
            }
        } catch (const PermissionDeniedException&) {
            BASE_ERRLOG(getPackageName(), Warning,
                        L"Cannot access value " << key << L" in registry. Permission denied.");
        } catch (const RegDoubleConvertException&) {
            BASE_ERRLOG(getPackageName(), Warning, L"Cannot convert " << key << L" in registry to double value.");
        } catch (const InvalidRegTypeException&) {
            BASE_ERRLOG(getPackageName(), Warning,
                        L"Invalid type on " << key << L" in registry. " << expectedType << L" expected.");
        } catch (const Exception& e) {
            BASE_ERRLOG(getPackageName(), Error, L"Error accessing registry key " << key << L": " << printed(e));
        }
        m_registry->goUp(levels);
        return result;
    } catch (...) {
        try {
            enterVersionKey();
        } catch (...) {
            // The version key is gone; the next read tries again.
        }
        BASE_ERRLOG(getPackageName(), Info, L"Value not found in registry: " << key);
        setRegistryFound(found, false);
        return result;
    }
}

bool RegistryConfiguration::getBoolValue(const String& key, bool* found, bool defaultValue)
{
    BASE_ERRLOG(getPackageName(), Info, L"Trying to get Bool value from registry: " << key);
    return readValue(key, found, defaultValue, L"STRING",
                     [](const RegistryValueIterator& value) { return value.getStringValue().toUpper() == L"TRUE"; });
}

int RegistryConfiguration::getIntegerValue(const String& key, bool* found, int defaultValue)
{
    BASE_ERRLOG(getPackageName(), Info, L"Trying to get Int32 value from registry: " << key);
    return readValue(key, found, defaultValue, L"DWORD",
                     [](const RegistryValueIterator& value) { return static_cast<int>(value.getIntValue()); });
}

int32_t RegistryConfiguration::getLongValue(const String& key, bool* found, int32_t defaultValue)
{
    BASE_ERRLOG(getPackageName(), Info, L"Trying to get long value from registry: " << key);
    return getIntegerValue(key, found, defaultValue);
}

double RegistryConfiguration::getDoubleValue(const String& key, bool* found, double defaultValue)
{
    BASE_ERRLOG(getPackageName(), Info, L"Trying to get Fdouble value from registry: " << key);
    return readValue(key, found, defaultValue, L"STRING",
                     [](const RegistryValueIterator& value) { return value.getDoubleValue(); });
}

String RegistryConfiguration::getStringValue(const String& key, bool* found, const String& defaultValue)
{
    BASE_ERRLOG(getPackageName(), Info, L"Trying to get String value from registry: " << key);
    return readValue(key, found, defaultValue, L"STRING",
                     [](const RegistryValueIterator& value) { return value.getStringValue(); });
}

std::vector<String> RegistryConfiguration::getStringList(const String& key, wchar_t separator, bool* found,
                                                         const String& defaultValue)
{
    BASE_ERRLOG(getPackageName(), Info, L"Trying to get StringList from registry: " << key);
    return readValue(key, found, defaultValue.tokenize(separator, false), L"STRINGLIST",
                     [](const RegistryValueIterator& value) { return value.getStringList(); });
}

}  // namespace Base
