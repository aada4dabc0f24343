#include "Base/Parameters/ParameterEvent.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

namespace Base {

namespace {

const wchar_t* getTypeName(ParameterEvent::Type type)
{
    switch (type) {
    case ParameterEvent::VALUE_CHANGED: return L"VALUE_CHANGED";
    case ParameterEvent::RANGE_CHANGED: return L"RANGE_CHANGED";
    case ParameterEvent::LOCK_CHANGED: return L"LOCK_CHANGED";
    case ParameterEvent::CONSTRAINTS_CHANGED: return L"CONSTRAINTS_CHANGED";
    }
    return L"";
}

const wchar_t* const sourceName = L"ParameterEvent";

// The failure of a constraint event is reported with its source position in the message itself.
[[noreturn]] void failConstraintAccess(const wchar_t* text, int line)
{
    const String message = locatedMessage(text, line, sourceName);
    BASE_ERRLOG(getPackageName(), Error, message);
    throw Exception(message);
}

[[noreturn]] void failTypedAccess(const String& message, int line)
{
    BASE_TRACE(getPackageName(), Error, locatedMessage(message, line, sourceName));
    BASE_ERRLOG(getPackageName(), Error, message);
    throw Exception(message);
}

}  // namespace

ParameterEvent::ParameterEvent(const String& parameterName, UnitType unit, Type type, const Value& value)
    : ParameterEvent(parameterName, String(), unit, type, value)
{
}

ParameterEvent::ParameterEvent(const String& parameterName, UnitType unit, Type type, const Value& minimum,
                               const Value& maximum)
    : ParameterEvent(parameterName, String(), unit, type, minimum, maximum)
{
}

ParameterEvent::ParameterEvent(const String& parameterName, UnitType unit, Type type, bool locked)
    : ParameterEvent(parameterName, String(), unit, type, locked)
{
}

ParameterEvent::ParameterEvent(const String& parameterName, Type type, const RangeList& constraints,
                               ConstraintType constraintType)
    : ParameterEvent(parameterName, String(), type, constraints, constraintType)
{
}

ParameterEvent::ParameterEvent(const String& parameterName, const String& emittingInstanceName, UnitType unit,
                               Type type, const Value& value)
    : m_type(type), m_parameterName(parameterName), m_emittingInstanceName(emittingInstanceName), m_unit(unit)
{
    requireType(VALUE_CHANGED, __LINE__);
    m_value = value.clone();
}

ParameterEvent::ParameterEvent(const String& parameterName, const String& emittingInstanceName, UnitType unit,
                               Type type, const Value& minimum, const Value& maximum)
    : m_type(type), m_parameterName(parameterName), m_emittingInstanceName(emittingInstanceName), m_unit(unit)
{
    requireType(RANGE_CHANGED, __LINE__);
    m_value = minimum.clone();
    m_maximum = maximum.clone();
}

ParameterEvent::ParameterEvent(const String& parameterName, const String& emittingInstanceName, UnitType unit,
                               Type type, bool locked)
    : m_type(type), m_parameterName(parameterName), m_emittingInstanceName(emittingInstanceName), m_unit(unit),
      m_locked(locked)
{
    requireType(LOCK_CHANGED, __LINE__);
}

ParameterEvent::ParameterEvent(const String& parameterName, const String& emittingInstanceName, Type type,
                               const RangeList& constraints, ConstraintType constraintType)
    : m_type(type), m_parameterName(parameterName), m_emittingInstanceName(emittingInstanceName),
      m_constraintType(constraintType)
{
    requireConstraintType(__LINE__);
    m_constraints = constraints.clone();
}

ParameterEvent::ParameterEvent(const ParameterEvent& other)
    : m_type(other.m_type), m_parameterName(other.m_parameterName),
      m_emittingInstanceName(other.m_emittingInstanceName), m_unit(other.m_unit),
      m_value(other.m_value ? other.m_value->clone() : nullptr),
      m_maximum(other.m_maximum ? other.m_maximum->clone() : nullptr), m_locked(other.m_locked),
      m_constraints(other.m_constraints ? other.m_constraints->clone() : nullptr),
      m_constraintType(other.m_constraintType)
{
}

void ParameterEvent::requireType(Type required, int line) const
{
    if (m_type != required) {
        failTypedAccess(String(L"The selected constructor requires event type ") + getTypeName(required), line);
    }
}

void ParameterEvent::requireConstraintType(int line) const
{
    if (m_type != CONSTRAINTS_CHANGED) {
        failConstraintAccess(L"The selected constructor requires event type CONSTRAINTS_CHANGED", line);
    }
}

void ParameterEvent::checkAccess(Type required, int line) const
{
    if (m_type != required) {
        failTypedAccess(String(L"ParameterEvent is not of type ") + getTypeName(required), line);
    }
}

const Value& ParameterEvent::getValue() const
{
    checkAccess(VALUE_CHANGED, __LINE__);
    return *m_value;
}

const Value& ParameterEvent::getMinimum() const
{
    checkAccess(RANGE_CHANGED, __LINE__);
    return *m_value;
}

const Value& ParameterEvent::getMaximum() const
{
    checkAccess(RANGE_CHANGED, __LINE__);
    return *m_maximum;
}

bool ParameterEvent::locked() const
{
    checkAccess(LOCK_CHANGED, __LINE__);
    return m_locked;
}

const RangeList& ParameterEvent::getConstraintList() const
{
    if (m_type != CONSTRAINTS_CHANGED) {
        failConstraintAccess(L"ParameterEvent is not of type CONSTRAINTS_CHANGED", __LINE__);
    }
    return *m_constraints;
}

}  // namespace Base
