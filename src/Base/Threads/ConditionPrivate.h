#ifndef BASE_CONDITIONPRIVATE_H
#define BASE_CONDITIONPRIVATE_H

// Internal to the base library's conditions; not installed with the public headers.

#include <ace/Condition_Thread_Mutex.h>
#include <ace/Guard_T.h>
#include <ace/OS_NS_sys_time.h>
#include <ace/Thread_Mutex.h>
#include <ace/Time_Value.h>

#include "Base/Threads/RelaxProcessor.h"

namespace Base {

// A condition variable together with the internal lock it is bound to.
struct ConditionPair {
    ACE_Thread_Mutex lock;
    ACE_Condition_Thread_Mutex condition{lock};
};

// Holds a pair's lock for a wake-up. A waker often comes right after a waiter gave up the caller's
// lock, while the waiter still holds this one on its way into the wait, which gives it up at once: the
// waker tries it for a moment instead of sleeping on it and waiting for a wake-up of its own.
class WakeGuard {
public:
    explicit WakeGuard(ConditionPair& pair) : m_lock(pair.lock)
    {
        if (!tryLockSpinning([this] { return m_lock.tryacquire() == 0; })) {
            m_lock.acquire();
        }
    }
    ~WakeGuard() { m_lock.release(); }
    WakeGuard(const WakeGuard&) = delete;
    WakeGuard& operator=(const WakeGuard&) = delete;

private:
    ACE_Thread_Mutex& m_lock;
};

// The absolute time of day at which a wait of `ms` milliseconds from now ends.
inline ACE_Time_Value deadlineAfter(long long ms)
{
    if (ms < 0) {
        ms = 0;
    }
    return ACE_OS::gettimeofday() +
        ACE_Time_Value(static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000));
}

}  // namespace Base

#endif
