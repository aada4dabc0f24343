#ifndef BASE_SYNCCONDITION_H
#define BASE_SYNCCONDITION_H

#include "Base/Threads/Mutex.h"

#include <memory>

namespace Base {

struct ConditionPair;

// The condition the thread pool waits on; wait(Mutex&) behaves as WaitCondition's.
class NativeSyncCondition {
public:
    NativeSyncCondition();
    virtual ~NativeSyncCondition();

    NativeSyncCondition(const NativeSyncCondition&) = delete;
    NativeSyncCondition& operator=(const NativeSyncCondition&) = delete;

    void wait();
    void wait(Mutex& mutex) KESTRELLE_RELEASE(mutex);
    // `limit` is in whole seconds; false when it passed without a wake-up.
    bool wait(unsigned int limit);
    void signal();
    void broadcast();

private:
    std::unique_ptr<ConditionPair> m_pair;
};

class SyncCondition {
public:
    SyncCondition();
    virtual ~SyncCondition();

    SyncCondition(const SyncCondition&) = delete;
    SyncCondition& operator=(const SyncCondition&) = delete;

    void wait() { m_native->wait(); }
    void wait(Mutex& mutex) KESTRELLE_RELEASE(mutex) { m_native->wait(mutex); }
    bool wait(unsigned int limit) { return m_native->wait(limit); }
    void signal() { m_native->signal(); }
    void broadcast() { m_native->broadcast(); }

    // As WaitCondition::waitUntil: returns once `done()` holds, with the locker's mutex held.
    template <class Predicate> void waitUntil(MutexLocker& locker, Predicate done)
    {
        while (!done()) {
            locker.relockAfter([this](Mutex& mutex) KESTRELLE_NO_THREAD_SAFETY_ANALYSIS {
                m_native->wait(mutex);
                return true;
            });
        }
    }

private:
    std::unique_ptr<NativeSyncCondition> m_native;
};

}  // namespace Base

#endif
