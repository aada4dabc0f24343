// The strip follows the result store: bricklets that go take their previews with them, from the
// GUI thread and from a store thread through the event bridge; clearing every result set empties
// the strip; bricklets that come reach the preview manager.
#include "CentralFixture.h"

#include "Main/PreviewerKinds/LinkedPreviewer.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include "Support/RunProgram.h"
#include "Support/SeriesBricklet.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThreadWaits.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using CentralTest::StripTest;

// Two routes lead to the strip here: the store-backed tests load generated result sets and remove
// them through the store, while the others call the strip's handlers directly with bricklets made
// on the stack. When store work runs in a second thread, the GUI thread serves events until an
// atomic flag is set and joins afterwards, because the removal reaches the strip as events. The
// checks then compare slots, previewer count and pending bricklets, so a test that loops empties
// the strip at the end of each round.
Store::ExpResultManager& results()
{
    return Store::LoadManager::getInstance().getExperimentResults();
}

// Keeps the GUI thread's event loop going until done, for at most the tests' bound.
bool serveUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + ThreadWaits::bound;
    // The condition is asked before the clock, so work that finishes during the last pause still
    // counts as done.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more round: the worker may have posted an event just before it set the flag, and the
    // loop then ends without having delivered it.
    QApplication::processEvents();
    return true;
}

class StripStoreTest : public StripTest {
protected:
    ~StripStoreTest() override
    {
        // The body runs before the members and the base class are destroyed, so the strip's
        // fixture and the sample files still exist while the store is emptied and its events
        // arrive.
        std::atomic<bool> done{false};
        std::thread clearing([&done] {
            Store::LoadManager::getInstance().removeAllExperimentResults();
            done = true;
        });
        serveUntil([&done] { return done.load(); });
        // Needed whatever serveUntil returned: destroying a thread that is still joinable ends the
        // program.
        clearing.join();
    }

    // Loads a sample folder of `count` curve bricklets in one result set; its bricklets.
    std::vector<const Store::BrickletDescriptor*> load(int count)
    {
        const std::string folder = m_data.file("set");
        const ProgramRun run = runProgram(
            SAMPLEDATA_PROGRAM, {"--chains", "1", "--kinds", "curves", "--bricklets", std::to_string(count), folder},
            ProgramOptions());
        // EXPECT rather than ASSERT, since a failing ASSERT returns without a value and does not
        // compile in a function that returns a vector.
        EXPECT_EQ(run.exitCode, 0);
        Store::LoadManager& loads = Store::LoadManager::getInstance();
        loads.startLoadDirectory(Base::String(folder, false), false);
        EXPECT_TRUE(serveUntil([&loads] { return !loads.isLoading(); }));
        std::vector<const Store::BrickletDescriptor*> bricklets;
        Store::BrickletDescriptor* bricklet = nullptr;
        void* context = nullptr;
        // The context carries the position from one call to the next. The search is closed below
        // even when the first call found nothing.
        for (bool found = results().findFirstBricklet(&context, nullptr, &bricklet); found && bricklet != nullptr;
             found = results().findNextBricklet(context, &bricklet)) {
            // The vector does not own the bricklets; the tests follow none of these pointers once
            // the result set has been removed.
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
        // Moves the strip away from its origin, so that the offset of 0 expected after the removal
        // is a real change.
        strip->setStripeOffset(-40);

        // Copied while the bricklet still exists; after the removal it could no longer be asked
        // for its result set.
        const Base::String key = bricklets[0]->getExpResult()->getFileSpec();
        if (fromStoreThread) {
            std::atomic<bool> done{false};
            // The thread uses key and done by reference, so it has to be joined before this block
            // ends.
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
        // Five previewers stood in three slots and three of them showed bricklets[0]. Slot 0 held
        // nothing else and goes; the slot of `beside` moves from 1 to 0 and that of `alone` from 2
        // to 1, which leaves two previewers.
        ASSERT_EQ(slotList().size(), 2) << fromStoreThread;
        EXPECT_EQ(idsOf(0), beside->getIds()) << fromStoreThread;
        EXPECT_EQ(idsOf(1), alone->getIds()) << fromStoreThread;
        EXPECT_EQ(strip->getStripeOffset(), 0);
        EXPECT_EQ(manager().getPreviewerCount(), 2);
        EXPECT_TRUE(manager().getPendingBricklets().isEmpty());
        strip->slot_removeAllSlots();
    }
}

// Takes on a continuing bricklet as the curve and spectra previewers do: it is shown, and read, from
// then on.
class ContinuingPreviewer : public TestPreviewer {
public:
    using TestPreviewer::TestPreviewer;
    // Both lists have to grow: the previewer's own and the one in the processed data, which is
    // copied, extended and set again. The cast is there because that second list holds non-const
    // pointers.
    void appendBricklet(const Store::BrickletDescriptor* bricklet) override
    {
        getBrickletsRef().push_back(bricklet);
        QVector<Store::BrickletDescriptor*> list = processedData->getBricklets();
        list.push_back(const_cast<Store::BrickletDescriptor*>(bricklet));
        processedData->setBricklets(list);
    }
};

TEST_F(StripTest, ABrickletAPreviewerTookOnLaterTakesThePreviewerWithIt)
{
    SeriesBricklet first;
    SeriesBricklet second(&first);
    SeriesBricklet other;
    struct Case {
        const char* name;
        const Store::BrickletDescriptor* removed;
        // Tells which of the two previewers is expected to go; the other one has to stay.
        bool seriesGoes;
    };
    const Case cases[] = {
        {"its own bricklet", &first, true},
        {"the continuing bricklet it took on", &second, true},
        {"the bricklet of the other previewer", &other, false},
    };
    for (const Case& c : cases) {
        // 0: the series alone; 1: the series beside a previewer of another bricklet.
        auto* series = static_cast<TestPreviewer*>(manager().addPreviewer(new ContinuingPreviewer(&first, {0})));
        ASSERT_EQ(strip->insertPreviewer(series, QPoint()), 8);
        TestPreviewer* beside = appendShown({1}, &other);
        // The series now stands in two slots. If it goes, slot 0 is left empty and one slot
        // remains; if the other previewer goes, both slots still hold the series and two remain.
        slotList()[1]->addPreviewer(series);
        // The strip hands the continuing bricklet to the series through appendBricklet. Without
        // that, the second case would have nothing to find.
        strip->onExpResultBrickletAdded(second);
        ASSERT_TRUE(series->getBricklets().contains(&second)) << c.name;
        // The ids are read before the removal, because one of the two previewers may be deleted by
        // it and can then be looked up by number only.
        const int seriesId = series->getFirstId();
        const int besideId = beside->getFirstId();

        strip->onExpResultBrickletBeginRemove(*c.removed);
        // Runs deletions requested with deleteLater now instead of on a later return to the event
        // loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(manager().findPreviewer(seriesId) == nullptr, c.seriesGoes) << c.name;
        EXPECT_EQ(manager().findPreviewer(besideId) == nullptr, !c.seriesGoes) << c.name;
        for (Main::PreviewSlot* slot : slotList()) {
            EXPECT_EQ(slot->getPreviewerIds().contains(seriesId), !c.seriesGoes) << c.name;
        }
        EXPECT_EQ(slotList().size(), c.seriesGoes ? 1 : 2) << c.name;
        strip->slot_removeAllSlots();
        // The same three bricklets serve the next case, which should start with none of them
        // pending.
        manager().clearPendingBricklets();
    }
}

// Draws a second bricklet beside its own, as the curve previewers draw the image they were measured on.
class LinkingPreviewer : public TestPreviewer, public Main::LinkedPreviewer {
public:
    LinkingPreviewer(const Store::BrickletDescriptor* own, const Store::BrickletDescriptor* linked)
        : TestPreviewer(own, {0}), Main::LinkedPreviewer(nullptr)
    {
        linkedBricklet = linked;
    }
    void paintLinkedMarkers(QPainter* /*painter*/, const QRect& /*rect*/) override { }
    int getLinkedPreviewKey(Main::Previewer* /*previewer*/) override { return 0; }
};

TEST_F(StripTest, ARemovedLinkedBrickletLeavesThePreviewerThatDrawsItBeside)
{
    SeriesBricklet own;
    SeriesBricklet image;
    SeriesBricklet other;
    auto* previewer = new LinkingPreviewer(&own, &image);
    manager().addPreviewer(previewer);
    ASSERT_EQ(strip->insertPreviewer(previewer, QPoint()), 8);
    const int id = previewer->getFirstId();

    // The removal of a bricklet that is neither shown nor linked must leave the link alone.
    strip->onExpResultBrickletBeginRemove(other);
    EXPECT_EQ(previewer->getLinkedBricklet(), &image);

    // The previewer stays, but makes no previewer of the freed bricklet any more.
    strip->onExpResultBrickletBeginRemove(image);
    // Pending deletions run first, so finding the previewer afterwards shows that it was not
    // merely waiting to be deleted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(manager().findPreviewer(id), previewer);
    EXPECT_EQ(previewer->getLinkedBricklet(), nullptr);
    EXPECT_EQ(previewer->openLinkedPreviewer(), nullptr);
    EXPECT_EQ(slotList().size(), 1);
    strip->slot_removeAllSlots();
}

TEST_F(StripStoreTest, ClearingEveryResultSetFromAStoreThreadEmptiesTheStrip)
{
    const std::vector<const Store::BrickletDescriptor*> bricklets = load(2);
    ASSERT_EQ(bricklets.size(), 2u);
    appendShown({0}, bricklets[0]);
    // A preview without a bricklet survives the removal of a single result set, as the first test
    // shows, but has to go when everything is cleared.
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
