#include "Base/Threads/ThreadPool.h"
#include "Base/Threads/Thread.h"

#include "Latch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace Base;
using namespace std::chrono_literals;
using WrapperPtr = std::unique_ptr<ThreadPoolThreadWrapper>;

constexpr auto PoolNotYet = 100ms;

// Records the thread it ran on, then blocks until released.
class GateRunnable : public Runnable {
public:
    explicit GateRunnable(bool block = true) : m_block(block) { }

    void run() override
    {
        threadId = Thread::currentThread();
        ++runs;
        started.open();
        if (m_block) {
            release.waitFor();
        }
    }

    std::atomic<uint64_t> threadId{0};
    std::atomic<int> runs{0};
    Latch started;
    Latch release;

private:
    bool m_block;
};

struct LaneSpec {
    int dimension = 10;
    int extensibility = 4;
    int discharge = 1;
    int activation = 1;
};

class ThreadPoolTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (auto& runnable : m_runnables) {
            runnable->release.open();
        }
        for (int lane : m_lanes) {
            pool().shutdownThreadLane(lane);
        }
    }

    static ThreadPool& pool() { return ThreadPool::getInstance(); }

    int createLane(const LaneSpec& settings)
    {
        ThreadLanePolicies policies;
        policies.addPolicy(ThreadLaneDimensionPolicy(ThreadLaneDimension(settings.dimension)));
        policies.addPolicy(ThreadLaneExtensibilityPolicy(ThreadLaneExtensibility(settings.extensibility)));
        policies.addPolicy(ThreadLaneDischargePolicy(ThreadLaneDischarge(settings.discharge)));
        policies.addPolicy(ThreadLaneActivationPolicy(ThreadLaneActivation(settings.activation)));
        policies.addPolicy(ThreadLanePriorityPolicy(RawThread::Priority(3)));
        const int lane = pool().createThreadLane(policies);
        m_lanes.push_back(lane);
        return lane;
    }

    GateRunnable& newRunnable(bool block = true)
    {
        m_runnables.push_back(std::make_unique<GateRunnable>(block));
        return *m_runnables.back();
    }

    // Hands a blocking runnable to the lane and waits until it has started.
    GateRunnable& occupy(int lane, std::vector<WrapperPtr>& wrappers)
    {
        GateRunnable& runnable = newRunnable();
        WrapperPtr wrapper(pool().getThread(lane, &runnable, true));
        EXPECT_NE(wrapper, nullptr);
        EXPECT_TRUE(runnable.started.waitFor());
        wrappers.push_back(std::move(wrapper));
        return runnable;
    }

    std::vector<int> m_lanes;
    std::vector<std::unique_ptr<GateRunnable>> m_runnables;
};

TEST_F(ThreadPoolTest, DefaultLaneStartsTenThreadsAndGrowsByOne)
{
    const int lane = createLane(LaneSpec());
    std::vector<WrapperPtr> wrappers;
    std::set<uint64_t> ids;
    for (int i = 0; i < 11; ++i) {
        ids.insert(occupy(lane, wrappers).threadId.load());
    }
    EXPECT_EQ(ids.size(), 11u) << "eleven concurrent runnables need eleven threads";
    for (auto& wrapper : wrappers) {
        EXPECT_TRUE(wrapper->running());
        EXPECT_EQ(ids.count(wrapper->getThreadID()), 1u);
    }
}

TEST_F(ThreadPoolTest, FullLaneKeepsTheRequestUntilAThreadIsFree)
{
    struct Case {
        int dimension;
        int extensibility;
        int mostThreads;
    };
    for (const Case& c : {Case{4, 0, 4}, Case{1, 1, 2}, Case{2, 2, 4}, Case{1, 3, 10}}) {
        SCOPED_TRACE(testing::Message() << "dimension " << c.dimension << ", extensibility " << c.extensibility);
        const int lane = createLane({c.dimension, c.extensibility, 1, 1});
        std::vector<WrapperPtr> wrappers;
        std::vector<GateRunnable*> busy;
        std::set<uint64_t> ids;
        for (int i = 0; i < c.mostThreads; ++i) {
            busy.push_back(&occupy(lane, wrappers));
            ids.insert(busy.back()->threadId.load());
        }
        EXPECT_EQ(ids.size(), static_cast<size_t>(c.mostThreads));

        GateRunnable& waiting = newRunnable(false);
        auto request =
            std::async(std::launch::async, [&] { return WrapperPtr(pool().getThread(lane, &waiting, true)); });
        EXPECT_EQ(request.wait_for(PoolNotYet), std::future_status::timeout) << "the lane must not grow further";
        busy[1 % c.mostThreads]->release.open();
        ASSERT_EQ(request.wait_for(10s), std::future_status::ready);
        WrapperPtr served = request.get();
        ASSERT_NE(served, nullptr);
        ASSERT_TRUE(waiting.started.waitFor());
        EXPECT_EQ(waiting.threadId.load(), busy[1 % c.mostThreads]->threadId.load());
        for (GateRunnable* runnable : busy) {
            runnable->release.open();
        }
        pool().shutdownThreadLane(lane);
    }
}

// The thread that becomes free first serves the request a full lane keeps, without waiting to be
// woken: the request returns with its runnable working there, and the round goes on after that thread.
TEST_F(ThreadPoolTest, RequestOfAFullLaneGoesToTheThreadFreedFirst)
{
    const int lane = createLane({4, 0, 1, 1});
    std::vector<WrapperPtr> wrappers;
    std::vector<GateRunnable*> busy;
    for (int i = 0; i < 4; ++i) {
        busy.push_back(&occupy(lane, wrappers));
    }
    for (int freed : {2, 0}) {
        SCOPED_TRACE(testing::Message() << "thread " << freed << " freed");
        GateRunnable& waiting = newRunnable();
        auto request =
            std::async(std::launch::async, [&] { return WrapperPtr(pool().getThread(lane, &waiting, true)); });
        EXPECT_EQ(request.wait_for(PoolNotYet), std::future_status::timeout);
        busy[static_cast<size_t>(freed)]->release.open();
        ASSERT_EQ(request.wait_for(10s), std::future_status::ready);
        WrapperPtr served = request.get();
        ASSERT_NE(served, nullptr);
        EXPECT_TRUE(served->running()) << "returned before its runnable began";
        ASSERT_TRUE(waiting.started.waitFor());
        EXPECT_EQ(waiting.threadId.load(), busy[static_cast<size_t>(freed)]->threadId.load());
        EXPECT_EQ(served->getThreadID(), waiting.threadId.load());
        wrappers[static_cast<size_t>(freed)] = std::move(served);
        busy[static_cast<size_t>(freed)] = &waiting;
    }
    // Threads 1 and 3 are free now; the last one used was thread 0, so 1 comes next, then 3.
    for (size_t freed : {size_t(1), size_t(3)}) {
        busy[freed]->release.open();
        wrappers[freed]->wait();
    }
    for (size_t expected : {size_t(1), size_t(3)}) {
        GateRunnable& next = newRunnable();
        WrapperPtr wrapper(pool().getThread(lane, &next, true));
        ASSERT_NE(wrapper, nullptr);
        ASSERT_TRUE(next.started.waitFor());
        EXPECT_EQ(next.threadId.load(), busy[expected]->threadId.load());
        next.release.open();
        wrapper->wait();
    }
}

// Two requests wait for the only thread of a full lane. The thread, once free, takes the request that
// waited first and serves it at once; the other request must still get the thread when that runnable
// has ended, although the round-robin then points past the last thread of the lane.
TEST_F(ThreadPoolTest, EveryRequestAFullLaneKeepsIsServed)
{
    const int lane = createLane({1, 0, 1, 1});
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        std::vector<WrapperPtr> wrappers;
        GateRunnable& busy = occupy(lane, wrappers);
        std::vector<std::future<WrapperPtr>> requests;
        for (int i = 0; i < 2; ++i) {
            GateRunnable& quick = newRunnable(false);
            requests.push_back(
                std::async(std::launch::async, [&] { return WrapperPtr(pool().getThread(lane, &quick, true)); }));
        }
        std::this_thread::sleep_for(2ms);  // lets both requests reach their wait
        busy.release.open();
        bool served = true;
        for (auto& request : requests) {
            served = served && request.wait_for(10s) == std::future_status::ready;
        }
        if (!served) {
            pool().shutdownThreadLane(lane);  // lets the forgotten request go
        }
        ASSERT_TRUE(served) << "a request still waits while the lane's thread is free";
        for (auto& request : requests) {
            EXPECT_NE(request.get(), nullptr);
        }
    }
}

// A lane set up without threads (a dimension of 0 from a setting) that may not grow has nothing that
// could ever serve a request: the request is refused instead of waiting for good. One that may grow
// serves it through the thread it adds.
TEST_F(ThreadPoolTest, LaneWithoutThreadsRefusesUnlessItMayGrow)
{
    struct Case {
        int dimension;
        int extensibility;
        bool served;
    };
    for (const Case& c :
         {Case{0, 0, false}, Case{0, 4, false}, Case{-3, 3, false}, Case{0, 1, true}, Case{0, 2, true}}) {
        SCOPED_TRACE(testing::Message() << "dimension " << c.dimension << ", extensibility " << c.extensibility);
        const int lane = createLane({c.dimension, c.extensibility, 1, 1});
        GateRunnable& runnable = newRunnable(false);
        auto request =
            std::async(std::launch::async, [&] { return WrapperPtr(pool().getThread(lane, &runnable, true)); });
        const bool answered = request.wait_for(10s) == std::future_status::ready;
        if (!answered) {
            pool().shutdownThreadLane(lane);  // lets the waiting request go
        }
        EXPECT_TRUE(answered) << "the request waits for a thread that can never come";
        WrapperPtr served = request.get();
        EXPECT_EQ(served != nullptr, c.served);
        if (served) {
            served->wait();
        }
        EXPECT_EQ(runnable.runs.load(), c.served ? 1 : 0);

        // Queued, it is refused as well instead of waiting for good.
        GateRunnable& queued = newRunnable(false);
        WrapperPtr handed;
        const bool accepted =
            pool().queueRunnable(lane, &queued, [&](ThreadPoolThreadWrapper* taken) { handed.reset(taken); });
        EXPECT_EQ(accepted, c.served);
        EXPECT_EQ(handed != nullptr, c.served);
        if (handed) {
            handed->waitForEnd();
        }
        EXPECT_EQ(queued.runs.load(), c.served ? 1 : 0);
        pool().shutdownThreadLane(lane);
    }
}

TEST_F(ThreadPoolTest, DischargeZeroNeverWaits)
{
    // Right after activation the threads may still be starting: they are waited for, so the
    // first requests are served whatever the timing.
    const int fixed = createLane({2, 0, 0, 1});
    std::vector<WrapperPtr> wrappers;
    occupy(fixed, wrappers);
    occupy(fixed, wrappers);
    GateRunnable& extra = newRunnable(false);
    EXPECT_EQ(pool().getThread(fixed, &extra, true), nullptr);
    EXPECT_EQ(extra.runs.load(), 0);

    // A lane that may grow serves the request through the thread it adds for it.
    const int growing = createLane({1, 1, 0, 1});
    occupy(growing, wrappers);
    occupy(growing, wrappers);
    EXPECT_EQ(pool().getThread(growing, &extra, true), nullptr);
    EXPECT_EQ(extra.runs.load(), 0);
}

TEST_F(ThreadPoolTest, ActivationPolicies)
{
    const int atCreation = createLane({2, 0, 1, 0});
    EXPECT_TRUE(pool().isThreadLaneActive(atCreation));

    const int onFirstUse = createLane({2, 0, 1, 1});
    EXPECT_FALSE(pool().isThreadLaneActive(onFirstUse));
    GateRunnable& first = newRunnable(false);
    WrapperPtr wrapper(pool().getThread(onFirstUse, &first, true));
    EXPECT_NE(wrapper, nullptr);
    EXPECT_TRUE(pool().isThreadLaneActive(onFirstUse));

    const int onDemand = createLane({2, 0, 1, 2});
    GateRunnable& refused = newRunnable(false);
    EXPECT_EQ(pool().getThread(onDemand, &refused, true), nullptr);
    EXPECT_FALSE(pool().isThreadLaneActive(onDemand));
    pool().activateThreadLane(onDemand);
    EXPECT_TRUE(pool().isThreadLaneActive(onDemand));
    GateRunnable& accepted = newRunnable(false);
    WrapperPtr served(pool().getThread(onDemand, &accepted, true));
    EXPECT_NE(served, nullptr);
    EXPECT_TRUE(accepted.started.waitFor());
}

TEST_F(ThreadPoolTest, LaneNumbersAreCheckedAndNeverReused)
{
    GateRunnable& runnable = newRunnable(false);
    const int lane = createLane({1, 0, 1, 1});
    EXPECT_EQ(pool().getThread(-1, &runnable, true), nullptr);
    EXPECT_EQ(pool().getThread(lane + 1, &runnable, true), nullptr);
    EXPECT_FALSE(pool().isThreadLaneActive(-1));
    EXPECT_FALSE(pool().isThreadLaneActive(lane + 1));

    pool().shutdownThreadLane(lane);
    EXPECT_EQ(pool().getThread(lane, &runnable, true), nullptr);
    EXPECT_FALSE(pool().isThreadLaneActive(lane));
    pool().shutdownThreadLane(lane);  // twice is harmless
    EXPECT_EQ(createLane({1, 0, 1, 1}), lane + 1);
    EXPECT_EQ(runnable.runs.load(), 0);
}

TEST_F(ThreadPoolTest, SequentialRequestsGoRoundRobin)
{
    const int lane = createLane(LaneSpec());
    std::vector<uint64_t> ids;
    for (int i = 0; i < 12; ++i) {
        GateRunnable& runnable = newRunnable(false);
        WrapperPtr wrapper(pool().getThread(lane, &runnable, true));
        ASSERT_NE(wrapper, nullptr);
        wrapper->wait();  // after this the thread is ready again
        ids.push_back(runnable.threadId.load());
        EXPECT_EQ(ids.back(), wrapper->getThreadID());
    }
    EXPECT_EQ(std::set<uint64_t>(ids.begin(), ids.begin() + 10).size(), 10u);
    EXPECT_EQ(ids[10], ids[0]);
    EXPECT_EQ(ids[11], ids[1]);
}

TEST_F(ThreadPoolTest, WrapperSeesOnlyItsOwnCycle)
{
    const int lane = createLane({1, 0, 1, 1});
    GateRunnable& first = newRunnable();
    WrapperPtr firstWrapper(pool().getThread(lane, &first, true));
    ASSERT_NE(firstWrapper, nullptr);
    EXPECT_TRUE(firstWrapper->running());

    auto waiting = std::async(std::launch::async, [&] { return firstWrapper->wait(); });
    EXPECT_EQ(waiting.wait_for(PoolNotYet), std::future_status::timeout);
    first.release.open();
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(waiting.get()) << "it had to wait";
    EXPECT_FALSE(firstWrapper->running());
    EXPECT_FALSE(firstWrapper->wait());

    GateRunnable& second = newRunnable();
    WrapperPtr secondWrapper(pool().getThread(lane, &second, true));
    ASSERT_NE(secondWrapper, nullptr);
    EXPECT_EQ(secondWrapper->getThreadID(), firstWrapper->getThreadID());
    EXPECT_TRUE(secondWrapper->running());
    EXPECT_FALSE(firstWrapper->running());
    EXPECT_FALSE(firstWrapper->wait());
    EXPECT_FALSE(secondWrapper->suspend());
    EXPECT_FALSE(secondWrapper->resume());
    second.release.open();
    secondWrapper->wait();
    EXPECT_FALSE(secondWrapper->running());
}

// A runnable handed over without waiting for its start is attached at once, until it has ended, and
// only in its own cycle; waitForEnd returns after its end.
TEST_F(ThreadPoolTest, AHandOverWithoutStartIsAttachedUntilItsRunnableEnds)
{
    const int lane = createLane({1, 0, 1, 1});
    GateRunnable& first = newRunnable();
    WrapperPtr firstWrapper(pool().getThread(lane, &first, false));
    ASSERT_NE(firstWrapper, nullptr);
    EXPECT_TRUE(firstWrapper->isAttached());
    ASSERT_TRUE(first.started.waitFor());
    EXPECT_TRUE(firstWrapper->isAttached());
    EXPECT_TRUE(firstWrapper->running());

    auto ending = std::async(std::launch::async, [&] { firstWrapper->waitForEnd(); });
    EXPECT_EQ(ending.wait_for(PoolNotYet), std::future_status::timeout);
    first.release.open();
    ASSERT_EQ(ending.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(firstWrapper->isAttached());
    EXPECT_FALSE(firstWrapper->running());

    GateRunnable& second = newRunnable();
    second.release.open();
    WrapperPtr secondWrapper(pool().getThread(lane, &second, false));
    ASSERT_NE(secondWrapper, nullptr);
    EXPECT_EQ(secondWrapper->getThreadID(), firstWrapper->getThreadID());
    EXPECT_FALSE(firstWrapper->isAttached());
    secondWrapper->waitForEnd();
    EXPECT_EQ(second.runs.load(), 1);
    EXPECT_FALSE(secondWrapper->isAttached());
    firstWrapper->waitForEnd();  // long ended: returns at once
}

TEST_F(ThreadPoolTest, ThrowingRunnableIsAbsorbedAndItsThreadReused)
{
    struct Thrower : Runnable {
        explicit Thrower(int kind) : m_kind(kind) { }
        void run() override
        {
            threadId = Thread::currentThread();
            if (m_kind == 0) {
                throw IOException(L"disk gone");
            }
            throw 42;
        }
        std::atomic<uint64_t> threadId{0};
        int m_kind;
    };
    const int lane = createLane({1, 0, 1, 1});
    for (int kind : {0, 1}) {
        Thrower thrower(kind);
        WrapperPtr thrown(pool().getThread(lane, &thrower, true));
        ASSERT_NE(thrown, nullptr);
        thrown->wait();
        GateRunnable& next = newRunnable(false);
        WrapperPtr served(pool().getThread(lane, &next, true));
        ASSERT_NE(served, nullptr);
        ASSERT_TRUE(next.started.waitFor());
        EXPECT_EQ(next.threadId.load(), thrower.threadId.load());
        served->wait();
    }
}

// A processor fault in a runnable arrives as an exception through the translator that every
// pool thread installs, and the thread lives on. Run in a child: a fault that went wrong there
// cannot take the test program down.
TEST(ThreadPoolDeathTest, FaultingRunnableLeavesItsThreadUsable)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Faulting : Runnable {
        void run() override
        {
            threadId = Thread::currentThread();
            __asm__ volatile("ud2");
        }
        std::atomic<uint64_t> threadId{0};
    };
    EXPECT_EXIT(
        {
            ThreadLanePolicies policies;
            policies.addPolicy(ThreadLaneDimensionPolicy(ThreadLaneDimension(1)));
            policies.addPolicy(ThreadLaneExtensibilityPolicy(ThreadLaneExtensibility(0)));
            const int lane = ThreadPool::getInstance().createThreadLane(policies);
            Faulting faulting;
            WrapperPtr(ThreadPool::getInstance().getThread(lane, &faulting, true))->wait();
            GateRunnable next(false);
            WrapperPtr(ThreadPool::getInstance().getThread(lane, &next, true))->wait();
            const bool reused = next.threadId.load() == faulting.threadId.load() && next.runs.load() == 1;
            ThreadPool::getInstance().shutdownThreadLane(lane);
            std::fprintf(stderr, reused ? "thread reused\n" : "thread lost\n");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "thread reused");
}

TEST(BugcheckTextTest, NamesTheMessageOfBaseExceptions)
{
    const IOException exception(L"disk gone");
    EXPECT_EQ(createBugcheckText(&exception), L"Thread experienced bugcheck: 'disk gone'");
    EXPECT_EQ(createBugcheckText(nullptr), L"Thread experienced bugcheck");
}

TEST_F(ThreadPoolTest, NamesAreCutToEighteenCharactersAndOverwritten)
{
    const int lane = createLane({1, 0, 1, 1});
    GateRunnable& named = newRunnable(false);
    WrapperPtr wrapper(pool().getThread(lane, L"ABCDEFGHIJKLMNOPQRSTUVWXY", &named, true));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(pool().getThreadName(wrapper->getThreadID()), L"ABCDEFGHIJKLMNOPQR");
    wrapper->wait();

    GateRunnable& unnamed = newRunnable(false);
    WrapperPtr second(pool().getThread(lane, &unnamed, true));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getThreadID(), wrapper->getThreadID());
    EXPECT_EQ(pool().getThreadName(second->getThreadID()), L"");
    EXPECT_EQ(pool().getThreadName(12345), L"");
    second->wait();

    // Asked again after each change, from the same thread, each answer is the name of the moment.
    GateRunnable& renamed = newRunnable(false);
    WrapperPtr third(pool().getThread(lane, L"Again", &renamed, true));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getThreadID(), wrapper->getThreadID());
    EXPECT_EQ(pool().getThreadName(third->getThreadID()), L"Again");
    EXPECT_EQ(pool().getThreadName(third->getThreadID()), L"Again");
}

TEST_F(ThreadPoolTest, ShutdownWaitsForWorkingRunnables)
{
    const int lane = createLane({2, 0, 1, 1});
    std::vector<WrapperPtr> wrappers;
    GateRunnable& busy = occupy(lane, wrappers);
    auto shutdown = std::async(std::launch::async, [&] { pool().shutdownThreadLane(lane); });
    EXPECT_EQ(shutdown.wait_for(PoolNotYet), std::future_status::timeout);
    EXPECT_TRUE(wrappers[0]->running()) << "still running while its lane ends";
    busy.release.open();
    ASSERT_EQ(shutdown.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(wrappers[0]->running());
    EXPECT_FALSE(wrappers[0]->wait());
}

// A runnable that asks its own lane for another thread and records what it got.
class SelfRequester : public Runnable {
public:
    SelfRequester(int lane, Runnable& inner) : m_lane(lane), m_inner(inner) { }

    void run() override
    {
        requesting.open();
        served.reset(ThreadPool::getInstance().getThread(m_lane, &m_inner, true));
        answered.open();
    }

    WrapperPtr served;
    Latch requesting;
    Latch answered;

private:
    int m_lane;
    Runnable& m_inner;
};

TEST_F(ThreadPoolTest, RunnableAskingItsOwnFullLaneWaitsOnlyWhileAnotherThreadCanEnd)
{
    // Alone in its lane: no thread can ever become free, so the request is refused.
    const int single = createLane({1, 0, 1, 1});
    GateRunnable& never = newRunnable(false);
    SelfRequester alone(single, never);
    WrapperPtr aloneWrapper(pool().getThread(single, &alone, true));
    ASSERT_NE(aloneWrapper, nullptr);
    ASSERT_TRUE(alone.answered.waitFor());
    EXPECT_EQ(alone.served, nullptr);
    EXPECT_EQ(never.runs.load(), 0);
    aloneWrapper->wait();
    GateRunnable& after = newRunnable(false);
    WrapperPtr laneStillWorks(pool().getThread(single, &after, true));
    EXPECT_NE(laneStillWorks, nullptr);

    // With another busy thread in the lane it waits, as any request does, until that one ends.
    const int pair = createLane({2, 0, 1, 1});
    std::vector<WrapperPtr> wrappers;
    GateRunnable& other = occupy(pair, wrappers);
    GateRunnable& inner = newRunnable(false);
    SelfRequester requester(pair, inner);
    WrapperPtr requesterWrapper(pool().getThread(pair, &requester, true));
    ASSERT_NE(requesterWrapper, nullptr);
    ASSERT_TRUE(requester.requesting.waitFor());
    EXPECT_FALSE(requester.answered.waitFor(PoolNotYet));
    other.release.open();
    ASSERT_TRUE(requester.answered.waitFor());
    EXPECT_NE(requester.served, nullptr);
    EXPECT_TRUE(inner.started.waitFor());
    EXPECT_EQ(inner.threadId.load(), other.threadId.load());
}

TEST_F(ThreadPoolTest, ConcurrentRequestersAllGetServed)
{
    struct Counter : Runnable {
        void run() override { ++count; }
        std::atomic<int> count{0};
    } counter;
    const int lane = createLane({4, 0, 1, 1});
    const int perThread = 200;
    std::vector<std::thread> requesters;
    std::atomic<int> refused{0};
    for (int t = 0; t < 6; ++t) {
        requesters.emplace_back([&] {
            for (int i = 0; i < perThread; ++i) {
                WrapperPtr wrapper(pool().getThread(lane, &counter, true));
                if (!wrapper) {
                    ++refused;
                    continue;
                }
                if (i % 2 == 0) {
                    wrapper->wait();
                }
            }
        });
    }
    for (auto& requester : requesters) {
        requester.join();
    }
    pool().shutdownThreadLane(lane);  // waits for the last runnables
    EXPECT_EQ(refused.load(), 0);
    EXPECT_EQ(counter.count.load(), 6 * perThread);
}

// Hand-overs in quick succession: with start, each request returns only once its runnable is
// working; without, the runnable is attached from then until it has ended, and waitForEnd waits
// also for one that has not begun. A request that meets its thread just as it goes to sleep still
// wakes it. The requests run on a thread of their own so that a lost wake-up fails the test instead
// of hanging it.
TEST_F(ThreadPoolTest, BackToBackHandOversServeEveryRunnable)
{
    struct Case {
        int dimension;
        bool waitForEnd;
        bool start;
    };
    for (const Case& c : {Case{1, false, true}, Case{1, true, true}, Case{3, false, true}, Case{1, false, false},
                          Case{1, true, false}, Case{3, false, false}, Case{3, true, false}}) {
        SCOPED_TRACE(testing::Message() << "dimension " << c.dimension << (c.waitForEnd ? ", waiting" : "")
                                        << (c.start ? ", started" : ", not waiting for the start"));
        const int lane = createLane({c.dimension, 0, 1, 1});
        const int requests = 300;
        std::atomic<int> notYetWorking{0};
        std::atomic<int> notAttached{0};
        std::atomic<int> endedEarly{0};
        std::atomic<int> refused{0};
        Latch done;
        std::thread requester([&] {
            for (int i = 0; i < requests; ++i) {
                GateRunnable& runnable = newRunnable();
                WrapperPtr wrapper(pool().getThread(lane, &runnable, c.start));
                if (!wrapper) {
                    ++refused;
                    continue;
                }
                // Blocked in run() until released: Working right now when started, attached either way.
                if (c.start && !wrapper->running()) {
                    ++notYetWorking;
                }
                if (!wrapper->isAttached()) {
                    ++notAttached;
                }
                runnable.release.open();
                if (c.waitForEnd && c.start) {
                    wrapper->wait();
                } else if (c.waitForEnd) {
                    wrapper->waitForEnd();
                    if (runnable.runs.load() != 1 || wrapper->isAttached()) {
                        ++endedEarly;
                    }
                }
            }
            done.open();
        });
        if (!done.waitFor(60s)) {
            std::fputs("back-to-back hand-overs hung: a wake-up was lost\n", stderr);
            std::abort();
        }
        requester.join();
        EXPECT_EQ(notYetWorking.load(), 0);
        EXPECT_EQ(notAttached.load(), 0);
        EXPECT_EQ(endedEarly.load(), 0);
        EXPECT_EQ(refused.load(), 0);
        pool().shutdownThreadLane(lane);
        int runs = 0;
        for (const auto& runnable : m_runnables) {
            runs += runnable->runs.load();
        }
        EXPECT_EQ(runs, requests);
        m_runnables.clear();
    }
}

// What the lane's queue hands over: the wrapper each runnable got, the thread the callback ran on,
// and whether the runnable had begun when its callback came.
struct QueueRecord {
    std::mutex mutex;
    std::vector<GateRunnable*> order;
    std::map<GateRunnable*, WrapperPtr> wrappers;
    std::map<GateRunnable*, uint64_t> callbackThreads;
    int nulls = 0;
    int begunBeforeCallback = 0;

    ThreadLane::TakenCallback track(GateRunnable& runnable)
    {
        return [this, &runnable](ThreadPoolThreadWrapper* taken) {
            std::lock_guard<std::mutex> lock(mutex);
            if (taken == nullptr) {
                ++nulls;
                return;
            }
            if (runnable.started.isOpen()) {
                ++begunBeforeCallback;
            }
            order.push_back(&runnable);
            wrappers[&runnable].reset(taken);
            callbackThreads[&runnable] = Thread::currentThread();
        };
    }
};

// A full lane keeps queued runnables without blocking the caller; each thread that becomes free takes
// the oldest one itself (the callback on that thread, before the runnable begins), and a lane with a
// free thread hands it over at once, with the callback on the caller's thread.
TEST_F(ThreadPoolTest, QueuedRunnablesGoToFreedThreadsInTheirOrder)
{
    const int lane = createLane({2, 0, 1, 1});
    std::vector<WrapperPtr> wrappers;
    std::vector<GateRunnable*> busy{&occupy(lane, wrappers), &occupy(lane, wrappers)};
    QueueRecord record;
    std::vector<GateRunnable*> queued;
    for (int i = 0; i < 3; ++i) {
        queued.push_back(&newRunnable());
        ASSERT_TRUE(pool().queueRunnable(lane, queued.back(), record.track(*queued.back())));
    }
    EXPECT_FALSE(queued[0]->started.waitFor(PoolNotYet)) << "ran although every thread was busy";

    // Freed in the order 1, 0: the first queued goes to thread 1, the second to thread 0, the third
    // to whichever of those ends its runnable first.
    busy[1]->release.open();
    ASSERT_TRUE(queued[0]->started.waitFor());
    EXPECT_EQ(queued[0]->threadId.load(), busy[1]->threadId.load());
    busy[0]->release.open();
    ASSERT_TRUE(queued[1]->started.waitFor());
    EXPECT_EQ(queued[1]->threadId.load(), busy[0]->threadId.load());
    EXPECT_FALSE(queued[2]->started.waitFor(PoolNotYet));
    queued[1]->release.open();
    ASSERT_TRUE(queued[2]->started.waitFor());
    EXPECT_EQ(queued[2]->threadId.load(), busy[0]->threadId.load());
    {
        std::lock_guard<std::mutex> lock(record.mutex);
        EXPECT_EQ(record.order, queued);
        EXPECT_EQ(record.begunBeforeCallback, 0);
        for (GateRunnable* runnable : queued) {
            EXPECT_EQ(record.callbackThreads[runnable], runnable->threadId.load()) << "called off the taking thread";
            EXPECT_EQ(record.wrappers[runnable]->getThreadID(), runnable->threadId.load());
        }
    }

    // Thread 1 is free again once its runnable has ended: handed over at once, the callback here.
    queued[0]->release.open();
    record.wrappers[queued[0]]->waitForEnd();
    GateRunnable& direct = newRunnable(false);
    ASSERT_TRUE(pool().queueRunnable(lane, &direct, record.track(direct)));
    ASSERT_TRUE(direct.started.waitFor());
    std::lock_guard<std::mutex> lock(record.mutex);
    EXPECT_EQ(record.callbackThreads[&direct], Thread::currentThread());
    EXPECT_EQ(record.nulls, 0);
}

// A request that waits for a thread and a queued runnable share the lane's only thread: neither is
// forgotten. At the lane's end what is still queued is dropped with a null callback and never runs,
// and later calls are refused.
TEST_F(ThreadPoolTest, QueueServesWaitingRequestsAndDropsItsRestAtTheEnd)
{
    const int lane = createLane({1, 0, 1, 1});
    std::vector<WrapperPtr> wrappers;
    GateRunnable& busy = occupy(lane, wrappers);
    QueueRecord record;
    GateRunnable& queued = newRunnable(false);
    ASSERT_TRUE(pool().queueRunnable(lane, &queued, record.track(queued)));
    GateRunnable& waiting = newRunnable(false);
    auto request = std::async(std::launch::async, [&] { return WrapperPtr(pool().getThread(lane, &waiting, false)); });
    EXPECT_EQ(request.wait_for(PoolNotYet), std::future_status::timeout);
    busy.release.open();
    ASSERT_EQ(request.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(waiting.started.waitFor()) << "the waiting request was forgotten";
    EXPECT_TRUE(queued.started.waitFor()) << "the queued runnable was forgotten";

    GateRunnable& blocker = newRunnable();
    WrapperPtr blocking(pool().getThread(lane, &blocker, true));
    ASSERT_NE(blocking, nullptr);
    GateRunnable& dropped = newRunnable(false);
    ASSERT_TRUE(pool().queueRunnable(lane, &dropped, record.track(dropped)));
    // The blocker ends only after the lane has ended, so that the dropped runnable is still queued then.
    std::thread releaser([&] {
        std::this_thread::sleep_for(PoolNotYet);
        blocker.release.open();
    });
    pool().shutdownThreadLane(lane);
    releaser.join();
    {
        std::lock_guard<std::mutex> lock(record.mutex);
        EXPECT_EQ(record.nulls, 1);
        EXPECT_EQ(record.wrappers.count(&dropped), 0u);
    }
    EXPECT_EQ(dropped.runs.load(), 0);
    GateRunnable& late = newRunnable(false);
    bool called = false;
    EXPECT_FALSE(pool().queueRunnable(lane, &late, [&](ThreadPoolThreadWrapper*) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(late.runs.load(), 0);
}

// Runnables queued from several threads while the lane's threads end theirs: each runs exactly once,
// none waits in the queue beside a parked thread (which would hang the test), each callback once.
TEST_F(ThreadPoolTest, QueuedFromManyThreadsEveryRunnableRunsOnce)
{
    struct Counter : Runnable {
        void run() override { ++count; }
        std::atomic<int> count{0};
    };
    const int lane = createLane({3, 0, 1, 1});
    const int perThread = 300;
    const int threads = 4;
    std::vector<std::unique_ptr<Counter>> counters;
    for (int i = 0; i < threads * perThread; ++i) {
        counters.push_back(std::make_unique<Counter>());
    }
    EventCounter taken;
    std::atomic<int> nulls{0};
    std::vector<std::thread> queuers;
    for (int t = 0; t < threads; ++t) {
        queuers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                Counter& counter = *counters[static_cast<size_t>(t * perThread + i)];
                pool().queueRunnable(lane, &counter, [&](ThreadPoolThreadWrapper* wrapper) {
                    if (wrapper == nullptr) {
                        ++nulls;
                    }
                    delete wrapper;
                    taken.add();
                });
            }
        });
    }
    for (auto& queuer : queuers) {
        queuer.join();
    }
    if (!taken.waitFor(threads * perThread, 60s)) {
        std::fputs("a queued runnable was never taken\n", stderr);
        std::abort();
    }
    pool().shutdownThreadLane(lane);
    EXPECT_EQ(nulls.load(), 0);
    for (const auto& counter : counters) {
        EXPECT_EQ(counter->count.load(), 1);
    }
}

// The lane's only thread ends a short runnable just as the next one is queued behind it: whichever
// comes first, the queued runnable is taken (by the freed thread, or at once since it is free).
TEST_F(ThreadPoolTest, RunnableQueuedAsTheOnlyThreadEndsIsTaken)
{
    const int lane = createLane({1, 0, 1, 1});
    for (int round = 0; round < 2000; ++round) {
        GateRunnable& first = newRunnable(false);
        WrapperPtr wrapper(pool().getThread(lane, &first, false));
        ASSERT_NE(wrapper, nullptr);
        GateRunnable& queued = newRunnable(false);
        Latch taken;
        WrapperPtr handedOver;
        ASSERT_TRUE(pool().queueRunnable(lane, &queued, [&](ThreadPoolThreadWrapper* handed) {
            handedOver.reset(handed);
            taken.open();
        }));
        if (!taken.waitFor(10s)) {
            std::fprintf(stderr, "round %d: the queued runnable waits beside a free thread\n", round);
            std::abort();
        }
        ASSERT_NE(handedOver, nullptr);
        handedOver->waitForEnd();
        EXPECT_EQ(queued.runs.load(), 1);
        m_runnables.clear();
    }
}

TEST_F(ThreadPoolTest, LaneZeroServesRequests)
{
    GateRunnable& runnable = newRunnable(false);
    WrapperPtr wrapper(pool().getThread(0, L"LaneZeroTest", &runnable, true));
    ASSERT_NE(wrapper, nullptr);
    ASSERT_TRUE(runnable.started.waitFor());
    EXPECT_EQ(runnable.threadId.load(), wrapper->getThreadID());
    EXPECT_TRUE(pool().isThreadLaneActive(0));
    wrapper->wait();
}

}  // namespace
