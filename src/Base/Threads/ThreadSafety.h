#ifndef BASE_THREADSAFETY_H
#define BASE_THREADSAFETY_H

// Clang's thread-safety analysis (-Wthread-safety) checks at compile time that a member marked
// KESTRELLE_GUARDED_BY(m) is touched only with m held. Under other compilers the macros expand to
// nothing, so the annotations cost nothing there.
#if defined(__clang__)
#define KESTRELLE_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define KESTRELLE_THREAD_ANNOTATION(x)
#endif

#define KESTRELLE_CAPABILITY(x) KESTRELLE_THREAD_ANNOTATION(capability(x))
#define KESTRELLE_SCOPED_CAPABILITY KESTRELLE_THREAD_ANNOTATION(scoped_lockable)
#define KESTRELLE_GUARDED_BY(x) KESTRELLE_THREAD_ANNOTATION(guarded_by(x))
#define KESTRELLE_PT_GUARDED_BY(x) KESTRELLE_THREAD_ANNOTATION(pt_guarded_by(x))
#define KESTRELLE_ACQUIRED_BEFORE(...) KESTRELLE_THREAD_ANNOTATION(acquired_before(__VA_ARGS__))
#define KESTRELLE_ACQUIRED_AFTER(...) KESTRELLE_THREAD_ANNOTATION(acquired_after(__VA_ARGS__))
#define KESTRELLE_REQUIRES(...) KESTRELLE_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define KESTRELLE_EXCLUDES(...) KESTRELLE_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define KESTRELLE_ACQUIRE(...) KESTRELLE_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define KESTRELLE_RELEASE(...) KESTRELLE_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define KESTRELLE_TRY_ACQUIRE(...) KESTRELLE_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define KESTRELLE_RETURN_CAPABILITY(x) KESTRELLE_THREAD_ANNOTATION(lock_returned(x))
#define KESTRELLE_NO_THREAD_SAFETY_ANALYSIS KESTRELLE_THREAD_ANNOTATION(no_thread_safety_analysis)

#include <mutex>

namespace Base {

// std::mutex as the analysis sees it: libstdc++ does not annotate its own, so members guarded by a
// plain standard mutex use this one (same size, same behaviour) together with StdLock.
class KESTRELLE_CAPABILITY("mutex") StdMutex {
public:
    void lock() KESTRELLE_ACQUIRE() { m_mutex.lock(); }
    void unlock() KESTRELLE_RELEASE() { m_mutex.unlock(); }
    bool try_lock() KESTRELLE_TRY_ACQUIRE(true) { return m_mutex.try_lock(); }

    // For the condition variables that wait on it.
    std::mutex& native() { return m_mutex; }

private:
    std::mutex m_mutex;
};

// Holds a StdMutex for its scope.
class KESTRELLE_SCOPED_CAPABILITY StdLock {
public:
    explicit StdLock(StdMutex& mutex) KESTRELLE_ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~StdLock() KESTRELLE_RELEASE() { m_mutex.unlock(); }

    StdLock(const StdLock&) = delete;
    StdLock& operator=(const StdLock&) = delete;

private:
    StdMutex& m_mutex;
};

}  // namespace Base

#endif
