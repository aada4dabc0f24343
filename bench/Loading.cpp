// Loads of sample recordings through the load manager, as the program loads a folder, against a bare
// walk of the same files in the same run: each file's header, then every 16-byte chunk header and a
// seek past the body, on as many threads as the chain readers' lane has. Two shapes of 1k, 10k, 100k
// and 1M bricklets of 16 points in chains of 100: "plain", every bricklet inside the result files, and
// "data_files", every bricklet in a data file of its own of a few hundred bytes, as real recordings
// mostly are; and one chain of 100k bricklets written by creator "2.1" with markers ("long_chain").
// Warm cache, median of five runs.
//
// Reported per bricklet: the time to the end of the last chain (manual time, "ns_per_bricklet"), the
// time to "Done", which adds the collector's poll ("done_ns_per_bricklet"), the first against the bare
// walk ("ratio_to_walk", goal: within 2), that time per bricklet against the one of the 1k recording
// of the same shape measured before in the same run ("ratio_to_1k", goal: within 1.2 at 1M; the long
// chain against the plain 1k), and the
// resident memory that the load added, in KiB per bricklet ("rss_kib_per_bricklet", goal: under 1.5).
// On a machine busier than its processors the wall-clock times swing with the other work, so the
// processor time of the whole program (user and system, every thread) during the load and during the
// walk is reported too: "cpu_ns_per_bricklet" and "cpu_ratio_to_walk", the walk's own
// ("walk_cpu_ns_per_bricklet"), the part of each spent in the system ("sys_ns_per_bricklet",
// "walk_sys_ns_per_bricklet"); and the page faults of the load per bricklet ("faults_per_bricklet"),
// which the machine's load does not change.
// KESTRELLE_BENCH_LOAD_LIMIT (a number of bricklets) leaves out the larger recordings, and
// KESTRELLE_BENCH_LOAD_DATA_FILE_LIMIT those of the data-file shape above it (a million small files
// take some minutes to write); the sample-data tool is found next to this program.
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchLoading);

namespace {

using Clock = std::chrono::steady_clock;

// The recordings, the log folder and the configuration, in a temporary folder of their own.
Bench::Sandbox sandbox("BenchLoading");

bool runSampleData(std::vector<std::string> arguments)
{
    arguments.insert(arguments.end() - 1, {"--manifest", sandbox.root + "/manifest.txt"});
    return Bench::runSiblingProgram("sampledata", std::move(arguments));
}

// The shapes of the recordings (the second argument of the benchmark).
enum Shape : int64_t { Plain = 0, DataFiles = 1, LongChain = 2 };

const char* getShapeName(int64_t shape)
{
    return shape == Plain ? "plain" : shape == DataFiles ? "data_files" : "long_chain";
}

struct Recording {
    bool written = false;
    std::string list;
    std::vector<std::string> files;
    int64_t bricklets = 0;
};

// Written at the first use and kept for the program's run.
const Recording& getRecording(int64_t bricklets, int64_t shape)
{
    static std::map<std::pair<int64_t, int64_t>, Recording> recordings;
    Recording& recording = recordings[{bricklets, shape}];
    if (!recording.list.empty() || recording.written) {
        return recording;
    }
    recording.written = true;
    const std::string folder = sandbox.root + "/" + std::to_string(bricklets) + "-" + getShapeName(shape);
    const std::vector<std::string> common{"--points", "16", "--kinds", "images,spectra,curves", "--interims", "0"};
    std::vector<std::string> arguments;
    if (shape == LongChain) {
        arguments = {"--chains",          "1",       "--bricklets", std::to_string(bricklets), "--data-files", "off",
                     "--max-file-length", "1048576", folder};
    } else {
        arguments = {"--chains",     std::to_string(std::max<int64_t>(1, bricklets / 100)),
                     "--bricklets",  "100",
                     "--data-files", shape == DataFiles ? "on" : "off",
                     "--markers",    "off",
                     folder};
    }
    arguments.insert(arguments.begin(), common.begin(), common.end());
    if (!runSampleData(arguments)) {
        return recording;
    }
    if (shape == LongChain) {
        // Written by creator "2.1": the same length of text in the Meta chunk of the first file.
        const std::string first = folder + "/Sample-Chain1_0001.zelb";
        std::fstream file(first, std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::string from("1\0.\0000\0.\0000\0", 10);
        const std::string to("2\0.\0001\0.\0000\0", 10);
        const size_t found = bytes.find(from);
        if (found != std::string::npos) {
            file.seekp(static_cast<std::streamoff>(found));
            file.write(to.data(), static_cast<std::streamsize>(to.size()));
        }
    }
    recording.list = folder + "/*_0001.zelb";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        recording.files.push_back(entry.path().string());
    }
    std::sort(recording.files.begin(), recording.files.end());
    recording.bricklets = bricklets;
    return recording;
}

// The floor: every file's header and chunk headers, the bodies passed by a seek.
int64_t walkFiles(const std::vector<std::string>& files, int threads)
{
    std::atomic<int64_t> chunks{0};
    std::vector<std::thread> walkers;
    for (int index = 0; index < threads; ++index) {
        walkers.emplace_back([&, index] {
            int64_t counted = 0;
            for (size_t file = static_cast<size_t>(index); file < files.size(); file += static_cast<size_t>(threads)) {
                const int fd = ::open(files[file].c_str(), O_RDONLY);
                char magic[12];
                if (fd < 0 || ::read(fd, magic, 12) != 12) {
                    continue;
                }
                unsigned char header[16];
                while (::read(fd, header, 16) == 16) {
                    int32_t length = 0;
                    std::memcpy(&length, header + 4, 4);
                    ::lseek(fd, length, SEEK_CUR);
                    ++counted;
                }
                ::close(fd);
            }
            chunks += counted;
        });
    }
    for (std::thread& walker : walkers) {
        walker.join();
    }
    return chunks;
}

// The processor time of the whole program so far in seconds: user and system, and system alone.
struct ProcessorTime {
    double total = 0;
    double system = 0;
};

ProcessorTime getProcessorTime()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_usec);
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), seconds(usage.ru_stime)};
}

// The page faults of the whole program so far: memory touched for the first time (or given back
// and touched again) costs one each, whatever else the machine does.
int64_t getPageFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<int64_t>(usage.ru_minflt + usage.ru_majflt);
}

int64_t getResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0;
    int64_t resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// When the last chain ended and when the load was done.
class LoadClock : public Store::LoadStateListener {
public:
    void loadStateChanged(const Store::LoadStateEvent& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (event.getState() == Store::LoadState::ls_Done) {
            m_done = Clock::now();
        } else if (event.getState() == Store::LoadState::ls_Ready && m_done != Clock::time_point()) {
            m_ready = true;
            m_condition.notify_all();
        }
    }
    void resultSetCollectorProgess(const Store::LoadStateEvent& event) override
    {
        const auto& progress = dynamic_cast<const Store::ProgressEvent&>(event);
        if (progress.getCurVal() == progress.getMaxVal()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lastChain = Clock::now();
        }
    }
    void reset()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastChain = Clock::time_point();
        m_done = Clock::time_point();
        m_ready = false;
    }
    // Waits for the end of the load; the two times after the start.
    void wait(Clock::time_point start, double& lastChain, double& done)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] { return m_ready; });
        lastChain = std::chrono::duration<double>(m_lastChain - start).count();
        done = std::chrono::duration<double>(m_done - start).count();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    Clock::time_point m_lastChain;
    Clock::time_point m_done;
    bool m_ready = false;
};

int64_t getLimit(const char* name)
{
    const char* limit = std::getenv(name);
    return limit != nullptr ? std::atoll(limit) : INT64_MAX;
}

void Load(benchmark::State& state)
{
    const int64_t bricklets = state.range(0);
    const int64_t shape = state.range(1);
    if (bricklets > getLimit("KESTRELLE_BENCH_LOAD_LIMIT") ||
        (shape == DataFiles && bricklets > getLimit("KESTRELLE_BENCH_LOAD_DATA_FILE_LIMIT"))) {
        state.SkipWithError("above KESTRELLE_BENCH_LOAD_LIMIT or KESTRELLE_BENCH_LOAD_DATA_FILE_LIMIT");
        return;
    }
    Bench::setUpLogging();
    const Recording& recording = getRecording(bricklets, shape);
    if (recording.list.empty()) {
        state.SkipWithError("the sample-data tool failed");
        return;
    }
    Store::LoadManager& manager = Store::LoadManager::getInstance();
    static LoadClock clock;
    static bool registered = false;
    if (!registered) {
        manager.addListener(clock);
        registered = true;
    }
    // Warm cache.
    walkFiles(recording.files, 4);
    double loadSeconds = 0;
    double doneSeconds = 0;
    double walkSeconds = 0;
    double loadProcessorSeconds = 0;
    int64_t loadFaults = 0;
    double walkProcessorSeconds = 0;
    double loadSystemSeconds = 0;
    double walkSystemSeconds = 0;
    // Measured at the first load of the recording only, with what earlier loads freed given back to the
    // system before: later loads reuse what the first one freed.
    static std::map<std::pair<int64_t, int64_t>, double> firstResident;
    const auto key = std::make_pair(bricklets, shape);
    const bool first = firstResident.count(key) == 0;
    for (auto _ : state) {
        const auto walkStart = Clock::now();
        const ProcessorTime walkProcessorStart = getProcessorTime();
        benchmark::DoNotOptimize(walkFiles(recording.files, 4));
        const ProcessorTime walkProcessorEnd = getProcessorTime();
        walkProcessorSeconds += walkProcessorEnd.total - walkProcessorStart.total;
        walkSystemSeconds += walkProcessorEnd.system - walkProcessorStart.system;
        walkSeconds += std::chrono::duration<double>(Clock::now() - walkStart).count();

        const int64_t residentBefore = getResidentBytes();
        clock.reset();
        const auto start = Clock::now();
        const ProcessorTime processorStart = getProcessorTime();
        const int64_t faultsStart = getPageFaults();
        manager.startLoadFiles(Base::String(recording.list, false), false);
        double lastChain = 0;
        double done = 0;
        clock.wait(start, lastChain, done);
        const ProcessorTime processorEnd = getProcessorTime();
        loadProcessorSeconds += processorEnd.total - processorStart.total;
        loadSystemSeconds += processorEnd.system - processorStart.system;
        loadFaults += getPageFaults() - faultsStart;
        state.SetIterationTime(lastChain);
        loadSeconds += lastChain;
        doneSeconds += done;
        const int loaded = manager.getExperimentResults().getBrickletCount(nullptr);
        if (first && firstResident.count(key) == 0) {
            firstResident[key] =
                static_cast<double>(getResidentBytes() - residentBefore) / 1024.0 / static_cast<double>(loaded);
        }
        if (loaded != bricklets) {
            state.SkipWithError("not every bricklet was loaded");
        }
        manager.clearData();
        ::malloc_trim(0);
    }
    const double runs = static_cast<double>(state.iterations());
    const double perBricklet = loadSeconds / runs / static_cast<double>(bricklets) * 1e9;
    // The 1k recording of each shape, measured first, over all its repetitions.
    static std::map<int64_t, std::pair<double, int>> smallest;
    if (bricklets == 1000) {
        smallest[shape].first += perBricklet;
        smallest[shape].second += 1;
    }
    // The long chain against the plain shape's.
    const auto& small = smallest[shape == LongChain ? Plain : shape];
    state.counters["ns_per_bricklet"] = perBricklet;
    state.counters["done_ns_per_bricklet"] = doneSeconds / runs / static_cast<double>(bricklets) * 1e9;
    state.counters["ratio_to_walk"] = loadSeconds / walkSeconds;
    state.counters["ratio_to_1k"] = small.second > 0 ? perBricklet / (small.first / small.second) : 0;
    state.counters["rss_kib_per_bricklet"] = firstResident[key];
    state.counters["cpu_ns_per_bricklet"] = loadProcessorSeconds / runs / static_cast<double>(bricklets) * 1e9;
    state.counters["faults_per_bricklet"] = static_cast<double>(loadFaults) / runs / static_cast<double>(bricklets);
    state.counters["sys_ns_per_bricklet"] = loadSystemSeconds / runs / static_cast<double>(bricklets) * 1e9;
    state.counters["walk_sys_ns_per_bricklet"] = walkSystemSeconds / runs / static_cast<double>(bricklets) * 1e9;
    state.counters["walk_cpu_ns_per_bricklet"] = walkProcessorSeconds / runs / static_cast<double>(bricklets) * 1e9;
    state.counters["cpu_ratio_to_walk"] = walkProcessorSeconds > 0 ? loadProcessorSeconds / walkProcessorSeconds : 0;
}

}  // namespace

BENCHMARK(Load)
    ->ArgNames({"bricklets", "shape"})
    ->Args({1000, Plain})
    ->Args({10000, Plain})
    ->Args({100000, Plain})
    ->Args({1000000, Plain})
    ->Args({1000, DataFiles})
    ->Args({10000, DataFiles})
    ->Args({100000, DataFiles})
    ->Args({1000000, DataFiles})
    ->Args({100000, LongChain})
    ->Iterations(1)
    // A quick run (CI) loads each recording once.
    ->Repetitions(Bench::isQuick() ? 1 : 5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
