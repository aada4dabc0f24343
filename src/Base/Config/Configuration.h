#ifndef BASE_CONFIGURATION_H
#define BASE_CONFIGURATION_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace Base {

class ConfigurationBackend;
class FileConfiguration;

// The settings of the system, read by dotted keys with a default per call. The sources are
// asked in the order configuration file, current user's registry key, local machine's
// registry key; the compiled-in default answers every key that none of them holds. Values come
// back as stored: only the folder getters expand %VARIABLES%. Every read asks the sources
// anew, so callers keep what they read often.
class Configuration {
public:
    static Configuration& getInstance();

    bool getBoolValue(const String& key, bool defaultValue);
    int getIntegerValue(const String& key, int defaultValue);
    int32_t getLongValue(const String& key, int32_t defaultValue);
    double getDoubleValue(const String& key, double defaultValue);
    String getStringValue(const String& key, const String& defaultValue);
    // The default is one text, split at the separator when it is used; empty pieces are dropped.
    std::vector<String> getStringList(const String& key, wchar_t separator, const String& defaultValue);
    // True when the list of the key is the single element "*" or holds the name exactly.
    bool nameMatchesStringList(const String& name, const String& key, wchar_t separator);

    // Changes of the configuration file, written by sync. Throw when there is no such file.
    void setValue(const String& key, bool value);
    void setValue(const String& key, int value);
    void setValue(const String& key, long value);
    void setValue(const String& key, double value);
    void setValue(const String& key, const String& value);
    void sync();

    void setProductDetails(String productName, String productVersion, String companyName);

    String getInstallationPath();
    String getApplicationDataPath();
    String getCommonApplicationDataPath(bool withCompany);
    String getFullCommonApplicationDataPath();
    // Throws while nobody is logged in.
    String getApplicationUserDataPath();
    String getLoadableModulesPath();
    String getCommonPlugInModulesPath();
    String getSystemPlugInModulesPath();
    String getTemplateFilesPath();
    String getCataloguesPath();
    String getSystemTemporaryPath();
    String getTemporaryPath();
    String getResultPath();
    // %QUORVEX_RESULT_PATH%, else the documents folder of the company and product, followed by
    // the logged-in user's folder and "Results/". Fixed at its first call; throws while nobody
    // is logged in.
    String getDefaultResultPath();

    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

private:
    Configuration();
    ~Configuration();

    void init();
    FileConfiguration& getFileConfiguration();
    template <typename T, typename Read>
    T lookup(const String& key, bool logAccess, Read read, bool* foundInSource = nullptr);

    std::atomic<bool> m_initialised{false};
    bool m_initialising = false;
    std::list<std::unique_ptr<ConfigurationBackend>> m_backends;
    FileConfiguration* m_fileConfiguration = nullptr;
    String m_applicationDataPath;
    String m_applicationUserDataPath;
    String m_resultPath;
    String m_productName;
    String m_productVersion;
    String m_companyName;
    // Guards building the sources and filling the path caches: the first reads may come from
    // several threads.
    Mutex m_mutex;
};

}  // namespace Base

#endif
