/*
 * Rounds to the nearest int32_t with halves going up, so 2.5 gives 3 and -2.5 gives -2.
 */
#include "Base/Utilities/Rounding.h"

#include <cmath>
#include <limits>

namespace Base {

int32_t roundToInt(double x) {
    const double rounded = std::floor(x + 0.5);
    // Written as a negated range test so that not-a-number, which fails every comparison, also
    // gives the minimum value.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(rounded);
}

}  // namespace Base
