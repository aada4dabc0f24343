// The level-0 walk over a result file (chunk headers read, bodies stepped over) in the stream and
// the memory-mapped mode, against the floor: a minimal loop that preads the same headers. Two
// generated files of 512 MiB: one of small chunks (256 bytes each), one of large ones (1 MiB).
// Logging is set up with tracing off, as in the running program, so the cost of the disabled
// trace lines on the way is measured too. Goal: the walk within twice the floor.
#include "Store/Chunkfile/DSPFBaseChunkReader.h"
#include "Store/Chunkfile/DSPFResultInFile.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchChunkWalk);

namespace {

const int64_t fileSize = int64_t(512) << 20;

// The generated files, the log folder and the configuration, in a temporary folder of their own.
Bench::Sandbox sandbox("BenchChunkWalk");

void appendInt32(std::string& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    }
}

// A file of chunks of one size filling 512 MiB, made once per program run.
const std::string& getFile(int64_t chunkSize)
{
    static std::string paths[2];
    std::string& path = paths[chunkSize > 4096 ? 1 : 0];
    if (!path.empty()) {
        return path;
    }
    path = sandbox.root + "/chunks_" + std::to_string(chunkSize) + ".zelb";
    const int32_t kinds[] = {0x424B4C54, 0x4D41524B, 0x50524F43, 0x56494557};
    std::string block;
    int index = 0;
    for (int64_t size = 0; size < (int64_t(4) << 20); size += chunkSize, ++index) {
        std::string chunk;
        appendInt32(chunk, kinds[index % 4]);
        appendInt32(chunk, static_cast<int32_t>(chunkSize - 16));
        appendInt32(chunk, 1325376000 + index);
        appendInt32(chunk, index % 2);
        chunk.resize(static_cast<size_t>(chunkSize), '\x5A');
        block += chunk;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write("TAVOZELB0101", 12);
    for (int64_t written = 12; written < fileSize; written += static_cast<int64_t>(block.size())) {
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return path;
}

void PreadFloor(benchmark::State& state)
{
    const std::string& path = getFile(state.range(0));
    int64_t chunks = 0;
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        const int64_t size = ::lseek(fd, 0, SEEK_END);
        chunks = 0;
        for (int64_t offset = 12; offset < size; ++chunks) {
            unsigned char header[16];
            if (::pread(fd, header, 16, offset) != 16) {
                state.SkipWithError("short header");
                break;
            }
            int32_t length = 0;
            std::memcpy(&length, header + 4, 4);
            offset += 16 + static_cast<int64_t>(length);
        }
        ::close(fd);
    }
    state.counters["chunks"] = static_cast<double>(chunks);
    state.SetBytesProcessed(state.iterations() * fileSize);
}

void Walk(benchmark::State& state, bool mapped)
{
    Bench::setUpLogging();
    const std::string& path = getFile(state.range(0));
    int64_t chunks = 0;
    for (auto _ : state) {
        Store::DSPFResultInFile file(Base::String(path, false), mapped);
        if (!file.open()) {
            state.SkipWithError("cannot open");
            break;
        }
        Store::DSPFBaseChunkReader reader;
        chunks = 0;
        while (file.getBytesLeft() > 0) {
            if (!reader.readChunk(file, Store::DSPFBaseChunkReader::HeaderOnly)) {
                state.SkipWithError("walk failed");
                break;
            }
            ++chunks;
        }
    }
    state.counters["chunks"] = static_cast<double>(chunks);
    state.SetBytesProcessed(state.iterations() * fileSize);
}

void StreamWalk(benchmark::State& state)
{
    Walk(state, false);
}

void MappedWalk(benchmark::State& state)
{
    Walk(state, true);
}

}  // namespace

BENCHMARK(PreadFloor)->Arg(256)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamWalk)->Arg(256)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(MappedWalk)->Arg(256)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
