#ifndef BASE_WAITCONDITION_H
#define BASE_WAITCONDITION_H

#include "Base/Threads/Mutex.h"

#include <chrono>
#include <memory>

namespace Base {

class WaitConditionPrivate;

// A condition variable. The waits that take a caller's Mutex release one level of it and
// return WITHOUT it: callers lock it again before looking at the shared state. A wake given
// after changing that state under the Mutex is never lost.
//
// waitUntil is the usual form: with the locker's mutex held once, it waits until `done()`
// holds, testing it under the mutex, and returns with the mutex held again:
//
//     MutexLocker lock(m_mutex);
//     m_condition.waitUntil(lock, [this] { return m_ready; });
class WaitCondition {
public:
    WaitCondition();
    ~WaitCondition();

    WaitCondition(const WaitCondition&) = delete;
    WaitCondition& operator=(const WaitCondition&) = delete;

    bool wait();
    bool wait(int ms);
    bool wait(Mutex& mutex) KESTRELLE_RELEASE(mutex);
    bool wait(Mutex& mutex, int ms) KESTRELLE_RELEASE(mutex);
    void wakeOne();
    void wakeAll();

    template <class Predicate> void waitUntil(MutexLocker& locker, Predicate done)
    {
        while (!done()) {
            locker.relockAfter([this](Mutex& mutex) KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return wait(mutex); });
        }
    }

    // The same, but for ms milliseconds at most in all: false when the time ran out while
    // `done()` still did not hold.
    template <class Predicate> bool waitUntil(MutexLocker& locker, int ms, Predicate done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) {
                return false;
            }
            locker.relockAfter([this, left](Mutex& mutex)
                                   KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return wait(mutex, static_cast<int>(left)); });
        }
        return true;
    }

private:
    std::unique_ptr<WaitConditionPrivate> m_private;
};

// A one-shot event: a wake before the wait stays pending; several pending wakes count once.
class SimpleWaitCondition {
public:
    SimpleWaitCondition();
    virtual ~SimpleWaitCondition();

    SimpleWaitCondition(const SimpleWaitCondition&) = delete;
    SimpleWaitCondition& operator=(const SimpleWaitCondition&) = delete;

    void wake();
    void wait();

private:
    std::unique_ptr<WaitConditionPrivate> m_private;
    bool m_woken = false;
};

}  // namespace Base

#endif
