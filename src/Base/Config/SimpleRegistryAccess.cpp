#include "Base/Config/SimpleRegistryAccess.h"

#include "Base/Config/Registry.h"
#include "Base/Config/VersionInfo.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

#include <string>

namespace Base {

SimpleRegistryAccess::SimpleRegistryAccess(String productName, String version, String companyName)
    : m_registry(!productName.empty() && !companyName.empty() ? new Registry(productName, companyName)
                                                              : new Registry()),
      m_version(version.empty() ? LocalVersionInfo::getInstance().getProductVersion() : version)
{
}

SimpleRegistryAccess::~SimpleRegistryAccess() = default;

String SimpleRegistryAccess::getInstallationPath() const
{
    m_registry->setRootKey(Registry::LocalMachine, false);
    m_registry->diveIn(m_version, false);
    m_registry->diveIn(L"Main", false);
    const RegistryValueIterator value = m_registry->at(L"InstallDirectory");
    if (value == m_registry->end()) {
        throw InvalidRegIterException(L"Main\\InstallDirectory");
    }
    return value.getStringValue();
}

String SimpleRegistryAccess::getQuorvexRegistryValue(String path, String valueName) const
{
    m_registry->setRootKey(Registry::LocalMachine, false);
    m_registry->diveIn(m_version, false);
    if (!path.empty()) {
        m_registry->diveIn(path, false);
    }
    const RegistryValueIterator value = m_registry->at(valueName);
    if (value == m_registry->end()) {
        throw InvalidRegIterException(valueName);
    }
    try {
        return value.getStringValue();
    } catch (const InvalidRegTypeException&) {
        return String(std::to_wstring(value.getIntValue()));
    }
}

String SimpleRegistryAccess::getLocalSoftwareRegistryValue(String path, String valueName) const
{
    try {
        m_registry->setRootKey(Registry::LocalSoftware, false);
        if (!path.empty()) {
            m_registry->diveIn(path, false);
        }
        const RegistryValueIterator value = m_registry->at(valueName);
        if (value == m_registry->end()) {
            throw InvalidRegIterException(valueName);
        }
        return value.getStringValue();
    } catch (const RegKeyNotFoundException& e) {
        BASE_ERRLOG(getPackageName(), Warning, L"Local software entry not found, key = >" << path << L"<");
        BASE_TRACE(getPackageName(), Warning,
                   L"SimpleRegistryAccess::getLocalSoftwareRegistryValue: " << e.getMessage());
        return String();
    }
}

String SimpleRegistryAccess::getAndCopyStringValue(const String& key) const
{
    const size_t separator = key.rfind(L'\\');
    const String path = separator == String::npos ? String() : String(key.substr(0, separator));
    const String name = separator == String::npos ? key : String(key.substr(separator + 1));

    m_registry->setRootKey(Registry::CurrentUser, false);
    m_registry->diveIn(m_version, true);
    if (!path.empty()) {
        m_registry->diveIn(path, true);
    }
    const RegistryValueIterator own = m_registry->at(name);
    if (own != m_registry->end()) {
        return own.getStringValue();
    }

    m_registry->setRootKey(Registry::LocalMachine, false);
    m_registry->diveIn(m_version, false);
    if (!path.empty()) {
        m_registry->diveIn(path, false);
    }
    const RegistryValueIterator machine = m_registry->at(name);
    if (machine == m_registry->end()) {
        throw InvalidRegIterException(key);
    }
    const String value = machine.getStringValue();

    m_registry->setRootKey(Registry::CurrentUser, false);
    m_registry->diveIn(m_version, true);
    if (!path.empty()) {
        m_registry->diveIn(path, true);
    }
    (*m_registry)[name] = value;
    return value;
}

}  // namespace Base
