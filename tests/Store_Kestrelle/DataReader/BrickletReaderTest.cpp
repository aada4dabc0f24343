#include "Store/Kestrelle/DataReader/DSPFBrickletReader.h"

#include "Base/Core/Exception.h"
#include "Store/Markup/Core/PackageName.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/StoreBrickletFiles.h"
#include "Support/StoreReadRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Store;
using namespace StoreChunks;
using LogTexts::errlogged;
using LogTexts::traced;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const int Read = BrickletReadEvent::BrickletDataRead;
const int Failed = BrickletReadEvent::BrickletReadFailed;

std::vector<int32_t> dataOf(const DSPFInChunkBricklet& chunk)
{
    int count = 0;
    const int32_t* data = chunk.getData(int32_t(), count);
    return data == nullptr ? std::vector<int32_t>() : std::vector<int32_t>(data, data + count);
}

// The error-log lines of the reader itself (the result-file library adds its own).
std::vector<std::string> readerErrors(const LogCapture& capture)
{
    std::vector<std::string> lines;
    for (const std::string& line : errlogged(capture)) {
        if (line.find("DSPFBrickletReader") != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

BrickletSpec spec(int32_t sequenceNumber, std::vector<int32_t> items)
{
    BrickletSpec s;
    s.sequenceNumber = sequenceNumber;
    s.items = std::move(items);
    return s;
}

// Four bricklets of channel Z in a data file of run 3, cycle 12, and a reader with a recorder.
class BrickletReaderTest : public testing::Test {
protected:
    BrickletReaderTest()
        : file(folder.file("scan--3_12.Z_zelb"),
               {spec(1, {1, 2, 3}), spec(2, {4, 5}), spec(3, {6}), spec(4, {7, 8, 9, 10})})
    {
        for (size_t i = 0; i < file.size(); ++i) {
            file.chunk(i)->setChannelName(L"Z");
        }
        reader.addListener(recorder);
    }

    ~BrickletReaderTest() override { reader.stopReading(); }

    DSPFInChunkBricklet* chunk(size_t index) { return file.chunk(index); }

    // Waits until the queue thread has ended after a stop it was asked for by one of its listeners.
    void waitUntilStopped()
    {
        while (reader.isRunning()) {
            std::this_thread::yield();
        }
    }

    TemporaryFolder folder;
    BrickletFile file;
    ReadRecorder recorder;
    DSPFBrickletReader reader;
};

TEST_F(BrickletReaderTest, ReadsAtOnceAndReportsEveryRead)
{
    EXPECT_FALSE(chunk(0)->hasData());
    EXPECT_TRUE(reader.readBricklet(chunk(0)));
    EXPECT_TRUE(reader.readBricklet(chunk(3)));
    EXPECT_THAT(recorder.events(),
                ElementsAre(ReadRecorder::Event(Read, chunk(0)), ReadRecorder::Event(Read, chunk(3))));
    EXPECT_EQ(dataOf(*chunk(0)), std::vector<int32_t>({1, 2, 3}));
    EXPECT_EQ(dataOf(*chunk(3)), std::vector<int32_t>({7, 8, 9, 10}));

    // A chunk that holds its data is not read again: the file is not even needed.
    std::filesystem::remove(file.path());
    EXPECT_TRUE(reader.readBricklet(chunk(0)));
    EXPECT_EQ(recorder.events().back(), ReadRecorder::Event(Read, chunk(0)));
    EXPECT_EQ(dataOf(*chunk(0)), std::vector<int32_t>({1, 2, 3}));
    EXPECT_FALSE(reader.isRunning());
}

TEST_F(BrickletReaderTest, QueuedChunksAreReadInTheOrderQueued)
{
    LogCapture capture;
    capture.setLevel(Base::Trace, getPackageName(), Base::Info);
    // A chunk queued while the first is being reported comes after the second. The report of the
    // first waits until the second is queued: the queue thread may reach it before that.
    Gate secondQueued;
    recorder.onEvent = [&](const BrickletReadEvent& event) {
        if (event.getBricklet() == chunk(0)) {
            secondQueued.wait();
            reader.enqueueBricklet(chunk(2));
        }
    };
    reader.enqueueBricklet(chunk(0));
    reader.enqueueBricklet(chunk(1));
    secondQueued.open();
    recorder.waitFor(3);
    EXPECT_THAT(recorder.events(),
                ElementsAre(ReadRecorder::Event(Read, chunk(0)), ReadRecorder::Event(Read, chunk(1)),
                            ReadRecorder::Event(Read, chunk(2))));
    EXPECT_EQ(dataOf(*chunk(2)), std::vector<int32_t>({6}));
    EXPECT_TRUE(reader.isRunning());
    EXPECT_THAT(traced(capture), Contains("Info: DSPFBrickletReader: Thread started"));
    EXPECT_THAT(traced(capture),
                Contains("Info: DSPFBrickletReader: Read bricklet >Z 3-12< from >" + file.path() + "<"));
}

TEST_F(BrickletReaderTest, AChunkIsQueuedOnceAndCanBeTakenBack)
{
    Gate entered;
    Gate release;
    recorder.onEvent = [&](const BrickletReadEvent& event) {
        if (event.getBricklet() == chunk(0)) {
            entered.open();
            release.wait();
        }
    };
    reader.enqueueBricklet(chunk(0));
    // The queue thread now waits inside the first report.
    entered.wait();
    reader.enqueueBricklet(chunk(1));
    reader.enqueueBricklet(chunk(1));
    EXPECT_EQ(reader.getQueueLength(), 1u);
    reader.enqueueBricklet(chunk(2));
    reader.dequeueBricklet(chunk(2));
    reader.dequeueBricklet(chunk(3));
    EXPECT_EQ(reader.getQueueLength(), 1u);
    release.open();
    reader.enqueueBricklet(chunk(3));
    recorder.waitFor(3);
    EXPECT_THAT(recorder.events(),
                ElementsAre(ReadRecorder::Event(Read, chunk(0)), ReadRecorder::Event(Read, chunk(1)),
                            ReadRecorder::Event(Read, chunk(3))));
    EXPECT_FALSE(chunk(2)->hasData());
}

TEST_F(BrickletReaderTest, StopDropsTheQueuedChunksAndAQueuedChunkStartsTheThreadAgain)
{
    LogCapture capture;
    capture.setLevel(Base::Trace, getPackageName(), Base::Info);
    recorder.onEvent = [this](const BrickletReadEvent& event) {
        if (event.getBricklet() == chunk(0)) {
            reader.enqueueBricklet(chunk(1));
            reader.enqueueBricklet(chunk(2));
            reader.enqueueBricklet(chunk(3));
            reader.stopReading();
        }
    };
    reader.enqueueBricklet(chunk(0));
    recorder.waitFor(1);
    waitUntilStopped();
    EXPECT_THAT(recorder.events(), ElementsAre(ReadRecorder::Event(Read, chunk(0))));
    EXPECT_EQ(reader.getQueueLength(), 0u);
    const std::vector<std::string> lines = traced(capture);
    EXPECT_THAT(lines, Contains("Info: DSPFBrickletReader: Stop reading (3 bricklets left in queue)"));
    EXPECT_THAT(lines, Contains("Info: DSPFBrickletReader: Reading stopped (0 bricklets left in queue)"));
    EXPECT_THAT(lines, Contains("Info: DSPFBrickletReader: Thread finished"));
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_FALSE(chunk(i)->hasData());
    }

    recorder.onEvent = nullptr;
    reader.enqueueBricklet(chunk(1));
    recorder.waitFor(2);
    EXPECT_EQ(recorder.events().back(), ReadRecorder::Event(Read, chunk(1)));
    EXPECT_TRUE(reader.isRunning());
}

TEST_F(BrickletReaderTest, StopFromAnotherThreadWaitsForTheQueueThread)
{
    LogCapture capture;
    capture.setLevel(Base::Trace, getPackageName(), Base::Info);
    reader.startReading();
    EXPECT_TRUE(reader.isRunning());
    reader.stopReading();
    EXPECT_FALSE(reader.isRunning());
    const std::vector<std::string> lines = traced(capture);
    EXPECT_THAT(lines, Contains("Info: DSPFBrickletReader: Stop reading (0 bricklets left in queue)"));
    EXPECT_THAT(lines, Contains("Info: DSPFBrickletReader: Thread finished"));
    EXPECT_EQ(lines.back(), "Info: DSPFBrickletReader: Reading stopped (0 bricklets left in queue)");
    // Stopping a reader without thread only empties the queue.
    reader.stopReading();
    // A reader deleted while its thread runs stops it first.
    auto transient = std::make_unique<DSPFBrickletReader>();
    transient->enqueueBricklet(chunk(0));
    transient.reset();
}

TEST_F(BrickletReaderTest, AMissingDataFileFailsWithoutAnErrorLine)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, getPackageName(), Base::Info);
    std::filesystem::remove(file.path());
    EXPECT_FALSE(reader.readBricklet(chunk(0)));
    reader.enqueueBricklet(chunk(1));
    recorder.waitFor(2);
    EXPECT_THAT(recorder.events(),
                ElementsAre(ReadRecorder::Event(Failed, chunk(0)), ReadRecorder::Event(Failed, chunk(1))));
    EXPECT_FALSE(chunk(0)->hasData());
    EXPECT_FALSE(chunk(1)->hasData());
    EXPECT_THAT(readerErrors(capture), IsEmpty());
}

TEST_F(BrickletReaderTest, ADataPartThatThrowsFailsWithItsMessage)
{
    // The same file, but the first bricklet's data part claims one item more than its count.
    Fields description;
    description.addInt64(0x0000000500200049).addInt32(1).addInt64(0).addInt32(3).addInt32(3).addString(u"SI32");
    description.addInt32(4).addInt32(0);
    Fields body;
    body.addSignature().addBytes(part("DESC", description).getData());
    body.addInt32(fourLetters("DATA")).addInt32(16).addInt32(1).addInt32(2).addInt32(3).addInt32(4);
    ResultImage::ResultFile image;
    image.addChunk(fourLetters("BKLT"), body);
    file.writeBytes(image.getData());

    LogCapture capture;
    capture.setLevel(Base::Errlog, getPackageName(), Base::Info);
    EXPECT_FALSE(reader.readBricklet(chunk(0)));
    EXPECT_THAT(recorder.events(), ElementsAre(ReadRecorder::Event(Failed, chunk(0))));
    EXPECT_FALSE(chunk(0)->hasData());
    EXPECT_THAT(errlogged(capture),
                ElementsAre("Error: DSPFBrickletReader: Failed to read bricklet >Z 3-12< from >" + file.path() +
                            "<: Failed to read Bricklet chunk in file >" + file.path() +
                            "< - wrong chunk length in data part."));
}

TEST_F(BrickletReaderTest, AFileChangedSinceLoadingGivesNoData)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, getPackageName(), Base::Info);
    // Cut inside the second bricklet's data.
    const std::string bytes = readTextFile(file.path());
    ResultImage::ResultFile::writeBytes(file.path(), bytes.substr(0, bytes.size() - 40));
    EXPECT_TRUE(reader.readBricklet(chunk(0)));
    EXPECT_FALSE(reader.readBricklet(chunk(3)));
    EXPECT_FALSE(chunk(3)->hasData());

    // Written anew with fewer items: the description differs, so no shorter array ever appears.
    file.write({spec(1, {1, 2, 3}), spec(2, {4})});
    EXPECT_FALSE(reader.readBricklet(chunk(1)));
    EXPECT_FALSE(chunk(1)->hasData());
    int count = -1;
    EXPECT_EQ(chunk(1)->getData(int32_t(), count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_THAT(readerErrors(capture),
                ElementsAre("Error: DSPFBrickletReader: Failed to read bricklet >Z 3-12< from >" + file.path() +
                            "<: the bricklet in the file differs from the one loaded before"));
    EXPECT_THAT(recorder.events(),
                ElementsAre(ReadRecorder::Event(Read, chunk(0)), ReadRecorder::Event(Failed, chunk(3)),
                            ReadRecorder::Event(Failed, chunk(1))));
}

TEST(BrickletReaderClearQueueTest, ATakenChunkIsNeitherTouchedNorReportedAfterClearing)
{
    TemporaryFolder folder;
    // A large bricklet, so that clearing mostly meets its read under way.
    BrickletSpec large;
    large.sequenceNumber = 2;
    large.items = countingItems(4 * 1024 * 1024);
    BrickletFile file(folder.file("scan--1_1.Z_zelb"), {spec(1, {1}), large, spec(3, {3})});
    ReadRecorder recorder;
    DSPFBrickletReader reader;
    reader.addListener(recorder);
    Gate release;
    recorder.onEvent = [&](const BrickletReadEvent& event) {
        if (event.getBricklet() == file.chunk(0)) {
            release.wait();
        }
    };
    const ChunkBricklet* const large_ = file.chunk(1);
    reader.enqueueBricklet(file.chunk(0));
    reader.enqueueBricklet(file.chunk(1));
    release.open();
    // The large chunk leaves the queue when the thread takes it.
    while (reader.getQueueLength() != 0) {
        std::this_thread::yield();
    }
    reader.clearQueue();
    const size_t reportedBefore = recorder.events().size();
    // The result set may now delete the chunk.
    file.deleteChunk(1);
    reader.enqueueBricklet(file.chunk(2));
    recorder.waitFor(reportedBefore + 1);
    const std::vector<ReadRecorder::Event> events = recorder.events();
    EXPECT_EQ(events.back(), ReadRecorder::Event(Read, file.chunk(2)));
    for (size_t i = reportedBefore; i < events.size(); ++i) {
        EXPECT_NE(events[i].second, large_);
    }
    reader.stopReading();
}

TEST_F(BrickletReaderTest, AListenerThatThrowsDoesNotEndTheQueueThread)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, getPackageName(), Base::Info);
    recorder.onEvent = [this](const BrickletReadEvent& event) {
        if (event.getBricklet() == chunk(0)) {
            throw Base::Exception(L"listener failure");
        }
    };
    reader.enqueueBricklet(chunk(0));
    reader.enqueueBricklet(chunk(1));
    recorder.waitFor(2);
    EXPECT_EQ(recorder.events().back(), ReadRecorder::Event(Read, chunk(1)));
    const std::vector<std::string> lines = readerErrors(capture);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("Error: DSPFBrickletReader: [listener failure]", 0), 0u) << lines[0];
}

TEST(BrickletReaderStopTest, AThreadStartedDuringAStopIsStoppedByTheNext)
{
    TemporaryFolder folder;
    BrickletFile file(folder.file("scan--3_12.Z_zelb"), {spec(1, {1, 2, 3}), spec(2, {4, 5})});
    for (size_t i = 0; i < file.size(); ++i) {
        file.chunk(i)->setChannelName(L"Z");
    }
    LogCapture capture;
    capture.setLevel(Base::Trace, getPackageName(), Base::Info);
    // Held on the heap: a reader that lost its queue thread cannot be deleted (the thread waits on it).
    auto reader = std::make_unique<DSPFBrickletReader>();
    // Stops, of a running thread or of none, while enqueues start the thread again: an enqueue that
    // finds no thread while a stop has let go of the lock starts one before the stop returns, and
    // that one must stay the reader's, for the next stop to end it.
    std::atomic<bool> done{false};
    std::vector<std::thread> enqueuers;
    for (size_t i = 0; i < 2 * file.size(); ++i) {
        enqueuers.emplace_back([&, i] {
            DSPFInChunkBricklet* chunk = file.chunk(i % file.size());
            while (!done) {
                reader->enqueueBricklet(chunk);
                reader->dequeueBricklet(chunk);
            }
        });
    }
    // Each stop of a running thread waits for it; the rounds are bounded in time as well.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (int round = 0; round < 3000 && std::chrono::steady_clock::now() < end; ++round) {
        reader->stopReading();
    }
    done = true;
    for (std::thread& enqueuer : enqueuers) {
        enqueuer.join();
    }
    reader->stopReading();
    EXPECT_FALSE(reader->isRunning());
    const std::vector<std::string> lines = traced(capture);
    const auto started = std::count(lines.begin(), lines.end(), "Info: DSPFBrickletReader: Thread started");
    const auto finished = std::count(lines.begin(), lines.end(), "Info: DSPFBrickletReader: Thread finished");
    EXPECT_GT(started, 0);
    EXPECT_EQ(started, finished);
    if (started != finished) {
        // A stop request wakes every thread still waiting on the reader, so that the process can end.
        reader->startReading();
        reader->stopReading();
        reader.release();
    }
}

}  // namespace
