#ifndef BASE_PROPERTYSTORE_H
#define BASE_PROPERTYSTORE_H

#include "Base/Values/PropertyHolder.h"

#include <map>

namespace Base {

// A property holder that keeps its own copy of every value, ordered by name. Storing and
// reading notify nobody.
class PropertyStore : public PropertyHolder {
public:
    PropertyStore() = default;
    PropertyStore(const PropertyStore& other);
    PropertyStore& operator=(const PropertyStore& other);
    ~PropertyStore() override;

    void setProperty(const String& name, const Value& value) override;
    // Throws PropertyException (NoSuchProperty) for a name that is not stored.
    std::unique_ptr<Value> getProperty(const String& name) const override;
    std::vector<String> getPropertyNames() const override;

    // Stores every property of the source; properties the source lacks stay.
    void storeFrom(PropertyHolder& source);
    void storeTo(PropertyHolder& target) const;
    void clear();

private:
    std::map<String, std::unique_ptr<Value>> m_properties;
};

}  // namespace Base

#endif
