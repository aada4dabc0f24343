#ifndef BASE_UTILITIES_ROUNDING_H
#define BASE_UTILITIES_ROUNDING_H

#include <cstdint>

namespace Base {

// Turns an energy-derived position into a data index: floor(x + 0.5), so halves round up
// (2.5 gives 3, -2.5 gives -2). A value that no 32-bit integer holds (NaN included) gives
// INT32_MIN, the "integer indefinite" of a hardware conversion, and never undefined behaviour.
int32_t roundToInt(double x);

// The data index of an energy on an axis whose sample k lies at start + k * step:
// roundToInt((energy - start) / step). A position that no int holds (or NaN) gives INT32_MIN,
// found without a division that could overflow.
int32_t energyToIndex(double energy, double start, double step);

// x when x > 0, else -x: the magnitude of an axis end; -0.0 gives 0.0, 0.0 gives -0.0 and a NaN
// stays a NaN.
double absValue(const double& x);

}  // namespace Base

#endif
