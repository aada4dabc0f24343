#ifndef BASE_RELAXPROCESSOR_H
#define BASE_RELAXPROCESSOR_H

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

}  // namespace Base

#endif
