#ifndef BASE_WAITCONDITION_H
#define BASE_WAITCONDITION_H

#include <memory>

namespace Base {

class Mutex;
class WaitConditionPrivate;

// A condition variable. The waits that take a caller's Mutex release one level of it and
// return WITHOUT it: callers lock it again before looking at the shared state. A wake given
// after changing that state under the Mutex is never lost.
class WaitCondition {
public:
    WaitCondition();
    ~WaitCondition();

    WaitCondition(const WaitCondition&) = delete;
    WaitCondition& operator=(const WaitCondition&) = delete;

    bool wait();
    bool wait(int ms);
    bool wait(Mutex& mutex);
    bool wait(Mutex& mutex, int ms);
    void wakeOne();
    void wakeAll();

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
