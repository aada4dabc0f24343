#ifndef BASE_THREADPOLICIES_H
#define BASE_THREADPOLICIES_H

#include "Base/Threads/Policy.h"
#include "Base/Threads/RawThread.h"

#include <cstdint>

namespace Base {

class ThreadLanePolicy {
public:
    virtual ~ThreadLanePolicy() = default;
    virtual ThreadLanePolicy* duplicate() const = 0;
    virtual void assign(const ThreadLanePolicy& other) = 0;
};

class ThreadPoolPolicy {
public:
    virtual ~ThreadPoolPolicy() = default;
    virtual ThreadPoolPolicy* duplicate() const = 0;
    virtual void assign(const ThreadPoolPolicy& other) = 0;
};

// The values are used by number: see ThreadLane for their meaning.
enum ThreadLaneActivation : int32_t {};  // 0 at creation, 1 at first request, else on demand
enum ThreadLaneExit : int32_t {};  // 0 exit, cancel and join; else exit and join
enum ThreadLaneDimension : int32_t {};  // threads started at activation
enum ThreadLaneExtensibility : int32_t {};  // most threads: d, d+d/10+1, d+d/2+1, 10d, 40d
enum ThreadLaneDischarge : int32_t {};  // 1 a request waits for a free thread; else it does not
enum ThreadPoolThreadLaneCreation : int32_t {};

using ThreadLaneActivationPolicy = Policy<ThreadLanePolicy, ThreadLaneActivation, ThreadLaneActivation(1)>;
using ThreadLaneExitPolicy = Policy<ThreadLanePolicy, ThreadLaneExit, ThreadLaneExit(0)>;
using ThreadLaneDimensionPolicy = Policy<ThreadLanePolicy, ThreadLaneDimension, ThreadLaneDimension(10)>;
using ThreadLanePriorityPolicy = Policy<ThreadLanePolicy, RawThread::Priority, RawThread::Priority(3)>;
using ThreadLaneStackSizePolicy = Policy<ThreadLanePolicy, RawThread::StackSize, RawThread::StackSize(0)>;
using ThreadLaneExtensibilityPolicy = Policy<ThreadLanePolicy, ThreadLaneExtensibility, ThreadLaneExtensibility(4)>;
using ThreadLaneDischargePolicy = Policy<ThreadLanePolicy, ThreadLaneDischarge, ThreadLaneDischarge(1)>;
using ThreadPoolThreadLaneCreationPolicy =
    Policy<ThreadPoolPolicy, ThreadPoolThreadLaneCreation, ThreadPoolThreadLaneCreation(0)>;

class ThreadLanePolicies : public Policies<ThreadLanePolicy> {
public:
    ~ThreadLanePolicies() override = default;
};

class ThreadPoolPolicies : public Policies<ThreadPoolPolicy> {
public:
    ~ThreadPoolPolicies() override = default;
};

// The most threads a lane of dimension d may have under an extensibility rule.
int32_t getMostThreads(int32_t dimension, int32_t extensibility);

}  // namespace Base

#endif
