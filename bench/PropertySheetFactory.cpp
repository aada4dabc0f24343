// The property-sheet factory when the focus moves between previews.
// "KindSwitch": the focus alternates 100 times between an SPM image and an SPS curve, so every switch
// makes a new sheet (generated form, animation, refresh from the previewer), against the floor in the
// same run: setupUi of the same two generated forms on bare widgets, 100 times. Goal: within 3 times the
// floor and under 50 ms a switch. The previewers here are fakes that reprocess nothing: the previewers'
// own reprocessing is not in these figures (reprocess_ms_per_switch reports it as 0).
// "Rebind": the focus alternates 100 times between two SPM images: the sheet is kept and rebound.
// Goal: under 5 ms a switch.
#include "Main/Previewers/PropertySheetFactory.h"
#include "Main/Previewers/PreviewManager.h"
#include "Support/BenchVersionRecord.h"

#include "SheetFakes.h"

#include "ui_SpmImageProperties.h"
#include "ui_SpsCurveProperties.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdlib>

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

BENCHMARK(KindSwitch)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(Rebind)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
