/*
 * Lets many readers in at once but a changer only alone, by swapping the roles of two RW locks at
 * each change.
 */
#include "Base/Threads/ReadWriteMutex.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

namespace Base {

#define BASE_RWMUTEX_TRACE(text)                                                                                       \
    BASE_TRACE(getPackageName(), Success, L"ReadWriteMutex[" << static_cast<const void*>(this) << text)

ReadWriteMutex::ReadWriteMutex()
    : m_first(USYNC_THREAD), m_second(USYNC_THREAD), m_readLock(&m_first), m_changeLock(&m_second)
{
    BASE_RWMUTEX_TRACE(L"]::ReadWriteMutex");
}

ReadWriteMutex::~ReadWriteMutex()
{
    BASE_RWMUTEX_TRACE(L"]::~ReadWriteMutex");
}

ACE_RW_Mutex& ReadWriteMutex::read()
{
    BASE_RWMUTEX_TRACE(L"]::read set at change no " << m_changeCounter.load());
    ACE_RW_Mutex* lock = m_readLock.load();
    // A change may swap the roles after the load. The reader then gets the old lock before the
    // changer does, or waits for it until unchange.
    lock->acquire_read();
    return *lock;
}

void ReadWriteMutex::unread(ACE_RW_Mutex& lock)
{
    BASE_RWMUTEX_TRACE(L"]::read ended at change no " << m_changeCounter.load());
    lock.release();
}

void ReadWriteMutex::change()
{
    m_changerLock.acquire();
    BASE_RWMUTEX_TRACE(L"]::change set at change no " << m_changeCounter++);
    ACE_RW_Mutex* taken = m_changeLock;
    taken->acquire_write();
    m_changeLock = m_readLock.exchange(taken);
    // If m_first was the read lock, new readers now queue on m_second, and this waits for those
    // still on m_first.
    m_changeLock->acquire_write();
    BASE_RWMUTEX_TRACE(L"]::change started at change no " << m_changeCounter.load());
}

void ReadWriteMutex::unchange()
{
    BASE_RWMUTEX_TRACE(L"]::change ended at change no " << m_changeCounter.load());
    m_changeLock->release();
    m_readLock.load()->release();
    // Released last: a changer let in sooner could swap the pointers before both locks are
    // released.
    m_changerLock.release();
}

#undef BASE_RWMUTEX_TRACE

}  // namespace Base
