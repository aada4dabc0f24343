// Result sets between threads: blocking announcements go out with no lock of the set or the
// registry held, so a listener may wait for another thread that counts, enumerates and reads the
// options; a listener that throws; and one thread binding while others read (run under
// ThreadSanitizer with -DKESTRELLE_TSAN=ON).
#include "ResultSetFixtures.h"

#include "Base/Core/Exception.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <shared_mutex>
#include <thread>

namespace {

using namespace ResultSetFixtures;
using Store::BrickletDescriptor;
using Store::ExpResult;
using Store::ExpResultManager;
using Store::ExpResultsEvent;
using testing::HasSubstr;
using testing::StartsWith;

Base::String wideText(const std::string& text)
{
    return Base::String(text, false);
}

bool isBlocking(int hint)
{
    return hint == ExpResultsEvent::ExpResultBrickletBeginRemove || hint == ExpResultsEvent::ExpResultBeginRemove ||
        hint == ExpResultsEvent::ExpResultsBeginClear || hint == ExpResultsEvent::ExpResultBrickletsBeginClear;
}

// What the readers of the store do: counts, enumerations, the option getters, and the set's own.
void readEverything(const ExpResultManager& manager, const ExpResult* result)
{
    manager.getBrickletCount(nullptr);
    manager.getExpResultCount(nullptr);
    void* context = nullptr;
    BrickletDescriptor* bricklet = nullptr;
    for (bool found = manager.findFirstBricklet(&context, nullptr, &bricklet); found;
         found = manager.findNextBricklet(context, &bricklet)) {
    }
    manager.findCloseBricklet(&context);
    ExpResult* set = nullptr;
    for (bool found = manager.findFirstExpResult(&context, nullptr, &set); found;
         found = manager.findNextExpResult(context, &set)) {
    }
    manager.findCloseExpResult(&context);
    manager.lockFilterOptions();
    manager.getChannelFilterOptions().size();
    manager.getExperimentFilterOptions().size();
    manager.unlockFilterOptions();
    int64_t from = 0;
    int64_t to = 0;
    manager.getSavedRange(from, to);
    if (result) {
        result->getBrickletCount(nullptr);
        getBricklets(*result);
        result->getChannelNamesSet();
        result->getStatusMessages();
    }
}

// On every blocking hint, waits for another thread that reads everything: it would never end if the
// notifying thread held a lock that the reader needs.
class WaitingListener : public Store::ExpResultsListener {
public:
    explicit WaitingListener(const ExpResultManager& manager) : m_manager(manager) { }

    void expResultsChanged(const ExpResultsEvent& event) override
    {
        if (!isBlocking(event.getHint())) {
            return;
        }
        const ExpResult* result = event.getExpResult();
        std::thread reader([this, result] { readEverything(m_manager, result); });
        reader.join();
        m_waited.push_back(event.getHint());
    }

    std::vector<int> getWaited() const { return m_waited; }

private:
    const ExpResultManager& m_manager;
    std::vector<int> m_waited;
};

TEST(ResultSetThreads, BlockingHintsLeaveEveryLockFree)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    startChain(chain).bricklet(z, 1).dataFile("B--1_1.Z_zelb", brickletBody(z, 1));
    chain.dataFile("B--1_1.Z_zelb", brickletBody(z, 1));
    Chain other(folder, "C_0001.zelb");
    startChain(other).bricklet(z, 1);

    ExpResultManager manager;
    WaitingListener listener(manager);
    manager.addListener(listener);
    ExpResult* result = manager.createExperimentResult(wideText(chain.getFirstFilePath()));
    ExpResult* second = manager.createExperimentResult(wideText(other.getFirstFilePath()));
    other.feed(*second);
    second->setReadStatus(ExpResult::rs_FinishedSuccessfully);
    // A duplicate removal inside addBricklet.
    chain.feed(*result);
    result->setReadStatus(ExpResult::rs_FinishedSuccessfully);
    EXPECT_EQ(listener.getWaited(), (std::vector<int>{3}));
    // Clearing a set, removing it, clearing the registry.
    result->clearData();
    chain.feed(*result);
    manager.removeExperimentResult(wideText(chain.getFirstFilePath()));
    manager.clear();
    EXPECT_EQ(listener.getWaited(), (std::vector<int>{3, 9, 3, 3, 3, 5, 9, 3, 3, 7}));
    manager.removeListener(listener);
}

class ThrowingListener : public Store::ExpResultsListener {
public:
    explicit ThrowingListener(int hint) : m_hint(hint) { }

    void expResultsChanged(const ExpResultsEvent& event) override
    {
        if (event.getHint() == m_hint) {
            throw Base::Exception(L"listener gave up");
        }
    }

private:
    int m_hint;
};

TEST(ResultSetThreads, ThrowingListenerStopsWhatFollowsItsAnnouncement)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    startChain(chain).dataFile("B--1_1.Z_zelb", brickletBody(z, 1)).dataFile("B--1_1.Z_zelb", brickletBody(z, 1));
    chain.dataFile("B--1_2.Z_zelb", brickletBody(z, 2));
    ExpResultManager manager;
    ThrowingListener throwing(ExpResultsEvent::ExpResultBeginRemove);
    manager.addListener(throwing);
    const Base::String key = wideText(chain.getFirstFilePath());
    ExpResult* result = manager.createExperimentResult(key);
    ThrowingListener onRemoval(ExpResultsEvent::ExpResultBrickletBeginRemove);
    result->addListener(onRemoval);
    // The removal of the first copy was announced to a listener that threw: the binding of the
    // second copy is not carried out, and nothing is left half done.
    chain.feed(*result, 0, chain.getStepCount() - 2);
    try {
        chain.feed(*result, chain.getStepCount() - 2, chain.getStepCount() - 1);
        ADD_FAILURE() << "no exception";
    } catch (const Base::Exception& exception) {
        EXPECT_THAT(narrow(exception.getMessage()), StartsWith("[listener gave up]\n  Base::Exception caught by "));
        EXPECT_THAT(narrow(exception.getMessage()), HasSubstr("ThrowingListener=0x"));
    }
    EXPECT_EQ(result->getBrickletCount(nullptr), 0);
    chain.feed(*result, chain.getStepCount() - 1);
    EXPECT_EQ(getDisplayStrings(*result), (std::vector<std::string>{"Z 1-2"}));
    result->removeListener(onRemoval);

    EXPECT_THROW(manager.removeExperimentResult(key), Base::Exception);
    EXPECT_EQ(manager.getExperimentResult(key), result);
    manager.removeListener(throwing);
}

// One thread binds (with copies read twice, whose removal waits like the program's bridge for the
// readers to let go of their pointers) while others count, enumerate and read the options.
TEST(ResultSetThreads, BindingWhileOthersRead)
{
    TemporaryFolder folder;
    Chain chain(folder);
    startChain(chain).view("1DOF3DSC", 11, u"spectrum");
    for (int32_t step = 0; step < 120; ++step) {
        const int32_t run = step % 3 + 1;
        const int32_t cycle = step % 5 + 1;
        const std::string file = "B--" + std::to_string(run) + "_" + std::to_string(cycle) + ".Z_zelb";
        chain.dataFile(file, brickletBody(dataId('Z', run), cycle));
        if (step % 3 == 0) {
            chain.dataFile(file, brickletBody(dataId('Z', run), cycle));
        }
        if (step % 4 == 0) {
            chain.marker(stsMarker(dataId('Z', run), cycle));
        }
        chain.bricklet(dataId('I', run), step + 1);
    }
    ExpResultManager manager;
    // The readers hold this shared while they use descriptor pointers; a blocking hint waits for it
    // exclusively, as the program's bridge waits for its GUI thread.
    std::shared_mutex pointers;
    struct Bridge : Store::ExpResultsListener {
        std::shared_mutex& pointers;
        std::atomic<int> waits{0};
        explicit Bridge(std::shared_mutex& mutex) : pointers(mutex) { }
        void expResultsChanged(const ExpResultsEvent& event) override
        {
            if (isBlocking(event.getHint())) {
                std::unique_lock<std::shared_mutex> wait(pointers);
                ++waits;
            }
        }
    } bridge(pointers);
    manager.addListener(bridge);
    ExpResult* result = manager.createExperimentResult(wideText(chain.getFirstFilePath()));

    std::atomic<bool> done{false};
    std::atomic<int> rounds{0};
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 3; ++reader) {
        readers.emplace_back([&] {
            while (!done) {
                {
                    std::shared_lock<std::shared_mutex> hold(pointers);
                    // Bricklets join at the end of the list. One leaving the list waits, before it is
                    // freed, for this to be let go: while it is held, at most one leaves. So a pass
                    // sees each bricklet once, all there before it but that one, and none that is not
                    // there after it but that one.
                    const size_t before = static_cast<size_t>(manager.getBrickletCount(nullptr));
                    std::set<const BrickletDescriptor*> seen;
                    void* context = nullptr;
                    BrickletDescriptor* bricklet = nullptr;
                    for (bool found = manager.findFirstBricklet(&context, nullptr, &bricklet); found;
                         found = manager.findNextBricklet(context, &bricklet)) {
                        EXPECT_TRUE(seen.insert(bricklet).second) << "a bricklet came twice in one pass";
                        bricklet->getDisplayString();
                        result->getReferencedBricklets(bricklet);
                        result->getDependantBricklets(bricklet);
                    }
                    manager.findCloseBricklet(&context);
                    const size_t after = static_cast<size_t>(manager.getBrickletCount(nullptr));
                    EXPECT_LE(before, seen.size() + 1);
                    EXPECT_LE(seen.size(), after + 1);
                }
                readEverything(manager, result);
                ++rounds;
                // Let the binding thread in now and then.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    result->setReadStatus(ExpResult::rs_InProgress);
    chain.feed(*result);
    result->setReadStatus(ExpResult::rs_FinishedSuccessfully);
    done = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_GT(rounds.load(), 0);
    // Every copy read twice in a row went.
    EXPECT_EQ(result->getBrickletCount(nullptr), 120 + 120);
    EXPECT_EQ(bridge.waits.load(), 40);
    manager.removeListener(bridge);
}

}  // namespace
