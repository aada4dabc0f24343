#ifndef BASE_BLOCKCIPHERTABLES_H
#define BASE_BLOCKCIPHERTABLES_H

#include <cstdint>

namespace Base {

// Blowfish's published initial state: the fractional hexadecimal digits of pi.
extern const uint32_t blowfishInitialP[18];
extern const uint32_t blowfishInitialS[4][256];

}  // namespace Base

#endif
