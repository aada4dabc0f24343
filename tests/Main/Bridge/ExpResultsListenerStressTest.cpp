// The bridge under load: several store threads send their events at once while the GUI thread serves
// its event loop, stalls now and then, and listeners come and go inside the handlers. Every listener
// receives every event of each thread exactly once and in that thread's order, and an announcement
// returns to its thread only once every listener has handled it.
#include "Main/Bridge/ExpResultsListener.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestApplication.h"
#include "Support/ThreadWaits.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace stressTests {

using Event = Store::ExpResultsEvent;

Store::ExpResultManager& manager()
{
    return Store::LoadManager::getInstance().getExperimentResults();
}

constexpr int threadCount = 4;

// What identifies an event of a store thread: its hint and what it names.
std::string signature(const Event& event)
{
    const void* subject = event.getBrickletDescriptor() != nullptr
        ? static_cast<const void*>(event.getBrickletDescriptor())
        : static_cast<const void*>(event.getExpResult());
    return std::to_string(event.getHint()) + ":" + std::to_string(reinterpret_cast<uintptr_t>(subject)) + ":" +
        event.getFileSpec().getString(false);
}

// The store thread an event came from: each thread names the sets of its own.
struct Sources {
    std::map<const Store::ExpResult*, int> threadOfSet;

    int threadOf(const Event& event) const
    {
        const Store::ExpResult* set = event.getBrickletDescriptor() != nullptr
            ? event.getBrickletDescriptor()->getExpResult()
            : event.getExpResult();
        const auto found = threadOfSet.find(set);
        return found == threadOfSet.end() ? -1 : found->second;
    }
};

// Notes, per store thread, every event it is handed, and reads what each names.
class Journal : public Main::ExpResultsListenerImpl {
public:
    explicit Journal(const Sources& sources) : m_sources(sources) { }

    std::function<void(const Event&)> before;

    void expResultsChanged(const Event& event) override
    {
        if (before) {
            before(event);
        }
        const int thread = m_sources.threadOf(event);
        if (thread < 0) {
            ++unknown;
            return;
        }
        if (event.getBrickletDescriptor() != nullptr) {
            // Still there: AddressSanitizer reports a read of a freed descriptor.
            (void)event.getBrickletDescriptor()->getFileName();
        }
        received[thread].push_back(signature(event));
        handled[thread].fetch_add(1);
        order.push_back(thread);
    }

    std::vector<std::string> received[threadCount];
    std::atomic<int> handled[threadCount] = {};
    // The threads of the events in the order they came, for a listener that joins later.
    std::vector<int> order;
    int unknown = 0;

private:
    const Sources& m_sources;
};

class BridgeStressTest : public testing::Test {
protected:
    ~BridgeStressTest() override
    {
        QCoreApplication::processEvents();
        manager().clear();
    }
};

TEST_F(BridgeStressTest, EveryListenerGetsEveryEventOfEachThreadOnceAndInOrder)
{
    TemporaryFolder data;
    const std::string folder = data.file("stress");
    const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM,
                                      {"--chains", std::to_string(threadCount), "--kinds", "curves", "--bricklets",
                                       "24", "--data-files", "off", folder},
                                      ProgramOptions());
    ASSERT_EQ(run.exitCode, 0);
    Store::LoadManager& loads = Store::LoadManager::getInstance();
    loads.startLoadDirectory(Base::String(folder, false), false);
    ASSERT_TRUE(ThreadWaits::waitUntil([&loads] { return !loads.isLoading(); }));

    // The loaded sets, one for each thread, with their bricklets.
    Sources sources;
    std::vector<std::shared_ptr<Store::ExpResult>> sets;
    std::map<const Store::ExpResult*, std::vector<const Store::BrickletDescriptor*>> brickletsOf;
    {
        void* context = nullptr;
        Store::BrickletDescriptor* bricklet = nullptr;
        for (bool found = manager().findFirstBricklet(&context, nullptr, &bricklet); found;
             found = manager().findNextBricklet(context, &bricklet)) {
            brickletsOf[bricklet->getExpResult()].push_back(bricklet);
        }
        manager().findCloseBricklet(&context);
    }
    ASSERT_EQ(brickletsOf.size(), static_cast<size_t>(threadCount));
    std::vector<const Store::ExpResult*> loaded;
    for (const auto& entry : brickletsOf) {
        sources.threadOfSet[entry.first] = static_cast<int>(loaded.size());
        loaded.push_back(entry.first);
    }
    // A set of each thread's own for the events of sets, owned as the registry owns its sets.
    for (int t = 0; t < threadCount; ++t) {
        sets.push_back(
            std::make_shared<Store::ExpResult>(Base::String(L"/stress/T") + std::to_wstring(t) + L"_0001.zelb"));
        sources.threadOfSet[sets.back().get()] = t;
    }

    // Each thread's events: long runs of additions, single ones between other events, announcements,
    // and clearings whose bricklets are announced without a wait.
    std::vector<Event> events[threadCount];
    for (int t = 0; t < threadCount; ++t) {
        std::mt19937 random(static_cast<unsigned>(17 + t));
        const std::vector<const Store::BrickletDescriptor*>& bricklets = brickletsOf[loaded[static_cast<size_t>(t)]];
        const Store::ExpResult* own = sets[static_cast<size_t>(t)].get();
        int serial = 0;
        for (int step = 0; step < 300; ++step) {
            const int kind = static_cast<int>(random() % 100);
            const Store::BrickletDescriptor* bricklet = bricklets[random() % bricklets.size()];
            if (kind < 50) {
                const int length = kind < 2 ? 3000 : static_cast<int>(random() % 40) + 1;
                for (int i = 0; i < length; ++i) {
                    events[t].emplace_back(Event::ExpResultBrickletAdded, bricklets[random() % bricklets.size()]);
                }
            } else if (kind < 70) {
                events[t].emplace_back(Event::ExpResultBrickletRemoved,
                                       Base::String(L"/stress/") + std::to_wstring(serial++), own);
            } else if (kind < 80) {
                events[t].emplace_back(Event::ExpResultStatusChanged, own);
            } else if (kind < 85) {
                events[t].emplace_back(Event::ExpResultBrickletBeginRemove, bricklet);
            } else if (kind < 90) {
                events[t].emplace_back(Event::ExpResultBeginRemove, own);
            } else if (kind < 95) {
                const Store::ExpResult* set = loaded[static_cast<size_t>(t)];
                events[t].emplace_back(Event::ExpResultBrickletsBeginClear, set);
                for (int i = 0; i < 5; ++i) {
                    events[t].emplace_back(Event::ExpResultBrickletBeginRemove, bricklets[random() % bricklets.size()]);
                    events[t].emplace_back(Event::ExpResultBrickletRemoved,
                                           Base::String(L"/stress/") + std::to_wstring(serial++), set);
                }
                events[t].emplace_back(Event::ExpResultBrickletsCleared, set);
            } else {
                events[t].emplace_back(Event::ExpResultAdded, own);
            }
        }
    }

    Journal a(sources);
    Journal b(sources);
    // Listeners that join inside A's handler, each with the place in A's journal of the first event
    // it is to hear; now and then the latest one leaves again.
    struct Late {
        std::unique_ptr<Journal> journal;
        size_t joinedAt;
    };
    std::vector<Late> late;
    std::mt19937 churn(5);
    int sinceStall = 0;
    a.before = [&](const Event&) {
        if (++sinceStall == 20000) {
            // A very slow row.
            sinceStall = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        if (churn() % 3000 != 0) {
            return;
        }
        if (!late.empty() && late.back().journal && churn() % 3 == 0) {
            late.back().journal.reset();
        } else {
            late.push_back(Late{std::make_unique<Journal>(sources), a.order.size() + 1});
        }
    };

    std::atomic<int> early{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            int sent = 0;
            bool inClearing = false;
            for (const Event& event : events[t]) {
                const int hint = event.getHint();
                manager().expResultsChanged(event);
                ++sent;
                bool waits = hint == Event::ExpResultBeginRemove || hint == Event::ExpResultBrickletsBeginClear ||
                    (hint == Event::ExpResultBrickletBeginRemove && !inClearing) ||
                    (hint == Event::ExpResultBrickletsCleared && inClearing);
                if (hint == Event::ExpResultBrickletsBeginClear) {
                    inClearing = true;
                } else if (hint == Event::ExpResultBrickletsCleared) {
                    inClearing = false;
                }
                if (waits && (a.handled[t].load() < sent || b.handled[t].load() < sent)) {
                    ++early;
                }
            }
            ++finished;
        });
    }
    // The GUI thread serves, and stalls now and then.
    int turns = 0;
    const bool served = TestApplication::serveUntil(
        [&] {
            if (++turns % 200 == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            return finished.load() == threadCount;
        },
        std::chrono::seconds(120));
    EXPECT_TRUE(served);
    for (std::thread& thread : threads) {
        thread.join();
    }
    // What is still queued goes out.
    EXPECT_TRUE(TestApplication::serveUntil([&] {
        for (int t = 0; t < threadCount; ++t) {
            if (a.received[t].size() < events[t].size()) {
                return false;
            }
        }
        return true;
    }));
    a.before = nullptr;
    EXPECT_EQ(early.load(), 0);

    for (int t = 0; t < threadCount; ++t) {
        SCOPED_TRACE(t);
        std::vector<std::string> expected;
        for (const Event& event : events[t]) {
            expected.push_back(signature(event));
        }
        EXPECT_TRUE(a.received[t] == expected) << a.received[t].size() << " of " << expected.size();
        EXPECT_TRUE(b.received[t] == expected) << b.received[t].size() << " of " << expected.size();
    }
    EXPECT_EQ(a.unknown, 0);

    // A listener that joined while A handled an event, also one inside a run, hears every event after
    // that one and nothing twice.
    for (const Late& entry : late) {
        if (entry.journal) {
            const std::vector<int> expected(a.order.begin() + static_cast<std::ptrdiff_t>(entry.joinedAt),
                                            a.order.end());
            EXPECT_TRUE(entry.journal->order == expected)
                << "joined at " << entry.joinedAt << ": " << entry.journal->order.size() << " of " << expected.size();
        }
    }
}

// Follows the bricklets the store announces: each is added once, announced for removal once, and
// read (AddressSanitizer) whenever an event names it.
class Follower : public Main::ExpResultsListenerImpl {
public:
    void expResultsChanged(const Event& event) override
    {
        const Store::BrickletDescriptor* bricklet = event.getBrickletDescriptor();
        if (bricklet != nullptr) {
            (void)bricklet->getFileName();
            (void)bricklet->getExpResult()->getFileName();
        }
        switch (event.getHint()) {
        case Event::ExpResultBrickletAdded: faults += !live.insert(bricklet).second; break;
        case Event::ExpResultBrickletBeginRemove: faults += live.erase(bricklet) != 1; break;
        case Event::ExpResultsBeginClear: live.clear(); break;
        case Event::ExpResultAdded:
        case Event::ExpResultStatusChanged:
        case Event::ExpResultBeginRemove:
        case Event::ExpResultBrickletsBeginClear:
        case Event::ExpResultBrickletsCleared: (void)event.getExpResult()->getFileName(); break;
        default: break;
        }
        ++events;
    }

    std::set<const Store::BrickletDescriptor*> live;
    int faults = 0;
    long events = 0;
};

TEST_F(BridgeStressTest, LoadsAndRemovalsOnTheStoreThreadsReachTheListenersWithEveryBrickletAlive)
{
    TemporaryFolder data;
    const std::string folders[] = {data.file("first"), data.file("second")};
    for (const std::string& folder : folders) {
        const ProgramRun run =
            runProgram(SAMPLEDATA_PROGRAM, {"--chains", "12", "--kinds", "curves,images", "--bricklets", "60", folder},
                       ProgramOptions());
        ASSERT_EQ(run.exitCode, 0);
    }
    Follower a;
    Follower b;
    Store::LoadManager& loads = Store::LoadManager::getInstance();
    int turns = 0;
    const auto serve = [&turns](const std::function<bool()>& done) {
        return TestApplication::serveUntil(
            [&] {
                if (++turns % 50 == 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(60));
                }
                return done();
            },
            std::chrono::seconds(60));
    };
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // A load that is not accumulative removes the sets of the last one on the loader's thread.
        loads.startLoadDirectory(Base::String(folders[round % 2], false), round % 3 == 2);
        ASSERT_TRUE(serve([&loads] { return !loads.isLoading(); }));
        // Half the sets go, from two threads at once.
        std::vector<Base::String> keys;
        {
            void* context = nullptr;
            std::shared_ptr<Store::ExpResult> set;
            for (bool found = manager().findFirstSharedExpResult(&context, nullptr, &set); found;
                 found = manager().findNextSharedExpResult(context, &set)) {
                keys.push_back(set->getFileSpec());
            }
            manager().findCloseExpResult(&context);
        }
        std::atomic<int> done{0};
        std::vector<std::thread> removers;
        for (int r = 0; r < 2; ++r) {
            removers.emplace_back([&, r] {
                for (size_t i = static_cast<size_t>(r); i < keys.size() / 2; i += 2) {
                    manager().removeExperimentResult(keys[i]);
                }
                ++done;
            });
        }
        EXPECT_TRUE(serve([&] { return done.load() == 2; }));
        for (std::thread& remover : removers) {
            remover.join();
        }
    }
    std::atomic<bool> cleared{false};
    std::thread clearer([&] {
        manager().clear();
        cleared = true;
    });
    EXPECT_TRUE(serve([&] { return cleared.load(); }));
    clearer.join();
    QCoreApplication::processEvents();
    EXPECT_TRUE(TestApplication::serveUntil([&] { return a.live.empty(); }));
    EXPECT_EQ(a.faults, 0);
    EXPECT_EQ(b.faults, 0);
    EXPECT_EQ(a.events, b.events);
}

}  // namespace stressTests
