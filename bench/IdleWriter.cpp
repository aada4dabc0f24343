// The processor time a result writer takes while it waits: idle, and holding its end chunk for a
// factory that has not finished. Goal: no measurable share of a core over 5 s.

#include "Store/Chunkfile/Queue/ChunkFactory.h"
#include "Store/Chunkfile/Queue/ChunkWriterManager.h"
#include "Store/Chunkfile/Writing/ResultFileInformation.h"
#include "Store/Chunkfile/Writing/ResultWriter.h"
#include "Support/BenchFolders.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// Sums user and system time over all threads of the process, so a writer waiting on a thread of
// its own is counted while the benchmark thread sleeps. The row starts a writer with one
// unfinished factory, reads this sum before and after the sleep, and then lets both finish.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Makes finish callable from the benchmark, which decides when the factory is done.
class Factory : public Store::BaseChunkFactory {
public:
    Factory() : Store::BaseChunkFactory(true) { }
    using Store::BaseChunkFactory::finish;
};

void WaitingWriterProcessorShare(benchmark::State& state)
{
    const bool holdingEnd = state.range(0) != 0;
    const std::string pattern = Bench::makeTemporaryFolder();
    Store::ResultFileInformation information(
        L"Bench", L"Idle", Base::String(pattern, false), L"", L"", L"", false, false,
        Store::ResultFileInformation::ProjectName, Store::ResultFileInformation::ExperimentName,
        Store::ResultFileInformation::NoComponent, Store::ResultFileInformation::NoComponent,
        Store::ResultFileInformation::NoComponent, Store::ResultFileInformation::NoComponent, 1 << 20, true);
    Store::ResultWriterManager& writers = Store::ResultWriterManager::getInstance();
    Store::ResultWriter& writer = writers.createResultWriter(L"Idle", information, nullptr, nullptr, nullptr);
    auto owned = std::make_unique<Factory>();
    // Kept because ownership moves to the chunk manager, while finish is still to be called below.
    Factory* factory = owned.get();
    writer.getChunkManager().addBaseChunkFactory(std::move(owned));
    if (holdingEnd) {
        writer.finished();
    }
    // A quick run only sees that the benchmark still runs.
    const double idleSeconds = Bench::isQuick() ? 0.5 : 5.0;
    double share = 0;
    for (auto _ : state) {
        const double before = processorSeconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
        // 0.05 s of processor time over 5 s gives 1 percent of a core.
        share = (processorSeconds() - before) / idleSeconds * 100.0;
    }
    state.counters["core_percent"] = share;
    writer.finished();
    // The factory must finish before the wait, as the writer holds its end chunk until then. The
    // writer is removed only after the wait, and the folder last.
    factory->finish();
    writer.wait();
    writers.removeResultWriter(writer);
    std::filesystem::remove_all(pattern);
}

}  // namespace

BENCHMARK(WaitingWriterProcessorShare)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
