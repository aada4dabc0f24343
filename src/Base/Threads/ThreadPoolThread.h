#ifndef BASE_THREADPOOLTHREAD_H
#define BASE_THREADPOOLTHREAD_H

#include "Base/Threads/Mutex.h"
#include "Base/Threads/RawThread.h"
#include "Base/Threads/SyncCondition.h"
#include "Base/Threads/WaitCondition.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Base {

class ThreadLane;
class ThreadParker;
class ThreadPoolThreadWrapper;

// A reusable thread of a lane: it parks until a runnable is attached, runs it, and parks again.
class ThreadPoolThread : public RawThread, public std::enable_shared_from_this<ThreadPoolThread> {
public:
    enum State : int32_t { New = 0, Ready = 1, Occupied = 2, Working = 3, Exiting = 4, Suspended = 5 };

    ~ThreadPoolThread() override;

    uint64_t getThreadID() const { return m_threadId.load(); }

    using RawThread::resume;
    using RawThread::running;
    using RawThread::suspend;
    using RawThread::wait;
    virtual bool wait(unsigned int cycle);
    virtual bool suspend(unsigned int cycle);
    virtual bool resume(unsigned int cycle);
    virtual bool running(unsigned int cycle);
    // From the hand-over of the runnable of `cycle` until it has ended: also before it has begun,
    // and while it is suspended.
    bool isAttached(unsigned int cycle) const;
    // Returns once the runnable of `cycle` has ended, also one that has not begun yet.
    void waitForEnd(unsigned int cycle);

    bool cancel() override;

    // The pool thread that runs the caller, or null on any other thread.
    static ThreadPoolThread* getCurrent();

protected:
    friend class ThreadLane;

    ThreadPoolThread(Priority priority, StackSize stackSize);

    void run() override;
    void execute() override;

    virtual ThreadPoolThreadWrapper* attach(Runnable* runnable, bool start);

    bool setReady();
    // Ready -> Occupied with `runnable` attached; reports the cycle it was attached in. A New
    // thread is first waited for.
    bool setOccupied(Runnable* runnable, uint32_t& cycle);
    bool setWorking();
    bool setExiting();
    uint32_t getCycleId();
    State getState();
    // A request of its full lane taken by the thread itself right after it became ready: Ready ->
    // Occupied with `runnable`, and the wrapper of that cycle; null when a requester attached the
    // thread meanwhile.
    ThreadPoolThreadWrapper* takeRequest(Runnable* runnable);

private:
    void runAttached(Runnable* runnable);
    // True while the runnable attached in `cycle` has not yet begun.
    bool isStillOccupied(uint32_t cycle) const;
    // Returns once the runnable attached in `cycle` has begun (or already ended).
    void waitUntilStarted(uint32_t cycle);
    // For a lane ended by one of its own runnables: the calling thread cannot be joined, so
    // its object stays alive until its native thread has left.
    static void keepCurrentAliveUntilExit(std::shared_ptr<ThreadPoolThread> thread);

    ThreadLane* m_lane = nullptr;
    std::atomic<uint64_t> m_threadId{0};

    // Guards every change of m_state, m_exitRequested, m_cycleId and m_runnable. State and
    // cycle are atomic as well, so that the short spins of the hand-over can watch them
    // without taking the lock; every decision that changes them is still made under it.
    Mutex m_stateLock;
    std::atomic<State> m_state{New};
    // Exit asked for while a runnable is attached: the runnable finishes, then the thread ends.
    bool m_exitRequested = false;
    std::atomic<uint32_t> m_cycleId{0};

    // The thread parks here while Ready (stands in for suspending itself).
    std::unique_ptr<ThreadParker> m_parker;
    // Occupiers wait here for the thread to leave New or Occupied.
    WaitCondition m_readyCondition;
    SyncCondition m_endOfWork;
};

// The caller's handle on one runnable handed to a pool thread. It sees the thread as running
// only during that runnable's cycle.
class ThreadPoolThreadWrapper {
public:
    ~ThreadPoolThreadWrapper();

    ThreadPoolThreadWrapper(const ThreadPoolThreadWrapper&) = delete;
    ThreadPoolThreadWrapper& operator=(const ThreadPoolThreadWrapper&) = delete;

    // True when it had to wait for the runnable to end.
    bool wait();
    bool running();
    // For a runnable handed over without waiting for its start: see ThreadPoolThread.
    bool isAttached() const;
    void waitForEnd();
    bool suspend();
    bool resume();
    uint64_t getThreadID() const;
    // Guard pages are restored by the platform on this system; nothing to repair.
    void repairStack();

private:
    friend class ThreadPoolThread;
    friend class ThreadLane;
    ThreadPoolThreadWrapper(std::shared_ptr<ThreadPoolThread> thread, uint32_t cycle);

    // Shared so that a wrapper kept past its lane's end stays harmless.
    std::shared_ptr<ThreadPoolThread> m_thread;
    uint32_t m_cycle;
};

// The error-log text for a runnable that threw: with the message of a Base::Exception, or
// the bare text for anything else (null).
String createBugcheckText(const Exception* exception);

}  // namespace Base

#endif
