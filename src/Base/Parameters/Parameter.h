/*
 * Declares the interface through which a parameter is described, limited, locked, observed and
 * given its value. It is purely abstract, so what a locked parameter refuses and how a value
 * beyond the limits is treated are up to the implementing class. Values and limits are read back
 * as references, not as copies.
 */
#ifndef BASE_PARAMETER_H
#define BASE_PARAMETER_H

#include "Base/Core/String.h"
#include "Base/Units/UnitType.h"
#include "Base/Values/Value.h"

namespace Base {

// Used only by reference below, so declarations suffice; code that calls into these types has to
// include their headers itself.
class ParameterListener;
class RangeList;

// A named, typed and limited value that reports its changes to its listeners.
class Parameter {
public:
    Parameter() = default;
    Parameter(const Parameter&) = default;
    // There are no fields here, so assigning through Parameter references copies nothing.
    Parameter& operator=(const Parameter&) = default;
    virtual ~Parameter() = default;

    virtual void setName(const String& name) = 0;
    virtual const String& getName() const = 0;
    virtual void setDescription(const String& description) = 0;
    virtual const String& getDescription() const = 0;
    virtual void setType(ValueType type) = 0;
    // Not const, like the getters for unit and parent, so it cannot be called on a const
    // Parameter.
    virtual ValueType getType() = 0;
    virtual void setUnit(UnitType unit) = 0;
    virtual UnitType getUnit() = 0;
    virtual String getUnitString() = 0;
    virtual String getUnitSymbol() = 0;
    virtual void setValue(const String& value) = 0;
    virtual void setValue(const Value& value) = 0;
    virtual void enforceValue(const Value& value) = 0;
    virtual const Value& getValue() const = 0;
    virtual void setMaximum(const Value& maximum) = 0;
    virtual const Value& getMaximum() const = 0;
    virtual void setMinimum(const Value& minimum) = 0;
    virtual const Value& getMinimum() const = 0;
    virtual void setRange(const Value& minimum, const Value& maximum) = 0;
    virtual void setMonitored(bool monitored) = 0;
    virtual bool isMonitored() const = 0;
    virtual void lock(bool locked) = 0;
    virtual bool isLocked() const = 0;
    virtual void setParent(const String& parent) = 0;
    virtual String getParent() = 0;
    virtual void addParameterListener(ParameterListener& listener) = 0;
    virtual void removeParameterListener(ParameterListener& listener) = 0;
    virtual const RangeList& getConstraintsRangeList() const = 0;
    virtual void setConstraintsRangeList(const RangeList& constraints) = 0;
};

}  // namespace Base

#endif
