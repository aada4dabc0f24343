#ifndef STORE_INSTRUMENT_H
#define STORE_INSTRUMENT_H

#include <cstdint>

namespace Store {

// The instrument of an instrument document. Only its enumerations are declared here; their attribute words
// are those of AttributeNameResolver.
class Instrument {
public:
    // The value kind of a device.
    enum Value : int32_t {
        ValueBoolean = 0,
        ValueDouble = 1,
        ValueInteger2 = 2,
        ValueUinteger2 = 3,
        ValueInteger3 = 4,
        ValueUinteger3 = 5,
        ValueInteger4 = 6,
        ValueUinteger4 = 7,
        ValueInteger8 = 8,
        ValueUinteger8 = 9,
        ValueInteger16 = 10,
        ValueUinteger16 = 11,
        ValueInteger20 = 12,
        ValueUinteger20 = 13,
        ValueInteger32 = 14,
        ValueUinteger32 = 15,
        ValueInteger64 = 16,
        ValueUinteger64 = 17,
        ValueString = 18,
        ValueRef = 19
    };
    // The direction of a foreign device.
    enum Direction : int32_t { DirectionInput = 0, DirectionOutput = 1, DirectionOutputNoRead = 2, DirectionNone = 3 };
};

}  // namespace Store

#endif
