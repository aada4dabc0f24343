// A bricklet of 16 M items: writing it with the bricklet writer against one fwrite of the same bytes
// (goal: within 2x), and reading it at level 2 in both input modes against a raw read of the same
// bytes into memory (goal: within 1.5x). Logging is set up with tracing off, as in the running
// program.
#include "Store/Chunkfile/Bodies/BrickletBodyLayout.h"
#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"
#include "Store/Chunkfile/Bodies/DSPFChunkBrickletWriter.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Chunkfile/Output/DSPFResultOutFile.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

// One in-memory bricklet is the source of everything timed here. The two write benchmarks
// overwrite one path in the sandbox, while the three read benchmarks share a second file that the
// bricklet writer produces on first use. Both fixtures are function-local statics fetched ahead of
// the timed loops, so making them is not counted. Throughput is reported from the item bytes alone
// in each benchmark, which keeps the rows comparable.
KESTRELLE_BENCH_VERSION_RECORD(BenchBrickletBody);

namespace {

// 16,777,216 items of 4 bytes make 67,108,864 bytes. The int sizes below multiply this by 4, which
// fits only while the count stays under 2^29.
const int itemCount = 16 << 20;

// Must stand above writtenPath: globals of one source file are constructed in order, and that path
// reads sandbox.root.
Bench::Sandbox sandbox("BenchBrickletBody");

// A bricklet that keeps its items in one array, as a producer's bricklet does.
class Bricklet : public Store::ChunkBricklet {
public:
    Bricklet() : ChunkBricklet(Store::ChunkCreationCause::cause_Mandatory), m_items(itemCount)
    {
        for (int i = 0; i < itemCount; ++i) {
            // Values run from -1,000,000 to 16,777,215 * 37 - 1,000,000 = 619,756,955, within
            // int32_t.
            m_items[static_cast<size_t>(i)] = i * 37 - 1000000;
        }
    }
    void setChannelName(Base::String) override { }
    Base::String getChannelName() const override { return L"Z.Forward"; }
    void setInterimsBricklet(int) override { }
    bool isInterimsBricklet() const override { return false; }
    int64_t getChannelDataID() const override { return 0x0000000500200049; }
    int getBrickletSeqNumber() const override { return 1; }
    int getRunCount() const override { return 1; }
    int getCycleCount() const override { return 1; }
    int64_t getStartIndex() const override { return 0; }
    int getMaxNumberOfData() const override { return itemCount; }
    int getNumberOfData() const override { return itemCount; }
    // Type code, item size, data size and the element type of m_items describe the same layout and
    // have to change together.
    Store::ChunkBrickletDataTypeCode::Kind getDataTypeCode() const override
    {
        return Store::ChunkBrickletDataTypeCode::SI32;
    }
    int getSizeOfDataItem() const override { return 4; }
    int getNumberOfDomains() const override { return 1; }
    std::map<int, int> getDomains() const override { return {{0, itemCount}}; }
    int getDataSize() const override { return 4 * itemCount; }

    using ChunkBricklet::getData;
    using ChunkBricklet::isPossible;
    // The unnamed argument only picks the overload by its type. The using declarations keep the
    // base's other overloads visible, which these overrides would otherwise hide.
    bool isPossible(const int32_t&) const override { return true; }
    // Gives out the bricklet's own array without a copy, so the pointer holds only as long as the
    // bricklet does.
    const int32_t* getData(const int32_t&, int& count) const override
    {
        count = itemCount;
        return m_items.data();
    }

    const std::vector<int32_t>& getItems() const { return m_items; }

private:
    std::vector<int32_t> m_items;
};

const Bricklet& getBricklet()
{
    static const Bricklet bricklet;
    return bricklet;
}

const std::string writtenPath = sandbox.root + "/written_0001.zelb";

// The bricklet written once, as the reading benchmarks' file.
const std::string& getFile()
{
    // Runs on the first call only. The writer and the output file leave scope with the lambda,
    // before a reader gets the path.
    static const std::string path = [] {
        Bench::setUpLogging();
        const std::string file = sandbox.root + "/bricklet_0001.zelb";
        // The uint64_t makes the shift 64 bits wide; shifting a 32-bit int by 40 would be
        // undefined.
        Store::DSPFResultOutFile out(Base::String(file, false), uint64_t(1) << 40);
        // The writer is given the address of out, so out is declared first and destroyed last. The
        // cast drops const for the writer's parameter; the setters of Bricklet are empty and leave
        // the shared object as it was.
        Store::DSPFChunkBrickletWriter writer(const_cast<Bricklet*>(&getBricklet()), false, &out);
        writer.writeChunk();
        return file;
    }();
    return path;
}

void FwriteFloor(benchmark::State& state)
{
    const std::vector<int32_t>& items = getBricklet().getItems();
    for (auto _ : state) {
        // Mode "wb" empties the file, so each pass writes the full length again instead of
        // appending.
        FILE* file = std::fopen(writtenPath.c_str(), "wb");
        std::fwrite(items.data(), sizeof(int32_t), items.size(), file);
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(4) * itemCount);
}

void WriteBricklet(benchmark::State& state)
{
    Bench::setUpLogging();
    Bricklet& bricklet = const_cast<Bricklet&>(getBricklet());
    for (auto _ : state) {
        Store::DSPFResultOutFile out(Base::String(writtenPath, false), uint64_t(1) << 40);
        Store::DSPFChunkBrickletWriter writer(&bricklet, false, &out);
        if (!writer.writeChunk()) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(4) * itemCount);
}

void RawReadFloor(benchmark::State& state)
{
    const std::string& path = getFile();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        const int64_t size = ::lseek(fd, 0, SEEK_END);
        // The vector zero-fills its memory before pread overwrites it, so this floor includes the
        // allocation and that extra pass.
        std::vector<int32_t> items(static_cast<size_t>(size / 4));
        if (::pread(fd, items.data(), static_cast<size_t>(size), 0) != size) {
            state.SkipWithError("short read");
        }
        ::close(fd);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(4) * itemCount);
}

// Keeps the decoded body where the benchmark can inspect it. The chunk kind is ignored because the
// file holds just the bricklet from getFile.
class LevelTwoReader : public Store::DSPFBaseChunkReader {
public:
    bool readBody(Store::DSPFResultInFile& file, Store::ChunkKinds::KindOfChunk, int length,
                  enDetailLevel level) override
    {
        return Store::decodeBody<Store::BrickletBodyLayout>(file, length, level, m_body);
    }
    Store::BrickletBody m_body;
};

void ReadBricklet(benchmark::State& state, bool mapped)
{
    Bench::setUpLogging();
    const std::string& path = getFile();
    for (auto _ : state) {
        Store::DSPFResultInFile file(Base::String(path, false), mapped);
        // A new reader per pass starts with an empty body, so no pass can reuse the array of the
        // one before.
        LevelTwoReader reader;
        // The item count is checked as well, so that a read which succeeds without delivering all
        // the data is not timed as a good one.
        if (!file.open() || !reader.readChunk(file, Store::DSPFBaseChunkReader::BodyAndData) ||
            reader.m_body.data.size() != static_cast<size_t>(itemCount)) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(reader.m_body.data.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(4) * itemCount);
}

void StreamReadBricklet(benchmark::State& state)
{
    ReadBricklet(state, false);
}

void MappedReadBricklet(benchmark::State& state)
{
    ReadBricklet(state, true);
}

}  // namespace

BENCHMARK(FwriteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteBricklet)->Unit(benchmark::kMillisecond);
BENCHMARK(RawReadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamReadBricklet)->Unit(benchmark::kMillisecond);
BENCHMARK(MappedReadBricklet)->Unit(benchmark::kMillisecond);
