// The preview strip while the store loads and removes a large folder.
//
// "StripRemoval": a strip of 20 slots showing previews of bricklets of a sample folder of 100,000
// curve bricklets (1,000 with KESTRELLE_BENCH_QUICK), present while the folder loads; the folder is
// then removed by a loader thread, whose announcement of every bricklet waits for the strip on the
// GUI thread. Floor: the same load and removal without a strip. Goals: the longest gap of a 5 ms
// GUI timer under 50 ms, and the removal time per bricklet within 2 times the floor's. Reported are
// the microseconds per removed bricklet, the ratio to the floor and the longest gap.
#include "Main/Central/CentralWidget.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/Previewer.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchCentralWidget);

namespace {

using Clock = std::chrono::steady_clock;

Bench::Sandbox sandbox("BenchCentralWidget");

QApplication& application()
{
    static int argc = 1;
    static char name[] = "BenchCentralWidget";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

int brickletCount()
{
    return std::getenv("KESTRELLE_BENCH_QUICK") != nullptr ? 1000 : 100000;
}

const std::string& folder()
{
    static const std::string made = [] {
        const std::string path = sandbox.root + "/strip";
        if (!Bench::runSiblingProgram(
                "sampledata",
                {"--chains", "1", "--kinds", "curves", "--bricklets", std::to_string(brickletCount()), path})) {
            return std::string();
        }
        return path;
    }();
    return made;
}

// The longest gap between the ticks of a 5 ms timer of the GUI thread.
class GapWatch {
public:
    GapWatch()
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_timer.start(5);
    }
    qint64 getLongest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

bool serveUntil(const std::function<bool()>& done)
{
    const auto deadline = Clock::now() + std::chrono::minutes(20);
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Run {
    double removalSeconds = 0;
    int removed = 0;
    qint64 longestGapMs = 0;
    bool ok = false;
};

Run loadAndRemove(bool withStrip)
{
    Run run;
    application();
    if (folder().empty()) {
        return run;
    }
    std::unique_ptr<Main::CentralWidget> strip;
    if (withStrip) {
        strip = std::make_unique<Main::CentralWidget>();
        strip->resize(2000, 150);
        strip->show();
        // The first painting (fonts, the offscreen surface) is not the strip's to answer for.
        QApplication::processEvents();
    }
    GapWatch gaps;
    Store::LoadManager& loads = Store::LoadManager::getInstance();
    loads.startLoadDirectory(Base::String(folder(), false), false);
    // The load is reported as running once it has begun: the GUI thread serves events meanwhile.
    const auto begun = Clock::now() + std::chrono::milliseconds(100);
    serveUntil([&begun] { return Clock::now() > begun; });
    if (!serveUntil([&loads] { return !loads.isLoading(); })) {
        return run;
    }
    Store::ExpResultManager& results = loads.getExperimentResults();
    std::vector<Store::BrickletDescriptor*> bricklets;
    Store::BrickletDescriptor* bricklet = nullptr;
    void* context = nullptr;
    // The first 20 only: a walk over the whole folder would hold the GUI thread beside the strip.
    for (bool more = results.findFirstBricklet(&context, nullptr, &bricklet);
         more && bricklet != nullptr && bricklets.size() < 20; more = results.findNextBricklet(context, &bricklet)) {
        bricklets.push_back(bricklet);
    }
    results.findCloseBricklet(&context);
    if (bricklets.empty()) {
        return run;
    }
    if (strip) {
        Main::PreviewManager& manager = Main::PreviewManager::getInstance();
        for (int i = 0; i < 20; ++i) {
            auto* previewer = new Main::Previewer(bricklets[static_cast<size_t>(i) % bricklets.size()], 1);
            manager.addPreviewer(previewer);
            strip->insertPreviewer(previewer, QPoint());
        }
        QApplication::processEvents();
    }
    const Base::String key = bricklets.front()->getExpResult()->getFileSpec();
    std::atomic<bool> done{false};
    const auto start = Clock::now();
    std::thread remover([&results, &key, &done] {
        results.removeExperimentResult(key);
        done = true;
    });
    run.ok = serveUntil([&done] { return done.load(); });
    remover.join();
    run.removalSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    QApplication::processEvents();
    run.removed = brickletCount();
    run.longestGapMs = gaps.getLongest();
    run.ok = run.ok && (!strip || strip->getPreviewSlots().isEmpty());
    strip.reset();
    Main::PreviewManager::getInstance().clear();
    return run;
}

double floorSecondsPerBricklet = 0;

void StripRemoval_Floor(benchmark::State& state)
{
    double seconds = 0;
    int removed = 0;
    for (auto _ : state) {
        const Run run = loadAndRemove(false);
        if (!run.ok) {
            state.SkipWithError("the folder did not load or go");
            return;
        }
        seconds += run.removalSeconds;
        removed += run.removed;
    }
    floorSecondsPerBricklet = seconds / std::max(removed, 1);
    state.counters["us_per_bricklet"] = floorSecondsPerBricklet * 1e6;
}

void StripRemoval(benchmark::State& state)
{
    double seconds = 0;
    int removed = 0;
    qint64 longest = 0;
    for (auto _ : state) {
        const Run run = loadAndRemove(true);
        if (!run.ok) {
            state.SkipWithError("the folder did not load or go, or the strip kept slots");
            return;
        }
        seconds += run.removalSeconds;
        removed += run.removed;
        longest = std::max(longest, run.longestGapMs);
    }
    const double perBricklet = seconds / std::max(removed, 1);
    state.counters["us_per_bricklet"] = perBricklet * 1e6;
    state.counters["ratio_to_floor"] = floorSecondsPerBricklet > 0 ? perBricklet / floorSecondsPerBricklet : 0;
    state.counters["longest_gui_gap_ms"] = static_cast<double>(longest);
}

BENCHMARK(StripRemoval_Floor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StripRemoval)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
