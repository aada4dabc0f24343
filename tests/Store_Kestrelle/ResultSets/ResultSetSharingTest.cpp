// Result sets shared between threads: a share from the registry or from an event keeps its set
// after the registry let go of it; two threads removing one set announce it once; listeners may
// leave inside their own notification. Meant to be run under AddressSanitizer (a set freed under a
// holder) and ThreadSanitizer (races of the registry).
#include "ResultSetFixtures.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace ResultSetFixtures;
using Store::BrickletDescriptor;
using Store::ExpResult;
using Store::ExpResultManager;
using Store::ExpResultsEvent;
using testing::ElementsAre;
using Hint = ExpResultsEvent::enHint;

// Two bricklets of Z, so that clearing a set announces some.
struct TwoBricklets {
    TwoBricklets()
    {
        startChain(chain).bricklet(dataId('Z', 1), 1).bricklet(dataId('Z', 1), 2);
        // Writes the files once, before threads feed from them.
        ExpResult scratch(wide(chain.getFirstFilePath()));
        chain.feed(scratch);
    }

    TemporaryFolder folder;
    Chain chain{folder};
};

// Spins until `count` threads arrived, with a watchdog instead of a sleep.
void arriveAndWait(std::atomic<int>& arrived, int count)
{
    ++arrived;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (arrived.load() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
}

// Touches everything an event names, as a table or a tree would, and counts the hints by file spec.
class DereferencingListener : public Store::ExpResultsListener {
public:
    void expResultsChanged(const ExpResultsEvent& event) override
    {
        if (const ExpResult* result = event.getExpResult()) {
            result->getFileSpec();
            result->getBrickletCount(nullptr);
            result->getReadStatus();
            getBricklets(*result);
        }
        if (const BrickletDescriptor* bricklet = event.getBrickletDescriptor()) {
            bricklet->getDisplayString();
        }
        if (const auto& shared = event.getSharedExpResult()) {
            shared->getStatusMessages();
        }
        Base::MutexWrapper lock(m_mutex);
        ++m_counts[std::make_pair(narrow(event.getFileSpec()), static_cast<int>(event.getHint()))];
        ++m_totals[static_cast<int>(event.getHint())];
    }

    int count(const std::string& fileSpec, Hint hint) const
    {
        Base::MutexWrapper lock(m_mutex);
        const auto found = m_counts.find(std::make_pair(fileSpec, static_cast<int>(hint)));
        return found == m_counts.end() ? 0 : found->second;
    }
    int total(Hint hint) const
    {
        Base::MutexWrapper lock(m_mutex);
        const auto found = m_totals.find(static_cast<int>(hint));
        return found == m_totals.end() ? 0 : found->second;
    }
    void reset()
    {
        Base::MutexWrapper lock(m_mutex);
        m_counts.clear();
        m_totals.clear();
    }

private:
    mutable Base::Mutex m_mutex;
    std::map<std::pair<std::string, int>, int> m_counts;
    std::map<int, int> m_totals;
};

TEST(ResultSetSharing, TwoThreadsRemovingOneSetAnnounceItOnce)
{
    TwoBricklets data;
    ExpResultManager manager;
    DereferencingListener listener;
    manager.addListener(listener);
    const std::string key = data.chain.getFirstFilePath();
    for (int round = 0; round < 200; ++round) {
        data.chain.feed(*manager.createSharedExperimentResult(wide(key)));
        listener.reset();
        std::atomic<int> arrived{0};
        std::vector<std::thread> removers;
        for (int i = 0; i < 2; ++i) {
            removers.emplace_back([&] {
                arriveAndWait(arrived, 2);
                manager.removeExperimentResult(wide(key));
            });
        }
        for (std::thread& remover : removers) {
            remover.join();
        }
        ASSERT_EQ(listener.count(key, ExpResultsEvent::ExpResultBeginRemove), 1) << "round " << round;
        ASSERT_EQ(listener.count(key, ExpResultsEvent::ExpResultRemoved), 1) << "round " << round;
        ASSERT_EQ(listener.count(key, ExpResultsEvent::ExpResultBrickletsBeginClear), 1) << "round " << round;
        ASSERT_EQ(listener.count(key, ExpResultsEvent::ExpResultBrickletsCleared), 1) << "round " << round;
        ASSERT_EQ(manager.getExperimentResult(wide(key)), nullptr);
    }
    manager.removeListener(listener);
}

// Two threads create, fill, end and remove sets of the same three keys, while a third enumerates
// and reads them through shares and plain pointers; the listener touches every set and bricklet
// it is given. Every set that was added is removed exactly once.
TEST(ResultSetSharing, RemovalsAndRecreationsFromTwoThreads)
{
    TwoBricklets data;
    ExpResultManager manager;
    DereferencingListener listener;
    manager.addListener(listener);
    const std::array<std::string, 3> keys = {"K0", "K1", "K2"};
    std::atomic<int> arrived{0};
    std::atomic<int> workersLeft{2};
    std::vector<std::thread> threads;
    for (int worker = 0; worker < 2; ++worker) {
        threads.emplace_back([&, worker] {
            arriveAndWait(arrived, 3);
            for (int i = 0; i < 200; ++i) {
                const Base::String key = wide(keys[static_cast<size_t>(i + worker) % keys.size()]);
                const std::shared_ptr<ExpResult> result = manager.createSharedExperimentResult(key);
                if (i % 4 == worker) {
                    data.chain.feed(*result);
                    result->setReadStatus(ExpResult::rs_FinishedSuccessfully);
                }
                manager.removeExperimentResult(key);
                // Still the holder's after the registry let go of it.
                result->getFileSpec();
                result->getBrickletCount(nullptr);
            }
            --workersLeft;
        });
    }
    threads.emplace_back([&] {
        arriveAndWait(arrived, 3);
        while (workersLeft.load() > 0) {
            void* context = nullptr;
            std::shared_ptr<ExpResult> shared;
            for (bool found = manager.findFirstSharedExpResult(&context, nullptr, &shared); found;
                 found = manager.findNextSharedExpResult(context, &shared)) {
                getBricklets(*shared);
            }
            manager.findCloseExpResult(&context);
            ExpResult* plain = nullptr;
            for (bool found = manager.findFirstExpResult(&context, nullptr, &plain); found;
                 found = manager.findNextExpResult(context, &plain)) {
                plain->getChannelNamesSet();
            }
            manager.findCloseExpResult(&context);
            BrickletDescriptor* bricklet = nullptr;
            for (bool found = manager.findFirstBricklet(&context, nullptr, &bricklet); found;
                 found = manager.findNextBricklet(context, &bricklet)) {
            }
            manager.findCloseBricklet(&context);
            manager.getBrickletCount(nullptr);
        }
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(manager.getExpResultCount(nullptr), 0);
    EXPECT_GT(listener.total(ExpResultsEvent::ExpResultAdded), 0);
    EXPECT_EQ(listener.total(ExpResultsEvent::ExpResultBeginRemove), listener.total(ExpResultsEvent::ExpResultAdded));
    EXPECT_EQ(listener.total(ExpResultsEvent::ExpResultRemoved), listener.total(ExpResultsEvent::ExpResultAdded));
    manager.removeListener(listener);
}

TEST(ResultSetSharing, SharesKeepTheSetAfterTheRegistryLetGoOfIt)
{
    TwoBricklets data;
    const Base::String key = wide(data.chain.getFirstFilePath());
    ExpResultManager manager;
    std::vector<ExpResultsEvent> kept;
    RecordingListener managerListener;
    managerListener.setAction([&kept](const ExpResultsEvent& event) {
        if (event.getHint() == ExpResultsEvent::ExpResultAdded) {
            kept.push_back(event);
        }
    });
    manager.addListener(managerListener);
    std::shared_ptr<ExpResult> shared = manager.createSharedExperimentResult(key);
    ASSERT_EQ(manager.getSharedExperimentResult(key), shared);
    EXPECT_EQ(manager.getExperimentResult(key), shared.get());
    data.chain.feed(*shared);
    RecordingListener setListener;
    shared->addListener(setListener);

    void* context = nullptr;
    ExpResult* plain = nullptr;
    ASSERT_TRUE(manager.findFirstExpResult(&context, nullptr, &plain));
    manager.removeExperimentResult(key);
    // The enumeration's plain pointer stays valid until its next step.
    EXPECT_EQ(plain->getFileSpec(), key);
    EXPECT_FALSE(manager.findNextExpResult(context, &plain));
    manager.findCloseExpResult(&context);

    // Cleared when it left the registry, announced once to the set's own listeners.
    EXPECT_EQ(shared->getBrickletCount(nullptr), 0);
    EXPECT_THAT(setListener.getHints(),
                ElementsAre(ExpResultsEvent::ExpResultBrickletsBeginClear,
                            ExpResultsEvent::ExpResultBrickletBeginRemove, ExpResultsEvent::ExpResultBrickletRemoved,
                            ExpResultsEvent::ExpResultBrickletBeginRemove, ExpResultsEvent::ExpResultBrickletRemoved,
                            ExpResultsEvent::ExpResultBrickletsCleared));
    // The event kept from the set's creation still holds it.
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(kept.front().getSharedExpResult(), shared);
    EXPECT_EQ(kept.front().getSharedExpResult()->getFileSpec(), key);

    // Still usable, no longer heard through the registry.
    managerListener.reset();
    setListener.reset();
    data.chain.feed(*shared);
    EXPECT_EQ(shared->getBrickletCount(nullptr), 2);
    EXPECT_THAT(managerListener.getHints(), testing::IsEmpty());
    EXPECT_EQ(setListener.getHints().size(), 2u);
    // Its end announces only what joined after it was cleared.
    setListener.reset();
    const std::weak_ptr<ExpResult> watch = shared;
    kept.clear();
    shared.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(setListener.getHints().front(), ExpResultsEvent::ExpResultBrickletsBeginClear);
    EXPECT_EQ(setListener.getHints().back(), ExpResultsEvent::ExpResultBrickletsCleared);
    manager.removeListener(managerListener);
}

TEST(ResultSetSharing, AnEmptySetLetGoOfEndsWithoutAnnouncements)
{
    ExpResultManager manager;
    std::shared_ptr<ExpResult> shared = manager.createSharedExperimentResult(L"/data/A_0001.zelb");
    RecordingListener setListener;
    shared->addListener(setListener);
    manager.clear();
    EXPECT_THAT(setListener.getHints(),
                ElementsAre(ExpResultsEvent::ExpResultBrickletsBeginClear, ExpResultsEvent::ExpResultBrickletsCleared));
    setListener.reset();
    const std::weak_ptr<ExpResult> watch = shared;
    shared.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_THAT(setListener.getHints(), testing::IsEmpty());
}

// A listener leaves inside its own notification, of the registry and of a set; the others are
// still called, and it is not called again.
TEST(ResultSetSharing, ListenersMayLeaveInsideTheirNotification)
{
    TwoBricklets data;
    ExpResultManager manager;
    RecordingListener leaving;
    leaving.setAction([&](const ExpResultsEvent&) { manager.removeListener(leaving); });
    RecordingListener staying;
    manager.addListener(leaving);
    manager.addListener(staying);
    const std::shared_ptr<ExpResult> result = manager.createSharedExperimentResult(wide(data.chain.getFirstFilePath()));
    RecordingListener leavingSet;
    leavingSet.setAction([&](const ExpResultsEvent&) { result->removeListener(leavingSet); });
    result->addListener(leavingSet);
    data.chain.feed(*result);
    EXPECT_THAT(leaving.getHints(), ElementsAre(ExpResultsEvent::ExpResultAdded));
    EXPECT_THAT(staying.getHints(),
                ElementsAre(ExpResultsEvent::ExpResultAdded, ExpResultsEvent::ExpResultBrickletAdded,
                            ExpResultsEvent::ExpResultBrickletAdded));
    EXPECT_THAT(leavingSet.getHints(), ElementsAre(ExpResultsEvent::ExpResultBrickletAdded));
    manager.removeListener(staying);
}

}  // namespace
