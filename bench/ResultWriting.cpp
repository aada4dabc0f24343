// Bricklets through a result writer (queue, writer thread, chunk writers) against a plain buffered
// write of the very same bytes, in the same run; and bricklets in data files of their own against
// creating plain files of the same bytes. The goal for 65,536 points per bricklet: ratio below 1.5.

#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Chunkfile/Queue/ChunkWriterManager.h"
#include "Store/Chunkfile/Writing/ResultFileInformation.h"
#include "Store/Chunkfile/Writing/ResultWriter.h"
#include "Support/BenchFolders.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A bricklet held in memory that answers the writer from two members. Its type code, item size,
// domains and data size describe the same int32_t vector, so a change of item type has to touch
// them together. The setters do nothing, which keeps the channel name and the interims state
// fixed.
class Bricklet : public Store::ChunkBricklet {
public:
    Bricklet(int sequence, std::vector<int32_t> items)
        : Store::ChunkBricklet(Store::ChunkCreationCause::cause_UserInitiated), m_sequence(sequence),
          m_items(std::move(items))
    {
    }
    void setChannelName(Base::String) override { }
    Base::String getChannelName() const override { return L"Z"; }
    void setInterimsBricklet(int) override { }
    bool isInterimsBricklet() const override { return false; }
    // The cast comes before the shift because shifting a 32-bit int by 32 is undefined. With 'Z'
    // as 0x5A the result is 0x000000010000005A, the same for every bricklet of a run; the sequence
    // number tells them apart.
    int64_t getChannelDataID() const override { return (int64_t(1) << 32) | 'Z'; }
    int getBrickletSeqNumber() const override { return m_sequence; }
    int getRunCount() const override { return 1; }
    int getCycleCount() const override { return m_sequence; }
    int64_t getStartIndex() const override { return 0; }
    int getMaxNumberOfData() const override { return static_cast<int>(m_items.size()); }
    int getNumberOfData() const override { return static_cast<int>(m_items.size()); }
    Store::ChunkBrickletDataTypeCode::Kind getDataTypeCode() const override
    {
        return Store::ChunkBrickletDataTypeCode::SI32;
    }
    int getSizeOfDataItem() const override { return 4; }
    int getNumberOfDomains() const override { return 1; }
    std::map<int, int> getDomains() const override { return {{0, static_cast<int>(m_items.size())}}; }
    // Bytes, not items: 65,536 points give 262,144. The product is an int, so it holds for fewer
    // than 2^29 points.
    int getDataSize() const override { return 4 * static_cast<int>(m_items.size()); }
    using Store::ChunkBricklet::getData;
    using Store::ChunkBricklet::isPossible;
    // The argument is unnamed because it only selects the overload for the item type; its value is
    // not read.
    bool isPossible(const int32_t&) const override { return true; }
    // Returns a pointer into m_items, valid while this bricklet lives, and sets count to the
    // number of items rather than bytes.
    const int32_t* getData(const int32_t&, int& count) const override
    {
        count = static_cast<int>(m_items.size());
        return m_items.data();
    }

private:
    int m_sequence;
    std::vector<int32_t> m_items;
};

// Reads the file unchanged in binary mode. A file that cannot be opened gives an empty string, as
// the stream iterator is then at its end from the start.
std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes in pieces of 64 KiB, the last one shorter: 150,000 bytes go out as 65,536, 65,536 and
// 18,928. The file is closed in here, so flushing the stdio buffer falls into the caller's timing.
// Empty input still creates the file.
void plainWrite(const std::filesystem::path& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    for (size_t offset = 0; offset < bytes.size(); offset += 65536) {
        std::fwrite(bytes.data() + offset, 1, std::min<size_t>(65536, bytes.size() - offset), file);
    }
    std::fclose(file);
}

struct Run {
    double writerSeconds = 0;
    std::vector<std::filesystem::path> files;
};

// Hands in the bricklets and waits until the writer has written them; only that is timed.
Run writeThroughWriter(const std::filesystem::path& folder, int bricklets, int points, bool dataFiles)
{
    // Built before the clock starts, so allocating and filling the bricklets is not timed.
    // Sequence numbers start at 1, and each bricklet is filled with its own index.
    std::vector<std::unique_ptr<Store::BaseChunk>> chunks;
    for (int b = 0; b < bricklets; ++b) {
        chunks.push_back(std::make_unique<Bricklet>(b + 1, std::vector<int32_t>(static_cast<size_t>(points), b)));
    }
    // The two benchmarks differ here only in the last argument, which is dataFiles inverted.
    Store::ResultFileInformation information(
        L"Bench", L"Run", Base::String(folder.string(), false), L"", L"", L"", false, false,
        Store::ResultFileInformation::ProjectName, Store::ResultFileInformation::ExperimentName,
        Store::ResultFileInformation::NoComponent, Store::ResultFileInformation::NoComponent,
        Store::ResultFileInformation::NoComponent, Store::ResultFileInformation::NoComponent, uint64_t(1) << 40,
        !dataFiles);
    Store::ResultWriterManager& writers = Store::ResultWriterManager::getInstance();
    Store::ResultWriter& writer = writers.createResultWriter(L"Bench", information, nullptr, nullptr, nullptr);
    Store::ChunkWriterManager& queue = writer.getChunkManager();
    const Clock::time_point start = Clock::now();
    // Ownership goes to the queue; the vector is left with null pointers.
    for (auto& chunk : chunks) {
        queue.addChunk(std::move(chunk), false);
    }
    queue.waitForEmptyQueue();
    Run run;
    // The clock is read before finished(), wait() and the removal, so ending the writer is not
    // counted.
    run.writerSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    writer.finished();
    writer.wait();
    writers.removeResultWriter(writer);
    // Listed only after the writer is gone. Nothing is filtered and the order is unspecified, so
    // the folder must be one made for this run.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        run.files.push_back(entry.path());
    }
    return run;
}

void BrickletsAgainstPlainWrite(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    // Aims at 64 MiB of items, within 16 to 100,000 bricklets: 16 points would give 1,048,576 and
    // are capped at 100,000, 1,024 points give 16,384, and 65,536 points give 256.
    const int bricklets = std::max(16, std::min(100000, (1 << 26) / (4 * points)));
    // Single writes vary with the page cache: the ratio is taken over all iterations.
    double writerTotal = 0, plainTotal = 0;
    for (auto _ : state) {
        const std::filesystem::path folder = Bench::makeTemporaryFolder();
        const Run run = writeThroughWriter(folder, bricklets, points, false);
        // Read back before the second clock starts, so that the plain write gets the very bytes of
        // the writer and reading them is not charged to it.
        const std::string bytes = readAll(run.files.front());
        const Clock::time_point start = Clock::now();
        plainWrite(folder / "plain.zelb", bytes);
        plainTotal += std::chrono::duration<double>(Clock::now() - start).count();
        writerTotal += run.writerSeconds;
        // Only the writer's time is reported to the library; reading back, the plain write and the
        // clean-up stay out of it.
        state.SetIterationTime(run.writerSeconds);
        state.counters["bytes"] = static_cast<double>(bytes.size());
        std::filesystem::remove_all(folder);
    }
    state.counters["bricklets"] = bricklets;
    state.counters["ratio"] = writerTotal / plainTotal;
}

void DataFilesAgainstPlainFiles(benchmark::State& state)
{
    const int bricklets = 2000;
    const int points = static_cast<int>(state.range(0));
    double writerTotal = 0, plainTotal = 0;
    for (auto _ : state) {
        const std::filesystem::path folder = Bench::makeTemporaryFolder();
        const Run run = writeThroughWriter(folder, bricklets, points, true);
        // The contents are loaded first and held in memory, so the timed loop below only creates
        // and writes files.
        std::vector<std::string> contents;
        for (const auto& file : run.files) {
            contents.push_back(readAll(file));
        }
        // Made after writeThroughWriter has listed the folder; otherwise this directory would turn
        // up among the files to read.
        const std::filesystem::path plainFolder = folder / "plain";
        std::filesystem::create_directory(plainFolder);
        const Clock::time_point start = Clock::now();
        for (size_t f = 0; f < contents.size(); ++f) {
            plainWrite(plainFolder / std::to_string(f), contents[f]);
        }
        plainTotal += std::chrono::duration<double>(Clock::now() - start).count();
        writerTotal += run.writerSeconds;
        state.SetIterationTime(run.writerSeconds);
        state.counters["files"] = static_cast<double>(contents.size());
        std::filesystem::remove_all(folder);
    }
    // A quotient of sums, not a mean of quotients: 0.3 s against 0.2 s in total gives 1.5.
    state.counters["ratio"] = writerTotal / plainTotal;
}

}  // namespace

// UseManualTime belongs to the SetIterationTime call in the loop; without it the library would
// report its own clock, with the plain write included.
BENCHMARK(BrickletsAgainstPlainWrite)
    ->Arg(16)
    ->Arg(1024)
    ->Arg(65536)
    ->UseManualTime()
    ->MinTime(Bench::getMinTime(2.0))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DataFilesAgainstPlainFiles)
    ->Arg(16)
    ->Arg(1024)
    ->UseManualTime()
    ->MinTime(Bench::getMinTime(2.0))
    ->Unit(benchmark::kMillisecond);
