// An experiment of 100 blocks of 10,000 ordinates written as a VAMAS file, against a floor measured in
// the same run: the same 10^6 doubles written with snprintf("%.6g") and "\r\n" into a buffered FILE.
// Counters: "vsFloor" is the writer's time against the floor's (BM_VamasWriteRatio, both measured in
// turn); the rows give the bytes per second of each.
#include "PlugIns/VamasOut/Exporters/ExporterBase.h"
#include "PlugIns/VamasOut/Exporters/OutputFileBuffer.h"
#include "PlugIns/VamasOut/Format/VamasFormat.h"
#include "Support/BenchFolders.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using PlugIn::VamasFormat;

// With the ordinate count below, this makes 100 x 10,000 = 1,000,000 values for each pass. The
// writer, its floor and the item counts are all derived from these two constants, so a change here
// keeps them comparable.
const size_t blockCount = 100;
const size_t ordinateCount = 10000;

// Counts as a spectrum has them: integers and fractions of sums over sweeps, from tens to millions.
std::vector<double> spectrumValues(size_t block)
{
    // Seeding with the block number gives each block its own sequence and repeats it in every run,
    // so results of different runs of the same build compare like with like.
    std::mt19937_64 random(block);
    std::uniform_real_distribution<double> level(1.0, 6.0);
    std::vector<double> values(ordinateCount);
    for (double& value : values) {
        // The level is an exponent, which spreads the values evenly over the decades from about
        // 3.3 to 333,333. The division by three leaves digits to round: a level of 2 gives
        // 33.333..., which the floor prints as 33.3333.
        value = std::pow(10.0, level(random)) / 3.0;
    }
    return values;
}

// Built by the lambda on the first call and shared from then on. That call pays for a million
// random values, which is why each benchmark calls this before its timed loop.
const VamasFormat::Experiment& benchExperiment()
{
    static const VamasFormat::Experiment experiment = [] {
        VamasFormat::Experiment made;
        made.experimentMode = VamasFormat::Norm;
        made.scanMode = VamasFormat::Regular;
        made.spectralRegionCount = static_cast<int32_t>(blockCount);
        made.experimentalVariables = {{L"Energy", VamasFormat::ElectronVolt}};
        for (size_t b = 0; b < blockCount; ++b) {
            // The block takes the same two modes as the experiment, because in VAMAS they decide
            // which fields a block has.
            VamasFormat::Block block(VamasFormat::Norm, VamasFormat::Regular);
            block.blockIdentifier = L"Region " + std::to_wstring(b);
            block.technique = VamasFormat::Xps;
            block.experimentalVariableValues = {0};
            block.abscissaLabel = L"Kinetic Energy";
            block.abscissaUnits = VamasFormat::ElectronVolt;
            // A regular scan stores no abscissae. They follow from start and increment: ordinate i
            // lies at 200 + 0.01 x i, so the last one, 9,999, lies at 299.99.
            block.abscissaStart = 200;
            block.abscissaIncrement = 0.01;
            block.correspondingVariables = {{L"Intensity", L"c/s"}};
            block.ordinateValues = spectrumValues(b);
            made.blocks.push_back(std::move(block));
        }
        return made;
    }();
    return experiment;
}

const std::string& outputFolder()
{
    static const Bench::TemporaryFolder folder;
    return folder.root;
}

// Returns 0 when the file cannot be examined, which would show as a byte rate of zero rather than
// as an error.
long fileSize(const std::string& path)
{
    struct stat facts { };
    return ::stat(path.c_str(), &facts) == 0 ? static_cast<long>(facts.st_size) : 0;
}

// The writer as the exporter base saves a file: the VAMAS stream over the output file buffer.
long writeVamas()
{
    const std::string path = outputFolder() + "/experiment.vms";
    // Creates the file, or empties the one from the pass before, and closes it again before the
    // output buffer opens the same path. This is part of the measured time.
    std::FILE* created = std::fopen(path.c_str(), "wb");
    if (created == nullptr) {
        std::abort();
    }
    std::fclose(created);
    PlugIn::OutputFileBuffer file;
    if (!file.open(path)) {
        std::abort();
    }
    PlugIn::ExporterBase::writeExperiment(benchExperiment(), file);
    // The result of closing counts too, since buffered data may reach the file as late as this. A
    // failure ends the run instead of yielding a time.
    if (!file.close()) {
        std::abort();
    }
    return fileSize(path);
}

// The floor: the same values, nothing else, through the C library's buffered stream.
long writeFloor()
{
    const std::string path = outputFolder() + "/floor.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    // Six significant digits need at most 13 characters (-1.23457e-308), so with the line end and
    // the terminating null 16 of the 32 are used.
    char text[32];
    for (const VamasFormat::Block& block : benchExperiment().blocks) {
        for (const double value : block.ordinateValues) {
            const int length = std::snprintf(text, sizeof text, "%.6g\r\n", value);
            std::fwrite(text, 1, static_cast<size_t>(length), file);
        }
    }
    if (std::fclose(file) != 0) {
        std::abort();
    }
    return fileSize(path);
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The fastest round is the one least disturbed by the machine. The work is copied, but a lambda
// that captures by reference still sets its caller's variables, as the byte count in the ratio
// benchmark relies on.
template <class Work> double bestSeconds(Work work, int rounds)
{
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        const double start = threadSeconds();
        work();
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

void BM_VamasWrite(benchmark::State& state)
{
    benchExperiment();
    long bytes = 0;
    for (auto _ : state) {
        bytes = writeVamas();
    }
    // The size of the last pass stands for all of them, as each pass writes the same experiment.
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(blockCount * ordinateCount));
}

void BM_VamasWriteFloor(benchmark::State& state)
{
    benchExperiment();
    long bytes = 0;
    for (auto _ : state) {
        bytes = writeFloor();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(blockCount * ordinateCount));
}

void BM_VamasWriteRatio(benchmark::State& state)
{
    benchExperiment();
    double ratio = 0;
    double megabytesPerSecond = 0;
    for (auto _ : state) {
        long bytes = 0;
        const double writer = bestSeconds([&] { bytes = writeVamas(); }, 3);
        const double floor = bestSeconds([&] { writeFloor(); }, 3);
        ratio = writer / floor;
        // Decimal megabytes over the fastest pass: 8,000,000 bytes in 0.05 s give 160.
        megabytesPerSecond = static_cast<double>(bytes) / writer / 1e6;
    }
    state.counters["vsFloor"] = ratio;
    state.counters["MBps"] = megabytesPerSecond;
}

BENCHMARK(BM_VamasWrite)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
BENCHMARK(BM_VamasWriteFloor)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
BENCHMARK(BM_VamasWriteRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
