// Cost of the logging idiom: a call site whose level is disabled (the common case on every
// hot path) and an enabled trace line against fprintf of the same text with the same flush.
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Platform/VersionRecord.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

KESTRELLE_VERSION_RECORD(BenchLogging) = KESTRELLE_VERSION_MAGIC "\0"
                                                                 "\\VarFileInfo\\Translation\0"
                                                                 "040904b0\0"
                                                                 "\\StringFileInfo\\040904b0\\CompanyName\0"
                                                                 "Bench Company\0"
                                                                 "\\StringFileInfo\\040904b0\\ProductName\0"
                                                                 "BenchLogging\0"
                                                                 "\\StringFileInfo\\040904b0\\ProductVersion\0"
                                                                 "1.0\0"
                                                                 "";

namespace {

// The log folder and the configuration live in a temporary folder of their own.
struct Sandbox {
    Sandbox()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrelle-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        root = pattern;
        ::setenv("TMP", root.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        const std::string folder = root + "/config/Bench Company/BenchLogging";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/BenchLogging.cfg") << "Monitoring.HeartBeat.Start = false\n";
    }
    ~Sandbox()
    {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
    std::string root;
} sandbox;

void setUpLogging()
{
    if (!Base::LogManager::_success) {
        Base::LogManager::getInstance().finalizeInit();
        Base::LogManager::getInstance().postInit();
    }
}

void DisabledTraceCall(benchmark::State& state)
{
    setUpLogging();
    // "Base" traces up to Warning: Info is disabled and builds nothing.
    for (auto _ : state) {
        BASE_TRACE(Base::getPackageName(), Base::Info, L"never built " << state.iterations());
    }
}
BENCHMARK(DisabledTraceCall)->Threads(1)->Threads(4);

void DisabledCallOfAnotherPackage(benchmark::State& state)
{
    setUpLogging();
    const Base::String package(L"Store_Kestrelle");
    for (auto _ : state) {
        BASE_ERRLOG(package, Base::Success, L"never built " << state.iterations());
    }
}
BENCHMARK(DisabledCallOfAnotherPackage);

void EnabledTraceLine(benchmark::State& state)
{
    setUpLogging();
    int64_t line = 0;
    for (auto _ : state) {
        BASE_TRACE(Base::getPackageName(), Base::Warning, L"Benchmark line number " << ++line << L" of the trace");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EnabledTraceLine);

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
