#ifndef BASE_LOGPERIOD_H
#define BASE_LOGPERIOD_H

#include <climits>
#include <cstdint>

namespace Base {

// A configured period in seconds as the milliseconds of one wait: at least one second (a
// period of 0 or less would spin) and no more than an int can hold.
inline int getPeriodMilliseconds(int32_t seconds)
{
    if (seconds < 1) {
        return 1000;
    }
    return seconds > INT_MAX / 1000 ? INT_MAX / 1000 * 1000 : static_cast<int>(seconds) * 1000;
}

}  // namespace Base

#endif
