#ifndef BASE_DEVICEINFO_H
#define BASE_DEVICEINFO_H

#include "Base/Core/String.h"
#include "Base/Values/RawValue.h"

#include <cstdint>

namespace Base {

// A plain record describing a device; nothing in the system interprets its fields.
struct DeviceInfo {
    String name;
    int32_t number1 = 0;
    int32_t number2 = 0;
    int32_t number3 = 0;
    RawValue raw1;
    RawValue raw2;
    RawValue raw3;
};

}  // namespace Base

#endif
