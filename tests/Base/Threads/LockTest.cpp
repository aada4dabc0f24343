#include "Base/Threads/BoolCondition.h"
#include "Base/Threads/CountingCondition.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ReadWriteMutex.h"
#include "Base/Threads/RelaxProcessor.h"
#include "Base/Threads/SyncCondition.h"
#include "Base/Threads/WaitCondition.h"
#include "Support/ThrownMessage.h"

#include "Latch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

// These tests take a recursive lock twice and give up locks they do not hold, on purpose: the
// compile-time lock analysis would reject exactly what they check at run time.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wthread-safety-analysis"
#endif

namespace {

using namespace std::chrono_literals;

// A short bounded look for "has not happened (yet)": a correct implementation never makes it
// fail; a faulty one is caught in most runs.
constexpr auto NotYet = 100ms;

bool tryLockFromOtherThread(Base::Mutex& mutex)
{
    return std::async(std::launch::async,
                      [&] {
                          const bool taken = mutex.trylock();
                          if (taken) {
                              mutex.unlock();
                          }
                          return taken;
                      })
        .get();
}

TEST(MutexTest, RecursiveLockingCountsLevelsAndRejectsStrayUnlock)
{
    Base::Mutex mutex;
    mutex.lock();
    mutex.lock();
    EXPECT_FALSE(tryLockFromOtherThread(mutex));
    mutex.unlock();
    EXPECT_FALSE(tryLockFromOtherThread(mutex));
    mutex.unlock();
    EXPECT_TRUE(tryLockFromOtherThread(mutex));

    EXPECT_EQ(thrownMessage<Base::Exception>([&] { mutex.unlock(); }), L"Mutex lock count below zero");
    // The stray unlock must not break the next lock/unlock pair.
    mutex.lock();
    mutex.unlock();
    EXPECT_TRUE(tryLockFromOtherThread(mutex));
}

TEST(MutexTest, TrylockSucceedsForOwnerAndFailsForOthers)
{
    Base::Mutex mutex;
    ASSERT_TRUE(mutex.trylock());
    EXPECT_TRUE(mutex.trylock());
    EXPECT_FALSE(tryLockFromOtherThread(mutex));
    mutex.unlock();
    mutex.unlock();
    EXPECT_TRUE(tryLockFromOtherThread(mutex));
}

TEST(MutexTest, SpinningLockWaitsForAHolderBeyondItsTriesAndCountsLevels)
{
    Base::Mutex mutex;
    mutex.lock();
    std::atomic<bool> taken{false};
    auto waiter = std::async(std::launch::async, [&] {
        Base::MutexWrapper lock(mutex, Base::LockTaking::Spinning);
        taken = true;
    });
    // Far longer than the tries: the waiter must be waiting, not holding.
    EXPECT_EQ(waiter.wait_for(NotYet), std::future_status::timeout);
    EXPECT_FALSE(taken);
    mutex.unlock();
    waiter.get();
    EXPECT_TRUE(taken);
    EXPECT_TRUE(tryLockFromOtherThread(mutex));

    // The owner takes it again at once; each level needs its unlock.
    mutex.lockSpinning();
    mutex.lockSpinning();
    mutex.unlock();
    EXPECT_FALSE(tryLockFromOtherThread(mutex));
    mutex.unlock();
    EXPECT_TRUE(tryLockFromOtherThread(mutex));
}

TEST(MutexTest, SpinningTriesUntilTheLockIsHadOrItsTimeHasPassed)
{
    // How many tries find the lock free at last (0: never). The first try and one round of 16 come
    // before the first look at the clock, so up to 17 tries always have it; whether 200 fit in the
    // time depends on how the machine runs the thread, and either outcome has to be whole.
    const int firstRound = 17;
    for (const int freeAtTry : {1, 2, firstRound, 200, 0}) {
        int tries = 0;
        const auto start = std::chrono::steady_clock::now();
        const bool had = Base::tryLockSpinning([&] { return ++tries == freeAtTry; });
        const auto spent = std::chrono::steady_clock::now() - start;
        if (freeAtTry != 0 && freeAtTry <= firstRound) {
            EXPECT_TRUE(had) << freeAtTry;
        }
        if (freeAtTry == 0) {
            EXPECT_FALSE(had);
        }
        if (had) {
            // Not one try more than it took.
            EXPECT_EQ(tries, freeAtTry);
        } else {
            // It gave up only after its time, at the end of a round, having tried all along.
            EXPECT_GE(spent, Base::spinningTime) << freeAtTry;
            EXPECT_GE(tries, firstRound) << freeAtTry;
            EXPECT_EQ((tries - 1) % 16, 0) << tries;
        }
    }
}

TEST(MutexTest, WrapperHoldsForItsScope)
{
    Base::Mutex mutex;
    {
        Base::MutexWrapper lock(mutex);
        EXPECT_FALSE(tryLockFromOtherThread(mutex));
    }
    EXPECT_TRUE(tryLockFromOtherThread(mutex));
}

TEST(MutexTest, LockerGivesUpAndRetakesAndReleasesOnlyWhatItHolds)
{
    Base::Mutex mutex;
    {
        Base::MutexLocker lock(mutex);
        EXPECT_TRUE(lock.ownsLock());
        EXPECT_FALSE(tryLockFromOtherThread(mutex));
        lock.unlock();
        EXPECT_FALSE(lock.ownsLock());
        EXPECT_TRUE(tryLockFromOtherThread(mutex));
    }
    // Left without the mutex: the end releases nothing (a second unlock would throw).
    EXPECT_TRUE(tryLockFromOtherThread(mutex));
    {
        Base::MutexLocker lock(mutex);
        lock.unlock();
        lock.lock();
        EXPECT_FALSE(tryLockFromOtherThread(mutex));
    }
    EXPECT_TRUE(tryLockFromOtherThread(mutex));
}

// The predicate wait tests its condition only under the mutex, and returns holding it.
TEST(WaitConditionTest, WaitUntilTestsAndReturnsUnderTheMutex)
{
    Base::Mutex mutex;
    Base::WaitCondition condition;
    bool ready = false;
    std::atomic<bool> alwaysHeld{true};
    std::atomic<bool> heldOnReturn{false};
    std::atomic<int> tests{0};
    Latch waiting;
    std::thread waiter([&] {
        Base::MutexLocker lock(mutex);
        condition.waitUntil(lock, [&] {
            ++tests;
            waiting.open();
            alwaysHeld = alwaysHeld && !tryLockFromOtherThread(mutex);
            return ready;
        });
        heldOnReturn = lock.ownsLock() && !tryLockFromOtherThread(mutex);
    });
    ASSERT_TRUE(waiting.waitFor());
    // A wake without a change sends the waiter back to its wait.
    for (int i = 0; i < 2; ++i) {
        {
            Base::MutexWrapper lock(mutex);  // taken only while the waiter waits
        }
        condition.wakeAll();
    }
    {
        Base::MutexWrapper lock(mutex);
        ready = true;
    }
    condition.wakeAll();
    waiter.join();
    EXPECT_TRUE(alwaysHeld.load());
    EXPECT_TRUE(heldOnReturn.load());
    EXPECT_GE(tests.load(), 2);
    EXPECT_TRUE(tryLockFromOtherThread(mutex));
}

TEST(WaitConditionTest, WaitUntilKeepsTheMutexRightWhenTheTimeRunsOutOrThePredicateThrows)
{
    Base::Mutex mutex;
    Base::WaitCondition condition;
    {
        Base::MutexLocker lock(mutex);
        EXPECT_FALSE(condition.waitUntil(lock, 10, [] { return false; }));
        EXPECT_TRUE(lock.ownsLock());
        EXPECT_FALSE(tryLockFromOtherThread(mutex));
        EXPECT_TRUE(condition.waitUntil(lock, 0, [] { return true; }));
    }
    EXPECT_TRUE(tryLockFromOtherThread(mutex));

    // The predicate throws on its second test, after a real wait: the exception leaves with the
    // mutex held, and the locker's end releases it.
    bool woken = false;
    std::thread waker([&] {
        {
            Base::MutexWrapper lock(mutex);
            woken = true;
        }
        condition.wakeAll();
    });
    {
        Base::MutexLocker lock(mutex);
        EXPECT_THROW(condition.waitUntil(lock,
                                         [&]() -> bool {
                                             if (woken) {
                                                 throw std::runtime_error("predicate failed");
                                             }
                                             return false;
                                         }),
                     std::runtime_error);
        EXPECT_TRUE(lock.ownsLock());
        EXPECT_FALSE(tryLockFromOtherThread(mutex));
    }
    waker.join();
    EXPECT_TRUE(tryLockFromOtherThread(mutex));
}

TEST(WaitConditionTest, PredicateWaitsLoseNoWakeOverManyHandOvers)
{
    Base::Mutex mutex;
    Base::WaitCondition toWorker;
    Base::SyncCondition toMain;
    int turn = 0;
    const int rounds = 2000;
    std::atomic<int> lostWakes{0};
    std::thread worker([&] {
        for (int i = 0; i < rounds; ++i) {
            {
                Base::MutexLocker lock(mutex);
                if (!toWorker.waitUntil(lock, 10000, [&] { return turn == 1; })) {
                    ++lostWakes;  // goes on, so that the main thread is not left waiting
                }
                turn = 0;
            }
            toMain.signal();
        }
    });
    for (int i = 0; i < rounds; ++i) {
        {
            Base::MutexWrapper lock(mutex);
            turn = 1;
        }
        toWorker.wakeOne();
        Base::MutexLocker lock(mutex);
        toMain.waitUntil(lock, [&] { return turn == 0; });
    }
    worker.join();
    EXPECT_EQ(lostWakes.load(), 0);
}

TEST(WaitConditionTest, WaitWithMutexReturnsWithoutIt)
{
    Base::Mutex mutex;
    Base::WaitCondition condition;
    bool ready = false;
    std::atomic<bool> heldAfterWake{true};
    Latch waiting;

    std::thread waiter([&] {
        mutex.lock();
        waiting.open();
        while (!ready) {
            condition.wait(mutex);
            // Before locking again: another thread must be able to take the mutex.
            heldAfterWake = !tryLockFromOtherThread(mutex);
            mutex.lock();
        }
        mutex.unlock();
    });
    ASSERT_TRUE(waiting.waitFor());
    {
        // Taken only once the waiter is inside its wait.
        Base::MutexWrapper lock(mutex);
        ready = true;
    }
    condition.wakeAll();
    waiter.join();
    EXPECT_FALSE(heldAfterWake.load());
}

TEST(WaitConditionTest, ManyHandOversLoseNoWake)
{
    // Ping-pong through one mutex and two conditions: a lost wake hangs (and fails the join).
    Base::Mutex mutex;
    Base::WaitCondition toWorker;
    Base::WaitCondition toMain;
    int turn = 0;
    const int rounds = 2000;
    std::thread worker([&] {
        for (int i = 0; i < rounds; ++i) {
            mutex.lock();
            while (turn != 1) {
                toWorker.wait(mutex);
                mutex.lock();
            }
            turn = 0;
            mutex.unlock();
            toMain.wakeOne();
        }
    });
    for (int i = 0; i < rounds; ++i) {
        mutex.lock();
        turn = 1;
        mutex.unlock();
        toWorker.wakeOne();
        mutex.lock();
        while (turn != 0) {
            ASSERT_TRUE(toMain.wait(mutex, 10000)) << "hand-over " << i << " lost its wake";
            mutex.lock();
        }
        mutex.unlock();
    }
    worker.join();
}

TEST(WaitConditionTest, TimedWaitsTimeOutAndEarlyWakesAreNotKept)
{
    Base::WaitCondition condition;
    EXPECT_FALSE(condition.wait(0));
    condition.wakeOne();  // nobody waits: has no effect on the next wait
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(condition.wait(150));
    EXPECT_GE(std::chrono::steady_clock::now() - before, 140ms);

    Base::Mutex mutex;
    mutex.lock();
    EXPECT_FALSE(condition.wait(mutex, 10));
    EXPECT_TRUE(tryLockFromOtherThread(mutex)) << "timed wait must also return without the mutex";
}

TEST(SimpleWaitConditionTest, EarlyWakesArePendingAndCountOnce)
{
    Base::SimpleWaitCondition condition;
    condition.wake();
    condition.wake();
    condition.wait();  // returns at once

    auto second = std::async(std::launch::async, [&] { condition.wait(); });
    EXPECT_EQ(second.wait_for(NotYet), std::future_status::timeout);
    condition.wake();
    EXPECT_EQ(second.wait_for(10s), std::future_status::ready);
}

TEST(BoolConditionTest, FalseKeepsWaitersWaitingTrueReleasesThem)
{
    Base::BoolCondition condition;
    auto waiter = std::async(std::launch::async, [&] { condition.wait(); });
    condition.set(false);
    EXPECT_EQ(waiter.wait_for(NotYet), std::future_status::timeout);
    condition.set(true);
    EXPECT_EQ(waiter.wait_for(10s), std::future_status::ready);
    condition.wait();  // already true: at once
}

TEST(BoolConditionTest, TimeOutOpensTheGateForEveryone)
{
    Base::BoolCondition condition;
    auto otherWaiter = std::async(std::launch::async, [&] { condition.wait(); });
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(condition.wait(100));
    EXPECT_GE(std::chrono::steady_clock::now() - before, 90ms);
    EXPECT_EQ(otherWaiter.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(condition.wait(100)) << "the flag stays true after a time-out";
}

TEST(CountingConditionTest, WaitReturnsAtZeroAndUnderflowThrows)
{
    Base::CountingCondition condition;
    condition.wait();  // 0 at start
    condition.inc();
    condition.inc();
    condition.dec();
    auto waiter = std::async(std::launch::async, [&] { condition.wait(); });
    EXPECT_EQ(waiter.wait_for(NotYet), std::future_status::timeout);
    condition.dec();
    EXPECT_EQ(waiter.wait_for(10s), std::future_status::ready);

    EXPECT_EQ(thrownMessage<Base::CountingConditionUnderflowException>([&] { condition.dec(); }), L"counter underflow");
    condition.inc();  // back at 0
    condition.wait();
}

TEST(SyncConditionTest, WaitWithMutexReleasesItAndTimedWaitTimesOut)
{
    Base::SyncCondition condition;
    EXPECT_FALSE(condition.wait(0u));

    Base::Mutex mutex;
    bool ready = false;
    Latch waiting;
    std::thread waiter([&] {
        mutex.lock();
        waiting.open();
        while (!ready) {
            condition.wait(mutex);
            mutex.lock();
        }
        mutex.unlock();
    });
    ASSERT_TRUE(waiting.waitFor());
    {
        Base::MutexWrapper lock(mutex);  // taken only once the waiter is in its wait
        ready = true;
    }
    condition.broadcast();
    waiter.join();
}

TEST(ReadWriteMutexTest, ReadersShareAndAChangeExcludesOldAndNewReaders)
{
    Base::ReadWriteMutex mutex;
    ACE_RW_Mutex& first = mutex.read();
    // A second reader while nobody changes does not wait.
    auto secondReader = std::async(std::launch::async, [&] { Base::ReadWriteMutexReaderLock lock(mutex); });
    EXPECT_EQ(secondReader.wait_for(10s), std::future_status::ready);

    std::atomic<bool> changing{false};
    Latch changeStarted;
    Latch endChange;
    auto changer = std::async(std::launch::async, [&] {
        Base::ReadWriteMutexChangerLock lock(mutex);
        changing = true;
        changeStarted.open();
        endChange.waitFor();
        changing = false;
    });
    EXPECT_EQ(changer.wait_for(NotYet), std::future_status::timeout);
    EXPECT_FALSE(changing.load()) << "a change must wait for the reader";
    mutex.unread(first);

    // Once the change runs, a new reader waits until it has ended.
    ASSERT_TRUE(changeStarted.waitFor());
    std::atomic<bool> sawChange{true};
    auto lateReader = std::async(std::launch::async, [&] {
        Base::ReadWriteMutexReaderLock lock(mutex);
        sawChange = changing.load();
    });
    EXPECT_EQ(lateReader.wait_for(NotYet), std::future_status::timeout);
    endChange.open();
    EXPECT_EQ(lateReader.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(sawChange.load());
}

TEST(ReadWriteMutexTest, ConcurrentChangersAndReadersNeverOverlap)
{
    Base::ReadWriteMutex mutex;
    std::atomic<int> readers{0};
    std::atomic<int> changers{0};
    std::atomic<bool> overlap{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                if ((t + i) % 3 == 0) {
                    Base::ReadWriteMutexChangerLock lock(mutex);
                    if (changers.fetch_add(1) != 0 || readers.load() != 0) {
                        overlap = true;
                    }
                    changers.fetch_sub(1);
                } else {
                    Base::ReadWriteMutexReaderLock lock(mutex);
                    readers.fetch_add(1);
                    if (changers.load() != 0) {
                        overlap = true;
                    }
                    readers.fetch_sub(1);
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_FALSE(overlap.load());
}

}  // namespace

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
