#include "Base/Config/Configuration.h"

#include "Base/Config/ConfigurationBackend.h"
#include "Base/Config/FileConfiguration.h"
#include "Base/Config/RegistryConfiguration.h"
#include "Base/Config/VersionInfo.h"
#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Names/UserManager.h"
#include "Platform/FileSystem/FileSystem.h"
#include "Platform/Module/Folders.h"

#include <algorithm>
#include <mutex>

namespace Base {

namespace {

String expanded(const String& text)
{
    String result(text);
    result.replaceEnvironment();
    return result;
}

String getProductName()
{
    return LocalVersionInfo::getInstance().getProductName();
}

// The logged-in user's name as one folder name: it must not lead out of the folder it is
// placed in.
String getUserFolderName(const wchar_t* purpose)
{
    const User* user = UserManager::getInstance().getCurrentUser();
    if (user == nullptr) {
        throw Exception(String(L"Can't create ") + purpose + L" path: No user logged in");
    }
    return adaptFileName(user->getName());
}

}  // namespace

Configuration::Configuration() = default;

Configuration::~Configuration() = default;

Configuration& Configuration::getInstance()
{
    // Never destroyed: other singletons read settings until the very end of the process.
    static Configuration* instance = new Configuration();
    return *instance;
}

void Configuration::init()
{
    MutexWrapper lock(m_mutex);
    // A source being built may read a setting itself (through the log manager): it is then
    // answered by the sources built so far.
    if (m_initialised || m_initialising) {
        return;
    }
    m_initialising = true;
    m_backends.push_front(std::make_unique<DefaultConfiguration>());
    for (int section : {1, 0}) {
        try {
            m_backends.push_front(std::make_unique<RegistryConfiguration>(section));
        } catch (const Exception&) {
            // No version key in this hive: the stack does without it.
        }
    }
    try {
        auto file = std::make_unique<FileConfiguration>();
        m_fileConfiguration = file.get();
        m_backends.push_front(std::move(file));
    } catch (const Exception&) {
        m_fileConfiguration = nullptr;
    }
    m_initialising = false;
    m_initialised = true;
}

template <typename T, typename Read>
T Configuration::lookup(const String& key, bool logAccess, Read read, bool* foundInSource)
{
    if (!m_initialised) {
        init();
    }
    T result{};
    for (auto backend = m_backends.begin(); backend != m_backends.end(); ++backend) {
        if (logAccess) {
            BASE_ERRLOG(Base::getPackageName(), Info,
                        L"Accessing configuration key " << key << L" in " << (*backend)->getName());
        }
        bool found = false;
        result = read(**backend, &found);
        if (found) {
            BASE_ERRLOG(Base::getPackageName(), Info,
                        L"Configuration key " << key << L" found in " << (*backend)->getName());
            if (foundInSource != nullptr) {
                *foundInSource = std::next(backend) != m_backends.end();
            }
            break;
        }
    }
    return result;
}

bool Configuration::getBoolValue(const String& key, bool defaultValue)
{
    return lookup<bool>(key, true, [&](ConfigurationBackend& backend, bool* found) {
        return backend.getBoolValue(key, found, defaultValue);
    });
}

int Configuration::getIntegerValue(const String& key, int defaultValue)
{
    return lookup<int>(key, true, [&](ConfigurationBackend& backend, bool* found) {
        return backend.getIntegerValue(key, found, defaultValue);
    });
}

int32_t Configuration::getLongValue(const String& key, int32_t defaultValue)
{
    return lookup<int32_t>(key, false, [&](ConfigurationBackend& backend, bool* found) {
        return backend.getLongValue(key, found, defaultValue);
    });
}

double Configuration::getDoubleValue(const String& key, double defaultValue)
{
    return lookup<double>(key, true, [&](ConfigurationBackend& backend, bool* found) {
        return backend.getDoubleValue(key, found, defaultValue);
    });
}

String Configuration::getStringValue(const String& key, const String& defaultValue)
{
    return lookup<String>(key, true, [&](ConfigurationBackend& backend, bool* found) {
        return backend.getStringValue(key, found, defaultValue);
    });
}

std::vector<String> Configuration::getStringList(const String& key, wchar_t separator, const String& defaultValue)
{
    return lookup<std::vector<String>>(key, true, [&](ConfigurationBackend& backend, bool* found) {
        return backend.getStringList(key, separator, found, defaultValue);
    });
}

bool Configuration::nameMatchesStringList(const String& name, const String& key, wchar_t separator)
{
    const std::vector<String> list = getStringList(key, separator, String());
    if (list.size() == 1 && list.front() == L"*") {
        return true;
    }
    return std::find(list.begin(), list.end(), name) != list.end();
}

FileConfiguration& Configuration::getFileConfiguration()
{
    if (!m_initialised) {
        init();
    }
    if (m_fileConfiguration == nullptr) {
        throw Exception(L"No configuration file to write to");
    }
    return *m_fileConfiguration;
}

void Configuration::setValue(const String& key, bool value)
{
    getFileConfiguration().setValue(key, value);
}

void Configuration::setValue(const String& key, int value)
{
    getFileConfiguration().setValue(key, value);
}

void Configuration::setValue(const String& key, long value)
{
    getFileConfiguration().setValue(key, value);
}

void Configuration::setValue(const String& key, double value)
{
    getFileConfiguration().setValue(key, value);
}

void Configuration::setValue(const String& key, const String& value)
{
    getFileConfiguration().setValue(key, value);
}

void Configuration::sync()
{
    getFileConfiguration().sync();
}

void Configuration::setProductDetails(String productName, String productVersion, String companyName)
{
    MutexWrapper lock(m_mutex);
    m_productName = std::move(productName);
    m_productVersion = std::move(productVersion);
    m_companyName = std::move(companyName);
}

String Configuration::getInstallationPath()
{
    if (!m_initialised) {
        init();
    }
    return expanded(getApplicationContainerPath());
}

String Configuration::getApplicationDataPath()
{
    MutexWrapper lock(m_mutex);
    if (m_applicationDataPath.empty()) {
        const LocalVersionInfo& version = LocalVersionInfo::getInstance();
        m_applicationDataPath =
            String(getUserSupportFolderPath()) + L"/" + version.getCompanyName() + L"/" + version.getProductName();
    }
    return m_applicationDataPath;
}

String Configuration::getCommonApplicationDataPath(bool withCompany)
{
    String path(getCommonSupportFolderPath());
    if (withCompany) {
        path += L"/" + LocalVersionInfo::getInstance().getCompanyName();
    }
    return path;
}

String Configuration::getFullCommonApplicationDataPath()
{
    return getCommonApplicationDataPath(true) + L"/" + getProductName();
}

String Configuration::getApplicationUserDataPath()
{
    MutexWrapper lock(m_mutex);
    if (m_applicationUserDataPath.empty()) {
        m_applicationUserDataPath = expanded(getApplicationDataPath() + L"/" + getUserFolderName(L"application data"));
    }
    return m_applicationUserDataPath;
}

String Configuration::getLoadableModulesPath()
{
    return expanded(getSystemModulesPath());
}

String Configuration::getCommonPlugInModulesPath()
{
    return expanded(getFullCommonApplicationDataPath()) + L"/PlugIns";
}

String Configuration::getSystemPlugInModulesPath()
{
    return expanded(getSystemPlugInsPath());
}

String Configuration::getTemplateFilesPath()
{
    return expanded(getSystemTemplatesPath());
}

String Configuration::getCataloguesPath()
{
    return expanded(getSystemCataloguesPath());
}

String Configuration::getSystemTemporaryPath()
{
    return expanded(getTemporaryFolderPath());
}

String Configuration::getTemporaryPath()
{
    const LocalVersionInfo& version = LocalVersionInfo::getInstance();
    return getSystemTemporaryPath() + L"/Temporary " + version.getProductName() + L" Files/" +
        version.getProductVersion();
}

String Configuration::getResultPath()
{
    MutexWrapper lock(m_mutex);
    if (m_resultPath.empty()) {
        const String key("Store.Results.ResultsPath", true);
        bool configured = false;
        const String value = lookup<String>(
            key, true,
            [&](ConfigurationBackend& backend, bool* found) { return backend.getStringValue(key, found, String()); },
            &configured);
        // The default needs a logged-in user: it is only asked for when no source holds the key.
        m_resultPath = configured ? value : getDefaultResultPath();
    }
    return m_resultPath;
}

String Configuration::getDefaultResultPath()
{
    static std::mutex mutex;
    static String defaultResultPath;
    std::lock_guard<std::mutex> lock(mutex);
    if (defaultResultPath.empty()) {
        const String variable(L"%QUORVEX_RESULT_PATH%");
        String base = expanded(variable);
        if (base == variable) {
            const LocalVersionInfo& version = LocalVersionInfo::getInstance();
            base = String(getDocumentsFolderPath()) + L"/" + version.getCompanyName() + L"/" + version.getProductName();
        }
        defaultResultPath = base + L"/" + getUserFolderName(L"result") + L"/Results/";
    }
    return defaultResultPath;
}

}  // namespace Base
