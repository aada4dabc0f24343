#ifndef BASE_REGISTRY_H
#define BASE_REGISTRY_H

#include "Base/Config/RegistryException.h"
#include "Base/Config/RegistryStore.h"
#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"

#include <stack>
#include <vector>

namespace Base {

class Registry;

// A cursor on one value of the key its registry stood in when the cursor was made.
class RegistryValueIterator {
public:
    RegistryValueIterator() = default;
    RegistryValueIterator(Registry* registry, RegistryStore::Key key, const String& valueName);

    RegistryValueIterator operator++();
    String getValueName() const;
    int32_t getIntValue() const;
    double getDoubleValue() const;
    String getStringValue() const;
    std::vector<String> getStringList() const;

    void setValue(double value);
    void setValue(int value);
    void setValue(const String& value);
    void setValue(const std::vector<String>& value);
    RegistryValueIterator& operator=(double value);
    RegistryValueIterator& operator=(int value);
    RegistryValueIterator& operator=(const String& value);
    RegistryValueIterator& operator=(const std::vector<String>& value);
    // Deletes the value and becomes the end iterator.
    void erase();

    bool operator==(const RegistryValueIterator& other) const;
    bool operator!=(const RegistryValueIterator& other) const { return !(*this == other); }

private:
    void checkValid() const;
    std::vector<unsigned char> query(uint32_t requestedType, uint32_t initialSize) const;
    void write(uint32_t type, const void* data, uint32_t size);
    void checkResult(long result) const;

    Registry* m_registry = nullptr;
    RegistryStore::Key m_key = nullptr;
    String m_valueName;
    String m_fullName;
};

// Walks the product's registry keys: a root chosen by section, keys entered step by step
// and left again, the values of the current key listed, read and written.
class Registry {
public:
    enum Section { CurrentUser = 0, LocalMachine = 1, LocalSoftware = 2 };

    // Product and company of the running program's version record.
    Registry();
    Registry(String productName, String companyName);
    explicit Registry(Section section);
    ~Registry();

    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    String getSectionName(Section section);
    void setRootKey(Section section, bool create);
    // Returns the number of keys entered; on a failure the keys before it stay entered.
    int diveIn(const String& path, bool create);
    void goUp(int levels);
    void flush();
    void erase(const String& subKey);

    RegistryValueIterator begin();
    RegistryValueIterator end();
    RegistryValueIterator at(const String& valueName);
    // Creates a missing value as an empty string value.
    RegistryValueIterator operator[](const String& valueName);

private:
    friend class RegistryValueIterator;

    int _diveIn(const String& path, bool create);
    void generateValueList();
    RegistryValueIterator getNext(const String& valueName);
    void checkCurrentKey() const;
    void goUpLocked(int levels);

    std::stack<RegistryStore::Key> m_keyStack;
    std::vector<String> m_valueNames;
    RegistryStore::Key m_currentKey = nullptr;
    bool m_sectionNamesBuilt = false;
    std::vector<String> m_sectionNames;
    String m_currentPath;
    String m_productName;
    String m_companyName;
    Mutex m_mutex;
};

}  // namespace Base

#endif
