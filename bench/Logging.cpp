// Cost of the logging idiom: a call site whose level is disabled (the common case on every
// hot path) and an enabled trace line against fprintf of the same text with the same flush; the
// enabled line also from four threads at once, as the chain readers of a load write theirs.
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

KESTRELLE_BENCH_VERSION_RECORD(BenchLogging);

namespace {

// The log folder and the configuration live in a temporary folder of their own.
Bench::Sandbox sandbox("BenchLogging");

void DisabledTraceCall(benchmark::State& state)
{
    Bench::setUpLogging();
    // "Base" traces up to Warning: Info is disabled and builds nothing.
    for (auto _ : state) {
        BASE_TRACE(Base::getPackageName(), Base::Info, L"never built " << state.iterations());
    }
}
BENCHMARK(DisabledTraceCall)->Threads(1)->Threads(4);

void DisabledCallOfAnotherPackage(benchmark::State& state)
{
    Bench::setUpLogging();
    const Base::String package(L"Store_Kestrelle");
    for (auto _ : state) {
        BASE_ERRLOG(package, Base::Success, L"never built " << state.iterations());
    }
}
BENCHMARK(DisabledCallOfAnotherPackage);

void EnabledTraceLine(benchmark::State& state)
{
    Bench::setUpLogging();
    int64_t line = 0;
    for (auto _ : state) {
        BASE_TRACE(Base::getPackageName(), Base::Warning, L"Benchmark line number " << ++line << L" of the trace");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EnabledTraceLine)->Threads(1)->Threads(4);

// The same text as a log line, written and flushed line by line as the log files are.
void FprintfLine(benchmark::State& state)
{
    FILE* file = std::fopen((sandbox.root + "/fprintf.txt").c_str(), "wb");
    int64_t line = 0;
    for (auto _ : state) {
        std::fprintf(file, "[%-11s][0x%016llX](%s) %s%lld%s\r\n", "Base", 0x7f00ffee1234ULL, "Warning",
                     "Benchmark line number ", static_cast<long long>(++line), " of the trace");
        if (state.range(0) != 0) {
            std::fflush(file);
        }
    }
    std::fclose(file);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FprintfLine)->Arg(1)->ArgName("flushed")->Arg(0);

}  // namespace
