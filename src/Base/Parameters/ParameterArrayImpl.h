#ifndef BASE_PARAMETERARRAYIMPL_H
#define BASE_PARAMETERARRAYIMPL_H

#include "Base/Parameters/ParameterArrayEvent.h"
#include "Base/Parameters/ParameterImpl.h"
#include "Base/Parameters/ParameterListener.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ObservedSubject.h"

#include <map>
#include <memory>

namespace Base {

// A named, growable row of parameters of one value kind, numbered from 0 without gaps and
// named after the array and their position ("Bias.3"). Every element is made from the array's
// template (description, parent, unit, value type, value, minimum and maximum); changing the
// template changes no existing element. Elements of the value type Void are trigger
// parameters.
//
// Insertion moves the element objects behind the position up, with their listeners; removal
// copies the contents behind the position down into the element objects that stay and
// destroys the surplus objects at the end, with their listeners. Pointers to elements stay
// valid until their object is destroyed. The array's recursive lock is held across every
// notification, so a listener may call back on the notifying thread.
class ParameterArrayImpl : protected std::map<unsigned int, std::unique_ptr<ParameterImpl>>,
                           public ObservedSubject<ParameterArrayListener, ParameterArrayEvent> {
public:
    using Elements = std::map<unsigned int, std::unique_ptr<ParameterImpl>>;
    using Elements::count;
    using Elements::size;

    // Keeps clones of the three template values.
    ParameterArrayImpl(const String& name, const String& description, const String& parent, UnitType unit,
                       ValueType valueType, const Value* value, const Value* minimum, const Value* maximum);
    // Named "dummy", of value type Void, without template values.
    ParameterArrayImpl();
    // The copy has its own template values, elements and lock, and the same listeners.
    ParameterArrayImpl(const ParameterArrayImpl& other);
    ParameterArrayImpl& operator=(const ParameterArrayImpl& other);
    ~ParameterArrayImpl() override;

    virtual const String& getName() const;
    virtual void setName(const String& name);
    virtual const String& getDescription() const;
    virtual void setDescription(const String& description);
    // The template value, minimum and maximum; elements are not touched.
    virtual void setValue(const Value& value);
    // Throws Exception while the template item is absent.
    virtual const Value& getValue() const;
    // The element's held value; null when there is no element at the index.
    virtual Value* peekValue(unsigned int index);
    virtual void setMaximum(const Value& maximum);
    virtual const Value& getMaximum() const;
    virtual void setMinimum(const Value& minimum);
    virtual const Value& getMinimum() const;
    // Locks or unlocks every element when the array's state changes.
    virtual void lock(bool locked);
    virtual bool isLocked() const;
    virtual void addParameterArrayListener(ParameterArrayListener& listener);
    virtual void removeParameterArrayListener(ParameterArrayListener& listener);

    ValueType getValueType() const;
    void setRange(const Value& minimum, const Value& maximum);
    String getParameterName(unsigned int index) const;
    // Throws Exception when there is no element at the index.
    ParameterImpl* getParameter(unsigned int index);

    // Inserts count elements in front of the element at position (at the end when position is
    // the number of elements). Throws Exception, before anything changes, for a position past
    // the end or while a template value is absent.
    void addEntries(unsigned int count, unsigned int position);
    // Removes count elements from position on; throws Exception, before anything changes, when
    // they reach past the last element.
    void removeEntries(unsigned int count, unsigned int position);

private:
    std::unique_ptr<ParameterImpl> createElement(unsigned int index) const;
    void notifyEntries(ParameterArrayEvent::Type type, unsigned int position, const Value& oldSize,
                       const Value& newSize) const;
    void copyFrom(const ParameterArrayImpl& other);

    bool m_locked = false;
    String m_name;
    String m_description;
    String m_parent;
    UnitType m_unit = UnitType::None;
    ValueType m_valueType = ValueVoid;
    std::unique_ptr<Value> m_value;
    std::unique_ptr<Value> m_minimum;
    std::unique_ptr<Value> m_maximum;
    mutable Mutex m_mutex{true};
};

}  // namespace Base

#endif
