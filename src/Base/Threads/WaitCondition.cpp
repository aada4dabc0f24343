/*
 * Blocks and wakes threads over a lock and condition pair built on ACE. WaitCondition keeps no
 * record of a wake, so one that comes while no thread waits is lost unless the state it announces
 * is tested under the caller's Mutex. SimpleWaitCondition adds a flag that keeps such a wake for
 * the next wait. A result of true says only that the wait ended without timeout or error, so
 * callers test their own state again.
 */
#include "Base/Threads/WaitCondition.h"

#include "Base/Threads/ConditionPrivate.h"
#include "Base/Threads/Mutex.h"

namespace Base {

class WaitConditionPrivate : public ConditionPair { };

WaitCondition::WaitCondition() : m_private(std::make_unique<WaitConditionPrivate>())
{
}

WaitCondition::~WaitCondition() = default;

bool WaitCondition::wait()
{
    ACE_Guard<ACE_Thread_Mutex> guard(m_private->lock);
    return m_private->condition.wait() == 0;
}

bool WaitCondition::wait(int ms)
{
    ACE_Guard<ACE_Thread_Mutex> guard(m_private->lock);
    const ACE_Time_Value deadline = deadlineAfter(ms);
    return m_private->condition.wait(&deadline) == 0;
}

bool WaitCondition::wait(Mutex& mutex)
{
    // The internal lock is taken before the caller's Mutex is given up, so a waker that
    // changes the state under that Mutex reaches the signal only once we are waiting.
    ACE_Guard<ACE_Thread_Mutex> guard(m_private->lock);
    mutex.unlock();
    return m_private->condition.wait() == 0;
}

bool WaitCondition::wait(Mutex& mutex, int ms)
{
    ACE_Guard<ACE_Thread_Mutex> guard(m_private->lock);
    const ACE_Time_Value deadline = deadlineAfter(ms);
    mutex.unlock();
    return m_private->condition.wait(&deadline) == 0;
}

void WaitCondition::wakeOne()
{
    WakeGuard guard(*m_private);
    m_private->condition.signal();
}

void WaitCondition::wakeAll()
{
    WakeGuard guard(*m_private);
    m_private->condition.broadcast();
}

SimpleWaitCondition::SimpleWaitCondition() : m_private(std::make_unique<WaitConditionPrivate>())
{
}

SimpleWaitCondition::~SimpleWaitCondition() = default;

void SimpleWaitCondition::wake()
{
    WakeGuard guard(*m_private);
    m_woken = true;
    m_private->condition.signal();
}

void SimpleWaitCondition::wait()
{
    ACE_Guard<ACE_Thread_Mutex> guard(m_private->lock);
    // The loop sends a thread that woke without a wake() back to waiting, and skips the wait when
    // the flag is already set.
    while (!m_woken) {
        m_private->condition.wait();
    }
    m_woken = false;
}

}  // namespace Base
