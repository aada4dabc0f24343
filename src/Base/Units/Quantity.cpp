/*
 * Pairs a number with a pointer to a unit held by the UnitManager, and compares, converts and
 * prints such pairs and ranges of them. A key is resolved once, at construction. The pointer may
 * be null when no key was given, so each method that reads the unit tests for that first. Failed
 * conversions are logged and then thrown.
 */
#include "Base/Units/Quantity.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Units/Unit.h"
#include "Base/Units/UnitExceptions.h"
#include "Base/Units/UnitManager.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace Base {

namespace {

const Unit* resolveUnit(const String& key)
{
    UnitManager& manager = UnitManager::getInstance();
    try {
        return &manager.getUnit(key);
    } catch (const UnitNotFoundException&) {
        // This lookup finds its key, since the manager's own table registers "--".
        return &manager.getUnit(L"--");
    }
}

}  // namespace

Quantity::Quantity() : value(0.0), unit(nullptr)
{
}

Quantity::Quantity(double amount, const Unit* inUnit) : value(amount), unit(inUnit)
{
}

Quantity::Quantity(double amount, const String& key) : value(amount), unit(resolveUnit(key))
{
}

Quantity::Quantity(const String& key) : value(0.0), unit(resolveUnit(key))
{
}

bool Quantity::operator==(const Quantity& other) const
{
    if (unit == nullptr || other.unit == nullptr) {
        return unit == other.unit && value == other.value;
    }
    // Nothing is converted: 1000 in mm and 1 in m differ, while 5 under "Meter" and 5 under "m"
    // are equal, as both units have symbol m and the same type.
    return value == other.value && *unit == *other.unit;
}

double Quantity::getValueInUnit() const
{
    if (unit == nullptr) {
        BASE_ERRLOG(Base::getPackageName(), Base::Error,
                    L"Gui_Utilities::Value::getValueInUnit: unit pointer is NULL.");
        throw InvalidQuanitityException();
    }
    // Floating-point traps are masked, so the overflow (or a zero factor) that would have
    // faulted is detected here.
    const double result = value / unit->factor;
    // A stored 5 with factor 0.001 gives 5000. A value that is already infinite or NaN passes
    // through, since only a finite one can overflow.
    if (unit->factor == 0.0 || (std::isfinite(value) && !std::isfinite(result))) {
        BASE_ERRLOG(Base::getPackageName(), Base::Error, L"Gui_Utilities::Value::getValueInUnit: Math error occured.");
        throw InvalidQuanitityException();
    }
    return result;
}

String Quantity::toString() const
{
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    if (unit != nullptr) {
        stream << L' ' << unit->symbol;
    }
    return String(stream.str());
}

void Quantity::printToStream(std::wostream& stream) const
{
    if (unit == nullptr) {
        stream << value << L" (NULL)";
        return;
    }
    // Computed before anything is written, so a throw leaves the stream untouched.
    const double inUnit = getValueInUnit();
    stream << inUnit << L' ' << unit->symbol;
}

QuantityRange::QuantityRange(const Quantity& lowest, const Quantity& highest) : minimum(lowest), maximum(highest)
{
}

bool QuantityRange::operator==(const QuantityRange& other) const
{
    return minimum == other.minimum && maximum == other.maximum;
}

bool QuantityRange::isValid() const
{
    // Equal bounds pass; a NaN on either side makes the comparison false.
    return static_cast<double>(minimum) <= static_cast<double>(maximum);
}

void QuantityRange::printToStream(std::wostream& stream) const
{
    stream << L"[";
    minimum.printToStream(stream);
    stream << L", ";
    maximum.printToStream(stream);
    stream << L"]";
}

}  // namespace Base
