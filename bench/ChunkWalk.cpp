// The level-0 walk over a result file (chunk headers read, bodies stepped over) in the stream and
// the memory-mapped mode, against the floor: a minimal loop that preads the same headers. Two
// generated files of 512 MiB (32 MiB in a quick run): one of small chunks (256 bytes each), one of
// large ones (1 MiB).
// Logging is set up with tracing off, as in the running program, so the cost of the disabled
// trace lines on the way is measured too. Goal: the walk within twice the floor.
//
// Each walk reports "preadRatio", its processor time against the pread floor measured in the same
// run. The mapped walk also reports "mappedFloorRatio", against a second floor: a minimal loop that
// maps the same file the way Base::MemoryMappedFile does (whole file, private, read and write),
// copies the same 16 header bytes out of the mapping and unmaps it again. Touching a header in a
// fresh mapping costs a page fault (the kernel also maps the neighbouring pages of the page cache),
// and the unmap tears those entries down again. With one header per MiB that is the whole cost; on
// a Linux 6.18 guest it came to about ten times a pread of 16 bytes, so the mapped walk of large
// chunks cannot come within twice the pread floor. "mappedFloorRatio" is the share the reader's own
// code adds. "MappedRewalk" walks a file that stays open: its mapping is already populated, so it
// shows the reader's own cost without the kernel's.
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchChunkWalk);

namespace {

// 512 MiB, 32 MiB in a quick run.
const int64_t fileSize = int64_t(Bench::isQuick() ? 32 : 512) << 20;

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

// The pread floor: opens the file, reads every chunk header with one pread and jumps over the body.
// Gives the number of chunks, -1 on a short header.
int64_t walkByPread(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    const int64_t size = ::lseek(fd, 0, SEEK_END);
    int64_t chunks = 0;
    for (int64_t offset = 12; offset < size; ++chunks) {
        unsigned char header[16];
        if (::pread(fd, header, 16, offset) != 16) {
            chunks = -1;
            break;
        }
        int32_t length = 0;
        std::memcpy(&length, header + 4, 4);
        offset += 16 + static_cast<int64_t>(length);
    }
    ::close(fd);
    return chunks;
}

// The mapped floor: maps the whole file as Base::MemoryMappedFile does, copies every chunk header
// out of the mapping, jumps over the body and unmaps the file again.
int64_t walkByMapping(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return -1;
    }
    struct stat status { };
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return -1;
    }
    const int64_t size = status.st_size;
    void* mapping = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (mapping == MAP_FAILED) {
        ::close(fd);
        return -1;
    }
    const unsigned char* base = static_cast<const unsigned char*>(mapping);
    int64_t chunks = 0;
    for (int64_t offset = 12; offset < size; ++chunks) {
        if (size - offset < 16) {
            chunks = -1;
            break;
        }
        unsigned char header[16];
        std::memcpy(header, base + offset, 16);
        benchmark::DoNotOptimize(header);
        int32_t length = 0;
        std::memcpy(&length, header + 4, 4);
        offset += 16 + static_cast<int64_t>(length);
    }
    ::munmap(mapping, static_cast<size_t>(size));
    ::close(fd);
    return chunks;
}

// The processor time of this thread, the kernel's share included (page faults, unmapping): the
// ratios are taken from it, as it varies less than the wall clock on a busy machine.
double getThreadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Seconds of one floor walk: the median of several, at least three and about half a second's worth.
double getFloorSeconds(int64_t (*walk)(const std::string&), const std::string& path)
{
    std::vector<double> times;
    double total = 0.0;
    while (times.size() < 3 || (total < 0.5 && times.size() < 31)) {
        const double start = getThreadSeconds();
        benchmark::DoNotOptimize(walk(path));
        times.push_back(getThreadSeconds() - start);
        total += times.back();
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

void runFloor(benchmark::State& state, int64_t (*walk)(const std::string&))
{
    const std::string& path = getFile(state.range(0));
    int64_t chunks = 0;
    for (auto _ : state) {
        chunks = walk(path);
        if (chunks < 0) {
            state.SkipWithError("short header");
            break;
        }
    }
    state.counters["chunks"] = static_cast<double>(chunks);
    state.SetBytesProcessed(state.iterations() * fileSize);
}

void PreadFloor(benchmark::State& state)
{
    runFloor(state, walkByPread);
}

void MappedFloor(benchmark::State& state)
{
    runFloor(state, walkByMapping);
}

// Walks the open file from its first chunk to its end; the number of chunks, -1 on a failure.
int64_t walkChunks(Store::DSPFResultInFile& file)
{
    Store::DSPFBaseChunkReader reader;
    int64_t chunks = 0;
    while (file.getBytesLeft() > 0) {
        if (!reader.readChunk(file, Store::DSPFBaseChunkReader::HeaderOnly)) {
            return -1;
        }
        ++chunks;
    }
    return chunks;
}

// reopen: one file object, opened once and rewound by every further open, so that a mapping is
// made once and stays populated; otherwise every walk opens (and maps) the file afresh.
void Walk(benchmark::State& state, bool mapped, bool reopen)
{
    Bench::setUpLogging();
    const std::string& path = getFile(state.range(0));
    const double preadFloor = getFloorSeconds(walkByPread, path);
    const double mappedFloor = mapped ? getFloorSeconds(walkByMapping, path) : 0.0;
    Store::DSPFResultInFile kept(Base::String(path, false), mapped);
    int64_t chunks = 0;
    const double start = getThreadSeconds();
    for (auto _ : state) {
        std::unique_ptr<Store::DSPFResultInFile> fresh;
        if (!reopen) {
            fresh = std::make_unique<Store::DSPFResultInFile>(Base::String(path, false), mapped);
        }
        Store::DSPFResultInFile& file = reopen ? kept : *fresh;
        if (!file.open()) {
            state.SkipWithError("cannot open");
            break;
        }
        chunks = walkChunks(file);
        if (chunks < 0) {
            state.SkipWithError("walk failed");
            break;
        }
    }
    const double walkSeconds =
        (getThreadSeconds() - start) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["chunks"] = static_cast<double>(chunks);
    state.counters["preadRatio"] = walkSeconds / preadFloor;
    if (mapped) {
        state.counters["mappedFloorRatio"] = walkSeconds / mappedFloor;
    }
    state.SetBytesProcessed(state.iterations() * fileSize);
}

void StreamWalk(benchmark::State& state)
{
    Walk(state, false, false);
}

void MappedWalk(benchmark::State& state)
{
    Walk(state, true, false);
}

void MappedRewalk(benchmark::State& state)
{
    Walk(state, true, true);
}

}  // namespace

BENCHMARK(PreadFloor)->Arg(256)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamWalk)->Arg(256)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(MappedFloor)->Arg(256)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(MappedWalk)->Arg(256)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(MappedRewalk)->Arg(256)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
