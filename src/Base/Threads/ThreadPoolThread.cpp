#include "Base/Threads/ThreadPoolThread.h"

#include "Base/Core/PackageName.h"
#include "Base/Faults/FaultTranslator.h"
#include "Base/Logging/LogManager.h"
#include "Base/Threads/ConditionPrivate.h"
#include "Base/Threads/RelaxProcessor.h"
#include "Base/Threads/Thread.h"
#include "Base/Threads/ThreadPool.h"

#include <chrono>
#include <thread>

#include <cxxabi.h>

namespace Base {

namespace {
thread_local ThreadPoolThread* t_currentPoolThread = nullptr;
thread_local std::shared_ptr<ThreadPoolThread> t_keptAlive;

// How long a requester watches for its woken thread to begin before it sleeps. Covers the
// usual wake-up latency of a parked thread (a few microseconds on bare metal, around ten in a
// virtual machine) and costs at most this much processor time per hand-over.
constexpr std::chrono::microseconds StartSpin(20);

// On a single processor the awaited thread cannot run while we spin.
bool spinningHelps()
{
    static const bool helps = std::thread::hardware_concurrency() > 1;
    return helps;
}

// Spins at most `limit` while `pending()` holds and reports whether it stopped holding.
template <class Pending> bool spinWhile(Pending pending, std::chrono::nanoseconds limit)
{
    if (!spinningHelps()) {
        return !pending();
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (unsigned int round = 1;; ++round) {
        if (!pending()) {
            return true;
        }
        relaxProcessor();
        if (round % 16 == 0 && std::chrono::steady_clock::now() >= deadline) {
            return !pending();
        }
    }
}
}  // namespace

// Where a Ready thread sleeps. A wake-up given while the thread is not yet asleep is kept as
// a permit, so none is lost between the thread's last look at its state and its sleep. The
// signal is given after the lock is released: a thread woken while the waker still held the
// lock would at once block on it again, costing a second sleep and wake-up per hand-over.
class ThreadParker {
public:
    void park()
    {
        ACE_Guard<ACE_Thread_Mutex> guard(m_pair.lock);
        while (!m_permit) {
            m_pair.condition.wait();
        }
        m_permit = false;
    }

    void unpark()
    {
        {
            ACE_Guard<ACE_Thread_Mutex> guard(m_pair.lock);
            m_permit = true;
        }
        m_pair.condition.signal();
    }

private:
    ConditionPair m_pair;
    bool m_permit = false;
};

void ThreadPoolThread::keepCurrentAliveUntilExit(std::shared_ptr<ThreadPoolThread> thread)
{
    t_keptAlive = std::move(thread);
}

String createBugcheckText(const Exception* exception)
{
    String text(L"Thread experienced bugcheck");
    if (exception) {
        text += L": '" + exception->getMessage() + L"'";
    }
    return text;
}

ThreadPoolThread::ThreadPoolThread(Priority priority, StackSize stackSize)
    : RawThread(nullptr, priority, stackSize), m_parker(std::make_unique<ThreadParker>())
{
}

ThreadPoolThread::~ThreadPoolThread() = default;

ThreadPoolThread* ThreadPoolThread::getCurrent()
{
    return t_currentPoolThread;
}

void ThreadPoolThread::execute()
{
    run();
}

void ThreadPoolThread::run()
{
    m_threadId.store(Thread::currentThread());
    t_currentPoolThread = this;
    // Set up once, before the first park rather than at the first runnable: a thread's first setup
    // (its signal stack, its first allocation) takes some 100 us, which the runnable would wait for.
    // Floating-point traps stay as the process set them: libraries run with the IEEE default.
    installFaultTranslator();
    while (setReady()) {
        // No spin here: with requests spread round-robin a thread is seldom asked again soon
        // enough, and spinning idle threads would take processors from the working ones.
        while (m_state.load(std::memory_order_acquire) == Ready) {
            m_parker->park();
        }
        Runnable* runnable = nullptr;
        {
            MutexWrapper lock(m_stateLock);
            runnable = m_runnable;
        }
        if (!setWorking()) {
            continue;  // Exiting: setReady fails and ends the loop
        }
        runAttached(runnable);
    }
    t_currentPoolThread = nullptr;
}

void ThreadPoolThread::runAttached(Runnable* runnable)
{
    BASE_TRACE(getPackageName(), Info, L"THREAD START: ThreadPoolThread entering m_runnable->run() ...");
    try {
        if (runnable) {
            runnable->run();
        }
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (Exception& exception) {
        BASE_ERRLOG(getPackageName(), Error, createBugcheckText(&exception));
    } catch (...) {
        BASE_ERRLOG(getPackageName(), Error, createBugcheckText(nullptr));
    }
    {
        MutexWrapper lock(m_stateLock);
        m_runnable = nullptr;
    }
    BASE_TRACE(getPackageName(), Info, L"THREAD END: ThreadPoolThread returned from m_runnable->run().");
}

bool ThreadPoolThread::setReady()
{
    bool ready = false;
    {
        MutexWrapper lock(m_stateLock);
        if (m_exitRequested && m_state != Exiting) {
            m_state = Exiting;
            ++m_cycleId;
        } else if (m_state == New || m_state == Working) {
            m_state = Ready;
            ++m_cycleId;
            ready = true;
        }
    }
    m_endOfWork.broadcast();
    m_readyCondition.wakeAll();
    if (ready && m_lane) {
        m_lane->notifyThreadFreed(this);
    }
    return ready;
}

ThreadPoolThreadWrapper* ThreadPoolThread::takeRequest(Runnable* runnable)
{
    uint32_t cycle = 0;
    {
        MutexWrapper lock(m_stateLock);
        if (m_state != Ready) {
            return nullptr;
        }
        m_state = Occupied;
        m_runnable = runnable;
        cycle = m_cycleId;
    }
    // Not parked: the thread that took it goes on to work without a wake-up.
    return new ThreadPoolThreadWrapper(shared_from_this(), cycle);
}

bool ThreadPoolThread::setOccupied(Runnable* runnable, uint32_t& cycle)
{
    MutexLocker lock(m_stateLock);
    // A thread that has just been started is waited for and then taken when it became ready:
    // whether a request is served must not depend on how fast a new thread starts.
    m_readyCondition.waitUntil(lock, [this] { return m_state != New; });
    if (m_state != Ready) {
        return false;
    }
    m_state = Occupied;
    m_runnable = runnable;
    cycle = m_cycleId;
    return true;
}

bool ThreadPoolThread::setWorking()
{
    {
        MutexWrapper lock(m_stateLock);
        if (m_state != Occupied) {
            return false;
        }
        m_state = Working;
    }
    // Only the requester of this cycle can wait for Working: requests to a lane are serialised.
    m_readyCondition.wakeOne();
    return true;
}

bool ThreadPoolThread::setExiting()
{
    {
        MutexWrapper lock(m_stateLock);
        if (m_state == Occupied || m_state == Working || m_state == Suspended) {
            m_exitRequested = true;
        } else {
            m_state = Exiting;
        }
    }
    m_parker->unpark();
    m_readyCondition.wakeAll();
    return true;
}

uint32_t ThreadPoolThread::getCycleId()
{
    MutexWrapper lock(m_stateLock);
    return m_cycleId;
}

ThreadPoolThread::State ThreadPoolThread::getState()
{
    MutexWrapper lock(m_stateLock);
    return m_state;
}

ThreadPoolThreadWrapper* ThreadPoolThread::attach(Runnable* runnable, bool start)
{
    uint32_t cycle = 0;
    if (!setOccupied(runnable, cycle)) {
        return nullptr;
    }
    // Also without `start` the thread is woken: an attached runnable that never runs would
    // hold its thread until the lane ends. Woken first, so that its wake-up overlaps with
    // building the wrapper.
    m_parker->unpark();
    std::unique_ptr<ThreadPoolThreadWrapper> wrapper(new ThreadPoolThreadWrapper(shared_from_this(), cycle));
    if (start) {
        waitUntilStarted(cycle);
    }
    return wrapper.release();
}

bool ThreadPoolThread::isStillOccupied(uint32_t cycle) const
{
    return m_state.load(std::memory_order_acquire) == Occupied && m_cycleId.load(std::memory_order_acquire) == cycle;
}

void ThreadPoolThread::waitUntilStarted(uint32_t cycle)
{
    // The woken thread usually begins within microseconds; watching for that briefly spares
    // the requester a sleep and a second wake-up. Past the limit it sleeps as usual.
    if (spinWhile([this, cycle] { return isStillOccupied(cycle); }, StartSpin)) {
        return;
    }
    MutexLocker lock(m_stateLock);
    m_readyCondition.waitUntil(lock, [this, cycle] { return !(m_state == Occupied && m_cycleId == cycle); });
}

bool ThreadPoolThread::wait(unsigned int cycle)
{
    MutexLocker lock(m_stateLock);
    const auto working = [this, cycle] { return m_state == Working && m_cycleId == cycle; };
    const bool waited = working();
    m_endOfWork.waitUntil(lock, [&working] { return !working(); });
    return waited;
}

bool ThreadPoolThread::isAttached(unsigned int cycle) const
{
    const State state = m_state.load(std::memory_order_acquire);
    return (state == Occupied || state == Working || state == Suspended) &&
        m_cycleId.load(std::memory_order_acquire) == cycle;
}

void ThreadPoolThread::waitForEnd(unsigned int cycle)
{
    MutexLocker lock(m_stateLock);
    // setReady, which every end of a cycle goes through (also a runnable never begun because the
    // thread exits), broadcasts the end of work.
    m_endOfWork.waitUntil(lock, [this, cycle] { return !isAttached(cycle); });
}

bool ThreadPoolThread::suspend(unsigned int cycle)
{
    MutexWrapper lock(m_stateLock);
    if (m_state != Working || m_cycleId != cycle || !RawThread::suspend()) {
        return false;
    }
    m_state = Suspended;
    return true;
}

bool ThreadPoolThread::resume(unsigned int cycle)
{
    MutexWrapper lock(m_stateLock);
    if (m_state != Suspended || m_cycleId != cycle || !RawThread::resume()) {
        return false;
    }
    m_state = Working;
    return true;
}

bool ThreadPoolThread::running(unsigned int cycle)
{
    MutexWrapper lock(m_stateLock);
    return m_state == Working && m_cycleId == cycle;
}

bool ThreadPoolThread::cancel()
{
    return RawThread::cancel();
}

ThreadPoolThreadWrapper::ThreadPoolThreadWrapper(std::shared_ptr<ThreadPoolThread> thread, uint32_t cycle)
    : m_thread(std::move(thread)), m_cycle(cycle)
{
}

ThreadPoolThreadWrapper::~ThreadPoolThreadWrapper() = default;

bool ThreadPoolThreadWrapper::wait()
{
    return m_thread ? m_thread->wait(m_cycle) : false;
}

bool ThreadPoolThreadWrapper::isAttached() const
{
    return m_thread ? m_thread->isAttached(m_cycle) : false;
}

void ThreadPoolThreadWrapper::waitForEnd()
{
    if (m_thread) {
        m_thread->waitForEnd(m_cycle);
    }
}

bool ThreadPoolThreadWrapper::running()
{
    return m_thread ? m_thread->running(m_cycle) : false;
}

bool ThreadPoolThreadWrapper::suspend()
{
    return m_thread ? m_thread->suspend(m_cycle) : false;
}

bool ThreadPoolThreadWrapper::resume()
{
    return m_thread ? m_thread->resume(m_cycle) : false;
}

uint64_t ThreadPoolThreadWrapper::getThreadID() const
{
    return m_thread ? m_thread->getThreadID() : 0;
}

void ThreadPoolThreadWrapper::repairStack()
{
}

}  // namespace Base
