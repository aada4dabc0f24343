// Result writers on their own threads and the registry that keeps them by name.
#include "TestExperiment.h"
#include "WritingEnvironment.h"
#include "WritingTestSupport.h"

#include "Base/Threads/Thread.h"
#include "Store/Chunkfile/FileWalk/DSPFReader.h"
#include "Store/Chunkfile/Model/ChunkClock.h"
#include "Store/Chunkfile/Output/DSPFResultOutFile.h"
#include "Store/Chunkfile/Queue/ChunkFactory.h"
#include "Store/Chunkfile/Queue/ChunkWriterManager.h"
#include "Store/Chunkfile/Writing/ResultWriter.h"
#include "Support/LoggedTexts.h"
#include "Support/ScopedVariable.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"
#include "Support/WriterTestChunks.h"
#include "Support/WrittenFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using WrittenFile::kinds;
using WrittenFile::readChunks;

namespace {

// Describes a chain with a file name known in advance: the enforced spec overrides the project
// name and any date, so the files become baseName_0001.zelb and so on. The limit of 1 << 20 is
// 1048576 bytes per file, and bricklets go to data files of their own.
Store::ResultFileInformation information(const std::string& folder, const std::string& baseName)
{
    Store::ResultFileInformation result(
        L"P", L"E", Base::String(folder, false), L"", L"", L"", false, false, Store::ResultFileInformation::ProjectName,
        Store::ResultFileInformation::NoComponent, Store::ResultFileInformation::NoComponent,
        Store::ResultFileInformation::NoComponent, Store::ResultFileInformation::NoComponent,
        Store::ResultFileInformation::NoComponent, 1 << 20, false);
    result.enforceFileSpec(Base::String(folder + "/" + baseName, false));
    return result;
}

// Keeps a writer running for as long as a test wants: until finish() is called, the writer's
// thread does not end even after finished(). The using declaration makes finish() callable from
// the tests.
class Factory : public Store::BaseChunkFactory {
public:
    Factory() : Store::BaseChunkFactory(true) { }
    using Store::BaseChunkFactory::finish;
};

std::string paddedThreadId()
{
    // Pads to at least six digits, so 4711 becomes 004711, while longer ids stay whole. The size
    // is compared first because 6 - size is unsigned and would wrap to a huge count for a longer
    // id.
    std::string id = std::to_string(Base::Thread::currentThread());
    return std::string(id.size() < 6 ? 6 - id.size() : 0, '0') + id;
}

// The registry is one object for the whole process, so a writer left behind would still hold its
// name in the next test. The experiment and the project are handed over by address and, as
// members, live until the test body is done.
class ResultWriterTest : public ::testing::Test {
protected:
    void SetUp() override { Store::setFixedChunkClockTime(1418731200); }
    void TearDown() override { Store::releaseChunkClock(); }

    // Declares the recording finished, waits for the writer's thread and removes the writer.
    void finish(Store::ResultWriter& writer)
    {
        // The order matters: the thread ends after the recording is declared finished, and the
        // registry refuses to remove a writer that is still running. The caller's reference must
        // not be used afterwards.
        writer.finished();
        writer.wait();
        manager.removeResultWriter(writer);
    }

    Store::ResultWriterManager& manager = Store::ResultWriterManager::getInstance();
    TemporaryFolder folder;
    WritingTest::Experiment experiment;
    WritingTest::Project project;
};

TEST_F(ResultWriterTest, ProducersWriteAChainThatIsReadBackToItsEnd)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Store", Base::Error);
    Store::ResultWriter& writer =
        manager.createResultWriter(L"Chain", information(folder.path().string(), "B"), &experiment, &project, nullptr);
    EXPECT_EQ(writer.getName(), L"Chain");
    EXPECT_EQ(writer.getFormatIdentification(), L"DSPF version V01.01");
    Store::ChunkWriterManager& queue = writer.getChunkManager();
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p) {
        // The queue is shared by reference, but p is copied: the loop changes and then destroys it
        // while the threads are still running.
        producers.emplace_back([&queue, p] {
            for (int i = 0; i < 20; ++i) {
                queue.addChunk(std::make_unique<WriterTest::Marker>(L"p" + std::to_wstring(p), 1418731201 + i), false);
            }
        });
    }
    // Joined before waiting for the queue. It could be empty for a moment while a producer is
    // still adding, and the restart would then split the markers over two files.
    for (std::thread& producer : producers) {
        producer.join();
    }
    // Each restart closes the current file and opens the next. The first one leads to B_0002,
    // which gets the single marker; the second leads to B_0003, which receives no marker and ends
    // the recording.
    queue.waitForEmptyQueue();
    queue.restart();
    queue.addChunk(std::make_unique<WriterTest::Marker>(L"second file", 1418731300), false);
    queue.waitForEmptyQueue();
    queue.restart();
    // Fetched before finish(), which removes the writer from the registry.
    const std::vector<Base::String> files = writer.getResultFileNames();
    finish(writer);

    ASSERT_EQ(files.size(), 3u);
    const std::vector<std::string> first = kinds(readChunks(folder.file("B_0001.zelb")));
    // Three producers with 20 markers each make 60. Just their number is checked, since the order
    // between the threads differs from run to run.
    EXPECT_EQ(std::count(first.begin(), first.end(), "MARK"), 60);
    EXPECT_EQ(kinds(readChunks(folder.file("B_0002.zelb"))), (std::vector<std::string>{"FSEQ", "MARK", "CHAI"}));
    EXPECT_EQ(kinds(readChunks(folder.file("B_0003.zelb"))), (std::vector<std::string>{"FSEQ", "EOED"}));
    // The signature error names every file in opening order.
    std::string expected = "Error: Store (Result) : ResultWriter::SignatureError: The signature process is not "
                           "implemented yet, therefore the following files contain unsigned chunks: ";
    for (const Base::String& file : files) {
        expected += " - " + file.getString(false);
    }
    EXPECT_THAT(LogTexts::errlogged(capture), Contains(expected));

    // Started with the first file, the reader has to follow the chain to its end, so it finally
    // reports the third file.
    Store::DSPFReader reader(Base::String(folder.path().string(), false), L"B_0001.zelb", true);
    reader.read();
    EXPECT_EQ(reader.getFileName(), L"B_0003.zelb");
}

TEST_F(ResultWriterTest, SecondWriterOfANameGetsTheThreadIdAppended)
{
    LogCapture capture;
    // Info is needed here because the renaming is logged at that level and not as an error.
    capture.setLevel(Base::Errlog, L"Store", Base::Info);
    Store::ResultWriter& first =
        manager.createResultWriter(L"Scan", information(folder.path().string(), "One"), &experiment, &project, nullptr);
    Store::ResultWriter& second =
        manager.createResultWriter(L"Scan", information(folder.path().string(), "Two"), &experiment, &project, nullptr);
    // The suffix is the id of the thread that calls createResultWriter, so it has to be computed
    // on that same thread.
    const std::string renamed = "Scan_" + paddedThreadId();
    EXPECT_EQ(second.getName().getString(false), renamed);
    EXPECT_EQ(&manager.getResultWriter(Base::String(renamed, false)), &second);
    EXPECT_EQ(&manager.getResultWriter(L"Scan"), &first);
    EXPECT_THAT(LogTexts::errlogged(capture),
                Contains("Info: Store (Result) : ResultWriterManager: there is already an ResultWriter object with the "
                         "name >Scan<, name changed to >" +
                         renamed + "<"));
    // Each writes the files of its own information.
    EXPECT_TRUE(std::filesystem::exists(folder.file("One_0001.zelb")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("Two_0001.zelb")));
    // By now both Scan and Scan_ with this thread's id are taken. There is no further variant to
    // try, so a third request from the same thread fails.
    EXPECT_EQ(thrownMessage<Store::ResultStoreException>([&] {
                  manager.createResultWriter(L"Scan", information(folder.path().string(), "Three"), &experiment,
                                             &project, nullptr);
              }),
              L"Failed to create unique result file name");
    finish(first);
    finish(second);
}

TEST_F(ResultWriterTest, RunningWriterCannotBeRemoved)
{
    Store::ResultWriter& writer =
        manager.createResultWriter(L"Held", information(folder.path().string(), "H"), &experiment, &project, nullptr);
    auto owned = std::make_unique<Factory>();
    // Ownership moves to the queue below; this plain pointer is kept so that the test can end the
    // factory later.
    Factory* factory = owned.get();
    writer.getChunkManager().addBaseChunkFactory(std::move(owned));
    // The recording is declared finished, but the factory is not, so the thread keeps running. The
    // removal must throw and leave the writer registered.
    writer.finished();
    EXPECT_EQ(thrownMessage<Store::ResultStoreException>([&] { manager.removeResultWriter(writer); }),
              L"Can't remove a running ResultWriter");
    EXPECT_EQ(&manager.getResultWriter(L"Held"), &writer);
    // Ends the last thing that holds the thread. Without it, wait() would not return.
    factory->finish();
    writer.wait();
    EXPECT_TRUE(writer.runCompleted());
    EXPECT_FALSE(writer.getChunkManager().hasFailed());
    manager.removeResultWriter(writer);
    EXPECT_EQ(thrownMessage<Store::ResultStoreException>([&] { manager.getResultWriter(L"Held"); }),
              L"there is no ResultWriter object of the specified name");
}

TEST_F(ResultWriterTest, UnknownNameIsAnError)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Store", Base::Error);
    EXPECT_EQ(thrownMessage<Store::ResultStoreException>([&] { manager.getResultWriter(L"Nobody"); }),
              L"there is no ResultWriter object of the specified name");
    // ElementsAre demands that this is the sole captured line, so the failed lookup is logged
    // exactly once.
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAre("Error: Store (Result) : ResultWriterManager: there is no ResultWriter object with the "
                            "name >Nobody<"));
}

TEST_F(ResultWriterTest, SelfDestructibleWriterGoesOnceItsThreadHasEnded)
{
    Store::ResultWriter& writer =
        manager.createResultWriter(L"Self", information(folder.path().string(), "S"), &experiment, &project, nullptr);
    auto owned = std::make_unique<Factory>();
    Factory* factory = owned.get();
    writer.getChunkManager().addBaseChunkFactory(std::move(owned));
    writer.finished();
    // Marking the writer does not remove it at once: the lookup two lines below still finds it
    // because the factory keeps its thread running. Nobody calls removeResultWriter in this test.
    writer.setSelfDescructable(true);
    EXPECT_TRUE(writer.isSelfDescructable());
    EXPECT_EQ(&manager.getResultWriter(L"Self"), &writer);
    factory->finish();
    writer.wait();
    // The next call of the registry removes it.
    EXPECT_EQ(thrownMessage<Store::ResultStoreException>([&] { manager.getResultWriter(L"Self"); }),
              L"there is no ResultWriter object of the specified name");
    EXPECT_EQ(kinds(readChunks(folder.file("S_0001.zelb"))).back(), "EOED");
}

TEST_F(ResultWriterTest, WriterThatCannotOpenItsFirstFileIsNotRegistered)
{
    // A plain file stands where the folder should be, so no result file can be created below it.
    writeTextFile(folder.file("occupied"), "a file");
    // The message is not spelled out; the check is that a ResultFileCreationException arrives at
    // all. The lookup that follows shows that the failed attempt did not occupy the name.
    EXPECT_NE(thrownMessage<Store::ResultFileCreationException>([&] {
                  manager.createResultWriter(L"Broken", information(folder.file("occupied"), "B"), &experiment,
                                             &project, nullptr);
              }),
              L"<nothing thrown>");
    EXPECT_EQ(thrownMessage<Store::ResultStoreException>([&] { manager.getResultWriter(L"Broken"); }),
              L"there is no ResultWriter object of the specified name");
}

// A write that fails on the writer's thread stops the writer cleanly: the file holds whole chunks
// only, what was queued behind is dropped and counted, waiters go on, producers are told.
TEST_F(ResultWriterTest, FailedWriteStopsTheWriterCleanly)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Store", Base::Failure);
    Store::ResultWriter& writer = manager.createResultWriter(L"Failing", information(folder.path().string(), "F"),
                                                             &experiment, &project, nullptr);
    Store::ChunkWriterManager& queue = writer.getChunkManager();
    queue.addChunk(std::make_unique<WriterTest::Marker>(L"before", 1418731201), false);
    queue.waitForEmptyQueue();
    // Taken once the marker is written and the queue is empty. The failed write later has to leave
    // the file at exactly this length.
    const uintmax_t before = std::filesystem::file_size(folder.file("F_0001.zelb"));
    // Depends on timing and may end as 0, 1 or 2: a marker is counted if it was queued before the
    // writer stopped. The log line must give the same number of dropped chunks.
    int accepted = 0;
    {
        // Far above the log files, which must take the failure's line.
        WritingTest::FileSizeLimit limit(8 << 20);
        // 4 << 20 values of four bytes are 16777216 bytes, twice the limit of 8388608, so writing
        // them is bound to fail.
        auto large = std::make_unique<WriterTest::Bricklet>(L"Z", std::vector<int32_t>(4 << 20, 1),
                                                            Store::ChunkCreationCause::cause_UserInitiated, 1418731202);
        queue.addChunk(std::move(large), false);
        // Queued behind the bricklet, or refused once the writer has stopped.
        accepted += queue.addChunk(std::make_unique<WriterTest::Marker>(L"after 1", 1418731203), false) ? 1 : 0;
        accepted += queue.addChunk(std::make_unique<WriterTest::Marker>(L"after 2", 1418731204), false) ? 1 : 0;
        // Waits inside the block so that the limit is still in force when the writer's thread
        // reaches the bricklet.
        writer.wait();
    }
    // Must return although the queued markers were never written; otherwise a producer waiting
    // here would hang after a failure.
    queue.waitForEmptyQueue();
    EXPECT_FALSE(queue.addChunk(std::make_unique<WriterTest::Marker>(L"too late", 1418731205), false));
    EXPECT_EQ(std::filesystem::file_size(folder.file("F_0001.zelb")), before);
    // The last chunk is the marker from before the failure: no closing CHAI or EOED chunk follows
    // it.
    EXPECT_EQ(kinds(readChunks(folder.file("F_0001.zelb"))).back(), "MARK");
    // The half-made data file is gone.
    EXPECT_FALSE(std::filesystem::exists(folder.file("F--0_1.Z_zelb")));
    std::vector<std::string> failures;
    for (const std::string& line : LogTexts::errlogged(capture)) {
        if (line.rfind("Failure: ", 0) == 0) {
            failures.push_back(line);
        }
    }
    ASSERT_EQ(failures.size(), 1u) << ::testing::PrintToString(failures);
    EXPECT_THAT(failures.front(),
                HasSubstr("Failure: Store (Result) : ChunkWriterManager: writing chunk >chnk_Bricklet< "
                          "failed: Error writing to file >"));
    EXPECT_THAT(failures.front(),
                HasSubstr("the writer stops, " + std::to_string(accepted) + " queued chunks dropped"));
    EXPECT_TRUE(writer.runCompleted());
    // Its run ended, yet not with everything written.
    EXPECT_TRUE(queue.hasFailed());
    manager.removeResultWriter(writer);
    // The written, dropped and refused chunks must all have been destroyed, so no path through the
    // failure leaks one.
    EXPECT_EQ(WriterTest::liveChunks().load(), 0);
}

TEST_F(ResultWriterTest, WithoutInformationTheFilesAreNamedAfterProjectAndExperiment)
{
    // The day in the folder name depends on the local time zone; UTC makes it 16 December
    // everywhere.
    ScopedVariable timeZone("TZ", "UTC");
    Store::ResultWriter& writer = manager.createResultWriter(L"Default", &experiment, &project, nullptr);
    const std::vector<Base::String> files = writer.getResultFileNames();
    ASSERT_EQ(files.size(), 1u);
    const std::string file = files.front().getString(false);
    // Thirteen is the length of "/16-Dec-2014/": eleven characters for the day and two separators.
    EXPECT_EQ(file.substr(0, WritingEnvironment::getResultFolder().size() + 13),
              WritingEnvironment::getResultFolder() + "/16-Dec-2014/");
    EXPECT_THAT(file, HasSubstr("_Proj-Exp_0001.zelb"));
    // Removes the ten characters of "_0001.zelb" and appends the two numbers and the type, so a
    // data file shares the base name of its chain.
    EXPECT_EQ(writer.getDataFileName(L"Z", 1, 2), files.front().substr(0, files.front().size() - 10) + L"--1_2.Z_zelb");
    finish(writer);
}

}  // namespace
