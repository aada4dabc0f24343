#include "Base/Values/PropertyStore.h"

namespace Base {

PropertyStore::PropertyStore(const PropertyStore& other) : PropertyHolder(other)
{
    for (const auto& entry : other.m_properties) {
        m_properties.emplace(entry.first, entry.second->clone());
    }
}

PropertyStore& PropertyStore::operator=(const PropertyStore& other)
{
    if (this != &other) {
        PropertyHolder::operator=(other);
        clear();
        for (const auto& entry : other.m_properties) {
            m_properties.emplace(entry.first, entry.second->clone());
        }
    }
    return *this;
}

PropertyStore::~PropertyStore()
{
    clear();
}

void PropertyStore::setProperty(const String& name, const Value& value)
{
    m_properties[name] = value.clone();
}

std::unique_ptr<Value> PropertyStore::getProperty(const String& name) const
{
    const auto found = m_properties.find(name);
    if (found == m_properties.end()) {
        throw PropertyException(PropertyException::NoSuchProperty, name);
    }
    return found->second->clone();
}

std::vector<String> PropertyStore::getPropertyNames() const
{
    std::vector<String> names;
    names.reserve(m_properties.size());
    for (const auto& entry : m_properties) {
        names.push_back(entry.first);
    }
    return names;
}

void PropertyStore::storeFrom(PropertyHolder& source)
{
    for (const String& name : source.getPropertyNames()) {
        std::unique_ptr<Value> value = source.getProperty(name);
        m_properties[name] = std::move(value);
    }
}

void PropertyStore::storeTo(PropertyHolder& target) const
{
    for (const auto& entry : m_properties) {
        target.setProperty(entry.first, *entry.second);
    }
}

void PropertyStore::clear()
{
    m_properties.clear();
}

}  // namespace Base
