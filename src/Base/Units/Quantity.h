#ifndef BASE_UTILITIES_QUANTITY_H
#define BASE_UTILITIES_QUANTITY_H

#include "Base/Core/Monitorable.h"
#include "Base/Core/String.h"

namespace Base {

class Unit;
class UnitManager;

// A number together with the unit it is given in. The unit belongs to the unit manager.
class Quantity : public Monitorable {
public:
    // Value 0, no unit.
    Quantity();
    Quantity(double value, const Unit* unit);
    // The unit of the key, or the unit of key "--" when the key is not in the table.
    Quantity(double value, const String& key);
    // Value 0 in the unit of the key, resolved like the two-argument form.
    explicit Quantity(const String& key);
    Quantity(const Quantity&) = default;
    Quantity& operator=(const Quantity&) = default;
    ~Quantity() override = default;

    operator double() const { return value; }
    bool operator==(const Quantity& other) const;
    // Compares the values only.
    bool operator<(const Quantity& other) const { return value < other.value; }

    bool isValid() const { return unit != nullptr; }
    // The value divided by the unit's factor; InvalidQuanitityException without a unit or
    // when the division overflows.
    double getValueInUnit() const;
    String toString() const;
    void printToStream(std::wostream& stream) const override;

private:
    friend class UnitManager;

    double value;
    const Unit* unit;
};

// A minimum and a maximum quantity. An inverted range is reported by isValid, not refused.
class QuantityRange : public Monitorable {
public:
    QuantityRange() = default;
    QuantityRange(const Quantity& minimum, const Quantity& maximum);
    QuantityRange(const QuantityRange&) = default;
    QuantityRange& operator=(const QuantityRange&) = default;
    ~QuantityRange() override = default;

    bool operator==(const QuantityRange& other) const;
    // The minimum's value does not exceed the maximum's; units are not considered.
    bool isValid() const;
    void printToStream(std::wostream& stream) const override;

private:
    Quantity minimum;
    Quantity maximum;
};

}  // namespace Base

#endif
