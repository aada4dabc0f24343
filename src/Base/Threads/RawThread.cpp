/*
 * Runs a runnable, or the object's own run, on a joinable ACE thread and tracks when that thread
 * starts and ends. RawThread makes its NativeThread at the first start and forwards to it; before
 * that, wait returns true while suspend, resume, cancel and running return false. The new thread
 * enters through the static spawn, which calls back into the owner's execute.
 */
#include "Base/Threads/RawThread.h"

#include "Base/Threads/NativeThread.h"

#include <ace/Guard_T.h>
#include <ace/Thread.h>

#include <pthread.h>

namespace Base {

const int NativeThread::m_nativePriorities[7] = {-15, -2, -1, 0, 1, 2, 15};

NativeThread::NativeThread(RawThread* owner) : m_owner(owner)
{
}

NativeThread::~NativeThread()
{
    // A thread nobody joined would keep its resources after its end.
    ACE_Guard<ACE_Thread_Mutex> guard(m_joinLock);
    if (m_joinable) {
        ::pthread_detach(m_handle);
    }
}

void NativeThread::start()
{
    if (m_threadId.load() != 0 || m_running.load()) {
        throw RawThreadException(RawThreadException::AlreadyRunning, String("Thread is already running", true));
    }
    // Priorities need privileges on this platform; the level is kept but not applied.
    (void)getNativePriority();
    ACE_thread_t id{};
    ACE_hthread_t handle{};
    m_running.store(true);
    const int result = ACE_Thread::spawn(&NativeThread::spawn, this, THR_NEW_LWP | THR_JOINABLE, &id, &handle,
                                         ACE_DEFAULT_THREAD_PRIORITY, nullptr, getStackSize());
    if (result != 0) {
        // No thread exists to clear the flag, so it is taken back here; otherwise running would
        // stay true.
        m_running.store(false);
        throw RawThreadException(RawThreadException::SpawnFailed, String("Spawning of ACE thread failed", true));
    }
    // The thread may already have ended by now; being joinable, its handle stays valid until wait
    // joins it or the destructor detaches it.
    ACE_Guard<ACE_Thread_Mutex> guard(m_joinLock);
    m_handle = handle;
    m_joinable = true;
}

void* NativeThread::spawn(void* argument)
{
    auto* self = static_cast<NativeThread*>(argument);
    self->m_threadId.store(static_cast<uint64_t>(ACE_Thread::self()));
    self->m_owner->execute();
    // The id goes first, so whoever sees running turn false finds the id already 0.
    self->m_threadId.store(0);
    self->m_running.store(false);
    return nullptr;
}

bool NativeThread::running() const
{
    return m_running.load();
}

bool NativeThread::wait()
{
    ACE_Guard<ACE_Thread_Mutex> guard(m_joinLock);
    if (!m_joinable) {
        return true;
    }
    // Cleared before the join, as a thread may be joined only once. The lock stays held, so a
    // second caller blocks until the first join ends and then gets true.
    m_joinable = false;
    return ACE_Thread::join(m_handle) == 0;
}

bool NativeThread::suspend()
{
    return false;
}

bool NativeThread::resume()
{
    return false;
}

void NativeThread::cancel()
{
}

void NativeThread::yield()
{
    ACE_Thread::yield();
}

int NativeThread::getNativePriority() const
{
    const int level = m_owner->getPriority();
    // Level 3 gives 0 and level 5 gives 2; a level outside the table, such as 7, gives 0.
    return (level >= 0 && level <= 6) ? m_nativePriorities[level] : 0;
}

unsigned int NativeThread::getStackSize() const
{
    return m_owner->getStackSize();
}

RawThread::RawThread(Runnable* runnable, Priority priority, StackSize stackSize)
    : m_runnable(runnable), m_priority(priority), m_stackSize(stackSize)
{
}

RawThread::~RawThread() = default;

void RawThread::start()
{
    // A second start is silently ignored, even after the thread has ended.
    if (m_nativeThread) {
        return;
    }
    m_nativeThread = std::make_unique<NativeThread>(this);
    m_nativeThread->start();
}

bool RawThread::wait()
{
    return m_nativeThread ? m_nativeThread->wait() : true;
}

bool RawThread::suspend()
{
    return m_nativeThread ? m_nativeThread->suspend() : false;
}

bool RawThread::resume()
{
    return m_nativeThread ? m_nativeThread->resume() : false;
}

bool RawThread::running()
{
    return m_nativeThread ? m_nativeThread->running() : false;
}

void RawThread::yield()
{
    NativeThread::yield();
}

bool RawThread::cancel()
{
    if (!m_nativeThread) {
        return false;
    }
    m_nativeThread->cancel();
    return true;
}

void RawThread::execute()
{
    if (m_runnable) {
        m_runnable->run();
    } else {
        run();
    }
}

}  // namespace Base
