/*
 * Converts energies to 32-bit sample indices; energyToIndex hands its quotient to roundToInt, and
 * both return INT32_MIN for positions out of range.
 */
#include "Base/ESpectroscopy/Rounding.h"

#include <cmath>
#include <limits>

namespace Base {

int32_t roundToInt(double x)
{
    const double rounded = std::floor(x + 0.5);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(rounded);
}

int32_t energyToIndex(double energy, double start, double step)
{
    const double distance = energy - start;
    // A zero or NaN step fails this strict test, so neither reaches the division.
    if (!(std::fabs(distance) / 2147483648.0 < std::fabs(step))) {
        return std::numeric_limits<int32_t>::min();
    }
    return roundToInt(distance / step);
}

double absValue(const double& x)
{
    return x > 0 ? x : -x;
}

}  // namespace Base
