#ifndef BASE_MUTEX_H
#define BASE_MUTEX_H

#include "Base/Threads/ThreadSafety.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Base {

class MutexPrivate;
class WaitCondition;
class NativeSyncCondition;

// The system's lock. Recursive unless built with false; each lock() needs one unlock().
class KESTRELLE_CAPABILITY("mutex") Mutex {
public:
    explicit Mutex(bool recursive = true);
    ~Mutex();

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() KESTRELLE_ACQUIRE();
    // Throws Base::Exception "Mutex lock count below zero" on an unlock without a lock.
    void unlock() KESTRELLE_RELEASE();
    bool trylock() KESTRELLE_TRY_ACQUIRE(true);

private:
    std::unique_ptr<MutexPrivate> m_private;
    // Touched only by the owner; atomic so that a stray unlock by another thread is no data race.
    std::atomic<int32_t> m_lockCount{0};
};

// Holds a Mutex for the lifetime of the object.
class KESTRELLE_SCOPED_CAPABILITY MutexWrapper {
public:
    explicit MutexWrapper(Mutex& mutex) KESTRELLE_ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~MutexWrapper() KESTRELLE_RELEASE() { m_mutex.unlock(); }

    MutexWrapper(const MutexWrapper&) = delete;
    MutexWrapper& operator=(const MutexWrapper&) = delete;

private:
    Mutex& m_mutex;
};

// Holds a Mutex for its scope like MutexWrapper, but can give it up and take it again in
// between; it releases the mutex at the end only while it holds it. The conditions' waitUntil
// take it, so that the mutex is held again whenever a wait returns or an exception leaves it.
class KESTRELLE_SCOPED_CAPABILITY MutexLocker {
public:
    explicit MutexLocker(Mutex& mutex) KESTRELLE_ACQUIRE(mutex) : m_mutex(mutex) { lock(); }
    ~MutexLocker() KESTRELLE_RELEASE() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS
    {
        if (m_owns) {
            m_mutex.unlock();
        }
    }

    MutexLocker(const MutexLocker&) = delete;
    MutexLocker& operator=(const MutexLocker&) = delete;

    void lock() KESTRELLE_ACQUIRE() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS
    {
        m_mutex.lock();
        m_owns = true;
    }
    void unlock() KESTRELLE_RELEASE() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS
    {
        m_owns = false;
        m_mutex.unlock();
    }
    bool ownsLock() const { return m_owns; }

    // Runs `wait(mutex)`, a wait that gives the held mutex up and returns without it (as
    // WaitCondition::wait(Mutex&) does), then takes the mutex again. Should the wait throw,
    // the mutex is not held and the locker knows it.
    template <class Wait> auto relockAfter(Wait wait) KESTRELLE_NO_THREAD_SAFETY_ANALYSIS
    {
        m_owns = false;
        const auto result = wait(m_mutex);
        lock();
        return result;
    }

private:
    Mutex& m_mutex;
    bool m_owns = false;
};

}  // namespace Base

#endif
