#ifndef BASE_ARRAYSHAPE_H
#define BASE_ARRAYSHAPE_H

// Internal to the base library's multi-dimensional array values; not installed with the
// public headers.

#include "Base/Values/Value.h"

#include <cstdint>
#include <vector>

namespace Base {

// The product of the extents, refused with a ValueException naming the type when it exceeds
// what the array can count.
uint64_t arrayTotalSize(const std::vector<unsigned int>& dimensions, uint64_t limit, const String& type);

// "<code>: <total> total size, <count> dimensions (<extent>,<extent>,...)".
String arrayShapeText(ValueType code, uint64_t totalSize, const std::vector<unsigned int>& dimensions);

}  // namespace Base

#endif
