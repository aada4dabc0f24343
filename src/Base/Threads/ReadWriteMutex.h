#ifndef BASE_READWRITEMUTEX_H
#define BASE_READWRITEMUTEX_H

#include <ace/RW_Mutex.h>
#include <ace/Thread_Mutex.h>

#include <atomic>
#include <cstdint>

namespace Base {

// A reader/changer lock in which a change, once begun, holds off new readers. Two RW locks
// trade roles at each change: the changer takes the other lock first, makes it the read lock
// (so new readers wait) and then waits for the readers of the old one.
class ReadWriteMutex {
public:
    ReadWriteMutex();
    virtual ~ReadWriteMutex();

    ReadWriteMutex(const ReadWriteMutex&) = delete;
    ReadWriteMutex& operator=(const ReadWriteMutex&) = delete;

    // Give exactly the returned lock back to unread.
    ACE_RW_Mutex& read();
    void unread(ACE_RW_Mutex& lock);
    void change();
    void unchange();

private:
    ACE_RW_Mutex m_first;
    ACE_RW_Mutex m_second;
    std::atomic<ACE_RW_Mutex*> m_readLock;
    ACE_RW_Mutex* m_changeLock;  // guarded by m_changerLock
    // One change at a time: the roles may only be swapped by the single active changer.
    ACE_Thread_Mutex m_changerLock;
    std::atomic<int32_t> m_changeCounter{0};
};

class ReadWriteMutexReaderLock {
public:
    explicit ReadWriteMutexReaderLock(ReadWriteMutex& mutex) : m_mutex(mutex), m_lock(mutex.read()) { }
    ~ReadWriteMutexReaderLock() { m_mutex.unread(m_lock); }

    ReadWriteMutexReaderLock(const ReadWriteMutexReaderLock&) = delete;
    ReadWriteMutexReaderLock& operator=(const ReadWriteMutexReaderLock&) = delete;

private:
    ReadWriteMutex& m_mutex;
    ACE_RW_Mutex& m_lock;
};

class ReadWriteMutexChangerLock {
public:
    explicit ReadWriteMutexChangerLock(ReadWriteMutex& mutex) : m_mutex(mutex) { m_mutex.change(); }
    ~ReadWriteMutexChangerLock() { m_mutex.unchange(); }

    ReadWriteMutexChangerLock(const ReadWriteMutexChangerLock&) = delete;
    ReadWriteMutexChangerLock& operator=(const ReadWriteMutexChangerLock&) = delete;

private:
    ReadWriteMutex& m_mutex;
};

}  // namespace Base

#endif
