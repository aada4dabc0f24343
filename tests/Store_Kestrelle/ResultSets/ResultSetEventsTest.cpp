// The events of a result set as a listener hears them, its read status and status texts, and what
// clearing leaves.
#include "ResultSetFixtures.h"

#include "Store/Chunkfile/Model/ChunkMeta.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace ResultSetFixtures;
using Store::ExpResult;
using Store::ExpResultsEvent;
using Entry = RecordingListener::Entry;

TEST(ResultSetEvents, ReadStatusTexts)
{
    // Codes 0 to 5 have a text of their own; -1 and 6 lie just outside that range on either side,
    // and both must fall back to "unknown" instead of reading past the known texts.
    const struct {
        int status;
        const char* text;
    } cases[] = {{0, "new"},
                 {1, "in progress"},
                 {2, "aborted"},
                 {3, "finished successfully"},
                 {4, "finished successfully (incomplete)"},
                 {5, "finished with error status"},
                 {-1, "unknown"},
                 {6, "unknown"}};
    for (const auto& test : cases) {
        EXPECT_EQ(narrow(ExpResult::getReadStatusString(test.status)), test.text) << test.status;
    }
}

TEST(ResultSetEvents, NewResultSetIsEmpty)
{
    ExpResult result(L"/data/run/B_0001.zelb");
    // The path part keeps its trailing slash, so path and name joined without a separator give the
    // file spec again.
    EXPECT_EQ(narrow(result.getFilePath()), "/data/run/");
    EXPECT_EQ(narrow(result.getFileName()), "B_0001.zelb");
    EXPECT_EQ(narrow(result.getFileSpec()), "/data/run/B_0001.zelb");
    EXPECT_EQ(narrow(result.getReadStatusString()), "new");
    EXPECT_TRUE(result.getStatus().empty());
    EXPECT_TRUE(result.getAllChunks().empty());
    EXPECT_EQ(result.getBrickletCount(nullptr), 0);
    // Starting at -1 makes the zeros below meaningful: they show that a set without chunks writes
    // both outputs even though it returns false.
    int64_t from = -1;
    int64_t to = -1;
    EXPECT_FALSE(result.getSavedRange(from, to));
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 0);
    EXPECT_FALSE(result.hasAllBrickletsFromFilter());
}

TEST(ResultSetEvents, ReadStatusChangeSendsHintOne)
{
    ExpResult result(L"/data/B_0001.zelb");
    RecordingListener listener;
    result.addListener(listener);
    result.setReadStatus(ExpResult::rs_InProgress);
    // A value outside the enum is accepted, announced like a valid one and read back as "unknown".
    result.setReadStatus(static_cast<ExpResult::enReadStatus>(-1));
    EXPECT_EQ(listener.getHints(), (std::vector<int>{1, 1}));
    EXPECT_EQ(narrow(result.getReadStatusString()), "unknown");
    // The listener is declared after the set and so is destroyed before it; taking it off first
    // keeps the set from outliving a listener still registered with it.
    result.removeListener(listener);
}

TEST(ResultSetEvents, AddingBrickletsSendsHintTwoAfterTheyAreListed)
{
    TemporaryFolder folder;
    Chain chain(folder);
    startChain(chain).bricklet(dataId('Z', 1), 1).bricklet(dataId('I', 1), 2);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    RecordingListener listener;
    // No count can be -1, so the final check also proves that the action ran.
    int countSeen = -1;
    listener.setAction([&](const ExpResultsEvent& event) {
        if (event.getHint() == ExpResultsEvent::ExpResultBrickletAdded) {
            // Counting inside the callback is what tests the order: were the event sent before the
            // bricklet was listed, the second event would leave 1 here, not 2.
            countSeen = result.getBrickletCount(nullptr);
            EXPECT_EQ(event.getExpResult(), &result);
            EXPECT_EQ(narrow(event.getFileSpec()), chain.getFirstFilePath());
        }
    });
    result.addListener(listener);
    chain.feed(result);
    // The list is compared whole, so the chain's opening chunks must send nothing to the listener.
    EXPECT_EQ(listener.getEntries(), (std::vector<Entry>{{2, "Z 1-1"}, {2, "I 1-2"}}));
    EXPECT_EQ(countSeen, 2);
    result.removeListener(listener);
}

TEST(ResultSetEvents, ClearingAnnouncesEveryBrickletNewestFirst)
{
    TemporaryFolder folder;
    Chain chain(folder);
    startChain(chain).bricklet(dataId('Z', 1), 1).bricklet(dataId('Z', 1), 2).bricklet(dataId('Z', 1), 3);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    result.setStatus(L"some problem");
    result.setStatus(L"some problem");
    // Equal texts are not merged: setting the same status twice keeps two messages.
    EXPECT_EQ(result.getStatusMessages().size(), 2u);
    result.setReadStatus(ExpResult::rs_FinishedSuccessfully);

    // Registered only after the feed, so the entries below come from clearing alone.
    RecordingListener listener;
    // While a bricklet is announced it is still listed; after ExpResultBrickletRemoved it is gone.
    std::vector<int> counts;
    listener.setAction([&](const ExpResultsEvent& event) {
        if (event.getHint() == ExpResultsEvent::ExpResultBrickletBeginRemove ||
            event.getHint() == ExpResultsEvent::ExpResultBrickletRemoved) {
            counts.push_back(result.getBrickletCount(nullptr));
        }
    });
    result.addListener(listener);
    result.clearData();
    const std::string file = chain.getFirstFilePath();
    // Hints 9 and 10 frame the run, and each bricklet gives a 3 followed by a 4. The 3 still shows
    // the bricklet's display string, while the 4 has only the file to show.
    EXPECT_EQ(listener.getEntries(),
              (std::vector<Entry>{
                  {9, ""}, {3, "Z 1-3"}, {4, file}, {3, "Z 1-2"}, {4, file}, {3, "Z 1-1"}, {4, file}, {10, ""}}));
    // Two counts per bricklet, before and after it leaves: 3 then 2 for Z 1-3, 2 then 1 for Z 1-2,
    // 1 then 0 for Z 1-1.
    EXPECT_EQ(counts, (std::vector<int>{3, 2, 2, 1, 1, 0}));
    // Back to "new" without an event; names and listeners stay.
    EXPECT_EQ(result.getReadStatus(), ExpResult::rs_New);
    EXPECT_TRUE(result.getStatusMessages().empty());
    EXPECT_TRUE(result.getStatus().empty());
    EXPECT_TRUE(result.getAllChunks().empty());
    EXPECT_EQ(result.getChunkMeta(), nullptr);
    EXPECT_EQ(narrow(result.getFileSpec()), file);

    // Drops the entries of the first clearing. The second finds no bricklets, yet still sends the
    // framing pair, which also shows that the listener stayed registered.
    listener.reset();
    result.clearData();
    EXPECT_EQ(listener.getHints(), (std::vector<int>{9, 10}));
    result.removeListener(listener);
}

TEST(ResultSetEvents, ClearedSetReadsTheChainAgain)
{
    TemporaryFolder folder;
    Chain chain(folder);
    startChain(chain).bricklet(dataId('Z', 1), 1);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    result.clearData();
    chain.feed(result);
    EXPECT_EQ(getDisplayStrings(result), (std::vector<std::string>{"Z 1-1"}));
    // Meta, Experiment and the bricklet; the CCS is still the current one.
    EXPECT_EQ(result.getAllChunks().size(), 3u);
}

TEST(ResultSetEvents, SavedRangeFromBrickletsOrMeta)
{
    TemporaryFolder folder;
    Chain chain(folder);
    // The meta is stamped earlier than both bricklets, so the range tells which source it came
    // from.
    chain.add("META", metaBody(u"2.1.5", u"DOM\\jdoe", 1400000000));
    chain.experiment(u"Topo");
    addStandardCcs(chain);
    chain.bricklet(dataId('Z', 1), 1, 4, 1500000000).bricklet(dataId('Z', 1), 2, 4, 1500000100);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    // Feeds the META step alone; with no bricklet listed, both ends of the range are the meta's
    // own time.
    chain.feed(result, 0, 1);
    int64_t from = 0;
    int64_t to = 0;
    EXPECT_TRUE(result.getSavedRange(from, to));
    EXPECT_EQ(from, 1400000000);
    EXPECT_EQ(to, 1400000000);
    chain.feed(result, 1);
    EXPECT_TRUE(result.getSavedRange(from, to));
    // Bricklets replace the meta's time and do not widen it: the range now starts at 1500000000,
    // although the meta's 1400000000 is earlier.
    EXPECT_EQ(from, 1500000000);
    EXPECT_EQ(to, 1500000100);
}

// A removal event names the file of the bricklet that left, also when its file spec is asked for
// only after the bricklet, its chunk and the set itself are gone (as a listener that queues the
// events for another thread asks): bricklets of the result file and of data files.
TEST(ResultSetEvents, RemovedBrickletsNameTheirFilesAfterTheyAreGone)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    startChain(chain).bricklet(z, 1);
    // The data file's bricklet sits between two of the result file, so an event naming a
    // neighbour's file would be noticed.
    chain.dataFile("B--1_2.Z_zelb", brickletBody(z, 2)).bricklet(z, 3);
    // Declared outside the block so that the copied events outlast the set, which is released at
    // the block's end.
    std::vector<ExpResultsEvent> removed;
    {
        auto result = std::make_shared<ExpResult>(Base::String(chain.getFirstFilePath(), false));
        chain.feed(*result);
        ASSERT_EQ(result->getBrickletCount(nullptr), 3);
        RecordingListener listener;
        listener.setAction([&removed](const ExpResultsEvent& event) {
            if (event.getHint() == ExpResultsEvent::ExpResultBrickletRemoved) {
                // Only the copy is taken here; asking for the file spec now, while the set still
                // exists, would miss the case under test.
                removed.push_back(event);
            }
        });
        result->addListener(listener);
        result->clearData();
        result->removeListener(listener);
    }
    // Must stop the test on failure, because the lines below index three elements.
    ASSERT_EQ(removed.size(), 3u);
    EXPECT_EQ(narrow(removed[0].getFileSpec()), chain.getFirstFilePath());
    // Removal runs newest first, so index 0 is cycle 3, index 1 the data file's cycle 2 and index
    // 2 cycle 1.
    EXPECT_EQ(narrow(removed[1].getFileSpec()), folder.file("B--1_2.Z_zelb"));
    EXPECT_EQ(narrow(removed[2].getFileSpec()), chain.getFirstFilePath());
    for (const ExpResultsEvent& event : removed) {
        // With no descriptor to ask, the file spec has to come from what the event itself carries.
        EXPECT_EQ(event.getBrickletDescriptor(), nullptr);
    }
}

}  // namespace
