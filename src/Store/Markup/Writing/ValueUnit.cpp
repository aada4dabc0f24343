/*
 * Binds a name and unit, held by value, to three values that the caller must keep alive longer
 * than the record.
 */
#include "Store/Markup/Writing/ValueUnit.h"

#include <utility>

namespace Store {

ValueUnit::ValueUnit(Base::String name_, Base::Value& value_, Base::Value& minimum_, Base::Value& maximum_,
                     Base::String unit_)
    : name(std::move(name_)), value(value_), minimum(minimum_), maximum(maximum_), unit(std::move(unit_))
{
}

ValueUnit::ValueUnit(const ValueUnit& other) = default;

// Rebinds the three references to the other record's objects; the values referred to before are
// not overwritten.
ValueUnit& ValueUnit::operator=(const ValueUnit& other) = default;

ValueUnit::~ValueUnit() = default;

}  // namespace Store
