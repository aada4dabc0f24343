#ifndef STORE_VALUEUNIT_H
#define STORE_VALUEUNIT_H

#include "Base/Core/String.h"

#include <functional>

namespace Base {
class Value;
}

namespace Store {

// A named value with its limits and unit, as calibration parameter sets hand their conditions and
// parameters to the instrument writer. The three values are referred to, never copied or owned: copies of
// a record refer to the same value objects.
struct ValueUnit {
    ValueUnit(Base::String name, Base::Value& value, Base::Value& minimum, Base::Value& maximum, Base::String unit);
    ValueUnit(const ValueUnit& other);
    ValueUnit& operator=(const ValueUnit& other);
    virtual ~ValueUnit();

    Base::String name;
    std::reference_wrapper<Base::Value> value;
    std::reference_wrapper<Base::Value> minimum;
    std::reference_wrapper<Base::Value> maximum;
    Base::String unit;
};

}  // namespace Store

#endif
