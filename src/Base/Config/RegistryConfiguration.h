#ifndef BASE_REGISTRYCONFIGURATION_H
#define BASE_REGISTRYCONFIGURATION_H

#include "Base/Config/ConfigurationBackend.h"
#include "Base/Threads/Mutex.h"

#include <memory>

namespace Base {

class Registry;

// Settings below the product's version key of one registry hive: "Main.CmdPort" is the value
// "CmdPort" of the subkey "Main". Values of the wrong type count as not held.
class RegistryConfiguration : public ConfigurationBackend {
public:
    // section 0: the current user's hive, 1: the local machine's. Throws when the product's
    // version key does not exist there.
    explicit RegistryConfiguration(int section);
    ~RegistryConfiguration() override;

    String getName() const override;
    bool getBoolValue(const String& key, bool* found, bool defaultValue) override;
    int getIntegerValue(const String& key, bool* found, int defaultValue) override;
    int32_t getLongValue(const String& key, bool* found, int32_t defaultValue) override;
    double getDoubleValue(const String& key, bool* found, double defaultValue) override;
    String getStringValue(const String& key, bool* found, const String& defaultValue) override;
    std::vector<String> getStringList(const String& key, wchar_t separator, bool* found,
                                      const String& defaultValue) override;

private:
    template <typename T, typename Read>
    T readValue(const String& key, bool* found, T result, const wchar_t* expectedType, Read read);
    void enterVersionKey();

    std::unique_ptr<Registry> m_registry;
    int m_section;
    Mutex m_mutex;
    // False after a failure left the registry outside the version key.
    bool m_inVersionKey = false;
};

}  // namespace Base

#endif
