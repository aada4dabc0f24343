// The property-sheet factory when the focus moves between previews.
// "KindSwitch": the focus alternates 100 times between an SPM image and an SPS curve, so every switch
// makes a new sheet (generated form, animation, refresh from the previewer), against the floor in the
// same run: setupUi of the same two generated forms on bare widgets, 100 times. Goal: within 3 times the
// floor and under 50 ms a switch. The previewers here are fakes that reprocess nothing: the previewers'
// own reprocessing is not in these figures (reprocess_ms_per_switch reports it as 0).
// "Rebind": the focus alternates 100 times between two SPM images: the sheet is kept and rebound.
// Goal: under 5 ms a switch. "SampleDataKindSwitch" and "SampleDataRebind": the same with the program's
// previewers, made by the preview manager of the bricklets of a sample-data folder (their processing
// done before the switches: a sheet's refresh reprocesses nothing).
#include "Main/Previewers/PropertySheetFactory.h"
#include "Main/PreviewerKinds/ImagePreviewer.h"
#include "Main/PreviewerKinds/SpmImagePreviewer.h"
#include "Main/PreviewerKinds/SpsCurvePreviewers.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/PropertySheets/PreviewerKind.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include "SheetFakes.h"

#include "ui_SpmImageProperties.h"
#include "ui_SpsCurveProperties.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchPropertySheetFactory);

namespace {

constexpr int switches = 100;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "BenchPropertySheetFactory";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

void flushDeletes()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Milliseconds of the floor: the two generated forms set up on bare widgets, alternately.
double floorMs()
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < switches; ++i) {
        QWidget widget;
        if (i % 2 == 0) {
            Ui::SpmImageProperties form;
            form.setupUi(&widget);
        } else {
            Ui::SpsCurveProperties form;
            form.setupUi(&widget);
        }
        benchmark::DoNotOptimize(widget.size());
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double switchesMs(QWidget& slot, int firstId, int secondId)
{
    Main::PropertySheetFactory& factory = Main::PropertySheetFactory::getInstance();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < switches; ++i) {
        benchmark::DoNotOptimize(factory.createPropertySheet(&slot, i % 2 == 0 ? firstId : secondId));
        flushDeletes();
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void run(benchmark::State& state, bool sameKind)
{
    application();
    SheetFake::registerKinds();
    Main::PreviewManager& manager = Main::PreviewManager::getInstance();
    auto* first = new SheetFake::SpmPreviewer();
    Main::Previewer* second = sameKind ? static_cast<Main::Previewer*>(new SheetFake::SpmPreviewer())
                                       : static_cast<Main::Previewer*>(new SheetFake::SpsPreviewer());
    manager.addPreviewer(first);
    manager.addPreviewer(second);
    QWidget slot;
    double worstRatio = 0;
    double worstPerSwitch = 0;
    for (auto _ : state) {
        const double floor = floorMs();
        const double measured = switchesMs(slot, first->getFirstId(), second->getFirstId());
        worstRatio = std::max(worstRatio, measured / floor);
        worstPerSwitch = std::max(worstPerSwitch, measured / switches);
        state.SetIterationTime(measured / 1e3);
    }
    state.counters["ms_per_switch"] = worstPerSwitch;
    if (!sameKind) {
        state.counters["ratio_to_setupUi"] = worstRatio;
        state.counters["reprocess_ms_per_switch"] = 0;
    }
    Main::PropertySheetFactory::getInstance().deletePropertySheet();
    flushDeletes();
    manager.clear();
}

void KindSwitch(benchmark::State& state)
{
    run(state, false);
}

void Rebind(benchmark::State& state)
{
    run(state, true);
}

Bench::Sandbox sandbox("BenchPropertySheetFactory");

// Every bricklet of a sample-data folder of images and spectra, read by the load manager; empty when
// the folder could not be made.
std::vector<Store::BrickletDescriptor*> getSampleBricklets()
{
    static std::vector<Store::BrickletDescriptor*> found;
    static bool loaded = false;
    if (loaded) {
        return found;
    }
    loaded = true;
    const std::string folder = sandbox.root + "/samples";
    if (!Bench::runSiblingProgram("sampledata",
                                  {"--kinds", "images,spectra", "--points", "4096", "--interims", "0", "--manifest",
                                   sandbox.root + "/manifest.txt", folder})) {
        return found;
    }
    Store::LoadManager& manager = Store::LoadManager::getInstance();
    manager.startLoadDirectory(Base::String(folder, false), true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (manager.isLoading() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    void* context = nullptr;
    Store::BrickletDescriptor* bricklet = nullptr;
    Store::ExpResultManager& results = manager.getExperimentResults();
    for (bool more = results.findFirstBricklet(&context, nullptr, &bricklet); more;
         more = results.findNextBricklet(context, &bricklet)) {
        found.push_back(bricklet);
    }
    results.findCloseBricklet(&context);
    return found;
}

// The manager's previewers of the first and, when asked, the second bricklet of the type; empty
// without them.
std::vector<Main::Previewer*> previewersOf(int type, int count)
{
    std::vector<Main::Previewer*> made;
    for (Store::BrickletDescriptor* bricklet : getSampleBricklets()) {
        if (static_cast<int>(made.size()) < count && bricklet->getBrickletType() == type) {
            if (Main::Previewer* previewer = Main::PreviewManager::getInstance().createPreviewer(bricklet, false)) {
                made.push_back(previewer);
            }
        }
    }
    return made;
}

void runOnSampleData(benchmark::State& state, bool sameKind)
{
    application();
    // The kinds the program's previewer classes register (the fakes above put theirs in place).
    Main::registerPreviewerKind<Main::ImagePreviewer>(Main::PreviewerKind::Image);
    Main::registerPreviewerKind<Main::SpmImagePreviewer>(Main::PreviewerKind::SpmImage);
    Main::registerPreviewerKind<Main::SpsCurvePreviewer>(Main::PreviewerKind::SpsCurve);
    Main::registerPreviewerKind<Main::ForceCurvePreviewer>(Main::PreviewerKind::ForceCurve);
    const std::vector<Main::Previewer*> images = previewersOf(Store::BrickletDescriptor::SPM2D, 2);
    const std::vector<Main::Previewer*> curves = previewersOf(Store::BrickletDescriptor::SPMSpectroscopy, 1);
    if (images.size() < 2 || curves.empty()) {
        state.SkipWithError("no previewers of the sample-data folder");
        return;
    }
    Main::Previewer* first = images[0];
    Main::Previewer* second = sameKind ? images[1] : curves[0];
    QWidget slot;
    double worstRatio = 0;
    double worstPerSwitch = 0;
    for (auto _ : state) {
        const double floor = floorMs();
        const double measured = switchesMs(slot, first->getFirstId(), second->getFirstId());
        worstRatio = std::max(worstRatio, measured / floor);
        worstPerSwitch = std::max(worstPerSwitch, measured / switches);
        state.SetIterationTime(measured / 1e3);
    }
    state.counters["ms_per_switch"] = worstPerSwitch;
    if (!sameKind) {
        state.counters["ratio_to_setupUi"] = worstRatio;
    }
    Main::PropertySheetFactory::getInstance().deletePropertySheet();
    flushDeletes();
    Main::PreviewManager::getInstance().clear();
}

void SampleDataKindSwitch(benchmark::State& state)
{
    runOnSampleData(state, false);
}

void SampleDataRebind(benchmark::State& state)
{
    runOnSampleData(state, true);
}

BENCHMARK(KindSwitch)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(Rebind)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(SampleDataKindSwitch)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(SampleDataRebind)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
