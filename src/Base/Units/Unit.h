#ifndef BASE_UTILITIES_UNIT_H
#define BASE_UTILITIES_UNIT_H

#include "Base/Core/String.h"
#include "Base/Units/UnitType.h"

#include <atomic>
#include <set>

namespace Base {

class UnitManager;

// One concrete unit of the unit table. Units are created and owned by the unit manager and
// live until the end of the process; everybody else holds references or pointers.
class Unit {
public:
    virtual ~Unit() = default;

    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // Only units of the same type can be ordered; otherwise InvalidUnitTypeException.
    bool operator<(const Unit& other) const;
    // Same symbol and type; the factor is not compared.
    bool operator==(const Unit& other) const;

    // The table key under which the unit was last fetched with UnitManager::getUnit; empty
    // until then.
    String getLookupKey() const;

    const String symbol;
    const double factor;
    const UnitType type;

private:
    friend class UnitManager;

    Unit();
    Unit(const String& symbol, double factor, UnitType type);

    // Every key of the table has a unit of its own, so the key a unit is fetched under is
    // always the key it was registered under. It is stored once at registration and only a
    // flag changes on lookup, which keeps concurrent lookups free of locks and data races.
    String m_registeredKey;
    mutable std::atomic<bool> m_fetched{false};
};

// Refers to a unit it does not own; orders by the units' factors.
class UnitHolder {
public:
    UnitHolder(Unit& unit) : m_unit(&unit) { }
    UnitHolder(const UnitHolder&) = default;
    UnitHolder& operator=(const UnitHolder&) = default;
    virtual ~UnitHolder() = default;

    bool operator<(const UnitHolder& other) const { return *m_unit < *other.m_unit; }
    Unit& getUnit() const { return *m_unit; }

private:
    Unit* m_unit;
};

// The preferred units of one type, in ascending order of factor, no two with the same factor.
class UnitSet : public std::set<UnitHolder> {
public:
    // Holds the unit of key "_".
    UnitSet();
    // Built from a comma-separated list of unit keys; unknown keys are left out.
    explicit UnitSet(const String& keys);
    UnitSet(const UnitSet&) = default;
    UnitSet& operator=(const UnitSet&) = default;
    virtual ~UnitSet() = default;

    // The largest unit whose factor does not exceed |value|, else the smallest unit.
    // InvalidUnitSetException for an empty set.
    Unit& getPreferredUnit(double value) const;

private:
    friend class UnitManager;

    // Resolves the keys against the given manager, which may still be under construction.
    UnitSet(const String& keys, const UnitManager& manager);
    void insertKeys(const String& keys, const UnitManager& manager);
};

}  // namespace Base

#endif
