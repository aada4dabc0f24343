/*
 * Gives each kind of unit or quantity failure its own type, so a handler can catch one and let the
 * rest pass, as UnitSet::insertKeys does when it skips unknown keys but not units of mixed types.
 */
#ifndef BASE_UNITEXCEPTIONS_H
#define BASE_UNITEXCEPTIONS_H

#include "Base/Core/Exception.h"

namespace Base {

// Errors of the unit tables and of quantities. Each carries a fixed message.

class UnitNotFoundException : public Exception {
public:
    UnitNotFoundException() : Exception(L"A unit is not available.") { }
};

class UnitSetNotFoundException : public Exception {
public:
    UnitSetNotFoundException() : Exception(L"A unit hint is not available.") { }
};

// Thrown by Unit::operator<, also from inside a std::set insertion.
class InvalidUnitTypeException : public Exception {
public:
    InvalidUnitTypeException() : Exception(L"The unit type is not correct.") { }
};

class InvalidUnitSetException : public Exception {
public:
    InvalidUnitSetException() : Exception(L"Invalid unit set attempt.") { }
};

// Raised for a quantity without a unit, and by getValueInUnit when a finite value has no finite
// quotient.
class InvalidQuanitityException : public Exception {
public:
    InvalidQuanitityException() : Exception(L"A quantity or a method call on a quantity is invalid.") { }
};

class NoSuchQuantitiyException : public Exception {
public:
    NoSuchQuantitiyException() : Exception(L"A requested quantity is not available.") { }
};

class InvalidQuantityRangeException : public Exception {
public:
    InvalidQuantityRangeException() : Exception(L"Invalid quantity range: The minimum is not smaller than the maximum.")
    {
    }
};

}  // namespace Base

#endif
