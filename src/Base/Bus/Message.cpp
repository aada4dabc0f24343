#include "Base/Bus/Message.h"

#include "Base/Core/Exception.h"
#include "Base/Values/Value.h"

#include <set>
#include <utility>

namespace Base {

Message::Message(String type) : m_type(std::move(type))
{
}

Message::Message(String type, PropertyMap properties) : m_type(std::move(type)), m_properties(std::move(properties))
{
}

Message::Message(String type, String name, Value* value) : m_type(std::move(type))
{
    addProperty(std::move(name), value);
}

Message::Message(const Message& other) : m_type(other.m_type), m_properties(cloneValues(other.m_properties))
{
}

Message& Message::operator=(const Message& other)
{
    if (this != &other) {
        // Clone first so that a failing clone leaves this message as it was.
        PropertyMap copy = cloneValues(other.m_properties);
        deleteValues(m_properties);
        m_properties = std::move(copy);
        m_type = other.m_type;
    }
    return *this;
}

Message::~Message()
{
    deleteValues(m_properties);
}

void Message::checkNewName(const String& name) const
{
    if (m_properties.count(name) != 0) {
        throw Exception(String(L"Property >") + name + L"< has already been added to message >" + m_type + L"<");
    }
}

void Message::addProperty(String name, Value* value)
{
    checkNewName(name);
    m_properties.emplace(std::move(name), value);
}

void Message::addProperty(String name, const Value& value)
{
    checkNewName(name);
    std::unique_ptr<Value> copy = value.clone();
    m_properties.emplace(std::move(name), copy.get());
    copy.release();
}

Value* Message::getProperty(String name) const
{
    const auto found = m_properties.find(name);
    if (found == m_properties.end()) {
        throw Exception(String(L"Property >") + name + L"< is not part of message >" + m_type + L"<");
    }
    return found->second;
}

void Message::setProperties(PropertyMap properties)
{
    // The new map may hold values of the old one (e.g. from getProperties): keep those alive.
    std::set<Value*> kept;
    for (const auto& entry : properties) {
        kept.insert(entry.second);
    }
    for (auto& entry : m_properties) {
        if (kept.count(entry.second) == 0) {
            delete entry.second;
        }
    }
    m_properties = std::move(properties);
}

Message::PropertyMap Message::cloneValues(const PropertyMap& properties)
{
    PropertyMap copy;
    try {
        for (const auto& entry : properties) {
            std::unique_ptr<Value> value = entry.second ? entry.second->clone() : nullptr;
            copy.emplace(entry.first, value.get());
            value.release();
        }
    } catch (...) {
        deleteValues(copy);
        throw;
    }
    return copy;
}

void Message::deleteValues(PropertyMap& properties)
{
    for (auto& entry : properties) {
        delete entry.second;
        entry.second = nullptr;
    }
}

}  // namespace Base
