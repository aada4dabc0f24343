/*
 * Compares units and picks the one that suits a magnitude. UnitSet turns a list of keys into units
 * sorted by factor, and getPreferredUnit walks them upwards, so it depends on the order that
 * Unit::operator< gives. Units of different types cannot be ordered, so a list that mixes them
 * ends in an exception during insertion.
 */
#include "Base/Units/Unit.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Units/UnitExceptions.h"
#include "Base/Units/UnitManager.h"

#include <cmath>
#include <map>

namespace Base {

Unit::Unit() : symbol(), factor(1.0), type(UnitType::None)
{
}

Unit::Unit(const String& unitSymbol, double unitFactor, UnitType unitType)
    : symbol(unitSymbol), factor(unitFactor), type(unitType)
{
}

bool Unit::operator<(const Unit& other) const
{
    if (type != other.type) {
        throw InvalidUnitTypeException();
    }
    return factor < other.factor;
}

bool Unit::operator==(const Unit& other) const
{
    return type == other.type && symbol == other.symbol;
}

String Unit::getLookupKey() const
{
    return m_fetched.load(std::memory_order_acquire) ? m_registeredKey : String();
}

UnitSet::UnitSet()
{
    insert(UnitHolder(UnitManager::getInstance().getUnit(L"_")));
}

UnitSet::UnitSet(const String& keys)
{
    insertKeys(keys, UnitManager::getInstance());
}

UnitSet::UnitSet(const String& keys, const UnitManager& manager)
{
    insertKeys(keys, manager);
}

void UnitSet::insertKeys(const String& keys, const UnitManager& manager)
{
    // A later unit with the same factor replaces an earlier one.
    std::map<double, Unit*> byFactor;
    for (const String& key : keys.tokenize(L',', false)) {
        try {
            Unit& unit = manager.getUnit(key);
            // Plain insertion into the set would keep the first of two equal factors. The map lets
            // the last one win, so "deg/Hz,°/Hz" leaves only the second.
            byFactor[unit.factor] = &unit;
        } catch (const UnitNotFoundException&) {
            BASE_TRACE(Base::getPackageName(), Base::Error, L"Unit >" << key << L"< cannot be found. Not inserted!");
        }
    }
    for (const auto& entry : byFactor) {
        insert(UnitHolder(*entry.second));
    }
}

Unit& UnitSet::getPreferredUnit(double value) const
{
    if (empty()) {
        throw InvalidUnitSetException();
    }
    const double magnitude = std::fabs(value);
    const_iterator preferred = begin();
    // With mV, V and kV, -25 has magnitude 25, which reaches 0.001 and 1 but not 1000, so V is
    // taken. 1e-5 reaches none and keeps the first, mV.
    for (const_iterator it = begin(); it != end() && magnitude >= it->getUnit().factor; ++it) {
        preferred = it;
    }
    return preferred->getUnit();
}

}  // namespace Base
