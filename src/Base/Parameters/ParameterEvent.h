#ifndef BASE_PARAMETEREVENT_H
#define BASE_PARAMETEREVENT_H

#include "Base/Core/String.h"
#include "Base/Units/UnitType.h"
#include "Base/Values/RangeList.h"
#include "Base/Values/Value.h"

#include <cstdint>
#include <memory>

namespace Base {

// What changed in a parameter, with copies of the new data of its own. Built on the stack by
// the notifying parameter; a listener that keeps data after the call copies the event.
class ParameterEvent {
public:
    enum Type : int32_t { VALUE_CHANGED = 0, RANGE_CHANGED = 1, LOCK_CHANGED = 2, CONSTRAINTS_CHANGED = 3 };
    // The kind of constraint a CONSTRAINTS_CHANGED event announces; parameters pass 0 only.
    enum ConstraintType : int32_t { CONSTRAINT_RANGES = 0 };

    // Each constructor throws Exception when the type is not the one its payload belongs to.
    ParameterEvent(const String& parameterName, UnitType unit, Type type, const Value& value);
    ParameterEvent(const String& parameterName, UnitType unit, Type type, const Value& minimum, const Value& maximum);
    ParameterEvent(const String& parameterName, UnitType unit, Type type, bool locked);
    ParameterEvent(const String& parameterName, Type type, const RangeList& constraints, ConstraintType constraintType);
    ParameterEvent(const String& parameterName, const String& emittingInstanceName, UnitType unit, Type type,
                   const Value& value);
    ParameterEvent(const String& parameterName, const String& emittingInstanceName, UnitType unit, Type type,
                   const Value& minimum, const Value& maximum);
    ParameterEvent(const String& parameterName, const String& emittingInstanceName, UnitType unit, Type type,
                   bool locked);
    ParameterEvent(const String& parameterName, const String& emittingInstanceName, Type type,
                   const RangeList& constraints, ConstraintType constraintType);
    ParameterEvent(const ParameterEvent& other);
    ParameterEvent& operator=(const ParameterEvent&) = delete;
    virtual ~ParameterEvent() = default;

    Type getType() const { return m_type; }
    const String& getParameterName() const { return m_parameterName; }
    const String& getEmittingInstanceName() const { return m_emittingInstanceName; }
    // None for constraint events, which carry no unit.
    UnitType getParameterUnit() const { return m_unit; }

    // Each throws Exception on an event of another type.
    const Value& getValue() const;
    const Value& getMinimum() const;
    const Value& getMaximum() const;
    bool locked() const;
    const RangeList& getConstraintList() const;

private:
    void requireType(Type required, int line) const;
    void requireConstraintType(int line) const;
    void checkAccess(Type required, int line) const;

    Type m_type;
    String m_parameterName;
    String m_emittingInstanceName;
    UnitType m_unit = UnitType::None;
    // Holds the value, or the minimum of a range.
    std::unique_ptr<Value> m_value;
    std::unique_ptr<Value> m_maximum;
    bool m_locked = false;
    std::unique_ptr<RangeList> m_constraints;
    ConstraintType m_constraintType = CONSTRAINT_RANGES;
};

}  // namespace Base

#endif
