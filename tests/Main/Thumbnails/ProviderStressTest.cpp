// The bricklet data provider under load: a recording of the sample-data tool with every kind of
// bricklet, requested many times over, withdrawn while queued and while running, stopped and
// destroyed with work under way, and bricklets whose data files went after the load.
#include "Main/Thumbnails/BrickletDataProvider.h"
#include "Main/Thumbnails/ThumbnailCreator.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include "Support/GuiTestApplication.h"
#include "Support/ReadChain.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The sets own the descriptors that bricklets points to. When a set is removed, its pointers have
// to leave bricklets before the list is used again.
struct Recording {
    std::vector<std::unique_ptr<Store::ExpResult>> sets;
    std::vector<Store::BrickletDescriptor*> bricklets;
    std::string folder;
};

// Records the kinds into the folder and reads every chain as the store reads a folder's chains.
void record(Recording& recording, const std::string& folder, const std::vector<std::string>& arguments)
{
    std::vector<std::string> all = arguments;
    // The program takes the target folder as its last argument.
    all.push_back(folder);
    const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM, all, ProgramOptions());
    // A failed ASSERT leaves this function alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to end the test too.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Store::LoadManager::getInstance().getBrickletReader();
    recording.folder = folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The ending has 10 characters and marks the first file of a chain. The size is tested
        // first, as size() - 10 would wrap around for a shorter name.
        if (name.size() >= 10 && name.compare(name.size() - 10, 10, "_0001.zelb") == 0) {
            recording.sets.push_back(readResultChain(entry.path().string()));
            Store::ExpResult& set = *recording.sets.back();
            void* context = nullptr;
            Store::BrickletDescriptor* bricklet = nullptr;
            for (bool found = set.findFirstBricklet(&context, nullptr, &bricklet); found;
                 found = set.findNextBricklet(context, &bricklet)) {
                recording.bricklets.push_back(bricklet);
            }
            // The search context is opened by findFirstBricklet, passed on by findNextBricklet and
            // closed here, also when no bricklet was found.
            set.findCloseBricklet(&context);
        }
    }
}

// Stands in for the icon provider: paints what arrives, and accounts for every request it made:
// each is delivered once or withdrawn, never both and never after its withdrawal.
class Requester {
public:
    explicit Requester(Main::BrickletDataProvider& provider) : m_provider(provider)
    {
        QObject::connect(&provider, &Main::BrickletDataProvider::sig_brickletDataProcessed, &provider,
                         [this](ProcessedBrickletData* data) { receive(data); });
    }

    ProcessedBrickletData* request(Store::BrickletDescriptor* descriptor)
    {
        auto* data = new ProcessedBrickletData(descriptor, nullptr, false);
        // Keyed by request and not by bricklet, so several requests for one bricklet are told
        // apart. Entered before the request is handed over, so that no delivery can precede its
        // entry.
        m_live[data] = descriptor;
        ++m_requested;
        m_provider.enqueueRequest(data);
        return data;
    }

    // Ends all open requests for the bricklet and counts each: with three made and one delivered,
    // m_withdrawn rises by 2.
    void withdraw(const Store::BrickletDescriptor* descriptor)
    {
        m_provider.stopReading();
        m_provider.dequeueRequest(descriptor);
        for (auto it = m_live.begin(); it != m_live.end();) {
            if (it->second == descriptor) {
                ++m_withdrawn;
                // erase returns the next iterator; the erased one may not be advanced.
                it = m_live.erase(it);
            } else {
                ++it;
            }
        }
    }

    void withdraw(ProcessedBrickletData* data)
    {
        // Zero means that the request was delivered or withdrawn before. Its object may be gone
        // then, so the pointer is compared as a key and not passed to the provider.
        if (m_live.erase(data) == 0) {
            return;
        }
        m_provider.stopReading();
        m_provider.dequeueRequest(data);
        ++m_withdrawn;
    }

    // The provider goes with its requests: they count as withdrawn.
    void forgetAll()
    {
        // Counted before the map is cleared, which keeps the sum of the tallies right.
        m_withdrawn += static_cast<int>(m_live.size());
        m_live.clear();
    }

    // Withdrawn requests leave m_live at once, so this waits for the deliveries still due and
    // returns false at the bound.
    bool waitForAll(std::chrono::milliseconds bound = 300s)
    {
        return GuiTest::processEventsUntil([this] { return m_live.empty(); }, bound);
    }

    void receive(ProcessedBrickletData* data)
    {
        // Takes ownership first, so that an accepted result is deleted on every way out.
        std::unique_ptr<ProcessedBrickletData> owned(data);
        const auto found = m_live.find(data);
        if (found == m_live.end()) {
            // Withdrawn, delivered before or never made here.
            ++m_unexpected;
            // An unknown pointer may belong to an object already deleted. It is counted, but
            // neither read nor deleted.
            owned.release();
            return;
        }
        EXPECT_EQ(found->second, data->getBrickletDescriptor());
        m_live.erase(found);
        ++m_delivered;
        if (data->hasData()) {
            // Counted apart from m_painted, since data can be present and still give a null
            // pixmap.
            ++m_withData;
            Main::ThumbnailCreator creator;
            if (!creator.providePixmap(data).isNull()) {
                ++m_painted;
            }
        }
    }

    Main::BrickletDataProvider& m_provider;
    // Open requests. At any time m_requested equals m_delivered plus m_withdrawn plus the size of
    // this map, which the tests use once the map is empty.
    std::map<ProcessedBrickletData*, const Store::BrickletDescriptor*> m_live;
    int m_requested = 0;
    int m_delivered = 0;
    int m_withdrawn = 0;
    int m_unexpected = 0;
    int m_withData = 0;
    int m_painted = 0;
};

// Nothing of the bricklets stays loaded once every request has ended.
void expectNothingLoaded(const Recording& recording)
{
    // To be called after the provider was stopped or destroyed; a read still under way could
    // otherwise load a bricklet during the check.
    for (const Store::BrickletDescriptor* bricklet : recording.bricklets) {
        EXPECT_FALSE(bricklet->hasBrickletData()) << bricklet->getFileName().getString(false);
    }
}

class ProviderStressTest : public ::testing::Test {
protected:
    void SetUp() override { GuiTest::application(); }
    // A member of the fixture, so it outlives the recordings, which are locals of the tests.
    TemporaryFolder folder;
};

TEST_F(ProviderStressTest, ManyRequestsOfEveryKindEachEndOnce)
{
    Recording recording;
    ASSERT_NO_FATAL_FAILURE(record(recording, folder.file("all"),
                                   {"--chains", "3", "--points", "256", "--interims", "1", "--esp-parameters", "on"}));
    // Ensures a real load: 20 bricklets requested three times give 60 requests in each round.
    ASSERT_GE(recording.bricklets.size(), 20u);
    // Each round takes a new provider on the same descriptors, so bricklets released in one round
    // have to load again in the next.
    for (int round = 0; round < 3; ++round) {
        Main::BrickletDataProvider provider;
        Requester requester(provider);
        for (int repeat = 0; repeat < 3; ++repeat) {
            for (Store::BrickletDescriptor* bricklet : recording.bricklets) {
                requester.request(bricklet);
            }
        }
        ASSERT_TRUE(requester.waitForAll()) << round;
        // The map is empty by now, so a second delivery of any request would show up as
        // unexpected.
        GuiTest::processEventsUntil([] { return false; }, 100ms);
        EXPECT_EQ(requester.m_delivered, requester.m_requested) << round;
        EXPECT_EQ(requester.m_unexpected, 0) << round;
        // Not compared with m_delivered, because requests without data are delivered as well.
        EXPECT_GT(requester.m_painted, 0) << round;
        provider.stop();
        expectNothingLoaded(recording);
    }
}

TEST_F(ProviderStressTest, WithdrawalsWhileQueuedAndRunning)
{
    Recording recording;
    ASSERT_NO_FATAL_FAILURE(
        record(recording, folder.file("all"), {"--chains", "2", "--points", "1024", "--interims", "1"}));
    // The fixed seed repeats the same choices in each run; which requests they meet queued,
    // running or ended still depends on timing.
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        Main::BrickletDataProvider provider;
        Requester requester(provider);
        std::vector<ProcessedBrickletData*> made;
        for (int repeat = 0; repeat < 2; ++repeat) {
            for (Store::BrickletDescriptor* bricklet : recording.bricklets) {
                made.push_back(requester.request(bricklet));
            }
        }
        // Withdraw some by bricklet and some by request, with events let through between them.
        for (int i = 0; i < 30; ++i) {
            QCoreApplication::processEvents();
            if (random() % 2 == 0) {
                // Withdraws both requests of the bricklet if neither has ended.
                requester.withdraw(recording.bricklets[random() % recording.bricklets.size()]);
            } else {
                // May pick a request that has already ended; withdraw then returns without
                // touching the provider.
                requester.withdraw(made[random() % made.size()]);
            }
            // Waits 0 to 4 ms, so that the withdrawals meet the lane at different points of its
            // work.
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 5));
        }
        // A withdrawal stops the reading with the rest still queued; the next request resumes it.
        requester.request(recording.bricklets.front());
        ASSERT_TRUE(requester.waitForAll()) << round;
        GuiTest::processEventsUntil([] { return false; }, 100ms);
        EXPECT_EQ(requester.m_unexpected, 0) << round;
        EXPECT_EQ(requester.m_delivered + requester.m_withdrawn, requester.m_requested) << round;
        EXPECT_EQ(provider.getQueueLength(), 0);
        // Whether the bricklets are still loaded is not checked here: a read the reader had begun
        // when its only request was withdrawn still hands its values to the bricklet.
        provider.stop();
    }
}

TEST_F(ProviderStressTest, DestroyedWithRequestsQueuedAndRunning)
{
    Recording recording;
    ASSERT_NO_FATAL_FAILURE(
        record(recording, folder.file("all"), {"--chains", "2", "--points", "1024", "--interims", "1"}));
    for (int round = 0; round < 6; ++round) {
        // Held by pointer so that it can be destroyed while the requester, which tallies what
        // arrives, lives on.
        auto provider = std::make_unique<Main::BrickletDataProvider>();
        Requester requester(*provider);
        for (Store::BrickletDescriptor* bricklet : recording.bricklets) {
            requester.request(bricklet);
        }
        // The round number sets the progress: round 0 goes on at once, round 5 after five
        // deliveries.
        GuiTest::processEventsUntil([&] { return requester.m_delivered >= round; }, 60s);
        // Even rounds stop before the destruction, odd ones leave the stopping to the destructor.
        if (round % 2 == 0) {
            provider->stop();
        }
        provider.reset();
        // From here the requester's reference to the provider is dangling. forgetAll and the
        // checks use the tallies alone.
        requester.forgetAll();
        GuiTest::processEventsUntil([] { return false; }, 50ms);
        // A result posted before the destruction and handled after it would find the map empty and
        // be counted here.
        EXPECT_EQ(requester.m_unexpected, 0) << round;
        expectNothingLoaded(recording);
    }
}

TEST_F(ProviderStressTest, ResultSetsGoAfterTheirWithdrawalWhileOthersRun)
{
    for (int round = 0; round < 4; ++round) {
        // Recorded anew in each round, into a folder of its own, because the round destroys one of
        // the sets.
        Recording recording;
        ASSERT_NO_FATAL_FAILURE(record(recording, folder.file("sets" + std::to_string(round)),
                                       {"--chains", "3", "--points", "1024", "--interims", "1"}));
        Main::BrickletDataProvider provider;
        Requester requester(provider);
        for (Store::BrickletDescriptor* bricklet : recording.bricklets) {
            requester.request(bricklet);
        }
        // Rounds wait for 0, 3, 6 and 9 deliveries, so the set goes at different stages of the
        // load.
        GuiTest::processEventsUntil([&] { return requester.m_delivered >= round * 3; }, 60s);
        // The first set goes as the store removes a set: its bricklets withdrawn first.
        Store::ExpResult* gone = recording.sets.front().get();
        std::vector<Store::BrickletDescriptor*> kept;
        for (Store::BrickletDescriptor* bricklet : recording.bricklets) {
            if (bricklet->getExpResult() == gone) {
                // Must come before the set is erased, as queued and running requests point to its
                // descriptors.
                requester.withdraw(bricklet);
            } else {
                kept.push_back(bricklet);
            }
        }
        recording.sets.erase(recording.sets.begin());
        // Erasing the set destroyed its descriptors; the list now keeps those of the remaining
        // sets, which the last check goes through.
        recording.bricklets = kept;
        // The withdrawals stopped the reading, and without a new request the rest would stay
        // queued. Three chains were recorded, so kept has a first element.
        requester.request(kept.front());
        ASSERT_TRUE(requester.waitForAll()) << round;
        GuiTest::processEventsUntil([] { return false; }, 100ms);
        EXPECT_EQ(requester.m_unexpected, 0) << round;
        EXPECT_EQ(requester.m_delivered + requester.m_withdrawn, requester.m_requested) << round;
        provider.stop();
        expectNothingLoaded(recording);
    }
}

TEST_F(ProviderStressTest, MissingAndDamagedDataFilesArriveEmpty)
{
    Recording recording;
    ASSERT_NO_FATAL_FAILURE(
        record(recording, folder.file("files"), {"--points", "256", "--interims", "0", "--data-files", "on"}));
    // Every data file of the recording goes or is cut short after the load.
    int index = 0;
    for (const auto& entry : std::filesystem::directory_iterator(recording.folder)) {
        const std::string name = entry.path().filename().string();
        // Data files have "--" in their names; the other files stay whole.
        if (name.find("--") == std::string::npos) {
            continue;
        }
        // Alternates between the two kinds of damage: files 0, 2, 4 are removed, files 1, 3, 5 cut
        // to half their size.
        if (index++ % 2 == 0) {
            std::filesystem::remove(entry.path());
        } else {
            std::filesystem::resize_file(entry.path(), std::filesystem::file_size(entry.path()) / 2);
        }
    }
    // At least two files, so that both a missing and a shortened one occur.
    ASSERT_GT(index, 1);
    Main::BrickletDataProvider provider;
    Requester requester(provider);
    // Requested twice, so that a bricklet whose read has failed is also asked for again.
    for (int repeat = 0; repeat < 2; ++repeat) {
        for (Store::BrickletDescriptor* bricklet : recording.bricklets) {
            requester.request(bricklet);
        }
    }
    ASSERT_TRUE(requester.waitForAll());
    // Failed reads count as delivered: each request has to end even though no file can be read in
    // full.
    EXPECT_EQ(requester.m_delivered, requester.m_requested);
    EXPECT_EQ(requester.m_unexpected, 0);
    // No value was read, so none is shown as processed.
    EXPECT_EQ(requester.m_withData, 0);
    provider.stop();
    expectNothingLoaded(recording);
}

}  // namespace
