/*
 * Runs a thread whose body stops between two latches, so that a test can look at it while it is
 * surely running and again after it has ended. The tests cover waiting, the running state, thread
 * ids, sleeping and the refusal to exit. The last test ends a lane of the shared pool and checks
 * that both a thread and a timer then fail with a fixed text.
 */
#include "Base/Threads/Thread.h"
#include "Base/Threads/CallbackTimer.h"
#include "Base/Threads/ThreadPool.h"
#include "Base/Threads/ThreadPoolThread.h"

#include "Latch.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

namespace {

using namespace std::chrono_literals;

// The ids are stored before started opens, so a test that has waited on started reads settled
// values. The body then holds its pool thread until the test opens release.
class GateThread : public Base::Thread {
public:
    void run() override
    {
        threadId = currentThread();
        Base::ThreadPoolThread* poolThread = Base::ThreadPoolThread::getCurrent();
        // Off the pool there is no pool thread to ask, so 0 is stored and the comparison with the
        // nonzero threadId fails.
        poolThreadId = poolThread ? poolThread->getThreadID() : 0;
        started.open();
        release.waitFor();
    }

    std::atomic<uint64_t> threadId{0};
    std::atomic<uint64_t> poolThreadId{0};
    Latch started;
    Latch release;
};

TEST(ThreadTest, NothingRunsBeforeStart)
{
    GateThread thread;
    // Waiting on a thread that was not started returns false at once instead of blocking.
    EXPECT_FALSE(thread.wait());
    EXPECT_FALSE(thread.running());
}

TEST(ThreadTest, RunsOnAPoolThreadAndWaitReportsWhetherItWaited)
{
    GateThread thread;
    thread.start();
    ASSERT_TRUE(thread.started.waitFor());
    EXPECT_TRUE(thread.running());
    EXPECT_NE(thread.threadId.load(), Base::Thread::currentThread());
    EXPECT_EQ(thread.threadId.load(), thread.poolThreadId.load());

    // wait() blocks its caller, so it runs on a second thread. The timeout after 100 ms shows that
    // it is still blocked while release is closed.
    auto waiting = std::async(std::launch::async, [&] { return thread.wait(); });
    EXPECT_EQ(waiting.wait_for(100ms), std::future_status::timeout);
    thread.release.open();
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(waiting.get());
    EXPECT_FALSE(thread.running());
    // The first wait gave true because it met a running thread; with the run over, a further wait
    // gives false.
    EXPECT_FALSE(thread.wait());
}

TEST(ThreadTest, CurrentThreadIsStablePerThreadAndDistinctAcrossThreads)
{
    const uint64_t mine = Base::Thread::currentThread();
    EXPECT_EQ(Base::Thread::currentThread(), mine);
    EXPECT_NE(mine, 0u);
    Latch bothRunning;
    auto other = std::async(std::launch::async, [&] {
        // The id is read while the calling thread is still alive, so the two ids cannot match
        // through reuse of an ended thread's id.
        const uint64_t id = Base::Thread::currentThread();
        bothRunning.waitFor();
        return id;
    });
    bothRunning.open();
    EXPECT_NE(other.get(), mine);
}

TEST(ThreadTest, UsleepTakesMilliseconds)
{
    const auto before = std::chrono::steady_clock::now();
    // The unit is milliseconds despite the name: read as microseconds, 300 would return far too
    // early. Only a lower bound is checked, since a sleep may overrun.
    Base::Thread::usleep(300);
    EXPECT_GE(std::chrono::steady_clock::now() - before, 300ms);
}

TEST(ThreadTest, ExitIsRefused)
{
    GateThread thread;
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { thread.exit(); }),
              L"Internal error: Attempt to exit a thread pool thread");
}

// Once lane 0 has ended, the pool has no thread to give: starting a thread or setting up a
// timer must fail with a clear exception instead of hanging. Run in a child process, since the
// ended lane belongs to the process-wide pool.
TEST(ThreadDeathTest, NoPoolThreadGivesTheSevereErrorText)
{
    // In this style the child starts the test binary anew, so it builds its own pool and the
    // parent's lane 0 stays usable.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both outcomes are collected in one string and matched on stderr, so the order counts too.
    // The child leaves through _Exit, which skips static destructors and exit handlers that would
    // otherwise run after the lane has ended.
    EXPECT_EXIT(
        {
            Base::ThreadPool::getInstance().shutdownThreadLane(0);
            std::string outcome;
            GateThread thread;
            try {
                thread.start();
                outcome += "thread started;";
            } catch (const Base::ThreadStartException& exception) {
                const bool exact = exception.getReason() == Base::ThreadStartException::NoPoolThread &&
                    exception.getMessage() == L"Severe error during thread creation.";
                outcome += exact ? "thread refused;" : "thread refused with another text;";
            }
            struct Callback : Base::TimerCallback {
                void timerExpired(Base::CallbackTimer&) override { }
            } callback;
            Base::CallbackTimer timer;
            try {
                timer.setup(callback);
                outcome += "timer set up;";
            } catch (const Base::Exception& exception) {
                outcome += exception.getMessage() == L"Severe error during thread creation."
                    ? "timer refused;"
                    : "timer refused with another text;";
            }
            std::fprintf(stderr, "%s\n", outcome.c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "thread refused;timer refused;");
}

}  // namespace
