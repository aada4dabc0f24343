#ifndef BASE_CONFIGURATIONBACKEND_H
#define BASE_CONFIGURATIONBACKEND_H

#include "Base/Core/String.h"

#include <cstdint>
#include <vector>

namespace Base {

// One source of settings. Every getter sets *found (when given) to whether the source holds
// the key and returns its value, or the default when it does not; a list's default is one
// text split at the separator.
class ConfigurationBackend {
public:
    virtual ~ConfigurationBackend() = default;

    virtual String getName() const = 0;
    virtual bool getBoolValue(const String& key, bool* found, bool defaultValue) = 0;
    virtual int getIntegerValue(const String& key, bool* found, int defaultValue) = 0;
    virtual int32_t getLongValue(const String& key, bool* found, int32_t defaultValue) = 0;
    virtual double getDoubleValue(const String& key, bool* found, double defaultValue) = 0;
    virtual String getStringValue(const String& key, bool* found, const String& defaultValue) = 0;
    virtual std::vector<String> getStringList(const String& key, wchar_t separator, bool* found,
                                              const String& defaultValue) = 0;
};

// The last source of the stack: holds every key, with the default the reader passes.
class DefaultConfiguration : public ConfigurationBackend {
public:
    String getName() const override;
    bool getBoolValue(const String& key, bool* found, bool defaultValue) override;
    int getIntegerValue(const String& key, bool* found, int defaultValue) override;
    int32_t getLongValue(const String& key, bool* found, int32_t defaultValue) override;
    double getDoubleValue(const String& key, bool* found, double defaultValue) override;
    String getStringValue(const String& key, bool* found, const String& defaultValue) override;
    std::vector<String> getStringList(const String& key, wchar_t separator, bool* found,
                                      const String& defaultValue) override;
};

// The platform's own store of settings; this platform has none, so nothing is ever found.
class PListConfiguration : public ConfigurationBackend {
public:
    String getName() const override;
    bool getBoolValue(const String& key, bool* found, bool defaultValue) override;
    int getIntegerValue(const String& key, bool* found, int defaultValue) override;
    int32_t getLongValue(const String& key, bool* found, int32_t defaultValue) override;
    // Throws: the platform store holds no floating-point values.
    double getDoubleValue(const String& key, bool* found, double defaultValue) override;
    String getStringValue(const String& key, bool* found, const String& defaultValue) override;
    std::vector<String> getStringList(const String& key, wchar_t separator, bool* found,
                                      const String& defaultValue) override;

private:
    String m_name;
};

}  // namespace Base

#endif
