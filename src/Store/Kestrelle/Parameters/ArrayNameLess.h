#ifndef STORE_KESTRELLE_ARRAYNAMELESS_H
#define STORE_KESTRELLE_ARRAYNAMELESS_H

#include "Base/Core/String.h"

namespace Store {

// Natural order of parameter names, so that array elements sort by index: Gain, Gain.2, Gain.10.
// Digit runs met at the same place in both names compare as numbers of any length (leading zeros
// do not count, so X.1 and X.01 are one key); every other character compares by code; a name that
// ends first orders first.
struct ArrayNameLess {
    bool operator()(const Base::String& left, const Base::String& right) const;
};

}  // namespace Store

#endif
