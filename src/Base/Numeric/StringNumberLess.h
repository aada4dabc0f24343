#ifndef BASE_STRINGNUMBERLESS_H
#define BASE_STRINGNUMBERLESS_H

#include "Base/Core/String.h"

namespace Base {

// Orders names so that a leading number compares numerically ("2" before "10"); texts with
// equal numbers order by the rest, and a text that starts with anything else compares as
// plain text. Digit runs beyond the int range count as the largest int.
struct stringNumberLess {
    bool operator()(const String& a, const String& b) const;
};

}  // namespace Base

#endif
