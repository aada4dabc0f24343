#ifndef BASE_NATIVETHREAD_H
#define BASE_NATIVETHREAD_H

#include <ace/Thread_Mutex.h>
#include <ace/os_include/os_pthread.h>

#include <atomic>
#include <cstdint>

namespace Base {

class RawThread;

// The native thread behind a RawThread.
class NativeThread {
public:
    explicit NativeThread(RawThread* owner);
    ~NativeThread();

    NativeThread(const NativeThread&) = delete;
    NativeThread& operator=(const NativeThread&) = delete;

    // Throws RawThreadException "Thread is already running" or "Spawning of ACE thread failed".
    void start();
    bool running() const;
    bool wait();
    // Threads cannot be suspended from outside on this platform: both report failure.
    bool suspend();
    bool resume();
    // Never cancels: forced unwinding through the system's catch-all handlers would abort the
    // process. Callers rely on the join that follows.
    void cancel();
    static void yield();
    static void* spawn(void* argument);

    static const int m_nativePriorities[7];

private:
    int getNativePriority() const;
    unsigned int getStackSize() const;

    RawThread* m_owner;
    std::atomic<uint64_t> m_threadId{0};
    // Set before the thread is created, cleared by the thread at its end, so that a thread
    // that ends at once is never reported as running afterwards.
    std::atomic<bool> m_running{false};
    ACE_hthread_t m_handle{};
    bool m_joinable = false;
    ACE_Thread_Mutex m_joinLock;
};

}  // namespace Base

#endif
