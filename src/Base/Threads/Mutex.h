#ifndef BASE_MUTEX_H
#define BASE_MUTEX_H

#include <atomic>
#include <cstdint>
#include <memory>

namespace Base {

class MutexPrivate;
class WaitCondition;
class NativeSyncCondition;

// The system's lock. Recursive unless built with false; each lock() needs one unlock().
class Mutex {
public:
    explicit Mutex(bool recursive = true);
    ~Mutex();

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    // Throws Base::Exception "Mutex lock count below zero" on an unlock without a lock.
    void unlock();
    bool trylock();

private:
    std::unique_ptr<MutexPrivate> m_private;
    // Touched only by the owner; atomic so that a stray unlock by another thread is no data race.
    std::atomic<int32_t> m_lockCount{0};
};

// Holds a Mutex for the lifetime of the object.
class MutexWrapper {
public:
    explicit MutexWrapper(Mutex& mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~MutexWrapper() { m_mutex.unlock(); }

    MutexWrapper(const MutexWrapper&) = delete;
    MutexWrapper& operator=(const MutexWrapper&) = delete;

private:
    Mutex& m_mutex;
};

}  // namespace Base

#endif
