#ifndef BASE_UTILITIES_UNITTYPE_H
#define BASE_UTILITIES_UNITTYPE_H

#include "Base/Core/String.h"

#include <cstdint>

namespace Base {

// The physical unit types. The numeric values are stored in parameters and passed between
// deliverables, so they never change. Scoped, because names such as None and Second would
// otherwise collide with other enumerations of the base library.
enum class UnitType : int32_t {
    ArbitraryUnit = 0,
    Ampere = 1,
    Count = 2,
    CountPerSecond = 3,
    Decibel = 4,
    Degree = 5,
    DegreePerHertz = 6,
    ElectronVolt = 7,
    Hertz = 8,
    Kelvin = 9,
    Meter = 10,
    MeterPerSecond = 11,
    MeterPerVolt = 12,
    Newton = 13,
    NewtonPerMeter = 14,
    NewtonPerVolt = 15,
    Percent = 16,
    Second = 17,
    Volt = 18,
    VoltPerSecond = 19,
    Watt = 20,
    None = 21
};

// Translates between unit types and the texts people and result files use for them.
// Unknown texts and values become None with a warning; nothing here throws.
class UnitTypeConverter {
public:
    UnitTypeConverter() = default;
    UnitTypeConverter(const UnitTypeConverter&) = default;
    UnitTypeConverter& operator=(const UnitTypeConverter&) = default;
    virtual ~UnitTypeConverter() = default;

    UnitType getUnitType(String text) const;
    String getUnitName(UnitType type) const;
    String getUnitSymbol(UnitType type) const;
    String getUnitSymbol(String text) const;
};

}  // namespace Base

#endif
