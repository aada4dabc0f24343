#include "Base/Threads/Mutex.h"

#include "Base/Core/Exception.h"
#include "Base/Threads/RelaxProcessor.h"

#include <ace/Recursive_Thread_Mutex.h>
#include <ace/Thread_Mutex.h>

#include <variant>

namespace Base {

// Only the kind asked for is made: a mutex is one system lock, not two.
class MutexPrivate {
public:
    explicit MutexPrivate(bool recursive)
    {
        if (recursive) {
            m_mutex.emplace<ACE_Recursive_Thread_Mutex>();
        } else {
            m_mutex.emplace<ACE_Thread_Mutex>();
        }
    }

    void acquire()
    {
        if (auto* recursive = std::get_if<ACE_Recursive_Thread_Mutex>(&m_mutex)) {
            recursive->acquire();
        } else {
            std::get_if<ACE_Thread_Mutex>(&m_mutex)->acquire();
        }
    }

    bool tryAcquire()
    {
        if (auto* recursive = std::get_if<ACE_Recursive_Thread_Mutex>(&m_mutex)) {
            return recursive->tryacquire() == 0;
        }
        return std::get_if<ACE_Thread_Mutex>(&m_mutex)->tryacquire() == 0;
    }

    void release()
    {
        if (auto* recursive = std::get_if<ACE_Recursive_Thread_Mutex>(&m_mutex)) {
            recursive->release();
        } else {
            std::get_if<ACE_Thread_Mutex>(&m_mutex)->release();
        }
    }

private:
    std::variant<std::monostate, ACE_Recursive_Thread_Mutex, ACE_Thread_Mutex> m_mutex;
};

Mutex::Mutex(bool recursive) : m_private(std::make_unique<MutexPrivate>(recursive))
{
}

Mutex::~Mutex() = default;

void Mutex::lock()
{
    m_private->acquire();
    addToLockCount(1);
}

void Mutex::lockSpinning() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS
{
    if (!tryLockSpinning([this]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return trylock(); })) {
        lock();
    }
}

void Mutex::unlock()
{
    if (m_lockCount.load(std::memory_order_relaxed) <= 0) {
        // Nothing is held: the count stays, so that the next lock/unlock pair still releases
        // the lock (a count left negative would make that unlock throw and keep it held).
        throw Exception(L"Mutex lock count below zero");
    }
    addToLockCount(-1);
    m_private->release();
}

bool Mutex::trylock()
{
    if (!m_private->tryAcquire()) {
        return false;
    }
    addToLockCount(1);
    return true;
}

}  // namespace Base
