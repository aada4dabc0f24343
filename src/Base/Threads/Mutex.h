#ifndef BASE_MUTEX_H
#define BASE_MUTEX_H

#include "Base/Threads/ThreadSafety.h"

#include <atomic>
#include <cstdint>
#include <memory>

// Lock order of Base. A lock may be taken while locks of the levels above it are held, never
// one of a level above while one below is held; locks of one level are not held together unless
// named. No listener, callback or handler of a caller is called while one of these is held, except
// the log handlers, which the dispatch calls as the last step (and which take only their own lock).
//
//   1. Bus: MessageHandler::m_queueMutex (held while the pool starts and names the distribution
//      thread), then MessageHandler::m_subscriptionMutex, then MessageHandler::m_callMutex (never
//      the other way); MessageBoxManager::m_registryMutex. Inboxes are called with none held.
//   2. Thread pool: ThreadPool::m_poolLock (lane table and thread names; it is let go before a lane
//      is used or ended), then ThreadLane::m_laneLock, then ThreadLane::m_freeLock (the lane lock
//      first wherever both are held; the free wait gives the lane lock up), then
//      ThreadPoolThread::m_stateLock (a thread that becomes ready takes a waiting request, or the
//      oldest queued runnable, with the free lock held; a queued runnable's callback is called with
//      none of these held). CallbackTimer::m_lifeLock, then m_intervalLock.
//   3. Values: ParameterImpl::m_mutex, ParameterArrayImpl::m_mutex (recursive, one object at a time).
//   4. Log manager: LogManager::m_mutex (handlers, user log files) and LogManager::m_cacheFillMutex
//      (a level-cache miss), each of which may read the configuration.
//   5. Configuration::m_mutex (recursive: its first-use build may log, and a log line that misses the
//      level cache on that thread reads a setting again through level 4 and back into it), then the
//      registry's and the backends' locks (Registry::m_mutex, RegistryConfiguration::m_mutex).
//   6. Log dispatch: LogManager::m_stateLock (the published handler list), the level caches'
//      m_writeLock, the rotation lock of DefaultLogHandler, then DefaultLogHandler::m_mutex (then
//      its m_flightMutex, where it waits for the lines written without it), HeartBeat::m_mutex,
//      LogFileWatchDog::m_mutex. Every level above may log, so these come last but for level 7.
//   7. Leaves: ObservedSubject's list lock (held only for its own bookkeeping, never while a listener
//      runs), the locks of the conditions (WaitCondition, SyncCondition) and Disk::m_mutex.
// The store's locks (Store/Kestrelle/LoadManager.h) all come before these.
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
    // As lock, but tries the mutex for some tens of microseconds before it waits: for a lock that many
    // threads hold for a moment each, where a wait that sleeps and the wake-up of the sleeper cost
    // more than the moment.
    void lockSpinning() KESTRELLE_ACQUIRE();
    // Throws Base::Exception "Mutex lock count below zero" on an unlock without a lock.
    void unlock() KESTRELLE_RELEASE();
    bool trylock() KESTRELLE_TRY_ACQUIRE(true);

private:
    // Changed only by the thread that holds the lock, so a load and a store do: no locked
    // read-modify-write on every lock and unlock.
    void addToLockCount(int32_t step)
    {
        m_lockCount.store(m_lockCount.load(std::memory_order_relaxed) + step, std::memory_order_relaxed);
    }

    std::unique_ptr<MutexPrivate> m_private;
    // Atomic so that a stray unlock by another thread is no data race.
    std::atomic<int32_t> m_lockCount{0};
};

// How a wrapper takes its mutex: with Mutex::lock or with Mutex::lockSpinning.
enum class LockTaking { Waiting, Spinning };

// Holds a Mutex for the lifetime of the object.
class KESTRELLE_SCOPED_CAPABILITY MutexWrapper {
public:
    explicit MutexWrapper(Mutex& mutex, LockTaking taking = LockTaking::Waiting) KESTRELLE_ACQUIRE(mutex)
        : m_mutex(mutex)
    {
        if (taking == LockTaking::Spinning) {
            m_mutex.lockSpinning();
        } else {
            m_mutex.lock();
        }
    }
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
