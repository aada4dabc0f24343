#ifndef BASE_PROPERTYHOLDER_H
#define BASE_PROPERTYHOLDER_H

#include "Base/Core/Exception.h"
#include "Base/Threads/ObservedSubject.h"
#include "Base/Values/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Base {

// A property that changed: its name and the value, which the event neither owns nor copies.
class PropertyEvent {
public:
    PropertyEvent() = default;
    PropertyEvent(const String& name, const Value& value) : m_name(name), m_value(&value) { }

    String getName() const { return m_name; }
    // Not to be called on a default-constructed event.
    const Value& getValue() const { return *m_value; }

private:
    String m_name;
    const Value* m_value = nullptr;
};

// The message is composed from the reason and the property name.
class PropertyException : public Exception {
public:
    enum Reason : int32_t { NoSuchProperty = 0, WrongType = 1, MissingImplementation = 2 };

    PropertyException(Reason reason, const String& propertyName);

    String getMessage() const override;
    void printToStream(std::wostream& stream) const override;
    Reason getReason() const { return m_reason; }
    const String& getPropertyName() const { return m_propertyName; }

private:
    Reason m_reason;
    String m_propertyName;
};

class PropertyListener {
public:
    virtual ~PropertyListener() = default;
    virtual void propertyChanged(const PropertyEvent& event) = 0;
    // Throws PropertyException (MissingImplementation) unless a listener that may receive it
    // overrides it.
    virtual void propertyHolderDies(const PropertyEvent& event);
};

// A set of named values that can be copied from one holder to another.
class PropertyHolder : public ObservedSubject<PropertyListener, PropertyEvent> {
public:
    virtual ~PropertyHolder() = default;

    virtual void setProperty(const String& name, const Value& value) = 0;
    // A new copy owned by the caller.
    virtual std::unique_ptr<Value> getProperty(const String& name) const = 0;
    virtual std::vector<String> getPropertyNames() const = 0;
};

}  // namespace Base

#endif
