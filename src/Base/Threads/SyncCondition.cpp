/*
 * Wraps a lock and condition pair for waiting and waking, with SyncCondition forwarding to
 * NativeSyncCondition, whose waits test no state, so a caller checks its own after waking.
 */
#include "Base/Threads/SyncCondition.h"

#include "Base/Threads/ConditionPrivate.h"
#include "Base/Threads/Mutex.h"

namespace Base {

NativeSyncCondition::NativeSyncCondition() : m_pair(std::make_unique<ConditionPair>())
{
}

// ConditionPair declares the condition after the lock, so it is destroyed first.
NativeSyncCondition::~NativeSyncCondition() = default;

void NativeSyncCondition::wait()
{
    ACE_Guard<ACE_Thread_Mutex> guard(m_pair->lock);
    m_pair->condition.wait();
}

void NativeSyncCondition::wait(Mutex& mutex)
{
    ACE_Guard<ACE_Thread_Mutex> guard(m_pair->lock);
    // Unlocked only once the pair's lock is held, so this thread holds one of the two until it
    // sleeps. The mutex is not taken again on return.
    mutex.unlock();
    m_pair->condition.wait();
}

bool NativeSyncCondition::wait(unsigned int limit)
{
    ACE_Guard<ACE_Thread_Mutex> guard(m_pair->lock);
    // Widened before multiplying: 5,000,000 seconds become 5,000,000,000, which 32 bits cannot
    // hold.
    const ACE_Time_Value deadline = deadlineAfter(static_cast<long long>(limit) * 1000);
    return m_pair->condition.wait(&deadline) == 0;
}

void NativeSyncCondition::signal()
{
    WakeGuard guard(*m_pair);
    m_pair->condition.signal();
}

void NativeSyncCondition::broadcast()
{
    WakeGuard guard(*m_pair);
    m_pair->condition.broadcast();
}

SyncCondition::SyncCondition() : m_native(std::make_unique<NativeSyncCondition>())
{
}

SyncCondition::~SyncCondition() = default;

}  // namespace Base
