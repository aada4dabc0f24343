#ifndef BASE_THREADPOOL_H
#define BASE_THREADPOOL_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ThreadPolicies.h"
#include "Base/Threads/ThreadPoolThread.h"
#include "Base/Threads/WaitCondition.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Base {

// A group of pool threads configured by one policy set.
class ThreadLane {
public:
    virtual ~ThreadLane();

    ThreadLane(const ThreadLane&) = delete;
    ThreadLane& operator=(const ThreadLane&) = delete;

    void activate();
    bool isActive();
    // With discharge 1 a request waits until a thread is free, except that a runnable of this
    // lane that asks it for another thread gets null instead of waiting when every other thread
    // of the lane is itself waiting for this lane (no thread could ever become free), and that a
    // lane without threads that may not grow gets null at once.
    ThreadPoolThreadWrapper* run(Runnable* runnable, bool start);

    // Called with the wrapper of the thread that took a queued runnable, before the runnable
    // begins, or with null when the lane ended first; with no lock of the lane held.
    using TakenCallback = std::function<void(ThreadPoolThreadWrapper*)>;
    // Hands the runnable to a free thread like run, but returns at once when none is free: the
    // runnable then waits in the lane, and the first thread to become free (after a waiting run)
    // takes it, in the order of the calls, with no one woken for the hand-over. `taken` is called
    // on the calling thread for a free thread, else on the thread that takes it. False (and
    // `taken` never called) when the lane is ended or cannot be activated, or has no thread.
    bool queue(Runnable* runnable, TakenCallback taken);

private:
    friend class ThreadPool;
    friend class ThreadPoolThread;

    explicit ThreadLane(ThreadLanePolicies policies);

    // False when the lane has ended, or is inactive and not activated by its first use (which this
    // is, then).
    bool isOpenForRequests() KESTRELLE_REQUIRES(m_laneLock);
    ThreadPoolThreadWrapper* extendThreads(Runnable* runnable, bool start);
    ThreadPoolThreadWrapper* attachFrom(size_t first, Runnable* runnable, bool start);
    std::shared_ptr<ThreadPoolThread> createThread();
    // Waits until a thread of the lane has become free since `generation`, or has taken the request
    // itself (`taken`, with the wrapper of its cycle). False when the lane ended and nothing was taken.
    bool waitForFreeThread(uint64_t generation, Runnable* runnable, ThreadPoolThreadWrapper*& taken)
        KESTRELLE_REQUIRES(m_laneLock) KESTRELLE_NO_THREAD_SAFETY_ANALYSIS;
    uint64_t getFreeGeneration();
    // Called by a thread of this lane that has become ready (it takes the waiting request, if any),
    // and with null at the lane's end.
    void notifyThreadFreed(ThreadPoolThread* thread);
    // Tells every thread to exit and joins it; later requests get null.
    void end();

    template <class P> auto readPolicy() const
    {
        P policy;
        m_policies.getPolicy(policy);
        return policy.getValue();
    }

    const ThreadLanePolicies m_policies;
    // Read once: the set never changes, and looking a policy up costs more than a hand-over.
    const int32_t m_activation;
    const int32_t m_discharge;
    Mutex m_laneLock;  // guards everything below but the free-thread signal
    std::vector<std::shared_ptr<ThreadPoolThread>> m_threads;
    int32_t m_lastUsedIndex = -1;
    int32_t m_mostThreads = -1;
    bool m_active = false;
    bool m_ended = false;
    int32_t m_ownThreadsWaiting = 0;

    // A request of a full lane, posted while its requester waits: the first thread to become ready
    // takes it itself, so that the hand-over waits for no parked thread to wake up.
    struct PendingRequest {
        Runnable* runnable = nullptr;
        ThreadPoolThreadWrapper* taken = nullptr;
    };
    Mutex m_freeLock;
    WaitCondition m_freeCondition;
    uint64_t m_freeGeneration KESTRELLE_GUARDED_BY(m_freeLock) = 0;
    // The requester's own, on its stack while it waits; one at a time (a second waits as before).
    PendingRequest* m_pending KESTRELLE_GUARDED_BY(m_freeLock) = nullptr;
    struct QueuedRequest {
        Runnable* runnable = nullptr;
        TakenCallback taken;
    };
    std::deque<QueuedRequest> m_queued KESTRELLE_GUARDED_BY(m_freeLock);
};

// The process-wide pool through which every thread of the system is obtained.
class ThreadPool {
public:
    static ThreadPool& getInstance();

    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    int createThreadLane(ThreadLanePolicies policies);
    void shutdownThreadLane(int lane);
    void shutdown();
    void activateThreadLane(int lane);
    bool isThreadLaneActive(int lane);
    void setPolicies(const ThreadPoolPolicies& policies);
    String getThreadName(unsigned long long threadId);

    ThreadPoolThreadWrapper* getThread(int lane, Runnable* runnable, bool start);
    ThreadPoolThreadWrapper* getThread(int lane, String name, Runnable* runnable, bool start);
    // ThreadLane::queue on the lane; the thread that takes the runnable is unnamed, as with getThread.
    bool queueRunnable(int lane, Runnable* runnable, ThreadLane::TakenCallback taken);

    static const size_t MaxThreadNameLength = 18;

private:
    ThreadPool();
    ~ThreadPool();

    std::shared_ptr<ThreadLane> findLane(int lane);
    // Under the pool lock.
    void setThreadName(uint64_t threadId, String name);

    Mutex m_poolLock;
    std::vector<std::shared_ptr<ThreadLane>> m_lanes;
    std::unordered_map<uint64_t, String> m_threadNames;
    // Renewed, with a number never given before in the process, whenever a thread's name changes:
    // a thread that asks for a name again gets the one it was given last while this is unchanged,
    // without the pool lock (every log line asks for its thread's name).
    std::atomic<uint64_t> m_namesRevision;
    ThreadPoolPolicies m_policies;
};

}  // namespace Base

#endif
