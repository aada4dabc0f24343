#ifndef STORE_KESTRELLE_EXPPARAMETER_H
#define STORE_KESTRELLE_EXPPARAMETER_H

#include "Base/Core/String.h"
#include "Base/Units/UnitType.h"
#include "Base/Values/Value.h"

#include <memory>

namespace Store {

// One experiment parameter: a named value with a unit type and an active flag. The unit text is
// not kept: getUnit gives the unit converter's symbol of the stored type. The value is a private
// copy. Removing a parameter from its tree only clears the active flag.
class ExpParameter {
public:
    ExpParameter(const Base::String& name, const Base::String& unit, const Base::Value* value);
    ExpParameter(const ExpParameter& other);
    ExpParameter& operator=(const ExpParameter& other);
    virtual ~ExpParameter();

    ExpParameter* clone() const;

    const Base::String& getName() const { return m_name; }
    Base::String getUnit() const;
    Base::UnitType getUnitType() const { return m_unitType; }
    // ValueNone when the parameter holds no value.
    Base::ValueType getType() const;
    const Base::Value* getValue() const { return m_value.get(); }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    // Takes a new unit and value; a changed unit or value type is written to the error log.
    // A value of the same type is assigned in place. The active flag stays as it is.
    void updateParameter(const Base::String& unit, const Base::Value* value);

    Base::String toString() const;

    bool operator==(const ExpParameter& other) const;
    bool operator!=(const ExpParameter& other) const { return !(*this == other); }
    // Orders by the name before the last '.', then by the index behind it (read through
    // Base::Integer, which throws for an index that is no integer).
    bool operator<(const ExpParameter& other) const;

private:
    Base::String m_name;
    Base::UnitType m_unitType;
    std::unique_ptr<Base::Value> m_value;
    bool m_active = true;
};

}  // namespace Store

#endif
