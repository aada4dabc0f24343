/*
 * Executes a Thread's run on a thread taken from the pool. start hands the ThreadPrivate adapter
 * to the pool and keeps the wrapper it gets back. wait and running ask that wrapper and return
 * false before the first start.
 */
#include "Base/Threads/Thread.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Threads/Runnable.h"
#include "Base/Threads/ThreadPool.h"

#include <ace/Thread.h>

#include <chrono>
#include <thread>

namespace Base {

class ThreadPrivate : public Runnable {
public:
    explicit ThreadPrivate(Thread& owner) : m_owner(owner) { }

    void run() override { m_owner.run(); }

    Thread& m_owner;
    std::unique_ptr<ThreadPoolThreadWrapper> m_wrapper;
};

Thread::Thread() : m_private(std::make_unique<ThreadPrivate>(*this))
{
}

Thread::~Thread() = default;

void Thread::start()
{
    ThreadPoolThreadWrapper* wrapper = ThreadPool::getInstance().getThread(0, m_private.get(), true);
    if (!wrapper) {
        // Thrown before m_wrapper is touched, so a wrapper from an earlier start stays in place.
        throw ThreadStartException(ThreadStartException::NoPoolThread, L"Severe error during thread creation.");
    }
    // Takes ownership and deletes the wrapper of an earlier start, so wait and running then ask
    // about the latest start only.
    m_private->m_wrapper.reset(wrapper);
}

bool Thread::wait()
{
    return m_private->m_wrapper ? m_private->m_wrapper->wait() : false;
}

bool Thread::running() const
{
    return m_private->m_wrapper ? m_private->m_wrapper->running() : false;
}

void Thread::exit()
{
    const String message(L"Internal error: Attempt to exit a thread pool thread");
    BASE_TRACE(getPackageName(), Error,
               locatedMessage(L"Thread pool threads cannot be exited! Is this maybe not a thread pool thread ad "
                              L"something tries to exit it?",
                              __LINE__, String(__FILE__, true)));
    BASE_ERRLOG(getPackageName(), Error, message);
    throw Exception(message);
}

uint64_t Thread::currentThread()
{
    // The same kind of id that NativeThread stores in m_threadId; on Linux it is not the kernel's
    // thread number.
    return static_cast<uint64_t>(ACE_Thread::self());
}

void Thread::usleep(unsigned long milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace Base
