#ifndef BASE_PARAMETERARRAYEVENT_H
#define BASE_PARAMETERARRAYEVENT_H

#include "Base/Core/String.h"
#include "Base/Values/Value.h"

#include <cstdint>

namespace Base {

// What changed in a parameter array. The values belong to the sender and live only while the
// event is delivered; around an insertion or removal they are Integers holding the numbers of
// elements before and after the change.
class ParameterArrayEvent {
public:
    enum Type : int32_t {
        ENTRIES_CHANGING = 0,  // before an insertion or removal
        ENTRIES_CHANGED = 1,  // elements moved and renamed, before they notify their listeners
        ELEMENT_VALUE_CHANGED = 2,  // an element's value was set through its parameter set
        ENTRIES_CHANGE_DONE = 3  // after every touched element has notified its listeners
    };

    ParameterArrayEvent(const String& arrayName, unsigned int index, Type type, const Value* oldValue,
                        const Value* newValue)
        : m_arrayName(arrayName), m_index(index), m_type(type), m_oldValue(oldValue), m_newValue(newValue)
    {
    }
    ParameterArrayEvent(const ParameterArrayEvent& other) = default;
    ParameterArrayEvent& operator=(const ParameterArrayEvent&) = delete;
    virtual ~ParameterArrayEvent() = default;

    const String& getParameterArrayName() const { return m_arrayName; }
    Type getType() const { return m_type; }
    // The position of the insertion or removal, or of the element whose value changed.
    unsigned int getIndex() const { return m_index; }
    const Value* getOldValue() const { return m_oldValue; }
    const Value* getNewValue() const { return m_newValue; }

private:
    String m_arrayName;
    unsigned int m_index;
    Type m_type;
    const Value* m_oldValue;
    const Value* m_newValue;
};

}  // namespace Base

#endif
