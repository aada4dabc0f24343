// The bricklet data reader's synchronous read of one bricklet of 1 to 64 MiB (read into a bricklet of
// its own, description compared, array handed to the chunk) against a pread of the same bytes into a
// fresh buffer. Goal: within 1.5x of the pread.
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/DataReader/DSPFBrickletReader.h"
#include "Support/BenchFolders.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Builds data files byte by byte, one per size, and times two ways of getting their items into
// memory. Both benchmarks take the file from getFile, which writes it on the first request and
// remembers its path, data offset and data length. The floor goes straight to that offset, while
// the reader works from a chunk whose description was read before the loop.
Bench::TemporaryFolder folder;

// Appends the low byte first whatever the machine's byte order: 1000 (0x3E8) becomes E8 03 00 00.
// The unsigned cast keeps sign bits out of the shift.
void put32(std::string& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    }
}

// Low half first, so 0x0000000500200049 becomes 49 00 20 00 05 00 00 00.
void put64(std::string& bytes, int64_t value)
{
    put32(bytes, static_cast<int32_t>(value & 0xFFFFFFFF));
    put32(bytes, static_cast<int32_t>(static_cast<uint64_t>(value) >> 32));
}

// The first letter lands in the highest byte: "DESC" gives 0x44455343, which put32 then stores as
// 43 53 45 44. The uint8_t casts prevent sign extension.
int32_t fourLetters(const char* letters)
{
    return static_cast<int32_t>((uint32_t(uint8_t(letters[0])) << 24) | (uint32_t(uint8_t(letters[1])) << 16) |
                                (uint32_t(uint8_t(letters[2])) << 8) | uint32_t(uint8_t(letters[3])));
}

// A data file of one bricklet of `mebibytes` MiB of Int32 items; the offset of its data.
struct DataFile {
    std::string path;
    int64_t dataOffset = 0;
    int64_t dataBytes = 0;
};

// The returned reference stays valid when other sizes are added, since std::map does not move its
// elements.
const DataFile& getFile(int mebibytes)
{
    static std::map<int, DataFile> files;
    auto found = files.find(mebibytes);
    if (found != files.end()) {
        return found->second;
    }
    // 2^18 items of 4 bytes are 1 MiB, so 64 gives 16,777,216 items. The item formula below stays
    // within int32_t up to 221 MiB.
    const int32_t count = mebibytes * (1 << 18);
    std::string description;
    put64(description, 0x0000000500200049);
    put32(description, 1);
    put64(description, 0);
    put32(description, count);
    put32(description, count);
    put32(description, 4);
    // Written as UTF-16 units, low byte first, so the four characters take 8 bytes and the
    // description comes to 48.
    for (char16_t unit : std::u16string(u"SI32")) {
        description += static_cast<char>(unit & 0xFF);
        description += static_cast<char>(unit >> 8);
    }
    put32(description, 4);
    put32(description, 0);
    std::string body;
    put32(body, 0);
    put32(body, fourLetters("DESC"));
    put32(body, static_cast<int32_t>(description.size()));
    body += description;
    put32(body, fourLetters("DATA"));
    put32(body, 4 * count);
    std::string file = "TAVOZELB0101";
    put32(file, fourLetters("BKLT"));
    // Counts the items too, although they are not in body yet: for 1 MiB, 68 + 1,048,576 =
    // 1,048,644.
    put32(file, static_cast<int32_t>(body.size() + 4 * static_cast<size_t>(count)));
    put32(file, 1325376000);
    put32(file, 0);
    file += body;
    DataFile data;
    // Taken once all headers are appended and before the items: 12 + 16 + 68 = 96 bytes.
    data.dataOffset = static_cast<int64_t>(file.size());
    data.dataBytes = 4 * static_cast<int64_t>(count);
    std::vector<int32_t> items(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        items[static_cast<size_t>(i)] = i * 37 - 1000000;
    }
    data.path = folder.root + "/run--1_" + std::to_string(mebibytes) + ".Z_zelb";
    // The destructor flushes and closes the stream on return, so callers open a complete file.
    std::ofstream out(data.path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    out.write(reinterpret_cast<const char*>(items.data()), static_cast<std::streamsize>(data.dataBytes));
    return files.emplace(mebibytes, data).first->second;
}

void PreadFloor(benchmark::State& state)
{
    const DataFile& file = getFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const int fd = ::open(file.path.c_str(), O_RDONLY);
        std::vector<int32_t> items(static_cast<size_t>(file.dataBytes / 4));
        if (::pread(fd, items.data(), static_cast<size_t>(file.dataBytes), file.dataOffset) != file.dataBytes) {
            state.SkipWithError("short read");
        }
        ::close(fd);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetBytesProcessed(state.iterations() * file.dataBytes);
}

void ReadBricklet(benchmark::State& state)
{
    const DataFile& file = getFile(static_cast<int>(state.range(0)));
    // Only the description is read here, in a block of its own, so the input file object is gone
    // before timing starts.
    Store::DSPFInChunkBricklet chunk;
    {
        Store::DSPFResultInFile in(Base::String(file.path, false));
        if (!in.open() || !chunk.readChunk(in, Store::DSPFBaseChunkReader::Body)) {
            state.SkipWithError("level 1 read failed");
            return;
        }
    }
    Store::DSPFBrickletReader reader;
    for (auto _ : state) {
        // Drops the previous pass's array, so each pass has to fetch the data again; the release
        // is timed with it.
        chunk.freeData();
        if (!reader.readBricklet(&chunk)) {
            state.SkipWithError("read failed");
            break;
        }
        int count = 0;
        benchmark::DoNotOptimize(chunk.getData(int32_t(), count));
    }
    state.SetBytesProcessed(state.iterations() * file.dataBytes);
}

}  // namespace

// Arguments are MiB. Both lists have to match, or a reader row has no floor of its size.
BENCHMARK(PreadFloor)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBricklet)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
