/*
 * Drives Base::CallbackTimer with real intervals and checks when, and how often, it calls back.
 * RecordingCallback notes the time of each call and then raises an EventCounter, on which the test
 * thread waits with a limit. Expected calls are awaited by their running total; the absence of a
 * call is shown by a wait that must time out. Tests that act in the middle of a period first wait
 * until the timer reports itself active, since start alone does not show that the period has
 * begun.
 */
#include "Base/Threads/CallbackTimer.h"

#include "Latch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Shared by the thread that calls back and the test thread. The mutex guards the recorded times.
class RecordingCallback : public Base::TimerCallback {
public:
    void timerExpired(Base::CallbackTimer& timer) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            times.push_back(Clock::now());
            activeDuringCall = activeDuringCall || timer.isActive();
        }
        // Counted only after the time is stored, so a test woken by the counter finds at least
        // that many entries in offsets.
        calls.add();
    }

    std::vector<Clock::duration> offsets(Clock::time_point from)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Clock::duration> result;
        for (auto time : times) {
            result.push_back(time - from);
        }
        return result;
    }

    EventCounter calls;
    // Stays true once any call has found the timer active; a single shot must already be inactive
    // when it calls back.
    bool activeDuringCall = false;

private:
    std::mutex m_mutex;
    std::vector<Clock::time_point> times;
};

// No event marks the start of a period, so look for it (bounded).
bool waitUntilActive(const Base::CallbackTimer& timer)
{
    for (const auto until = Clock::now() + 5s; Clock::now() < until; std::this_thread::sleep_for(1ms)) {
        if (timer.isActive()) {
            return true;
        }
    }
    return false;
}

TEST(CallbackTimerTest, SingleShotCallsOnceAfterTheInterval)
{
    RecordingCallback callback;
    // Declared after the callback and therefore destroyed first, so the timer cannot call an
    // object that is gone. The other tests keep this order too.
    Base::CallbackTimer timer(callback);
    EXPECT_FALSE(timer.isActive());
    // Taken before start, so the measured offset includes the whole interval and can't fall short
    // of it through delays in the test thread.
    const auto start = Clock::now();
    timer.start(300, true, false);
    ASSERT_TRUE(callback.calls.waitFor(1));
    EXPECT_GE(callback.offsets(start).at(0), 300ms);
    EXPECT_FALSE(callback.calls.waitFor(2, 700ms)) << "a single shot idles afterwards";
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(callback.activeDuringCall);

    timer.start(100, true, false);  // the next start works again
    // The counter is never reset, so 2 means one call more than before.
    EXPECT_TRUE(callback.calls.waitFor(2));
}

TEST(CallbackTimerTest, PeriodicWithImmediateCallsAtOnceThenEveryInterval)
{
    RecordingCallback callback;
    Base::CallbackTimer timer(callback);
    const auto start = Clock::now();
    timer.start(200, false, true);
    ASSERT_TRUE(callback.calls.waitFor(4));
    timer.stop();
    const auto offsets = callback.offsets(start);
    EXPECT_LT(offsets[0], offsets[1] - 150ms) << "the immediate call comes before the first period";
    // Entry 0 is the immediate call and entry 1 ends the first period, so full intervals are
    // compared from entry 2 on.
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_GE(offsets[i] - offsets[i - 1], 200ms);
    }
}

TEST(CallbackTimerTest, StopSuppressesTheCallOfTheRunningPeriod)
{
    RecordingCallback callback;
    Base::CallbackTimer timer(callback);
    timer.start(400, false, false);
    ASSERT_TRUE(waitUntilActive(timer));
    timer.stop();
    // 900 ms covers two periods of 400 ms, so neither the running period nor a following one may
    // call.
    EXPECT_FALSE(callback.calls.waitFor(1, 900ms));
    timer.start(100, true, false);
    EXPECT_TRUE(callback.calls.waitFor(1)) << "a later start clears the stop";
}

TEST(CallbackTimerTest, StartDuringASingleShotPeriodIsNotLost)
{
    RecordingCallback callback;
    Base::CallbackTimer timer(callback);
    timer.start(300, true, false);
    ASSERT_TRUE(waitUntilActive(timer));
    timer.start(300, true, false);
    // The second start came while the first period was running and must bring a call of its own:
    // two in all, then silence.
    ASSERT_TRUE(callback.calls.waitFor(2));
    EXPECT_FALSE(callback.calls.waitFor(3, 600ms));
}

TEST(CallbackTimerTest, ChangeIntervalNeitherStartsAnIdleTimerNorShortensAPeriod)
{
    RecordingCallback callback;
    Base::CallbackTimer timer(callback);
    timer.changeInterval(100);
    EXPECT_FALSE(callback.calls.waitFor(1, 400ms));

    const auto start = Clock::now();
    timer.start(500, false, false);
    ASSERT_TRUE(waitUntilActive(timer));
    timer.changeInterval(100);
    ASSERT_TRUE(callback.calls.waitFor(2));
    timer.stop();
    const auto offsets = callback.offsets(start);
    EXPECT_GE(offsets[0], 500ms) << "the running period keeps its length";
    // 450 ms lies between the new interval of 100 ms and the old one of 500 ms, so a period of the
    // old length would fail.
    EXPECT_LT(offsets[1] - offsets[0], 450ms) << "the following periods take the new interval";
}

TEST(CallbackTimerTest, IsActiveWhileAPeriodIsCounted)
{
    RecordingCallback callback;
    Base::CallbackTimer timer(callback);
    // The minute never runs out: the test ends during the period and relies on the destructor to
    // cut it short.
    timer.start(60000, true, false);
    EXPECT_TRUE(waitUntilActive(timer));
}

TEST(CallbackTimerTest, DestructionEndsALongPeriodWithoutAFinalCall)
{
    RecordingCallback callback;
    auto timer = std::make_unique<Base::CallbackTimer>(callback);
    timer->start(60000, false, false);
    const auto before = Clock::now();
    timer.reset();
    EXPECT_LT(Clock::now() - before, 5s) << "ending waits one slice, not the period";
    EXPECT_EQ(callback.calls.get(), 0);

    Base::CallbackTimer neverSetUp;  // no thread: ends at once
}

TEST(CallbackTimerTest, NegativeIntervalCallsBackContinuously)
{
    RecordingCallback callback;
    Base::CallbackTimer timer(callback);
    timer.start(-1, false, false);
    // Twenty calls must arrive within the counter's default limit of ten seconds.
    EXPECT_TRUE(callback.calls.waitFor(20));
    timer.stop();
}

}  // namespace
