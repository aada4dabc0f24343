#ifndef BASE_COMPONENTTYPES_H
#define BASE_COMPONENTTYPES_H

#include <cstdint>

namespace Base {

// The kinds of component. Measurement steps count from 2, control-flow kinds carry the
// marker 0x10000000 and grouping kinds 0x20000000. ComponentNone stands for a text that
// names no kind.
enum ComponentTypes : int32_t {
    ComponentNone = 0,
    ComponentSweep = 2,
    ComponentSnapshot = 3,
    ComponentStitch = 4,
    ComponentPBSet = 5,
    ComponentThreshold = 6,
    ComponentSimpleLoop = 0x10000002,
    ComponentWhileLoop = 0x10000003,
    ComponentForLoop = 0x10000004,
    ComponentCondition = 0x10000005,
    ComponentGroup = 0x20000002
};

}  // namespace Base

#endif
