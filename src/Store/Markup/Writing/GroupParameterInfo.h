#ifndef STORE_GROUPPARAMETERINFO_H
#define STORE_GROUPPARAMETERINFO_H

#include "Base/Core/String.h"

#include <cstdint>

namespace Store {

// What a parameter store knows of one parameter (or parameter array) of a group, as the parameter writer
// asks for it. Keyed by the parameter name in the store's collection of a group.
struct GroupParameterInfo {
    // The element instance the parameter belongs to.
    Base::String instanceName;
    // The Base::ValueType code of the value; not used for an array, whose elements are asked one by one.
    int valueType = 0;
    // Not used by the writer.
    int32_t reserved = 0;
    bool isArray = false;
    bool monitored = false;
    bool remoteMonitored = false;
};

}  // namespace Store

#endif
