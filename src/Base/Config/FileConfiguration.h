#ifndef BASE_FILECONFIGURATION_H
#define BASE_FILECONFIGURATION_H

#include "Base/Config/ConfigurationBackend.h"

#include <map>
#include <shared_mutex>

namespace Base {

// The product's ".cfg" file: lines of key = value, "#" comments, one byte per character.
// Read once at construction; changed only through setValue and written back by sync.
// Numbers are read and written in the classic "C" form whatever the user's locale. A number
// key whose text does not start with a number counts as not held, so the next source answers.
class FileConfiguration : public ConfigurationBackend {
public:
    // The product's file in the user's application-data folder.
    FileConfiguration();
    // Throws FileNotFoundException, PermissionDeniedException or IOException when the file
    // cannot be read.
    explicit FileConfiguration(const String& filePath);

    String getName() const override;
    bool getBoolValue(const String& key, bool* found, bool defaultValue) override;
    int getIntegerValue(const String& key, bool* found, int defaultValue) override;
    int32_t getLongValue(const String& key, bool* found, int32_t defaultValue) override;
    double getDoubleValue(const String& key, bool* found, double defaultValue) override;
    String getStringValue(const String& key, bool* found, const String& defaultValue) override;
    std::vector<String> getStringList(const String& key, wchar_t separator, bool* found,
                                      const String& defaultValue) override;

    void setValue(const String& key, bool value);
    void setValue(const String& key, int value);
    void setValue(const String& key, long value);
    void setValue(const String& key, double value);
    void setValue(const String& key, const String& value);
    void sync();

private:
    void read();
    bool findValue(const String& key, String& value) const;
    void storeValue(const String& key, const String& value);

    String m_filePath;
    String m_directory;
    std::map<String, String> m_values;
    mutable std::shared_mutex m_valuesMutex;
};

}  // namespace Base

#endif
