// Waits that keep the waiting thread serving what other threads hand it.
#include "Store/Kestrelle/Loading/CancelWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Store::CancelWait;

TEST(CancelWaitTest, HandlerServesAWorkerThatWaitsForTheWaitingThread)
{
    Base::Mutex mutex;
    Base::WaitCondition condition;
    std::atomic<bool> served{false};
    bool done = false;
    // The worker can only finish once the waiting thread has served it.
    std::thread worker([&] {
        while (!served) {
            std::this_thread::yield();
        }
        Base::MutexWrapper lock(mutex);
        done = true;
        condition.wakeAll();
    });
    {
        const CancelWait::Scope scope([&] { served = true; });
        EXPECT_TRUE(CancelWait::hasHandler());
        mutex.lock();
        while (!done) {
            CancelWait::wait(condition, mutex, 500, [&] { return done; });
        }
        mutex.unlock();
    }
    worker.join();
    EXPECT_FALSE(CancelWait::hasHandler());
}

TEST(CancelWaitTest, HandlersBelongToTheirThread)
{
    const CancelWait::Scope scope([] {});
    bool elsewhere = true;
    std::thread other([&] { elsewhere = CancelWait::hasHandler(); });
    other.join();
    EXPECT_TRUE(CancelWait::hasHandler());
    EXPECT_FALSE(elsewhere);
}

}  // namespace
