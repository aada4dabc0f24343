#include "Base/Threads/Mutex.h"

#include "Base/Core/Exception.h"
#include "Base/Threads/RelaxProcessor.h"

#include <ace/Recursive_Thread_Mutex.h>
#include <ace/Thread_Mutex.h>

namespace Base {

namespace {

// Some 5 us of tries where a pause takes about 25 ns (the x86-64 processors measured): longer than
// a line's write to the log, far shorter than a sleep and a wake-up.
constexpr int spinningTries = 200;

}  // namespace

class MutexPrivate {
public:
    explicit MutexPrivate(bool recursive) : m_recursive(recursive) { }

    void acquire()
    {
        if (m_recursive) {
            m_recursiveMutex.acquire();
        } else {
            m_plainMutex.acquire();
        }
    }

    bool tryAcquire() { return (m_recursive ? m_recursiveMutex.tryacquire() : m_plainMutex.tryacquire()) == 0; }

    void release()
    {
        if (m_recursive) {
            m_recursiveMutex.release();
        } else {
            m_plainMutex.release();
        }
    }

private:
    ACE_Recursive_Thread_Mutex m_recursiveMutex;
    ACE_Thread_Mutex m_plainMutex;
    const bool m_recursive;
};

Mutex::Mutex(bool recursive) : m_private(std::make_unique<MutexPrivate>(recursive))
{
}

Mutex::~Mutex() = default;

void Mutex::lock()
{
    m_private->acquire();
    m_lockCount.fetch_add(1, std::memory_order_relaxed);
}

void Mutex::lockSpinning()
{
    for (int attempt = 0; attempt < spinningTries; ++attempt) {
        if (trylock()) {
            return;
        }
        relaxProcessor();
    }
    lock();
}

void Mutex::unlock()
{
    if (m_lockCount.fetch_sub(1, std::memory_order_relaxed) <= 0) {
        // Nothing was held: undo the step so that the next lock/unlock pair still releases
        // the lock (a count left negative would make that unlock throw and keep it held).
        m_lockCount.fetch_add(1, std::memory_order_relaxed);
        throw Exception(L"Mutex lock count below zero");
    }
    m_private->release();
}

bool Mutex::trylock()
{
    if (!m_private->tryAcquire()) {
        return false;
    }
    m_lockCount.fetch_add(1, std::memory_order_relaxed);
    return true;
}

}  // namespace Base
