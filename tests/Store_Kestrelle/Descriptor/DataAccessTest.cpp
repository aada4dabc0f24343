/*
 * Checks how a BrickletDescriptor counts loads and frees of its bricklet's data, and how it asks
 * the bricklet reader for them, at once or through the queue. The fixture registers its own reader
 * for the process, since the descriptors reach it that way. Tests of the queue first hold its
 * thread inside a report about a second bricklet, look at the waiting requests, and then open the
 * gate. What happened is read from the recorded events and from the logged lines that show the
 * count after a call.
 */
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include "Store/Kestrelle/DataReader/BrickletReaderAccessor.h"
#include "Store/Kestrelle/DataReader/DSPFBrickletReader.h"
#include "Store/Markup/Core/PackageName.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/StoreBrickletFixture.h"
#include "Support/StoreReadRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <vector>

using namespace Store;
using namespace StoreChunks;
using LogTexts::traced;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const int Read = BrickletReadEvent::BrickletDataRead;
const int Failed = BrickletReadEvent::BrickletReadFailed;

// Null data give an empty vector, so a load that brought nothing fails the comparison instead of
// being read through.
std::vector<int32_t> values(const int32_t* data, int count)
{
    return data == nullptr ? std::vector<int32_t>() : std::vector<int32_t>(data, data + count);
}

// Two bricklets of one data file, their descriptors, and the process's bricklet reader set up for
// them; a blocker bricklet whose report can hold the reader's queue thread.
class DataAccessTest : public testing::Test {
protected:
    // The descriptors take pointers out of `parts`, so `parts` must be declared before them:
    // members are initialised in the order of their declaration, not of this list.
    DataAccessTest()
        : parts(imageCcs(), "scan--5_3.Z_zelb", {BrickletSpec(), blockerSpec()}),
          descriptor(nullptr, parts.meta.get(), parts.experiment.get(), nullptr, nullptr, parts.ccs.get(),
                     parts.bricklet(0)),
          blocker(nullptr, parts.meta.get(), parts.experiment.get(), nullptr, nullptr, parts.ccs.get(),
                  parts.bricklet(1))
    {
        // Another channel group, so that the blocker's lines are told apart.
        parts.bricklet(1)->setChannelName(L"B.Forward");
        BrickletReaderAccessor::setBrickletReader(&reader);
        // The lines about the count are logged as Info, and descriptorLines() depends on their
        // being captured.
        capture.setLevel(Base::Trace, getPackageName(), Base::Info);
    }

    ~DataAccessTest() override
    {
        // Reading stops before the reader is withdrawn and before any member goes. Members are
        // destroyed in reverse order, `holder` ahead of `reader`, and the queue thread must not
        // report to a listener that is gone.
        reader.stopReading();
        BrickletReaderAccessor::setBrickletReader(nullptr);
    }

    static BrickletSpec blockerSpec()
    {
        BrickletSpec spec;
        spec.sequenceNumber = 13;
        spec.items = {1};
        return spec;
    }

    // Holds the queue thread inside the blocker's first report until the gate opens.
    void holdQueueThread(Gate& release)
    {
        // Both are shared with the callback, which stays in `holder` after this function has
        // returned. `release` is only referred to, so the caller's gate must last until the thread
        // has passed it.
        auto entered = std::make_shared<Gate>();
        auto held = std::make_shared<std::atomic<bool>>(false);
        holder.onEvent = [this, entered, held, &release](const BrickletReadEvent& event) {
            // The exchange lets only the first report about the blocker wait; a later load of it
            // passes straight through.
            if (event.getBricklet() == parts.bricklet(1) && !held->exchange(true)) {
                entered->open();
                release.wait();
            }
        };
        reader.addListener(holder);
        int count = 0;
        blocker.loadData(count, false, nullptr);
        // Returning earlier would leave the thread free to take the next request before the test
        // has looked at the queue length.
        entered->wait();
    }

    std::vector<std::string> descriptorLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : traced(capture)) {
            // Keeps the lines of the descriptor under test; the blocker logs under its own channel
            // group.
            if (line.find("BrickletDescriptor[Z 5-3]") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    BrickletParts parts;
    BrickletDescriptor descriptor;
    BrickletDescriptor blocker;
    DSPFBrickletReader reader;
    ReadRecorder holder;
    LogCapture capture;
};

TEST_F(DataAccessTest, ASynchronousLoadReadsAtOnceAndALoadedChunkOnlyCounts)
{
    ReadRecorder recorder;
    reader.addListener(recorder);
    int count = 0;
    const int32_t* data = descriptor.loadData(count, true, nullptr);
    EXPECT_EQ(values(data, count), std::vector<int32_t>({5, -3, 7, 0}));
    EXPECT_TRUE(descriptor.hasBrickletData());
    EXPECT_EQ(descriptor.getMinimumValue(), -3);
    EXPECT_EQ(descriptor.getMaximumValue(), 7);
    // Loaded already: no second read, only a second count.
    std::filesystem::remove(parts.file.path());
    // The file is gone, so another read could only fail; the same pointer and the single Read
    // event show that none was tried.
    EXPECT_EQ(descriptor.loadData(count, true, nullptr), data);
    EXPECT_EQ(count, 4);
    EXPECT_THAT(recorder.events(), ElementsAre(ReadRecorder::Event(Read, parts.bricklet(0))));
    // Two loads need two frees: the first takes the count from 2 to 1 and keeps the data, the
    // second takes it to 0 and releases them.
    descriptor.freeData(nullptr);
    EXPECT_TRUE(descriptor.hasBrickletData());
    descriptor.freeData(nullptr);
    EXPECT_FALSE(descriptor.hasBrickletData());
    EXPECT_THAT(descriptorLines(),
                ElementsAre("Info: BrickletDescriptor[Z 5-3]::loadData: _dataRefCnt=1",
                            "Info: BrickletDescriptor[Z 5-3]::loadData: _dataRefCnt=2",
                            "Info: BrickletDescriptor[Z 5-3]::freeData: _dataRefCnt=1",
                            "Info: BrickletDescriptor[Z 5-3]::freeData: _dataRefCnt=0"));
    // The range found once stays.
    EXPECT_EQ(descriptor.getMinimumValue(), -3);
}

TEST_F(DataAccessTest, TwoQueuedLoadsBeforeTheDataArriveQueueOnceWithOneListener)
{
    Gate release;
    holdQueueThread(release);
    ReadRecorder first;
    ReadRecorder second;
    // Starts at -1 so that the 0 expected below must have been written by loadData.
    int count = -1;
    EXPECT_EQ(descriptor.loadData(count, false, &first), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(descriptor.loadData(count, false, &second), nullptr);
    EXPECT_EQ(count, 0);
    // The blocker's request has already left the queue, so the one entry is the descriptor's,
    // shared by both loads.
    EXPECT_EQ(reader.getQueueLength(), 1u);
    release.open();
    first.waitFor(1);
    EXPECT_THAT(first.events(), ElementsAre(ReadRecorder::Event(Read, parts.bricklet(0))));
    // The second load found a request already waiting, so its listener was not taken on, although
    // the load itself was counted.
    EXPECT_THAT(second.events(), IsEmpty());
    // Now the data are there for every later load.
    const int32_t* data = descriptor.loadData(count, false, nullptr);
    EXPECT_EQ(values(data, count), std::vector<int32_t>({5, -3, 7, 0}));
    // The listener passed here need not belong to a particular load: the count goes from 3 to 2,
    // and the data stay for the other two.
    descriptor.freeData(&first);
    descriptor.freeData(nullptr);
    EXPECT_TRUE(descriptor.hasBrickletData());
    descriptor.freeData(nullptr);
    EXPECT_FALSE(descriptor.hasBrickletData());
    EXPECT_THAT(descriptorLines(),
                ElementsAre("Info: BrickletDescriptor[Z 5-3]::loadData: _dataRefCnt=1",
                            "Info: BrickletDescriptor[Z 5-3]::loadData: _dataRefCnt=2",
                            "Info: BrickletDescriptor[Z 5-3]::loadData: _dataRefCnt=3",
                            "Info: BrickletDescriptor[Z 5-3]::freeData: _dataRefCnt=2",
                            "Info: BrickletDescriptor[Z 5-3]::freeData: _dataRefCnt=1",
                            "Info: BrickletDescriptor[Z 5-3]::freeData: _dataRefCnt=0"));
    // freeData took the first listener off the reader.
    data = descriptor.loadData(count, true, nullptr);
    EXPECT_EQ(values(data, count).size(), 4u);
    // Still the one event from the queued read; the read just made did not reach this listener.
    EXPECT_EQ(first.events().size(), 1u);
    descriptor.freeData(nullptr);
}

TEST_F(DataAccessTest, AFreeDataTooManyChangesNothing)
{
    int count = 0;
    descriptor.loadData(count, true, nullptr);
    descriptor.freeData(nullptr);
    descriptor.freeData(nullptr);
    EXPECT_THAT(descriptorLines(),
                ElementsAre("Info: BrickletDescriptor[Z 5-3]::loadData: _dataRefCnt=1",
                            "Info: BrickletDescriptor[Z 5-3]::freeData: _dataRefCnt=0",
                            "Failure: BrickletDescriptor[Z 5-3]::freeData: _dataRefCnt is already 0 - check for "
                            "pairs of loadData() and freeData()"));
    // Still balanced: the next pair loads and releases again.
    EXPECT_NE(descriptor.loadData(count, true, nullptr), nullptr);
    descriptor.freeData(nullptr);
    EXPECT_FALSE(descriptor.hasBrickletData());
}

TEST_F(DataAccessTest, CancellingTakesTheRequestBackButKeepsTheCount)
{
    Gate release;
    holdQueueThread(release);
    ReadRecorder recorder;
    int count = 0;
    descriptor.loadData(count, false, &recorder);
    EXPECT_EQ(reader.getQueueLength(), 1u);
    // Cancelling is no substitute for freeData: the request leaves the queue, but the count stays
    // at 1 until the descriptor is freed below.
    descriptor.cancelLoadData(&recorder);
    EXPECT_EQ(reader.getQueueLength(), 0u);
    release.open();
    // A later bricklet comes through, the cancelled one does not.
    int blockerCount = 0;
    // Gives back the load made by holdQueueThread, so that the next load of the blocker is a first
    // one again and is read and reported.
    blocker.freeData(nullptr);
    ReadRecorder later;
    reader.addListener(later);
    blocker.loadData(blockerCount, false, nullptr);
    later.waitFor(1);
    // This listener hears from the reader about both bricklets, so a read of the cancelled one in
    // this time would show up here too.
    EXPECT_THAT(later.events(), ElementsAre(ReadRecorder::Event(Read, parts.bricklet(1))));
    EXPECT_THAT(recorder.events(), IsEmpty());
    EXPECT_FALSE(descriptor.hasBrickletData());
    descriptor.freeData(nullptr);
    EXPECT_THAT(descriptorLines(),
                ElementsAre("Info: BrickletDescriptor[Z 5-3]::loadData: _dataRefCnt=1",
                            "Info: BrickletDescriptor[Z 5-3]::cancelLoadData: _dataRefCnt=1",
                            "Info: BrickletDescriptor[Z 5-3]::freeData: _dataRefCnt=0"));
    blocker.freeData(nullptr);
    reader.removeListener(later);
}

TEST_F(DataAccessTest, AFailedReadGivesNoDataAndStillCounts)
{
    ReadRecorder recorder;
    reader.addListener(recorder);
    // Removed before the first load, so the read itself fails, unlike a removal after the data
    // have arrived.
    std::filesystem::remove(parts.file.path());
    int count = -1;
    EXPECT_EQ(descriptor.loadData(count, true, nullptr), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_THAT(recorder.events(), ElementsAre(ReadRecorder::Event(Failed, parts.bricklet(0))));
    // The failed load was counted as well and needs its free; the log shows 1 and then 0, without
    // a Failure line.
    descriptor.freeData(nullptr);
    EXPECT_THAT(descriptorLines(),
                ElementsAre("Info: BrickletDescriptor[Z 5-3]::loadData: _dataRefCnt=1",
                            "Info: BrickletDescriptor[Z 5-3]::freeData: _dataRefCnt=0"));
}

TEST_F(DataAccessTest, ADescriptorDeletedWhileLoadedReleasesOneLoad)
{
    auto transient = std::make_unique<BrickletDescriptor>(nullptr, parts.meta.get(), parts.experiment.get(), nullptr,
                                                          nullptr, parts.ccs.get(), parts.bricklet(0));
    int count = 0;
    transient->loadData(count, true, nullptr);
    // No freeData comes before this: the destructor has to give back the open load. The chunk is
    // asked directly afterwards, because it belongs to `parts` and outlives the descriptor.
    transient.reset();
    EXPECT_FALSE(parts.bricklet(0)->hasData());
}

}  // namespace
