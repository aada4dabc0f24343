// The Volume CITS previewer's plane step and the spectroscopy previewer's linked picture.
// "VolumeProcessing": the volume processor's run alone on a volume of 128 x 128 grid points with
// spectra of 256 points (4194304 values, written by the tests' bricklet writer), the floor;
// "VolumePlaneStep": the previewer's setZPlane of the same bricklet; goal within 1.1x
// ("ratio_to_processing"), and a step below 50 ms ("ms_per_step"). "ImagePreview": creating the
// preview of a sample-data image of 1024 x 1024 points and rendering its picture, the floor;
// "SpsLinkedPicture": the linked picture of a spectroscopy curve over that image; goal within 1.2x
// ("ratio_to_image_preview").
#include "Main/PreviewerKinds/ImagePreviewer.h"
#include "Main/PreviewerKinds/SpsCurvePreviewers.h"
#include "Main/PreviewerKinds/VolumeCITSPreviewer.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/Processing/VolumeCITSBrickletDataProcessor.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"
#include "Support/WrittenBricklet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

// Four benchmarks run in two pairs: the first of each pair leaves its seconds per iteration in a
// namespace-scope variable, and the second divides its own time by it, so the order of
// registration matters. The volume, the sample folder and the Qt application are built on first
// use by function-local statics and then shared, which keeps their cost out of the timed loops.
// Each benchmark times its whole loop with its own steady clock, because the ratios need the
// seconds inside the program and not just in the library's report.
KESTRELLE_BENCH_VERSION_RECORD(BenchLinkedPreviews);

namespace {

using Clock = std::chrono::steady_clock;

Bench::Sandbox sandbox("BenchLinkedPreviews");

// Has to run before anything that makes a QPixmap, which needs a living application object. The
// object is created at the first call and not deleted, so later calls only return it.
QApplication& application()
{
    // QApplication takes argc by reference and keeps using argv, so both must live as long as the
    // application; as plain locals they would dangle after the first call.
    static int argc = 1;
    static char name[] = "BenchLinkedPreviews";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

constexpr int gridSide = 128;
constexpr int spectrumPoints = 256;

// The volume, written once and kept for the run.
Store::BrickletDescriptor* getVolume()
{
    // The static owner lives to the end of the program, so the descriptor pointer handed out stays
    // valid for each caller.
    static std::unique_ptr<WrittenBricklets::WrittenBricklet> written = [] {
        WrittenBricklets::Spec spec;
        WrittenBricklets::Axis spectroscopy{L"Spectroscopy::V", spectrumPoints, L"linear", -1.0, 0.01, L"V"};
        spectroscopy.tableSets = {{1, {{0, gridSide - 1, 1}}}, {2, {{0, gridSide - 1, 1}}}};
        spec.axes = {spectroscopy, WrittenBricklets::Axis{L"X", gridSide}, WrittenBricklets::Axis{L"Y", gridSide}};
        spec.channel = L"I";
        spec.unit = L"A";
        spec.values.reserve(static_cast<size_t>(gridSide) * gridSide * spectrumPoints);
        // The spectrum index runs fastest, matching the first axis: each grid point gives 256
        // values in a row. With x = g % 128 and y = g / 128 the value is x * (k + 1) - y * k; for
        // g = 130 and k = 2, x is 2 and y is 1, giving 2 * 3 - 1 * 2 = 4. The extremes are 32512
        // and -32385, and planes differ from one another.
        for (int g = 0; g < gridSide * gridSide; ++g) {
            for (int k = 0; k < spectrumPoints; ++k) {
                spec.values.push_back((g % gridSide) * (k + 1) - (g / gridSide) * k);
            }
        }
        auto made = std::make_unique<WrittenBricklets::WrittenBricklet>(spec);
        made->descriptor()->setBrickletType(Store::BrickletDescriptor::VolumeCITS);
        int count = 0;
        // Kept loaded, as a previewed bricklet is.
        made->descriptor()->loadData(count, true, nullptr);
        return made;
    }();
    return written->descriptor();
}

// Seconds per iteration of the two floors. Zero means that the floor has not run, for example
// because a filter left it out, and the dependent benchmark then reports no ratio.
double volumeProcessingSeconds = 0.0;
double imagePreviewSeconds = 0.0;

void VolumeProcessing(benchmark::State& state)
{
    Store::BrickletDescriptor* volume = getVolume();
    int plane = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        // Made anew in each iteration, so creating and freeing the processed data counts towards
        // the floor.
        auto data = std::make_unique<ProcessedBrickletData>(volume, nullptr, false);
        data->setFullProcessing(true);
        Main::VolumeCITSBrickletDataProcessor processor(data.get());
        processor.setSpectroscopyIndex(plane);
        processor.processBrickletData();
        benchmark::DoNotOptimize(data->hasData());
        // Moves to another plane each time and wraps from 255 to 0, so no two iterations in a row
        // ask for the same plane.
        plane = (plane + 1) % spectrumPoints;
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    // The library may call this function several times with growing iteration counts; the last
    // call overwrites the earlier results, so the ratio uses the final run.
    volumeProcessingSeconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_processing"] = volumeProcessingSeconds * 1e3;
}

void VolumePlaneStep(benchmark::State& state)
{
    application();
    // Created before the clock starts, so the loop times plane changes alone. The cast gives null
    // for a preview of another kind, and the benchmark is then skipped.
    auto* previewer = dynamic_cast<Main::VolumeCITSPreviewer*>(
        Main::PreviewManager::getInstance().createPreviewer(getVolume(), false));
    if (previewer == nullptr) {
        state.SkipWithError("no Volume CITS preview made");
        return;
    }
    int plane = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        previewer->setZPlane(plane);
        plane = (plane + 1) % spectrumPoints;
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    const double seconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_step"] = seconds * 1e3;
    if (volumeProcessingSeconds > 0.0) {
        // With a floor of 20 ms and a step of 21 ms this gives 1.05, inside the goal of 1.1.
        state.counters["ratio_to_processing"] = seconds / volumeProcessingSeconds;
    }
    Main::PreviewManager::getInstance().clear();
}

// The first SPM image and spectroscopy curve of a sample-data folder of images of 1024 x 1024 points.
struct SampleFolder {
    Store::BrickletDescriptor* image = nullptr;
    Store::BrickletDescriptor* curve = nullptr;
};

const SampleFolder& getFolder()
{
    // Runs once, and a failure is remembered too: the pointers stay null and the benchmarks that
    // need them are skipped without another attempt.
    static SampleFolder folder = [] {
        SampleFolder found;
        const std::string path = sandbox.root + "/images";
        if (!Bench::runSiblingProgram("sampledata",
                                      {"--kinds", "images,spectra", "--points", "1048576", "--interims", "0",
                                       "--manifest", sandbox.root + "/manifest.txt", path})) {
            return found;
        }
        Store::LoadManager& manager = Store::LoadManager::getInstance();
        manager.startLoadDirectory(Base::String(path, false), true);
        const auto deadline = Clock::now() + std::chrono::minutes(10);
        // Gives the load time to begin; a poll straight after the start could find nothing loading
        // yet and end the wait at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Past the deadline the search goes on with whatever has been loaded by then.
        while (manager.isLoading() && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        void* context = nullptr;
        Store::BrickletDescriptor* bricklet = nullptr;
        Store::ExpResultManager& results = manager.getExperimentResults();
        // Keeps the first bricklet of each kind and walks on to the end; the context filled by the
        // first call is passed to each next one and finally to the close.
        for (bool more = results.findFirstBricklet(&context, nullptr, &bricklet); more;
             more = results.findNextBricklet(context, &bricklet)) {
            if (found.image == nullptr && bricklet->getBrickletType() == Store::BrickletDescriptor::SPM2D) {
                found.image = bricklet;
            }
            if (found.curve == nullptr && bricklet->getBrickletType() == Store::BrickletDescriptor::SPMSpectroscopy) {
                found.curve = bricklet;
            }
        }
        results.findCloseBricklet(&context);
        int count = 0;
        if (found.image != nullptr) {
            // Loaded here so that reading the image's data stays outside the timed loops.
            found.image->loadData(count, true, nullptr);
        }
        return found;
    }();
    return folder;
}

// The curve's previewer linked to the folder's image (the sample curves name it by a marker of
// another chain).
class LinkedSpsCurvePreviewer : public Main::SpsCurvePreviewer {
public:
    LinkedSpsCurvePreviewer(ProcessedBrickletData* data, const Store::BrickletDescriptor* image)
        : Main::SpsCurvePreviewer(data)
    {
        // Assigned in the body because a member of the base class cannot stand in this
        // constructor's initializer list.
        linkedBricklet = image;
    }
};

void ImagePreview(benchmark::State& state)
{
    application();
    const SampleFolder& folder = getFolder();
    if (folder.image == nullptr) {
        state.SkipWithError("the sample-data folder could not be loaded");
        return;
    }
    Main::PreviewManager& manager = Main::PreviewManager::getInstance();
    const auto start = Clock::now();
    for (auto _ : state) {
        // Creation, rendering and removal all fall inside the timed loop, so the floor is the cost
        // of a whole short-lived preview.
        auto* image = dynamic_cast<Main::ImagePreviewer*>(manager.createPreviewer(folder.image, false, true));
        if (image != nullptr) {
            benchmark::DoNotOptimize(image->renderPixmap(image->getIdForDirection(0)).isNull());
        }
        manager.removePreviewer(image);
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    imagePreviewSeconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_preview"] = imagePreviewSeconds * 1e3;
}

void SpsLinkedPicture(benchmark::State& state)
{
    application();
    const SampleFolder& folder = getFolder();
    if (folder.image == nullptr || folder.curve == nullptr) {
        state.SkipWithError("the sample-data folder could not be loaded");
        return;
    }
    auto* data = new ProcessedBrickletData(folder.curve, nullptr, false);
    // Built once outside the loop, unlike the preview in the floor, so only the requests for the
    // linked picture are timed.
    LinkedSpsCurvePreviewer previewer(data, folder.image);
    const auto start = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(previewer.getLinkedPixmap(QSize(120, 120)).isNull());
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    const double seconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_picture"] = seconds * 1e3;
    if (imagePreviewSeconds > 0.0) {
        state.counters["ratio_to_image_preview"] = seconds / imagePreviewSeconds;
    }
}

}  // namespace

// Benchmarks run in the order registered, so each floor must stay ahead of the one that divides by
// it.
BENCHMARK(VolumeProcessing)->Unit(benchmark::kMillisecond);
BENCHMARK(VolumePlaneStep)->Unit(benchmark::kMillisecond);
BENCHMARK(ImagePreview)->Unit(benchmark::kMillisecond);
BENCHMARK(SpsLinkedPicture)->Unit(benchmark::kMillisecond);
