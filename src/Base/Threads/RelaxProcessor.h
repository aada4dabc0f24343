#ifndef BASE_RELAXPROCESSOR_H
#define BASE_RELAXPROCESSOR_H

#include <chrono>
#include <thread>

namespace Base {

// One round of a spin wait: tells the processor that this thread only waits, so that it spends
// less power and leaves more of the core to a sibling thread.
inline void relaxProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield" ::: "memory");
#else
    std::this_thread::yield();
#endif
}

// How long a lock that is held for moments is tried before its thread sleeps on it. A holder's
// moment (a log line's write, some 2.5 us) now and then stretches to tens of microseconds when it
// waits in the system, and on a virtual machine a sleeper may take from 30 us to half a millisecond to
// run again after its wake-up. Four chain readers that log their problem lines slept on the log's lock
// some 30 times a load of 10,000 bricklets after 5 us of tries, 5 times after 50 us.
constexpr std::chrono::microseconds spinningTime{50};

// Calls `tryLock` until it returns true or spinningTime has passed; whether it returned true.
template <class TryLock> bool tryLockSpinning(TryLock tryLock)
{
    if (tryLock()) {
        return true;
    }
    // Some 0.5 us of tries between two looks at the clock, where a pause takes about 25 ns.
    constexpr int triesPerLook = 16;
    const auto end = std::chrono::steady_clock::now() + spinningTime;
    do {
        for (int attempt = 0; attempt < triesPerLook; ++attempt) {
            relaxProcessor();
            if (tryLock()) {
                return true;
            }
        }
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

}  // namespace Base

#endif
