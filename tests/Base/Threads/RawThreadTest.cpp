/*
 * Drives a raw thread through its life, before start, while its runnable is held inside run(), and
 * after its end, using two latches so that the running state is checked at a known point rather
 * than by timing.
 */
#include "Base/Threads/RawThread.h"

#include "Latch.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using Base::RawThread;

class BlockingRunnable : public Base::Runnable {
public:
    void run() override
    {
        ++runs;
        started.open();
        release.waitFor();
    }

    std::atomic<int> runs{0};
    Latch started;
    Latch release;
};

TEST(RawThreadTest, OperationsBeforeStart)
{
    RawThread thread(nullptr, RawThread::Priority(3), RawThread::StackSize(0));
    // With no thread started there is nothing to wait for, so true here means "not running", not
    // "has run".
    EXPECT_TRUE(thread.wait());
    EXPECT_FALSE(thread.running());
    EXPECT_FALSE(thread.suspend());
    EXPECT_FALSE(thread.resume());
    EXPECT_FALSE(thread.cancel());
}

TEST(RawThreadTest, RunsItsRunnableOnceAndReportsRunningUntilTheEnd)
{
    BlockingRunnable runnable;
    RawThread thread(&runnable, RawThread::Priority(7), RawThread::StackSize(256 * 1024));
    thread.start();
    // Once this latch is open the thread sits in run() until release opens, so running() below
    // cannot race with its end.
    ASSERT_TRUE(runnable.started.waitFor());
    EXPECT_TRUE(thread.running());
    EXPECT_FALSE(thread.suspend()) << "threads cannot be suspended from outside here";
    runnable.release.open();
    EXPECT_TRUE(thread.wait());
    EXPECT_FALSE(thread.running());
    EXPECT_TRUE(thread.wait()) << "a second wait finds the thread ended";

    thread.start();  // a raw thread runs at most once
    EXPECT_TRUE(thread.wait());
    // Still 1 after two start() calls, since run() increments it on each entry.
    EXPECT_EQ(runnable.runs.load(), 1);
    EXPECT_EQ(thread.getPriority(), 7);
    EXPECT_EQ(thread.getStackSize(), 256u * 1024u);
}

TEST(RawThreadTest, WithoutRunnableRunsItsOwnRun)
{
    struct Own : RawThread {
        Own() : RawThread(nullptr, Priority(-1), StackSize(0)) { }
        void run() override { ran = true; }
        std::atomic<bool> ran{false};
    } own;
    // With a null runnable, start() ends up in the overridden run(), which sets the flag.
    own.start();
    EXPECT_TRUE(own.wait());
    EXPECT_TRUE(own.ran.load());

    RawThread empty(nullptr, RawThread::Priority(3), RawThread::StackSize(0));
    empty.start();
    EXPECT_TRUE(empty.wait());
    EXPECT_FALSE(empty.running());
    // Unlike before start, where cancel() returns false, a thread that was started answers true
    // even after it has ended.
    EXPECT_TRUE(empty.cancel()) << "asked, though it never cancels a thread here";
}

}  // namespace
