// Previews of 2-D bricklets of 256 x 256 and 1024 x 1024 points from sample-data folders, their data
// loaded already (warm cache). "Processing": what a preview cannot do without, the bricklet's
// processor run on fresh processed data, the floor measured in the same run. "Preview": the preview
// manager's createPreviewer of the same bricklet (processing, the previewer, its ids) and its
// removal. Goal: a preview costs at most 10 % more than its processing ("ratio_to_processing"); and a
// preview of 256 x 256 points stays below 50 ms on the GUI thread ("ms_per_preview"). The previewer
// stands for the kinds' previewers: it takes one id per image of the processed data.
#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/Previewer.h"
#include "Main/Processing/BrickletDataProcessor.h"
#include "Main/Processing/BrickletDataProcessorCreator.h"
#include "Main/Processing/ProcessedBrickletData.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

KESTRELLE_BENCH_VERSION_RECORD(BenchPreviews);

namespace {

using Clock = std::chrono::steady_clock;

Bench::Sandbox sandbox("BenchPreviews");

QApplication& application()
{
    static int argc = 1;
    static char name[] = "BenchPreviews";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

class ImagePreviewer : public Main::Previewer {
public:
    explicit ImagePreviewer(ProcessedBrickletData* data) : Main::Previewer(data) { }
    void prepareDisplay() override
    {
        ProcessedBrickletData* data = getProcessedData();
        idCount = 0;
        for (const auto* image :
             {&data->getImageData0(), &data->getImageData1(), &data->getImageData2(), &data->getImageData3()}) {
            idCount += image->empty() ? 0 : 1;
        }
    }
};

Main::Previewer* makeImagePreviewer(ProcessedBrickletData* data)
{
    return new ImagePreviewer(data);
}

// A 2-D "m" bricklet of that many points from a sample-data folder of its own, its data loaded and
// kept loaded; null when the folder could not be made.
Store::BrickletDescriptor* getImage(int points)
{
    static std::map<int, Store::BrickletDescriptor*> loaded;
    const auto found = loaded.find(points);
    if (found != loaded.end()) {
        return found->second;
    }
    Store::BrickletDescriptor*& image = loaded[points];
    image = nullptr;
    const std::string folder = sandbox.root + "/images" + std::to_string(points);
    if (!Bench::runSiblingProgram("sampledata",
                                  {"--kinds", "images", "--points", std::to_string(points), "--bricklets", "6",
                                   "--interims", "0", "--manifest", sandbox.root + "/manifest.txt", folder})) {
        return image;
    }
    Store::LoadManager& manager = Store::LoadManager::getInstance();
    manager.startLoadDirectory(Base::String(folder, false), true);
    const auto deadline = Clock::now() + std::chrono::minutes(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (manager.isLoading() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    void* context = nullptr;
    Store::BrickletDescriptor* bricklet = nullptr;
    Store::ExpResultManager& results = manager.getExperimentResults();
    for (bool more = results.findFirstBricklet(&context, nullptr, &bricklet); more && image == nullptr;
         more = results.findNextBricklet(context, &bricklet)) {
        const Store::ChunkCCS::ChannelDescription* channel = bricklet->getChannelDescription();
        if (bricklet->getBrickletType() == Store::BrickletDescriptor::SPM2D && channel != nullptr &&
            channel->m_unitName == L"m" && bricklet->getMaxDataItemCount() == points &&
            bricklet->getFileSpec().find(Base::String(folder, false)) == 0) {
            image = bricklet;
        }
    }
    results.findCloseBricklet(&context);
    int count = 0;
    if (image != nullptr && image->loadData(count, true, nullptr) == nullptr) {
        image = nullptr;
    }
    return image;
}

std::map<int, double> processingSeconds;

void Processing(benchmark::State& state)
{
    application();
    const int points = static_cast<int>(state.range(0));
    Store::BrickletDescriptor* image = getImage(points);
    if (image == nullptr) {
        state.SkipWithError("the sample-data folder could not be loaded");
        return;
    }
    const auto start = Clock::now();
    for (auto _ : state) {
        auto data = std::make_unique<ProcessedBrickletData>(image, nullptr, false);
        data->setFullProcessing(true);
        std::unique_ptr<Main::BrickletDataProcessor> processor(
            Main::BrickletDataProcessorCreator(data.get()).getProcessor());
        processor->processBrickletData();
        benchmark::DoNotOptimize(data->hasData());
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    processingSeconds[points] = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_processing"] = processingSeconds[points] * 1e3;
}

void Preview(benchmark::State& state)
{
    application();
    const int points = static_cast<int>(state.range(0));
    Store::BrickletDescriptor* image = getImage(points);
    if (image == nullptr) {
        state.SkipWithError("the sample-data folder could not be loaded");
        return;
    }
    Main::PreviewManager& manager = Main::PreviewManager::getInstance();
    const auto previous =
        Main::PreviewManager::setPreviewerFactory(Store::BrickletDescriptor::SPM2D, makeImagePreviewer);
    const auto start = Clock::now();
    for (auto _ : state) {
        Main::Previewer* previewer = manager.createPreviewer(image, false);
        if (previewer == nullptr) {
            state.SkipWithError("no preview made");
            break;
        }
        manager.removePreviewer(previewer);
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    Main::PreviewManager::setPreviewerFactory(Store::BrickletDescriptor::SPM2D, previous);
    manager.clear();
    const double seconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_preview"] = seconds * 1e3;
    const auto floor = processingSeconds.find(points);
    if (floor != processingSeconds.end() && floor->second > 0.0) {
        state.counters["ratio_to_processing"] = seconds / floor->second;
    }
}

}  // namespace

BENCHMARK(Processing)
    ->ArgNames({"points"})
    ->Arg(65536)
    ->Arg(1048576)
    ->MinTime(Bench::getMinTime(1.0))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Preview)
    ->ArgNames({"points"})
    ->Arg(65536)
    ->Arg(1048576)
    ->MinTime(Bench::getMinTime(1.0))
    ->Unit(benchmark::kMillisecond);
