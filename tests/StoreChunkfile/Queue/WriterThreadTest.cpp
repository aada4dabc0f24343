// The writer thread against its producers. The idle wait is lengthened far beyond the test time-out,
// so a wake-up that gets lost hangs the test instead of being covered by the periodic look.
#include "RecordingWriter.h"

#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Support/LoggedTexts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using Store::ChunkCreationCause;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

const int idleForever = 3600 * 1000;

// A writer manager whose loop runs on a thread of its own for the life of the object.
class WriterThread {
public:
    // The thread starts in the body and not in the initializer list: m_returned is declared after
    // m_thread and must be initialized before the loop can set it. The idle time is likewise set
    // before run can read it.
    explicit WriterThread(RecordingWriter& manager) : m_manager(manager)
    {
        m_manager.setIdleWaitTime(idleForever);
        m_thread = std::thread([this] {
            m_manager.run();
            m_returned = true;
        });
    }
    // Blocks until run returns. A test must therefore have called setEnded, or have made the
    // writer fail, before this object leaves its scope.
    ~WriterThread() { join(); }

    void join()
    {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    // False means that run had not been seen to return yet; after join it is certain to be true.
    bool hasReturned() const { return m_returned.load(); }

private:
    RecordingWriter& m_manager;
    std::thread m_thread;
    std::atomic<bool> m_returned{false};
};

// Lets the writer reach its idle wait; a hand-in after it must wake it.
void letWriterFallAsleep()
{
    // Waits for a likely state, not a proven one. A writer that is not asleep yet finds the chunk
    // on its way to the wait, and the expected results stay the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST(WriterThreadTest, ProducersChunksAreWrittenByTimeStamp)
{
    RecordingWriter manager;
    Gate held;
    // The hook runs on the writer thread and refers to the gate. The writer is declared after both
    // gate and manager, so it is destroyed, and joined, before either of them.
    manager.onWrite = [&](Store::BaseChunk& chunk) {
        if (RecordingWriter::describe(chunk).label == L"hold") {
            held.pass();
        }
        return true;
    };
    WriterThread writer(manager);
    manager.addChunk(marker(L"hold", 0), false);
    // From here the writer sits in the hook, and the producers' chunks pile up in the queue.
    // Without that it could write a chunk stamped 104 before one stamped 100 had been handed in,
    // and the order checked below would not be defined.
    held.waitUntilReached();

    const int producers = 4;
    const int perProducer = 50;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&manager, p] {
            // Producer 0 hands in the stamps 100, 102, 104, 101, 103 and then repeats them, so its
            // chunks arrive out of time order and the queue has to sort them.
            for (int i = 0; i < perProducer; ++i) {
                // Few distinct stamps, so that many are equal across and within producers.
                const int64_t stamp = 100 + (i * 7 + p) % 5;
                const std::wstring label = std::to_wstring(p) + L":" + std::to_wstring(i);
                manager.addChunk(std::make_unique<WriterTest::Marker>(label, stamp), false);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    held.open();
    // The producers have been joined, so nothing can be added any more once the queue is empty.
    manager.waitForEmptyQueue();
    manager.setEnded();
    writer.join();

    const auto written = manager.getWritten();
    // The held chunk, 4 * 50 = 200 producer chunks and the end chunk make 202.
    ASSERT_EQ(written.size(), 1u + producers * perProducer + 1u);
    EXPECT_EQ(written.front().label, L"hold");
    EXPECT_EQ(written.back().kind, Store::ChunkKinds::chnk_EOED);
    int64_t lastStamp = 0;
    // The last index seen for a producer at a stamp. Among equal stamps a producer's chunks must
    // keep their hand-in order: producer 0 uses stamp 100 for the indices 0, 5, 10 and so on.
    std::map<std::pair<int, int64_t>, int> lastIndex;
    // Leaves out the held chunk in front and the end chunk at the back, whose labels have no colon
    // to split at.
    for (size_t k = 1; k + 1 < written.size(); ++k) {
        const auto& entry = written[k];
        EXPECT_GE(entry.timeStamp, lastStamp) << k;
        lastStamp = entry.timeStamp;
        const size_t colon = entry.label.find(L':');
        const int producer = std::stoi(entry.label.substr(0, colon));
        const int index = std::stoi(entry.label.substr(colon + 1));
        // emplace inserts -1 just for a new key and otherwise returns the existing entry, so index
        // 0 passes the first comparison.
        auto& previous = lastIndex.emplace(std::make_pair(producer, entry.timeStamp), -1).first->second;
        EXPECT_GT(index, previous) << "producer " << producer << " out of order at stamp " << entry.timeStamp;
        previous = index;
    }
}

TEST(WriterThreadTest, EndChunkWaitsForQueueAnnouncementsAndFactories)
{
    RecordingWriter manager;
    auto owned = std::make_unique<TestFactory>(true);
    // The manager takes over ownership in the next line; this pointer is kept to drive the factory
    // from the test.
    TestFactory* factory = owned.get();
    manager.addBaseChunkFactory(std::move(owned));
    // Announced before the writer starts, so the end chunk has something to wait for from the
    // beginning.
    factory->applyChunkToManager(ChunkCreationCause::cause_Mandatory);
    WriterThread writer(manager);

    manager.addChunk(marker(L"1"), false);
    manager.addChunk(marker(L"2"), false);
    manager.setEnded();
    // The queue is worked off while the end chunk still waits: the waiter is let go all the same.
    manager.waitForEmptyQueue();
    EXPECT_EQ(labels(manager.getWritten()), (std::vector<std::wstring>{L"1", L"2"}));
    // The queue is empty and setEnded was called, yet the announcement and the unfinished factory
    // are both still open.
    EXPECT_FALSE(writer.hasReturned());

    factory->addChunkToManager(marker(L"announced"), true);
    manager.waitForEmptyQueue();
    EXPECT_EQ(labels(manager.getWritten()).back(), L"announced");
    // The announced chunk has arrived, but the factory has not finished, and that alone keeps the
    // end chunk back.
    EXPECT_FALSE(writer.hasReturned());

    letWriterFallAsleep();
    // No chunk comes with this call, so finish itself has to wake the sleeping writer; otherwise
    // the join below would hang.
    factory->finish();
    writer.join();
    EXPECT_EQ(labels(manager.getWritten()), (std::vector<std::wstring>{L"1", L"2", L"announced", L"chnk_EOED"}));
    EXPECT_FALSE(manager.addChunk(marker(L"late"), false));
    // Covers the written chunks as well as the late one, which addChunk refused and which must not
    // be left behind either.
    EXPECT_EQ(WriterTest::liveChunks().load(), 0);
}

TEST(WriterThreadTest, WithdrawnAnnouncementReleasesTheEndChunk)
{
    RecordingWriter manager;
    manager.applyChunk(ChunkCreationCause::cause_Mandatory);
    WriterThread writer(manager);
    manager.setEnded();
    letWriterFallAsleep();
    // The announcement is taken back without a chunk. This must wake the writer, for it is the
    // last thing the end chunk was waiting for.
    manager.removeAppliedChunk();
    writer.join();
    EXPECT_EQ(labels(manager.getWritten()), (std::vector<std::wstring>{L"chnk_EOED"}));
}

TEST(WriterThreadTest, ChunkHandedToASleepingWriterIsWrittenAtOnce)
{
    RecordingWriter manager;
    WriterThread writer(manager);
    for (int round = 0; round < 3; ++round) {
        // Repeated in each round, so that a writer which has already worked must go back to sleep
        // and be woken again.
        letWriterFallAsleep();
        manager.addChunk(marker(L"x"), false);
        manager.addChunk(marker(L"y"), false);
        manager.addChunk(marker(L"z"), false);
        manager.waitForEmptyQueue();
        // The recorded chunks add up over the rounds: 3, 6 and 9.
        EXPECT_EQ(manager.getWritten().size(), 3u * (round + 1));
    }
    manager.setEnded();
    writer.join();
}

TEST(WriterThreadTest, WaitingBeforeAnyHandInLastsUntilTheFirstChunkIsWritten)
{
    RecordingWriter manager;
    WriterThread writer(manager);
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        // An empty queue is not enough for this call to return: before the first hand-in it waits.
        manager.waitForEmptyQueue();
        returned = true;
    });
    letWriterFallAsleep();
    EXPECT_FALSE(returned.load());
    manager.addChunk(marker(L"first"), false);
    waiter.join();
    // Read right after the waiter returned and without joining the writer, so the chunk must have
    // been recorded before the waiter was released.
    EXPECT_EQ(labels(manager.getWritten()), (std::vector<std::wstring>{L"first"}));
    manager.setEnded();
}

TEST(WriterThreadTest, RefusedChunkDoesNotHoldTheWaiter)
{
    RecordingWriter manager;
    WriterThread writer(manager);
    letWriterFallAsleep();
    // Not on the whitelist: refused by the manager, never queued.
    manager.addChunk(std::make_unique<WriterTest::Bricklet>(L"Z", std::vector<int32_t>{1}), false);
    // Nothing was queued and nothing will be written. The refused hand-in must still end the
    // initial wait shown in the test above, or this call would hang.
    manager.waitForEmptyQueue();
    EXPECT_TRUE(manager.getWritten().empty());
    manager.setEnded();
}

// A chunk that writeEntry refuses is dropped; the chunks behind it are written.
TEST(WriterThreadTest, ChunkRefusedByTheWriterIsDropped)
{
    RecordingWriter manager;
    // Returning false is a refusal, not a failure: the manager goes on with the next chunk, in
    // contrast to the exception in the test below.
    manager.onWrite = [](Store::BaseChunk& chunk) { return RecordingWriter::describe(chunk).label != L"bad"; };
    WriterThread writer(manager);
    manager.addChunk(marker(L"a", 1), false);
    manager.addChunk(marker(L"bad", 2), false);
    manager.addChunk(marker(L"b", 3), false);
    manager.waitForEmptyQueue();
    manager.setEnded();
    writer.join();
    EXPECT_EQ(labels(manager.getWritten()), (std::vector<std::wstring>{L"a", L"b", L"chnk_EOED"}));
    EXPECT_EQ(WriterTest::liveChunks().load(), 0);
}

// A failed write stops the writer cleanly: queued chunks are dropped and counted, the waiters go on,
// producers learn it from addChunk.
TEST(WriterThreadTest, FailedWriteStopsTheWriter)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Store", Base::Error);
    RecordingWriter manager;
    Gate held;
    manager.onWrite = [&](Store::BaseChunk& chunk) -> bool {
        const std::wstring label = RecordingWriter::describe(chunk).label;
        if (label == L"hold") {
            held.pass();
        }
        if (label == L"broken") {
            throw Store::ResultStoreException(L"disk full");
        }
        return true;
    };
    WriterThread writer(manager);
    manager.addChunk(marker(L"hold", 1), false);
    held.waitUntilReached();
    // Queued while the writer is held at the first chunk, so it is settled what still waits when
    // the write fails, and the number in the log line is exact.
    manager.addChunk(marker(L"broken", 2), false);
    manager.addChunk(marker(L"after 1", 3), false);
    manager.addChunk(marker(L"after 2", 4), false);
    manager.setEnded();
    held.open();
    // run has to return normally after the failure; an exception leaving the thread function would
    // terminate the test program.
    writer.join();
    // Called when no writer is left to empty the queue; it must return all the same.
    manager.waitForEmptyQueue();

    // Neither the chunks behind the broken one nor an end chunk are written after a failure.
    EXPECT_EQ(labels(manager.getWritten()), (std::vector<std::wstring>{L"hold"}));
    EXPECT_FALSE(manager.addChunk(marker(L"too late"), false));
    EXPECT_EQ(WriterTest::liveChunks().load(), 0);
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAre("Failure: Store (Result) : ChunkWriterManager: writing chunk >chnk_Marker< failed: disk "
                            "full; the writer stops, 3 queued chunks dropped"));
}

}  // namespace
