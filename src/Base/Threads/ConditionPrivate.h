#ifndef BASE_CONDITIONPRIVATE_H
#define BASE_CONDITIONPRIVATE_H

// Internal to the base library's conditions; not installed with the public headers.

#include <ace/Condition_Thread_Mutex.h>
#include <ace/Guard_T.h>
#include <ace/OS_NS_sys_time.h>
#include <ace/Thread_Mutex.h>
#include <ace/Time_Value.h>

namespace Base {

// A condition variable together with the internal lock it is bound to.
struct ConditionPair {
    ACE_Thread_Mutex lock;
    ACE_Condition_Thread_Mutex condition{lock};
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
