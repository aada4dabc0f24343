#ifndef STORE_CHUNKCLOCK_H
#define STORE_CHUNKCLOCK_H

#include <cstdint>

namespace Store {

// The time source of the writing side: chunk time stamps, daily result folders. It follows the
// system clock unless fixed, which tests and the sample-data tool do so that the same input
// gives the same files on every run.
int64_t getChunkClockTime();
void setFixedChunkClockTime(int64_t secondsSince1970);
void releaseChunkClock();

}  // namespace Store

#endif
