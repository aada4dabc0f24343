// Thumbnails of 2-D bricklets of 256 x 256 points (unit "m", default settings) from a sample-data
// folder. "Thumbnail": processing (background subtraction, colour indices) and painting of one
// bricklet whose data are loaded, as one processor thread and the GUI thread do it, against a plain
// scaling floor measured in the same run (the same values turned into 8-bit grey and scaled to
// 128 x 128 with QImage::scaled). Goal: at least 1,000 thumbnails per second; reported are the ratio to
// the floor and the time per image. "Provider": the bricklet data provider with its configured lane
// (4 processor threads) serving 2,000 requests, each painted on the GUI thread when it arrives: the
// time until the last is painted, the GUI thread's longest stall (goal below 50 ms) and the CPU time
// the idle provider takes afterwards (goal: none).
#include "Main/Processing/BrickletDataProcessor.h"
#include "Main/Processing/BrickletDataProcessorCreator.h"
#include "Main/Thumbnails/BrickletDataProvider.h"
#include "Main/Thumbnails/ThumbnailCreator.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchThumbnails);

namespace {

using Clock = std::chrono::steady_clock;

Bench::Sandbox sandbox("BenchThumbnails");

QApplication& application()
{
    static int argc = 1;
    static char name[] = "BenchThumbnails";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The 2-D "m" bricklets of 256 x 256 points of a sample-data folder of that many bricklets, loaded
// through the load manager; empty when the folder could not be made.
const std::vector<Store::BrickletDescriptor*>& getImages(int bricklets)
{
    static std::map<int, std::vector<Store::BrickletDescriptor*>> loaded;
    auto found = loaded.find(bricklets);
    if (found != loaded.end()) {
        return found->second;
    }
    std::vector<Store::BrickletDescriptor*>& images = loaded[bricklets];
    const std::string folder = sandbox.root + "/images" + std::to_string(bricklets);
    // Every third final bricklet is a current image ("A"): twice the count gives enough topographies.
    if (!Bench::runSiblingProgram("sampledata",
                                  {"--kinds", "images", "--points", "65536", "--bricklets",
                                   std::to_string(bricklets * 2), "--interims", "0", "--manifest",
                                   sandbox.root + "/manifest.txt", folder})) {
        return images;
    }
    Store::LoadManager& manager = Store::LoadManager::getInstance();
    manager.startLoadDirectory(Base::String(folder, false), true);
    const auto deadline = Clock::now() + std::chrono::minutes(10);
    // The load is reported as running once it has begun; a short wait for that, then for its end.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (manager.isLoading() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    void* context = nullptr;
    Store::BrickletDescriptor* bricklet = nullptr;
    Store::ExpResultManager& results = manager.getExperimentResults();
    for (bool more = results.findFirstBricklet(&context, nullptr, &bricklet);
         more && static_cast<int>(images.size()) < bricklets; more = results.findNextBricklet(context, &bricklet)) {
        const Store::ChunkCCS::ChannelDescription* channel = bricklet->getChannelDescription();
        if (bricklet->getBrickletType() == Store::BrickletDescriptor::SPM2D && channel != nullptr &&
            channel->m_unitName == L"m" && bricklet->getMaxDataItemCount() == 65536 &&
            bricklet->getFileSpec().find(Base::String(folder, false)) == 0) {
            images.push_back(bricklet);
        }
    }
    results.findCloseBricklet(&context);
    return images;
}

double floorSecondsPerImage = 0.0;
double floorCpuSecondsPerImage = 0.0;

// Processor time of the calling thread: on a machine that other work keeps busy, the time a
// thumbnail costs, where the elapsed time also counts the waits for a processor.
double threadCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void ScalingFloor(benchmark::State& state)
{
    application();
    const std::vector<Store::BrickletDescriptor*>& images = getImages(64);
    if (images.empty()) {
        state.SkipWithError("the sample-data folder could not be loaded");
        return;
    }
    int count = 0;
    const int32_t* values = images.front()->loadData(count, true, nullptr);
    if (values == nullptr || count != 65536) {
        state.SkipWithError("no data");
        return;
    }
    const auto start = Clock::now();
    const double cpuStart = threadCpuSeconds();
    for (auto _ : state) {
        const auto range = std::minmax_element(values, values + count);
        const double span = std::max(1.0, static_cast<double>(*range.second) - *range.first);
        QImage grey(256, 256, QImage::Format_Grayscale8);
        for (int y = 0; y < 256; ++y) {
            uchar* line = grey.scanLine(y);
            for (int x = 0; x < 256; ++x) {
                line[x] = static_cast<uchar>((values[y * 256 + x] - *range.first) * 255.0 / span);
            }
        }
        const QImage small = grey.scaled(128, 128);
        benchmark::DoNotOptimize(small.constBits());
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    floorSecondsPerImage = elapsed.count() / static_cast<double>(state.iterations());
    floorCpuSecondsPerImage = (threadCpuSeconds() - cpuStart) / static_cast<double>(state.iterations());
    state.counters["us_per_image"] = floorSecondsPerImage * 1e6;
    state.counters["cpu_us_per_image"] = floorCpuSecondsPerImage * 1e6;
    images.front()->freeData(nullptr);
}

void Thumbnail(benchmark::State& state)
{
    application();
    const std::vector<Store::BrickletDescriptor*>& images = getImages(64);
    if (images.empty()) {
        state.SkipWithError("the sample-data folder could not be loaded");
        return;
    }
    // Data loaded: the reads are not measured.
    for (Store::BrickletDescriptor* image : images) {
        int count = 0;
        image->loadData(count, true, nullptr);
    }
    size_t next = 0;
    const auto start = Clock::now();
    const double cpuStart = threadCpuSeconds();
    for (auto _ : state) {
        auto* data = new ProcessedBrickletData(images[next++ % images.size()], nullptr, false);
        {
            Main::BrickletDataProcessorCreator creator(data);
            std::unique_ptr<Main::BrickletDataProcessor> processor(creator.getProcessor());
            processor->processBrickletData();
        }
        Main::ThumbnailCreator thumbnails;
        const QPixmap pixmap = thumbnails.providePixmap(data);
        benchmark::DoNotOptimize(pixmap.cacheKey());
        delete data;
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    const double perImage = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["us_per_image"] = perImage * 1e6;
    state.counters["thumbnails_per_s"] = 1.0 / perImage;
    state.counters["ratio_to_floor"] = floorSecondsPerImage > 0 ? perImage / floorSecondsPerImage : 0;
    const double cpuPerImage = (threadCpuSeconds() - cpuStart) / static_cast<double>(state.iterations());
    state.counters["cpu_us_per_image"] = cpuPerImage * 1e6;
    state.counters["cpu_thumbnails_per_s"] = 1.0 / cpuPerImage;
    state.counters["cpu_ratio_to_floor"] = floorCpuSecondsPerImage > 0 ? cpuPerImage / floorCpuSecondsPerImage : 0;
    for (Store::BrickletDescriptor* image : images) {
        image->freeData(nullptr);
    }
}

double processCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Provider(benchmark::State& state)
{
    application();
    const int requests = std::getenv("KESTRELLE_BENCH_QUICK") != nullptr ? 40 : static_cast<int>(state.range(0));
    const std::vector<Store::BrickletDescriptor*>& images = getImages(requests);
    if (static_cast<int>(images.size()) < requests) {
        state.SkipWithError("the sample-data folder holds too few images");
        return;
    }
    // The first painting loads the fonts, as the program does once at its start.
    {
        auto* data = new ProcessedBrickletData(images.front(), nullptr, false);
        Main::BrickletDataProcessorCreator creator(data);
        std::unique_ptr<Main::BrickletDataProcessor> processor(creator.getProcessor());
        processor->processBrickletData();
        Main::ThumbnailCreator thumbnails;
        benchmark::DoNotOptimize(thumbnails.providePixmap(data).cacheKey());
        processor.reset();
        delete data;
    }
    double longestStall = 0;
    double idleCpu = 0;
    double totalSeconds = 0;
    for (auto _ : state) {
        Main::BrickletDataProvider provider;
        int painted = 0;
        // As the icon provider: the thumbnail is painted when the data arrive, then they go.
        QObject::connect(&provider, &Main::BrickletDataProvider::sig_brickletDataProcessed, &provider,
                         [&painted](ProcessedBrickletData* data) {
                             Main::ThumbnailCreator thumbnails;
                             benchmark::DoNotOptimize(thumbnails.providePixmap(data).cacheKey());
                             delete data;
                             ++painted;
                         });
        const auto start = Clock::now();
        for (int i = 0; i < requests; ++i) {
            provider.enqueueRequest(new ProcessedBrickletData(images[static_cast<size_t>(i)], nullptr, false));
        }
        while (painted < requests) {
            const auto before = Clock::now();
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            longestStall = std::max(longestStall, std::chrono::duration<double>(Clock::now() - before).count());
            if (Clock::now() - start > std::chrono::minutes(10)) {
                state.SkipWithError("not every thumbnail arrived");
                break;
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        // The provider waits for requests now: it should take no processor time.
        const double cpuBefore = processCpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        idleCpu = processCpuSeconds() - cpuBefore;
        provider.stop();
    }
    state.counters["longest_gui_stall_ms"] = longestStall * 1e3;
    state.counters["idle_cpu_ms_per_s"] = idleCpu * 1e3;
    state.counters["us_per_thumbnail"] =
        totalSeconds / static_cast<double>(state.iterations()) / static_cast<double>(requests) * 1e6;
}

}  // namespace

BENCHMARK(ScalingFloor)->MinTime(Bench::getMinTime(1.0))->Unit(benchmark::kMicrosecond);
BENCHMARK(Thumbnail)->MinTime(Bench::getMinTime(2.0))->Unit(benchmark::kMicrosecond);
BENCHMARK(Provider)->ArgNames({"requests"})->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
