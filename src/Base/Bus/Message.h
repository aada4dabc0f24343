#ifndef BASE_MESSAGE_H
#define BASE_MESSAGE_H

#include "Base/Core/String.h"

#include <map>

namespace Base {

class Value;

// A service-bus message: a dotted type text and named typed values. The message owns its
// values; copies clone them.
class Message {
public:
    using PropertyMap = std::map<String, Value*>;

    explicit Message(String type);
    // Takes ownership of the values of the map.
    Message(String type, PropertyMap properties);
    // The value becomes the message's.
    Message(String type, String name, Value* value);
    Message(const Message& other);
    Message& operator=(const Message& other);
    virtual ~Message();

    // The message owns the value once it is stored; after a refusal it stays the caller's.
    void addProperty(String name, Value* value);
    void addProperty(String name, const Value& value);
    // The stored value itself, still owned by the message.
    Value* getProperty(String name) const;
    String getType() const { return m_type; }
    // The message's own values, still owned by the message.
    PropertyMap getProperties() const { return m_properties; }
    unsigned getPropertyCount() const { return static_cast<unsigned>(m_properties.size()); }
    // The message takes the values of the new map and deletes those of the old one that the
    // new map does not hold.
    void setProperties(PropertyMap properties);

private:
    void checkNewName(const String& name) const;
    static PropertyMap cloneValues(const PropertyMap& properties);
    static void deleteValues(PropertyMap& properties);

    String m_type;
    PropertyMap m_properties;
};

}  // namespace Base

#endif
