/*
 * Serves the system time or a fixed one, chosen by an atomic flag that threads may switch while
 * others read.
 */
#include "Store/Chunkfile/Model/ChunkClock.h"

#include <atomic>
#include <ctime>

namespace Store {

namespace {

std::atomic<bool> clockFixed{false};
std::atomic<int64_t> fixedTime{0};

}  // namespace

int64_t getChunkClockTime()
{
    if (clockFixed.load(std::memory_order_acquire)) {
        return fixedTime.load(std::memory_order_relaxed);
    }
    return static_cast<int64_t>(::time(nullptr));
}

void setFixedChunkClockTime(int64_t secondsSince1970)
{
    // The time goes in before the flag: a reader whose acquire load sees the flag set then also
    // sees this time or a later one.
    fixedTime.store(secondsSince1970, std::memory_order_relaxed);
    clockFixed.store(true, std::memory_order_release);
}

void releaseChunkClock()
{
    clockFixed.store(false, std::memory_order_release);
}

}  // namespace Store
