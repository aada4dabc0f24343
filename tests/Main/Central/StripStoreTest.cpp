// The strip follows the result store: bricklets that go take their previews with them, from the
// GUI thread and from a store thread through the event bridge; clearing every result set empties
// the strip; bricklets that come reach the preview manager.
#include "CentralFixture.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThreadWaits.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using CentralTest::StripTest;

Store::ExpResultManager& results()
{
    return Store::LoadManager::getInstance().getExperimentResults();
}

// Keeps the GUI thread's event loop going until done, for at most the tests' bound.
bool serveUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + ThreadWaits::bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QApplication::processEvents();
    return true;
}

class StripStoreTest : public StripTest {
protected:
    ~StripStoreTest() override
    {
        std::atomic<bool> done{false};
        std::thread clearing([&done] {
            Store::LoadManager::getInstance().removeAllExperimentResults();
            done = true;
        });
        serveUntil([&done] { return done.load(); });
        clearing.join();
    }

    // Loads a sample folder of `count` curve bricklets in one result set; its bricklets.
    std::vector<const Store::BrickletDescriptor*> load(int count)
    {
        const std::string folder = m_data.file("set");
        const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM,
                                          {"--chains", "1", "--kinds", "curves", "--bricklets", std::to_string(count), folder},
                                          ProgramOptions());
        EXPECT_EQ(run.exitCode, 0);
        Store::LoadManager& loads = Store::LoadManager::getInstance();
        loads.startLoadDirectory(Base::String(folder, false), false);
        EXPECT_TRUE(serveUntil([&loads] { return !loads.isLoading(); }));
        std::vector<const Store::BrickletDescriptor*> bricklets;
        Store::BrickletDescriptor* bricklet = nullptr;
        void* context = nullptr;
        for (bool found = results().findFirstBricklet(&context, nullptr, &bricklet); found && bricklet != nullptr;
             found = results().findNextBricklet(context, &bricklet)) {
            bricklets.push_back(bricklet);
        }
        results().findCloseBricklet(&context);
        return bricklets;
    }

    TemporaryFolder m_data;
};

TEST_F(StripStoreTest, ARemovedBrickletTakesItsPreviewsOutOfEverySlot)
{
    for (const bool fromStoreThread : {false, true}) {
        const std::vector<const Store::BrickletDescriptor*> bricklets = load(2);
        ASSERT_EQ(bricklets.size(), 2u);
        for (const Store::BrickletDescriptor* bricklet : bricklets) {
            EXPECT_TRUE(manager().getPendingBricklets().contains(bricklet)) << "added bricklets reach the manager";
        }
        // 0: the first bricklet alone; 1: it beside a preview of no bricklet; 2: no bricklet.
        appendShown({0}, bricklets[0]);
        appendShown({1}, bricklets[0]);
        TestPreviewer* beside = TestPreviewer::create(nullptr, {2});
        slotList()[1]->addPreviewer(beside);
        TestPreviewer* alone = appendShown({3});
        // A second previewer of the first bricklet, two places, in the last slot too.
        slotList()[2]->addPreviewer(TestPreviewer::create(bricklets[0], {4, 5}));
        strip->setStripeOffset(-40);

        const Base::String key = bricklets[0]->getExpResult()->getFileSpec();
        if (fromStoreThread) {
            std::atomic<bool> done{false};
            std::thread remover([&key, &done] {
                results().removeExperimentResult(key);
                done = true;
            });
            EXPECT_TRUE(serveUntil([&done] { return done.load(); }));
            remover.join();
        } else {
            results().removeExperimentResult(key);
        }
        QApplication::processEvents();
        ASSERT_EQ(slotList().size(), 2) << fromStoreThread;
        EXPECT_EQ(idsOf(0), beside->getIds()) << fromStoreThread;
        EXPECT_EQ(idsOf(1), alone->getIds()) << fromStoreThread;
        EXPECT_EQ(strip->getStripeOffset(), 0);
        EXPECT_EQ(manager().getPreviewerCount(), 2);
        EXPECT_TRUE(manager().getPendingBricklets().isEmpty());
        strip->slot_removeAllSlots();
    }
}

TEST_F(StripStoreTest, ClearingEveryResultSetFromAStoreThreadEmptiesTheStrip)
{
    const std::vector<const Store::BrickletDescriptor*> bricklets = load(2);
    ASSERT_EQ(bricklets.size(), 2u);
    appendShown({0}, bricklets[0]);
    appendShown({1}, nullptr);
    std::atomic<bool> done{false};
    std::thread clearing([&done] {
        Store::LoadManager::getInstance().removeAllExperimentResults();
        done = true;
    });
    EXPECT_TRUE(serveUntil([&done] { return done.load(); }));
    clearing.join();
    QApplication::processEvents();
    EXPECT_TRUE(slotList().isEmpty());
    EXPECT_EQ(manager().getPreviewerCount(), 0);
    EXPECT_TRUE(manager().getPendingBricklets().isEmpty());
}

}  // namespace
