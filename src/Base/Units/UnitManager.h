#ifndef BASE_UTILITIES_UNITMANAGER_H
#define BASE_UTILITIES_UNITMANAGER_H

#include "Base/Core/String.h"
#include "Base/Units/Quantity.h"
#include "Base/Units/Unit.h"
#include "Base/Units/UnitType.h"

#include <map>
#include <memory>
#include <vector>

namespace Base {

// The process-wide unit table: units by key, the preferred unit set of each type and the
// unit in which a zero of that type is shown. Built on first use; read-only afterwards.
class UnitManager {
public:
    static UnitManager& getInstance();

    UnitManager(const UnitManager&) = delete;
    UnitManager& operator=(const UnitManager&) = delete;
    virtual ~UnitManager();

    // Keys are case-sensitive and write micro as "u". UnitNotFoundException for the empty key
    // and for keys not in the table.
    Unit& getUnit(const String& key) const;
    // All keys in table order.
    std::vector<String> getKeys() const;

    // The value re-expressed in the preferred unit of its type. Unknown keys and types without
    // a unit set leave the value unchanged. MathException when the conversion overflows.
    Quantity getPreferredQuantity(double value, const String& key) const;
    // InvalidQuanitityException for a quantity without unit.
    Quantity getPreferredQuantity(Quantity quantity) const;
    const Unit& getPreferredUnit(double value, const String& key) const;
    double getPreferredValue(double value, const String& key) const;

    // Six significant digits, exponents written as " e6" or " e-5"; with the decimal-point flag
    // a whole number gets ".0".
    String getPreferredValueString(double value, const String& key, bool decimalPoint) const;
    String getPreferredValueString(int value, const String& key) const;
    // The preferred unit's symbol, or the key itself when that symbol is empty.
    String getPreferredUnitString(double value, const String& key) const;
    String getPreferredQuantityString(double value, const String& key, bool decimalPoint) const;
    String getPreferredQuantityString(int value, const String& key) const;

    // The power of ten of the value rounded down to a multiple of 3; 0 for 0.
    static int unitExponent3(double value);
    // The SI prefix of a power of ten from -24 to 24 ("u" for micro, "A" for 1e-10), else "".
    static String unitPrefix(int power);

private:
    UnitManager();

    void addUnit(const String& key, const String& symbol, double factor, UnitType type);
    void addUnitSet(UnitType type, const String& keys, const String& zeroUnitKey);
    // Like getUnit, but answers null for a key that is not in the table.
    Unit* findUnit(const String& key) const;

    static const int PREF_PRECISION = 6;

    std::map<String, std::unique_ptr<Unit>> units;
    std::map<UnitType, std::unique_ptr<UnitSet>> unitSets;
    std::map<UnitType, String> zeroUnitKeys;
};

}  // namespace Base

#endif
