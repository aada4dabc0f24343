// Where a chain reader starts when its result set was read before, how it goes on in a recording that
// grew, and how it stops on a cancel.
#include "ChainReading.h"
#include "LoadingFixtures.h"
#include "Support/LoggedTexts.h"

#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/DataReader/BrickletReaderAccessor.h"
#include "Store/Kestrelle/DataReader/DSPFBrickletReader.h"
#include "Store/Kestrelle/Loading/CancelWait.h"
#include "Store/Markup/Core/PackageName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

using namespace LoadingFixtures;
using ChainReading::ending;
using ChainReading::Outcome;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

const std::string chainStartFile = "Sample-Chain1_0001.zelb";

// Counts the result set's events by hint; can hold the reader at the first bricklet until released.
class EventCounter : public Store::ExpResultsListener {
public:
    void expResultsChanged(const Store::ExpResultsEvent& event) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_hints[event.getHint()];
        if (event.getHint() == Store::ExpResultsEvent::ExpResultBrickletAdded && m_holdFirst) {
            m_holdFirst = false;
            m_held = true;
            m_condition.notify_all();
            m_condition.wait(lock, [this] { return m_released; });
        }
    }

    int count(int hint)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_hints[hint];
    }
    void holdFirstBricklet()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdFirst = true;
    }
    void waitHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] { return m_held; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_condition.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::map<int, int> m_hints;
    bool m_holdFirst = false;
    bool m_held = false;
    bool m_released = false;
};

std::vector<std::string> warningTraces(const LogCapture& capture)
{
    std::vector<std::string> lines;
    for (const std::string& line : LogTexts::traced(capture)) {
        if (line.rfind("Warning: DSPFResultChainReader", 0) == 0 ||
            line.rfind("Error: DSPFResultChainReader", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(ChainResumeTest, StartDecisionsOnResultSetsReadBefore)
{
    TemporaryFolder scratch;
    const Recording recording(scratch, "r", {"--chains", "1", "--bricklets", "6", "--kinds", "images,spectra"});
    const std::string path = recording.path(chainStartFile);
    const Base::String a = L"Sample-Chain1--1_1.Z_zelb";
    const Base::String b = L"Sample-Chain1--1_2.Z_zelb";
    const std::string prefix = "DSPFResultChainReader >" + chainStartFile + "<: ";
    LogCapture capture;
    capture.setLevel(Base::Trace, Store::getPackageName(), Base::Warning);

    {
        Store::ExpResult result{Base::String(path, false)};
        EXPECT_EQ(ChainReading::readChain(result, path).status, 3);
        EventCounter events;
        result.addListener(events);
        // Files unchanged: whatever filter is asked now, nothing is read and the status stays.
        const Outcome again = ChainReading::readChain(result, path, {a});
        EXPECT_EQ(again.status, 3);
        EXPECT_EQ(again.bricklets, 6);
        EXPECT_EQ(events.count(Store::ExpResultsEvent::ExpResultStatusChanged), 0);
        // A set in use is left alone.
        result.setReadStatus(Store::ExpResult::rs_InProgress);
        EXPECT_EQ(ChainReading::readChain(result, path).status, 1);
        result.setReadStatus(static_cast<Store::ExpResult::enReadStatus>(9));
        EXPECT_EQ(ChainReading::readChain(result, path).status, 9);
        result.removeListener(events);
    }
    {
        Store::ExpResult result{Base::String(path, false)};
        const Outcome partial = ChainReading::readChain(result, path, {a});
        EXPECT_EQ(partial.status, 4);
        EXPECT_EQ(partial.bricklets, 1);
        // A wider filter reads the chain again from its first file with both.
        const Outcome wider = ChainReading::readChain(result, path, {b});
        EXPECT_EQ(wider.status, 4);
        EXPECT_EQ(wider.bricklets, 2);
        EXPECT_EQ(result.getBrickletFilter(), (std::set<Base::String>{a, b}));
        // A narrower one finds it read.
        EXPECT_EQ(ChainReading::readChain(result, path, {a}).bricklets, 2);
        // No filter: the whole chain, again from the start.
        const Outcome whole = ChainReading::readChain(result, path);
        EXPECT_EQ(whole.status, 3);
        EXPECT_EQ(whole.bricklets, 6);
    }
    EXPECT_THAT(warningTraces(capture),
                ElementsAre("Warning: " + prefix + "ExpResult already read",
                            "Warning: " + prefix + "ExpResult already in use",
                            "Error: " + prefix + "Unknown ExpResult state",
                            "Warning: " + prefix + "Re-read partial read ExpResult (again partial)",
                            "Warning: " + prefix + "ExpResult already read",
                            "Warning: " + prefix + "Re-read partial read ExpResult"));
}

// A recording read while it was written, then grown by bricklets, a Chain chunk, a new file and the end
// of the experiment: the next read goes on where the first stopped and binds every bricklet once.
TEST(ChainResumeTest, ContinuesAGrownRecording)
{
    TemporaryFolder scratch;
    const Recording complete(
        scratch, "complete",
        {"--chains", "1", "--bricklets", "12", "--kinds", "images,spectra", "--max-file-length", "1024"});
    ASSERT_GE(complete.files.size(), 3u);
    const std::string last = complete.files.back();
    const std::string cut = complete.files[complete.files.size() - 2];
    std::vector<std::string> expectedFiles;
    {
        Store::ExpResult fresh{Base::String(complete.path(chainStartFile), false)};
        ASSERT_EQ(ChainReading::readChain(fresh, complete.path(chainStartFile)).bricklets, 12);
        expectedFiles = ChainReading::brickletFiles(fresh);
    }

    // While it was written: the file before the last ends after half of its chunks, the last is not there.
    const std::string folder = scratch.file("open");
    std::filesystem::copy(complete.folder, folder);
    std::filesystem::remove(folder + "/" + last);
    const std::vector<Chunk> chunks = readChunks(complete.path(cut));
    std::string half = fileHeader;
    for (size_t i = 0; i < chunks.size() / 2; ++i) {
        half += chunks[i].bytes;
    }
    writeBytes(folder + "/" + cut, half);

    Store::ExpResult result{Base::String(folder + "/" + chainStartFile, false)};
    EventCounter events;
    result.addListener(events);
    const Outcome open = ChainReading::readChain(result, folder + "/" + chainStartFile);
    EXPECT_EQ(open.status, 3);
    EXPECT_EQ(open.statusText, ending(chainStartFile, " successfully read"));
    EXPECT_THAT(open.messages, Contains("Result file >" + cut + "<: Premature end of file found"));
    EXPECT_LT(open.bricklets, 12);

    std::filesystem::copy_file(complete.path(cut), folder + "/" + cut,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(complete.path(last), folder + "/" + last);
    LogCapture capture;
    capture.setLevel(Base::Trace, Store::getPackageName(), Base::Warning);
    const size_t earlier = open.messages.size();
    const Outcome grown = ChainReading::readChain(result, folder + "/" + chainStartFile);
    const std::vector<std::string> added(grown.messages.begin() + static_cast<std::ptrdiff_t>(earlier),
                                         grown.messages.end());
    EXPECT_THAT(
        warningTraces(capture),
        ElementsAre("Warning: DSPFResultChainReader >" + chainStartFile + "<: Continue read already read ExpResult"));
    EXPECT_EQ(grown.status, 3);
    EXPECT_EQ(grown.statusText, ending(chainStartFile, " successfully read"));
    EXPECT_THAT(added, Contains("Result file >" + last + "< successfully read"));
    // It went on in the file it had stopped in.
    EXPECT_THAT(added, Not(Contains("Result file >" + chainStartFile + "< successfully read")));
    EXPECT_EQ(grown.bricklets, 12);
    EXPECT_EQ(events.count(Store::ExpResultsEvent::ExpResultBrickletAdded), 12);
    EXPECT_EQ(events.count(Store::ExpResultsEvent::ExpResultBrickletBeginRemove), 0);
    std::vector<std::string> files = ChainReading::brickletFiles(result);
    for (std::string& file : files) {
        file = std::filesystem::path(file).filename().string();
    }
    for (std::string& file : expectedFiles) {
        file = std::filesystem::path(file).filename().string();
    }
    EXPECT_EQ(files, expectedFiles);
    result.removeListener(events);
}

// The same while a writer appends the rest chunk by chunk, each in two writes: the reads in between
// stop wherever the writer is, and every later read goes on from there.
TEST(ChainResumeTest, ReadsWhileAWriterAppends)
{
    TemporaryFolder scratch;
    const Recording complete(
        scratch, "complete",
        {"--chains", "1", "--bricklets", "12", "--kinds", "images,spectra", "--max-file-length", "1024"});
    const std::string folder = scratch.file("growing");
    std::filesystem::create_directory(folder);
    // The data files are there before they are referenced, as the writer makes them.
    for (const auto& entry : std::filesystem::directory_iterator(complete.folder)) {
        if (entry.path().filename().string().find("--") != std::string::npos) {
            std::filesystem::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
        }
    }
    writeBytes(folder + "/" + chainStartFile, fileHeader);
    Store::ExpResult result{Base::String(folder + "/" + chainStartFile, false)};
    EventCounter events;
    result.addListener(events);
    // A first read before the writer starts, so that at least one read meets the recording unfinished
    // however the threads are scheduled.
    EXPECT_EQ(ChainReading::readChain(result, folder + "/" + chainStartFile).status, 3);
    std::atomic<bool> written{false};
    std::thread writer([&] {
        for (size_t index = 0; index < complete.files.size(); ++index) {
            const std::string target = folder + "/" + complete.files[index];
            for (const Chunk& chunk : readChunks(complete.path(complete.files[index]))) {
                if (chunk.id == fourLetters("CHAI")) {
                    // As the writer does: the next file exists before the chunk that names it.
                    writeBytes(folder + "/" + complete.files[index + 1], fileHeader);
                }
                for (const std::string& piece : {chunk.bytes.substr(0, 10), chunk.bytes.substr(10)}) {
                    std::FILE* out = std::fopen(target.c_str(), "ab");
                    std::fwrite(piece.data(), 1, piece.size(), out);
                    std::fclose(out);
                    std::this_thread::yield();
                }
            }
        }
        written = true;
    });
    while (!written) {
        ChainReading::readChain(result, folder + "/" + chainStartFile);
    }
    writer.join();
    const Outcome final = ChainReading::readChain(result, folder + "/" + chainStartFile);
    EXPECT_EQ(final.status, 3);
    EXPECT_THAT(final.messages, Contains("Result file >" + complete.files.back() + "< successfully read"));
    EXPECT_EQ(final.bricklets, 12);
    EXPECT_EQ(events.count(Store::ExpResultsEvent::ExpResultBrickletAdded), 12);
    result.removeListener(events);
}

// Appends bytes to a file when the chain reader reports a chunk it could not read, as a writer that
// finishes the chunk just then: before the reader has closed the file.
class AppendOnFailedChunk : public Base::LogMessageHandler {
public:
    AppendOnFailedChunk(std::string path, std::string bytes) : m_path(std::move(path)), m_bytes(std::move(bytes)) { }
    void handleMessage(Base::LogMessage* message) override
    {
        if (!m_appended && message->getMessage().getString(false).find("Error while processing") != std::string::npos) {
            m_appended = true;
            std::FILE* out = std::fopen(m_path.c_str(), "ab");
            std::fwrite(m_bytes.data(), 1, m_bytes.size(), out);
            std::fclose(out);
        }
    }
    Base::String getFileName() const override { return Base::String(); }
    Base::String getInitialDate() const override { return Base::String(); }
    bool isAppended() const { return m_appended; }

private:
    std::string m_path;
    std::string m_bytes;
    std::atomic<bool> m_appended{false};
};

// Bytes appended between the reader's last read and its closing of the file are new to the next load.
TEST(ChainResumeTest, BytesAppendedBeforeTheFileIsClosedAreReadNextTime)
{
    TemporaryFolder scratch;
    const std::string path = scratch.file(chainStartFile);
    const std::string end = endChunk();
    writeBytes(path, fileHeader + fileSeqChunk(1) + end.substr(0, 10));
    AppendOnFailedChunk writer(path, end.substr(10));
    LogCapture capture;
    capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Warning);
    Base::LogManager::getInstance().addHandler(Base::Warning, writer);
    Store::ExpResult result{Base::String(path, false)};
    const Outcome cut = ChainReading::readChain(result, path);
    Base::LogManager::getInstance().removeHandler(writer);
    ASSERT_TRUE(writer.isAppended());
    EXPECT_EQ(cut.status, 5);
    EXPECT_EQ(cut.statusText, ending(chainStartFile, " - reading finished with error status"));

    const Outcome grown = ChainReading::readChain(result, path);
    EXPECT_EQ(grown.status, 3);
    EXPECT_EQ(grown.statusText, ending(chainStartFile, " successfully read"));
    EXPECT_THAT(grown.messages, Contains("Result file >" + chainStartFile + "< successfully read"));
}

// Past 9999 the file names get a fifth digit and sort before the older names: a grown last file is
// still where reading goes on.
TEST(ChainResumeTest, GoesOnInTheLastOf10001Files)
{
    TemporaryFolder scratch;
    const int count = 10001;
    const auto name = [](int number) {
        char text[32];
        std::snprintf(text, sizeof text, "B_%04d.zelb", number);
        return std::string(text);
    };
    for (int number = 1; number <= count; ++number) {
        std::string bytes = fileHeader + fileSeqChunk(number);
        if (number < count) {
            const std::string next = name(number + 1);
            bytes += chainChunk(std::u16string(next.begin(), next.end()), number + 1);
        }
        writeBytes(scratch.file(name(number)), bytes);
    }
    const std::string path = scratch.file(name(1));
    Store::ExpResult result{Base::String(path, false)};
    const Outcome open = ChainReading::readChain(result, path);
    EXPECT_EQ(open.status, 3);
    EXPECT_THAT(open.messages, Contains("Result file >B_10001.zelb<: Premature end of file found"));

    std::FILE* out = std::fopen(scratch.file(name(count)).c_str(), "ab");
    const std::string end = endChunk();
    std::fwrite(end.data(), 1, end.size(), out);
    std::fclose(out);
    const Outcome grown = ChainReading::readChain(result, path);
    EXPECT_EQ(grown.status, 3);
    EXPECT_THAT(grown.messages, Contains("Result file >B_10001.zelb< successfully read"));
    EXPECT_EQ(grown.statusText, ending("B_0001.zelb", " successfully read"));
}

// A cancel stops the reader before its next chunk; cancelReading returns once the reader has seen it.
TEST(ChainResumeTest, CancelStopsBeforeTheNextChunk)
{
    TemporaryFolder scratch;
    const Recording recording(scratch, "r", {"--chains", "1", "--bricklets", "12", "--kinds", "images,spectra"});
    const std::string path = recording.path(chainStartFile);
    Store::ExpResult result{Base::String(path, false)};
    EventCounter events;
    events.holdFirstBricklet();
    result.addListener(events);
    const Base::FileSpec spec{Base::String(path, false)};
    Store::DSPFResultChainReader reader(spec.getPathName(), spec.getFileNameWithoutPath(), {}, &result, false);
    ChainReading::StateRecorder states;
    reader.addListener(states);
    ASSERT_TRUE(reader.startLoading(0));
    events.waitHeld();
    {
        // The reader is held until the cancel is under way.
        const Store::CancelWait::Scope serve([&] { events.release(); });
        reader.cancelReading();
    }
    EXPECT_EQ(result.getReadStatus(), Store::ExpResult::rs_Aborted);
    EXPECT_EQ(result.getStatus().getString(false), ending(chainStartFile, " - reading aborted"));
    EXPECT_EQ(result.getBrickletCount(nullptr), 1);
    states.waitFinished();
    reader.waitForEnd();
    EXPECT_EQ(states.getStates(), (std::vector<int>{0, 1}));
    result.removeListener(events);

    // The next read goes on where the cancelled one stopped.
    const Outcome rest = ChainReading::readChain(result, path);
    EXPECT_EQ(rest.status, 3);
    EXPECT_EQ(rest.bricklets, 12);
}

// A cancel right after startLoading, mostly before the reader's thread has begun, is taken: the run
// stops before its next chunk and cancelReading returns once it has.
TEST(ChainResumeTest, CancelRightAfterTheStartIsTaken)
{
    TemporaryFolder scratch;
    const int bricklets = 300;
    const Recording recording(scratch, "r",
                              {"--chains", "1", "--bricklets", std::to_string(bricklets), "--kinds", "images",
                               "--points", "4", "--interims", "0"});
    const std::string path = recording.path(chainStartFile);
    int aborted = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Store::ExpResult result{Base::String(path, false)};
        const Base::FileSpec spec{Base::String(path, false)};
        Store::DSPFResultChainReader reader(spec.getPathName(), spec.getFileNameWithoutPath(), {}, &result, false);
        ChainReading::StateRecorder states;
        reader.addListener(states);
        ASSERT_TRUE(reader.startLoading(0));
        reader.cancelReading();
        const int read = result.getBrickletCount(nullptr);
        states.waitFinished();
        reader.waitForEnd();
        EXPECT_FALSE(reader.isRunning());
        EXPECT_EQ(result.getBrickletCount(nullptr), read) << "read on after the cancel had returned";
        // A run that got through the whole chain before the cancel came (a busy machine) ends as usual.
        if (read == bricklets) {
            EXPECT_EQ(result.getReadStatus(), Store::ExpResult::rs_FinishedSuccessfully);
        } else {
            EXPECT_EQ(result.getReadStatus(), Store::ExpResult::rs_Aborted);
            ++aborted;
        }
    }
    EXPECT_GT(aborted, 0);
}

// Asks the reader to stop at the n-th bricklet-added event, from the listener, on the reader's thread;
// records the files of the bricklets announced.
class CancelAtBricklet : public Store::ExpResultsListener {
public:
    CancelAtBricklet(Store::DSPFResultChainReader& reader, int at) : m_reader(reader), m_at(at) { }

    void expResultsChanged(const Store::ExpResultsEvent& event) override
    {
        if (event.getHint() != Store::ExpResultsEvent::ExpResultBrickletAdded) {
            return;
        }
        announced.push_back(event.getFileSpec().getString(false));
        if (static_cast<int>(announced.size()) == m_at) {
            // The reader takes a cancel once startLoading has recorded its thread.
            std::unique_lock<std::mutex> lock(m_mutex);
            m_condition.wait_for(lock, std::chrono::minutes(1), [this] { return m_started; });
            m_reader.cancelReading();
        }
    }
    void started()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_started = true;
        m_condition.notify_all();
    }

    // Written on the reader's thread only, read after its end.
    std::vector<std::string> announced;

private:
    Store::DSPFResultChainReader& m_reader;
    const int m_at;
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_started = false;
};

// A cancel from a bricklet's announcement, in the middle of a long run of bricklets (inside the result
// files, or each in a data file of its own), stops the reader before its next chunk: the bricklets up to
// that one are in the set, in file order, each announced once, and nothing after it.
TEST(ChainResumeTest, CancelFromAnAnnouncementStopsAtThatBricklet)
{
    TemporaryFolder scratch;
    for (const char* dataFiles : {"off", "on"}) {
        SCOPED_TRACE(std::string("data files ") + dataFiles);
        const Recording recording(scratch, std::string("r") + dataFiles,
                                  {"--chains", "1", "--bricklets", "600", "--kinds", "images,spectra", "--points", "4",
                                   "--interims", "0", "--markers", "off", "--data-files", dataFiles});
        const std::string path = recording.path(chainStartFile);
        Store::ExpResult whole{Base::String(path, false)};
        ASSERT_EQ(ChainReading::readChain(whole, path).bricklets, 600);
        const std::vector<std::string> all = ChainReading::brickletFiles(whole);

        for (const int at : {1, 130, 300, 599}) {
            SCOPED_TRACE("cancelled at bricklet " + std::to_string(at));
            Store::ExpResult result{Base::String(path, false)};
            const Base::FileSpec spec{Base::String(path, false)};
            Store::DSPFResultChainReader reader(spec.getPathName(), spec.getFileNameWithoutPath(), {}, &result, false);
            CancelAtBricklet cancel(reader, at);
            result.addListener(cancel);
            ChainReading::StateRecorder states;
            reader.addListener(states);
            ASSERT_TRUE(reader.startLoading(0));
            cancel.started();
            states.waitFinished();
            reader.waitForEnd();
            result.removeListener(cancel);
            EXPECT_EQ(result.getReadStatus(), Store::ExpResult::rs_Aborted);
            EXPECT_EQ(result.getStatus().getString(false), ending(chainStartFile, " - reading aborted"));
            const std::vector<std::string> expected(all.begin(), all.begin() + at);
            EXPECT_EQ(ChainReading::brickletFiles(result), expected);
            EXPECT_EQ(cancel.announced, expected);
        }
    }
}

// Records every bricklet-added announcement of a set, with the spectra among them.
class AddedRecorder : public Store::ExpResultsListener {
public:
    void expResultsChanged(const Store::ExpResultsEvent& event) override
    {
        if (event.getHint() == Store::ExpResultsEvent::ExpResultBrickletAdded) {
            announced.push_back(event.getFileSpec().getString(false));
        }
    }
    std::vector<std::string> announced;
};

// Announcements go out in batches, and a cancel from one in the middle of a batch (or at its first or
// last bricklet) leaves the set as a read that stopped after that bricklet: the bricklets after it are
// neither in the set nor announced, the status texts of their chunks are gone, and the next read goes
// on with the bricklet after it, announcing each of the rest once.
TEST(ChainResumeTest, CancelInsideABatchOfAnnouncementsStopsAtThatBricklet)
{
    TemporaryFolder scratch;
    for (const char* dataFiles : {"off", "on"}) {
        SCOPED_TRACE(std::string("data files ") + dataFiles);
        const Recording recording(scratch, std::string("b") + dataFiles,
                                  {"--chains", "1", "--bricklets", "700", "--kinds", "images,spectra", "--points", "4",
                                   "--interims", "0", "--markers", "off", "--data-files", dataFiles});
        const std::string path = recording.path(chainStartFile);
        Store::ExpResult whole{Base::String(path, false)};
        const Outcome read = ChainReading::readChain(whole, path);
        ASSERT_EQ(read.bricklets, 700);
        const std::vector<std::string> all = ChainReading::brickletFiles(whole);
        // Spectra without a location marker leave a status text each.
        std::vector<int> problemsUpTo{0};
        {
            void* context = nullptr;
            Store::BrickletDescriptor* bricklet = nullptr;
            for (bool found = whole.findFirstBricklet(&context, nullptr, &bricklet); found;
                 found = whole.findNextBricklet(context, &bricklet)) {
                const int type = bricklet->getBrickletType();
                problemsUpTo.push_back(problemsUpTo.back() + (type == 0 || type == 2 ? 1 : 0));
            }
            whole.findCloseBricklet(&context);
        }
        ASSERT_GT(problemsUpTo.back(), 0);
        const auto problems = [](const Outcome& outcome) {
            int count = 0;
            for (const std::string& message : outcome.messages) {
                count += message.find("STS sample location is missing") != std::string::npos ? 1 : 0;
            }
            return count;
        };
        ASSERT_EQ(problems(read), problemsUpTo.back());

        for (const int at : {2, 255, 256, 257, 511, 700}) {
            SCOPED_TRACE("cancelled at bricklet " + std::to_string(at));
            Store::ExpResult result{Base::String(path, false)};
            const Base::FileSpec spec{Base::String(path, false)};
            Store::DSPFResultChainReader reader(spec.getPathName(), spec.getFileNameWithoutPath(), {}, &result, false);
            CancelAtBricklet cancel(reader, at);
            cancel.started();
            result.addListener(cancel);
            ChainReading::StateRecorder states;
            reader.addListener(states);
            ASSERT_TRUE(reader.startLoading(0));
            states.waitFinished();
            reader.waitForEnd();
            result.removeListener(cancel);
            const Outcome stopped = ChainReading::outcomeOf(result);
            EXPECT_EQ(stopped.status, Store::ExpResult::rs_Aborted);
            EXPECT_EQ(stopped.statusText, ending(chainStartFile, " - reading aborted"));
            const std::vector<std::string> expected(all.begin(), all.begin() + at);
            EXPECT_EQ(ChainReading::brickletFiles(result), expected);
            EXPECT_EQ(cancel.announced, expected);
            EXPECT_EQ(problems(stopped), problemsUpTo[at]);

            AddedRecorder rest;
            result.addListener(rest);
            const Outcome resumed = ChainReading::readChain(result, path);
            result.removeListener(rest);
            EXPECT_EQ(resumed.status, Store::ExpResult::rs_FinishedSuccessfully);
            EXPECT_EQ(ChainReading::brickletFiles(result), all);
            EXPECT_EQ(rest.announced, std::vector<std::string>(all.begin() + at, all.end()));
        }
    }
}

// Cancels the reader from its own listener as its run starts, without waiting for startLoading to return.
class CancelAtStart : public Store::ChainReaderListener {
public:
    explicit CancelAtStart(Store::DSPFResultChainReader& reader) : m_reader(reader) { }
    void chainReaderStateChanged(const Store::ChainReaderStateEvent& event) override
    {
        if (event.getState() == Store::ChainReaderStateEvent::crs_Started) {
            m_reader.cancelReading();
        }
    }

private:
    Store::DSPFResultChainReader& m_reader;
};

// A cancel from the reader's own listener is taken also before startLoading has recorded the reader's
// thread: the read stops before its first chunk, and the next read reads the whole chain. A run carried
// out on the calling thread (no thread recorded at all) shows the moment that a pool thread passes
// through before startLoading returns.
TEST(ChainResumeTest, CancelFromTheReadersListenerAtItsStart)
{
    TemporaryFolder scratch;
    const Recording recording(scratch, "s", {"--chains", "1", "--bricklets", "40", "--kinds", "images,spectra"});
    const std::string path = recording.path(chainStartFile);
    for (const bool onPoolThread : {false, true, true, true}) {
        SCOPED_TRACE(onPoolThread ? "started on a pool thread" : "run on the calling thread");
        Store::ExpResult result{Base::String(path, false)};
        const Base::FileSpec spec{Base::String(path, false)};
        Store::DSPFResultChainReader reader(spec.getPathName(), spec.getFileNameWithoutPath(), {}, &result, false);
        CancelAtStart cancel(reader);
        reader.addListener(cancel);
        ChainReading::StateRecorder states;
        reader.addListener(states);
        if (onPoolThread) {
            ASSERT_TRUE(reader.startLoading(0));
            states.waitFinished();
            reader.waitForEnd();
        } else {
            reader.run();
        }
        EXPECT_EQ(states.getStates(), (std::vector<int>{0, 1}));
        EXPECT_EQ(result.getReadStatus(), Store::ExpResult::rs_Aborted);
        EXPECT_EQ(result.getStatus().getString(false), ending(chainStartFile, " - reading aborted"));
        EXPECT_EQ(result.getBrickletCount(nullptr), 0);

        const Outcome rest = ChainReading::readChain(result, path);
        EXPECT_EQ(rest.status, Store::ExpResult::rs_FinishedSuccessfully);
        EXPECT_EQ(rest.bricklets, 40);
    }
}

// A result file over 4 GiB with a bricklet beyond 4 GiB: indexed, and its data read.
TEST(ChainResumeTest, BrickletBeyondFourGibibytes)
{
    TemporaryFolder scratch;
    const Recording recording(scratch, "r", {"--chains", "1", "--bricklets", "6", "--kinds", "images,spectra"});
    const std::string dataFile = "Sample-Chain1--1_1.Z_zelb";
    const std::vector<Chunk> dataChunks = readChunks(recording.path(dataFile));
    ASSERT_FALSE(dataChunks.empty());
    const std::string folder = scratch.file("large");
    std::filesystem::create_directory(folder);
    // The opening chunks and the CCS of the chain, in one file.
    std::string opening = fileHeader;
    for (const std::string& file : recording.files) {
        for (const Chunk& chunk : readChunks(recording.path(file))) {
            if (chunk.id != fourLetters("CHAI") && chunk.id != fourLetters("BREF") && chunk.id != fourLetters("EOED")) {
                opening += chunk.bytes;
            }
        }
    }
    const std::string path = folder + "/" + chainStartFile;
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    int64_t offset = 0;
    bool written = ::pwrite(fd, opening.data(), opening.size(), offset) == static_cast<ssize_t>(opening.size());
    offset += static_cast<int64_t>(opening.size());
    // Three chunks of an unknown kind, 2 GiB each, whose bodies are holes.
    const int32_t length = 0x7FFFFFF0;
    for (int i = 0; i < 3 && written; ++i) {
        Fields header;
        header.addInt32(0x12345678).addInt32(length).addInt32(ResultImage::newYear2012).addInt32(0);
        written = ::pwrite(fd, header.getData().data(), 16, offset) == 16;
        offset += 16 + static_cast<int64_t>(length);
    }
    const int64_t brickletOffset = offset;
    const std::string tail = dataChunks.front().bytes + endChunk();
    written = written && ::pwrite(fd, tail.data(), tail.size(), offset) == static_cast<ssize_t>(tail.size());
    ::close(fd);
    if (!written) {
        GTEST_SKIP() << "this file system holds no sparse file of " << offset << " bytes";
    }
    ASSERT_GT(brickletOffset, INT64_C(0x100000000));

    Store::DSPFBrickletReader dataReader;
    Store::DSPFBrickletReader* previous = Store::BrickletReaderAccessor::getBrickletReader();
    Store::BrickletReaderAccessor::setBrickletReader(&dataReader);
    {
        Store::ExpResult result{Base::String(path, false)};
        const Outcome outcome = ChainReading::readChain(result, path);
        EXPECT_EQ(outcome.status, 3);
        ASSERT_EQ(outcome.bricklets, 1);
        void* context = nullptr;
        Store::BrickletDescriptor* bricklet = nullptr;
        ASSERT_TRUE(result.findFirstBricklet(&context, nullptr, &bricklet));
        result.findCloseBricklet(&context);
        EXPECT_EQ(bricklet->getReadPosition(), brickletOffset);
        int count = 0;
        const int32_t* data = bricklet->loadData(count, true, nullptr);
        ASSERT_NE(data, nullptr);
        // The same items as the data file holds.
        Store::DSPFInChunkBricklet original;
        Store::DSPFResultInFile file{Base::String(recording.path(dataFile), false)};
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(original.readChunk(file, Store::DSPFBaseChunkReader::BodyAndData));
        int originalCount = 0;
        const int32_t* items = original.getData(int32_t(), originalCount);
        ASSERT_EQ(count, originalCount);
        EXPECT_TRUE(std::equal(data, data + count, items));
        bricklet->freeData(nullptr);
    }
    Store::BrickletReaderAccessor::setBrickletReader(previous);
}

// Whatever goes wrong, a run ends with a final status and crs_Finished; a set is never left "in progress".
TEST(ChainResumeTest, EveryRunEndsWithAFinalStatus)
{
    TemporaryFolder scratch;
    const Recording recording(scratch, "r", {"--chains", "1", "--bricklets", "6", "--kinds", "images"});
    const std::string path = recording.path(chainStartFile);
    {
        // A last file that shrank below the position where reading would go on.
        Store::ExpResult result{Base::String(path, false)};
        ASSERT_EQ(ChainReading::readChain(result, path).status, 3);
        const std::string last = recording.path(recording.files.back());
        const std::string bytes = readBytes(last);
        writeBytes(last, bytes.substr(0, bytes.size() / 2));
        const Outcome shrunk = ChainReading::readChain(result, path);
        EXPECT_EQ(shrunk.status, 5);
        EXPECT_EQ(shrunk.statusText, ending(chainStartFile, " - reading finished with error status"));
        const std::string resume = "Result file >" + recording.files.back() + "<: the position ";
        bool named = false;
        for (const std::string& message : shrunk.messages) {
            named = named ||
                (message.rfind(resume, 0) == 0 &&
                 message.find(" to go on from lies beyond the end of the file") != std::string::npos);
        }
        EXPECT_TRUE(named);
        EXPECT_EQ(shrunk.states, (std::vector<int>{0, 1}));
        writeBytes(last, bytes);
    }
    {
        // The first file vanishes after the reader was made: its context cannot record it.
        Store::ExpResult result{Base::String(path, false)};
        const Base::FileSpec spec{Base::String(path, false)};
        Store::DSPFResultChainReader reader(spec.getPathName(), spec.getFileNameWithoutPath(), {}, &result, false);
        ChainReading::StateRecorder states;
        reader.addListener(states);
        const std::string moved = scratch.file("moved.zelb");
        std::filesystem::rename(path, moved);
        ASSERT_TRUE(reader.startLoading(0));
        states.waitFinished();
        reader.waitForEnd();
        EXPECT_EQ(states.getStates(), (std::vector<int>{0, 1}));
        EXPECT_EQ(result.getReadStatus(), Store::ExpResult::rs_FinishedWithError);
        EXPECT_THAT(ChainReading::outcomeOf(result).messages,
                    Contains(::testing::StartsWith("Exception while processing " + chainStartFile + ": ")));
        std::filesystem::rename(moved, path);
        // The next load reads the set as a new one.
        EXPECT_EQ(ChainReading::readChain(result, path).status, 3);
    }
    {
        // A listener that throws while a bricklet is added.
        class Refusing : public Store::ExpResultsListener {
        public:
            void expResultsChanged(const Store::ExpResultsEvent& event) override
            {
                if (event.getHint() == Store::ExpResultsEvent::ExpResultBrickletAdded) {
                    throw Base::Exception(L"refused");
                }
            }
        } refusing;
        Store::ExpResult result{Base::String(path, false)};
        result.addListener(refusing);
        const Outcome outcome = ChainReading::readChain(result, path);
        EXPECT_EQ(outcome.status, 5);
        EXPECT_EQ(outcome.states, (std::vector<int>{0, 1}));
        EXPECT_THAT(
            outcome.messages,
            Contains(::testing::StartsWith("Exception while processing " + recording.files.back() + ": [refused]")));
        result.removeListener(refusing);
    }
    {
        // A listener that throws when the reading begins, before the chunks are read.
        class RefusingStart : public Store::ExpResultsListener {
        public:
            void expResultsChanged(const Store::ExpResultsEvent& event) override
            {
                const auto* result = event.getExpResult();
                if (event.getHint() == Store::ExpResultsEvent::ExpResultStatusChanged && result != nullptr &&
                    result->getReadStatus() == Store::ExpResult::rs_InProgress) {
                    throw Base::Exception(L"not now");
                }
            }
        } refusing;
        Store::ExpResult result{Base::String(path, false)};
        result.addListener(refusing);
        const Outcome outcome = ChainReading::readChain(result, path);
        EXPECT_EQ(outcome.status, 5);
        EXPECT_EQ(outcome.states, (std::vector<int>{0, 1}));
        result.removeListener(refusing);
    }
}

}  // namespace
