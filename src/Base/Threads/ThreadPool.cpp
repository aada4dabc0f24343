#include "Base/Threads/ThreadPool.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

#include <cstdint>
#include <iomanip>
#include <ios>
#include <sstream>

namespace Base {

int32_t getMostThreads(int32_t dimension, int32_t extensibility)
{
    switch (extensibility) {
    case 1: return dimension + dimension / 10 + 1;
    case 2: return dimension + dimension / 2 + 1;
    case 3: return 10 * dimension;
    case 4: return 40 * dimension;
    default: return dimension;
    }
}

ThreadLane::ThreadLane(ThreadLanePolicies policies)
    : m_policies(std::move(policies)), m_activation(readPolicy<ThreadLaneActivationPolicy>()),
      m_discharge(readPolicy<ThreadLaneDischargePolicy>())
{
    if (m_activation == 0) {
        activate();
    }
}

ThreadLane::~ThreadLane()
{
    end();
}

std::shared_ptr<ThreadPoolThread> ThreadLane::createThread()
{
    std::shared_ptr<ThreadPoolThread> thread(
        new ThreadPoolThread(readPolicy<ThreadLanePriorityPolicy>(), readPolicy<ThreadLaneStackSizePolicy>()));
    thread->m_lane = this;
    thread->start();
    m_threads.push_back(thread);
    return thread;
}

void ThreadLane::activate()
{
    MutexWrapper lock(m_laneLock);
    if (m_active || m_ended) {
        return;
    }
    const int32_t dimension = readPolicy<ThreadLaneDimensionPolicy>();
    for (int32_t i = 0; i < dimension; ++i) {
        createThread();
    }
    m_mostThreads = getMostThreads(dimension, readPolicy<ThreadLaneExtensibilityPolicy>());
    m_active = true;
}

bool ThreadLane::isActive()
{
    MutexWrapper lock(m_laneLock);
    return m_active;
}

bool ThreadLane::isOpenForRequests()
{
    if (m_ended) {
        return false;
    }
    if (!m_active) {
        if (m_activation != 1) {
            return false;
        }
        activate();
    }
    return true;
}

ThreadPoolThreadWrapper* ThreadLane::attachFrom(size_t first, Runnable* runnable, bool start)
{
    for (size_t i = first; i < m_threads.size(); ++i) {
        if (ThreadPoolThreadWrapper* wrapper = m_threads[i]->attach(runnable, start)) {
            m_lastUsedIndex = static_cast<int32_t>(i);
            return wrapper;
        }
    }
    return nullptr;
}

ThreadPoolThreadWrapper* ThreadLane::run(Runnable* runnable, bool start)
{
    MutexWrapper lock(m_laneLock);
    if (!isOpenForRequests()) {
        return nullptr;
    }
    if (m_discharge != 1) {
        ThreadPoolThreadWrapper* wrapper = attachFrom(0, runnable, start);
        return wrapper ? wrapper : extendThreads(runnable, start);
    }

    ThreadPoolThread* caller = ThreadPoolThread::getCurrent();
    const bool callerIsOwnThread = caller && caller->m_lane == this;
    int failedPasses = 0;
    for (;;) {
        const uint64_t generation = getFreeGeneration();
        const size_t first = static_cast<size_t>(m_lastUsedIndex + 1);
        if (ThreadPoolThreadWrapper* wrapper = attachFrom(first, runnable, start)) {
            return wrapper;
        }
        m_lastUsedIndex = -1;
        // A request waits only after a pass over every thread begun after the generation was read:
        // other requests move the last used index while it waits, and a thread before that index that
        // became free before the generation was read would never wake it.
        if (++failedPasses == 1 || first != 0) {
            continue;
        }
        if (ThreadPoolThreadWrapper* wrapper = extendThreads(runnable, start)) {
            return wrapper;
        }
        if (static_cast<int32_t>(m_threads.size()) < m_mostThreads) {
            continue;  // grown, yet the new thread could not be taken; look again
        }
        if (m_threads.empty()) {
            // Set up without threads (a dimension of 0) and not allowed to grow: no thread could
            // ever become free, so waiting would never end.
            BASE_TRACE(getPackageName(), Error, L"ThreadLane::run() refused: the lane has no thread and may not grow");
            return nullptr;
        }
        if (callerIsOwnThread && m_ownThreadsWaiting + 1 >= static_cast<int32_t>(m_threads.size())) {
            BASE_TRACE(getPackageName(), Error,
                       L"ThreadLane::run() refused: every thread of the full lane waits for the lane itself");
            return nullptr;
        }
        if (callerIsOwnThread) {
            ++m_ownThreadsWaiting;
        }
        ThreadPoolThreadWrapper* taken = nullptr;
        const bool ended = !waitForFreeThread(generation, runnable, taken);
        if (callerIsOwnThread) {
            --m_ownThreadsWaiting;
        }
        if (taken != nullptr) {
            for (size_t i = 0; i < m_threads.size(); ++i) {
                if (m_threads[i] == taken->m_thread) {
                    m_lastUsedIndex = static_cast<int32_t>(i);
                }
            }
            if (start) {
                taken->m_thread->waitUntilStarted(taken->m_cycle);
            }
            return taken;
        }
        if (ended) {
            return nullptr;
        }
    }
}

ThreadPoolThreadWrapper* ThreadLane::extendThreads(Runnable* runnable, bool start)
{
    if (static_cast<int32_t>(m_threads.size()) >= m_mostThreads) {
        return nullptr;
    }
    BASE_TRACE(getPackageName(), Info,
               reinterpret_cast<uintptr_t>(this) << L" ThreadLane::extendThreads() " << m_threads.size());
    std::shared_ptr<ThreadPoolThread> thread = createThread();
    ThreadPoolThreadWrapper* wrapper = thread->attach(runnable, start);
    if (wrapper) {
        m_lastUsedIndex = static_cast<int32_t>(m_threads.size()) - 1;
    }
    return wrapper;
}

bool ThreadLane::queue(Runnable* runnable, TakenCallback taken)
{
    ThreadPoolThreadWrapper* wrapper = nullptr;
    {
        MutexWrapper lock(m_laneLock);
        if (!isOpenForRequests()) {
            return false;
        }
        for (;;) {
            // As in run: a thread that becomes free after the generation was read either finds the
            // request queued or changes the generation, so that the pass is made again.
            const uint64_t generation = getFreeGeneration();
            wrapper = attachFrom(0, runnable, false);
            if (wrapper == nullptr) {
                wrapper = extendThreads(runnable, false);
            }
            if (wrapper != nullptr) {
                break;
            }
            if (static_cast<int32_t>(m_threads.size()) < m_mostThreads) {
                continue;  // grown, yet the new thread could not be taken; look again
            }
            if (m_threads.empty()) {
                BASE_TRACE(getPackageName(), Error,
                           L"ThreadLane::queue() refused: the lane has no thread and may not grow");
                return false;
            }
            MutexWrapper freeLock(m_freeLock);
            if (m_freeGeneration == generation) {
                m_queued.push_back(QueuedRequest{runnable, std::move(taken)});
                return true;
            }
        }
    }
    taken(wrapper);
    return true;
}

uint64_t ThreadLane::getFreeGeneration()
{
    MutexWrapper lock(m_freeLock);
    return m_freeGeneration;
}

bool ThreadLane::waitForFreeThread(uint64_t generation, Runnable* runnable, ThreadPoolThreadWrapper*& taken)
{
    // Entered with the lane lock held once; it is given up while waiting so that the lane's
    // other users (and its end) are not held up by a request that cannot be served yet.
    MutexLocker freeLock(m_freeLock);
    if (m_freeGeneration == generation) {
        PendingRequest request{runnable, nullptr};
        if (m_pending == nullptr) {
            m_pending = &request;
        }
        m_laneLock.unlock();
        // The condition tests the predicate with the free lock held, which the analysis cannot follow.
        m_freeCondition.waitUntil(freeLock, [&]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS {
            return m_freeGeneration != generation || request.taken != nullptr;
        });
        if (m_pending == &request) {
            m_pending = nullptr;
        }
        taken = request.taken;
        // The lane lock comes first wherever both are held.
        freeLock.unlock();
        m_laneLock.lock();
    }
    return taken != nullptr || !m_ended;
}

void ThreadLane::notifyThreadFreed(ThreadPoolThread* thread)
{
    QueuedRequest queued;
    ThreadPoolThreadWrapper* queuedTaken = nullptr;
    {
        // Held for moments only, by threads that end their runs at the same time and by a caller
        // that waits for one of them.
        MutexWrapper lock(m_freeLock, LockTaking::Spinning);
        ++m_freeGeneration;
        if (thread != nullptr && m_pending != nullptr) {
            if (ThreadPoolThreadWrapper* taken = thread->takeRequest(m_pending->runnable)) {
                m_pending->taken = taken;
                m_pending = nullptr;
            }
        } else if (thread != nullptr && !m_queued.empty()) {
            queuedTaken = thread->takeRequest(m_queued.front().runnable);
            if (queuedTaken != nullptr) {
                queued = std::move(m_queued.front());
                m_queued.pop_front();
            }
        }
    }
    m_freeCondition.wakeAll();
    // On the thread that took it, which begins the runnable only after this.
    if (queuedTaken != nullptr) {
        queued.taken(queuedTaken);
    }
}

void ThreadLane::end()
{
    std::vector<std::shared_ptr<ThreadPoolThread>> threads;
    {
        MutexWrapper lock(m_laneLock);
        if (m_ended) {
            return;
        }
        m_ended = true;
        threads = m_threads;
    }
    notifyThreadFreed(nullptr);  // requests waiting for a free thread see the end
    std::deque<QueuedRequest> dropped;
    {
        MutexWrapper lock(m_freeLock);
        dropped.swap(m_queued);
    }
    for (QueuedRequest& request : dropped) {
        request.taken(nullptr);
    }
    const bool cancel = readPolicy<ThreadLaneExitPolicy>() == 0;
    // Joined without the lane lock: a runnable that still uses the lane must be able to finish.
    for (const auto& thread : threads) {
        thread->setExiting();
        if (thread.get() == ThreadPoolThread::getCurrent()) {
            ThreadPoolThread::keepCurrentAliveUntilExit(thread);
            continue;
        }
        if (cancel) {
            thread->cancel();
        }
        thread->RawThread::wait();
    }
}

ThreadPool& ThreadPool::getInstance()
{
    static ThreadPool pool;
    return pool;
}

namespace {

uint64_t takeNamesRevision()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

ThreadPool::ThreadPool() : m_namesRevision(takeNamesRevision())
{
    createThreadLane(ThreadLanePolicies());
}

ThreadPool::~ThreadPool()
{
    shutdown();
}

std::shared_ptr<ThreadLane> ThreadPool::findLane(int lane)
{
    MutexWrapper lock(m_poolLock);
    if (lane < 0 || static_cast<size_t>(lane) >= m_lanes.size()) {
        return nullptr;
    }
    return m_lanes[static_cast<size_t>(lane)];
}

int ThreadPool::createThreadLane(ThreadLanePolicies policies)
{
    MutexWrapper lock(m_poolLock);
    // Read as designed; no rule restricts lane creation.
    ThreadPoolThreadLaneCreationPolicy creation;
    m_policies.getPolicy(creation);
    m_lanes.push_back(std::shared_ptr<ThreadLane>(new ThreadLane(std::move(policies))));
    return static_cast<int>(m_lanes.size()) - 1;
}

void ThreadPool::shutdownThreadLane(int lane)
{
    std::shared_ptr<ThreadLane> ended;
    {
        MutexWrapper lock(m_poolLock);
        if (lane < 0 || static_cast<size_t>(lane) >= m_lanes.size()) {
            return;
        }
        ended = std::move(m_lanes[static_cast<size_t>(lane)]);
    }
    // Ended outside the pool lock: runnables that still look up thread names can finish.
    if (ended) {
        ended->end();
    }
}

void ThreadPool::shutdown()
{
    for (int lane = 0;; ++lane) {
        {
            MutexWrapper lock(m_poolLock);
            if (static_cast<size_t>(lane) >= m_lanes.size()) {
                return;
            }
        }
        shutdownThreadLane(lane);
    }
}

void ThreadPool::activateThreadLane(int lane)
{
    if (std::shared_ptr<ThreadLane> found = findLane(lane)) {
        found->activate();
    }
}

bool ThreadPool::isThreadLaneActive(int lane)
{
    std::shared_ptr<ThreadLane> found = findLane(lane);
    return found && found->isActive();
}

void ThreadPool::setPolicies(const ThreadPoolPolicies& policies)
{
    MutexWrapper lock(m_poolLock);
    m_policies = policies;
}

String ThreadPool::getThreadName(unsigned long long threadId)
{
    struct Asked {
        const ThreadPool* pool = nullptr;
        uint64_t revision = 0;
        unsigned long long threadId = 0;
        String name;
    };
    thread_local Asked asked;
    if (asked.pool == this && asked.threadId == threadId &&
        asked.revision == m_namesRevision.load(std::memory_order_acquire)) {
        return asked.name;
    }
    MutexWrapper lock(m_poolLock);
    const auto found = m_threadNames.find(threadId);
    asked.pool = this;
    asked.revision = m_namesRevision.load(std::memory_order_relaxed);
    asked.threadId = threadId;
    asked.name = found == m_threadNames.end() ? String() : found->second;
    return asked.name;
}

void ThreadPool::setThreadName(uint64_t threadId, String name)
{
    // A new entry without a name answers as no entry did: no change.
    String& entry = m_threadNames[threadId];
    if (entry != name) {
        entry = std::move(name);
        m_namesRevision.store(takeNamesRevision(), std::memory_order_release);
    }
}

ThreadPoolThreadWrapper* ThreadPool::getThread(int lane, Runnable* runnable, bool start)
{
    std::shared_ptr<ThreadLane> found = findLane(lane);
    ThreadPoolThreadWrapper* wrapper = found ? found->run(runnable, start) : nullptr;
    if (wrapper) {
        MutexWrapper lock(m_poolLock);
        setThreadName(wrapper->getThreadID(), String());
    }
    return wrapper;
}

bool ThreadPool::queueRunnable(int lane, Runnable* runnable, ThreadLane::TakenCallback taken)
{
    std::shared_ptr<ThreadLane> found = findLane(lane);
    if (!found) {
        return false;
    }
    return found->queue(runnable, [this, taken = std::move(taken)](ThreadPoolThreadWrapper* wrapper) {
        if (wrapper != nullptr) {
            MutexWrapper lock(m_poolLock);
            setThreadName(wrapper->getThreadID(), String());
        }
        taken(wrapper);
    });
}

ThreadPoolThreadWrapper* ThreadPool::getThread(int lane, String name, Runnable* runnable, bool start)
{
    std::shared_ptr<ThreadLane> found = findLane(lane);
    ThreadPoolThreadWrapper* wrapper = found ? found->run(runnable, start) : nullptr;
    if (wrapper) {
        const uint64_t id = wrapper->getThreadID();
        {
            MutexWrapper lock(m_poolLock);
            setThreadName(id, String(name.substr(0, MaxThreadNameLength)));
        }
        BASE_TRACE(getPackageName(), Info,
                   L"Thread >" << std::hex << std::nouppercase << id << std::dec << L"< has been named >" << name
                               << L"<");
    }
    return wrapper;
}

}  // namespace Base
