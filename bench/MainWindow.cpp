// The main window while a large folder loads, measured against a floor taken in the same run.
//
// "WindowLoad": a sample-data folder of 100,000 curve bricklets (ten chains; 1,000 with
// KESTRELLE_BENCH_QUICK) queued on the application while the program's main window is shown
// offscreen, until the store is idle and the window's bricklet table holds every bricklet. Reported:
// the seconds of the load, the ratio to "LoadFloor" (the same load through the application without
// a window; goal: within 1.5 times) and the longest gap of a 5 ms timer of the GUI thread during the
// load (goal: under 50 ms, the event loop is never blocked longer), with the most processor time the
// GUI thread spent between two ticks (on a loaded machine a gap may be a wait for a processor).
// "WindowLoadManyChains" and its floor "LoadFloorManyChains": the same for a folder shaped like a
// day's recording, images, spectra and curves each in a data file of its own, in chains of 100
// (20,000 bricklets in 200 chains; 2,000 in 20 with KESTRELLE_BENCH_QUICK), queued before the window
// is made as the program queues a folder of its command line: the progress of each chain and the
// thumbnails of the first rows in view then wait for the GUI thread and come to it in bursts.
#include "Main/MainWindow/MainWindow.h"
#include "Base/Names/UserManager.h"
#include "Main/Application/Application.h"
#include "Main/BrickletBrowser/BrickletsTableModel.h"
#include "Main/ResultBrowser/ExpResultsTableModel.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include "Support/BenchApplication.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchMainWindow);

namespace {

using Clock = std::chrono::steady_clock;

Bench::Sandbox sandbox("BenchMainWindow");

// The program's application object, made once and left to the end of the process.
Main::Application& application()
{
    return Bench::mainApplication("BenchMainWindow");
}

int brickletCount()
{
    return Bench::isQuick() ? 1000 : 100000;
}

const std::string& folder()
{
    static const std::string made = Bench::makeCurveFolder(sandbox.root, brickletCount());
    return made;
}

// A recording shaped like a day's work: every bricklet in a data file, chains of 100.
struct ManyChains {
    std::string folder;
    int bricklets;
    int chains;
};

const ManyChains& manyChains()
{
    static const ManyChains made = [] {
        const int chains = Bench::isQuick() ? 20 : 200;
        const std::string path = sandbox.root + "/many-chains";
        std::vector<std::string> arguments{"--kinds", "images,spectra,curves", "--bricklets", "100", "--points", "16"};
        arguments.insert(arguments.end(), {"--interims", "0", "--data-files", "on", "--markers", "off"});
        arguments.insert(arguments.end(),
                         {"--chains", std::to_string(chains), "--manifest", sandbox.root + "/many-chains.txt", path});
        if (!Bench::runSiblingProgram("sampledata", arguments)) {
            std::abort();
        }
        return ManyChains{path, chains * 100, chains};
    }();
    return made;
}

Store::LoadManager& loads()
{
    return Store::LoadManager::getInstance();
}

int storedBricklets()
{
    return loads().getExperimentResults().getBrickletCount(nullptr);
}

// The GUI thread's processor time so far: on a loaded machine a pause of the timer below may be a
// wait for a processor, which this does not count.
Clock::duration threadTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The longest pause of a 5 ms timer of the GUI thread while the loop runs, and the most processor
// time the GUI thread spent between two of its ticks (the longest step that kept it from its loop).
class LoopGapProbe {
public:
    LoopGapProbe()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            const auto worked = threadTime();
            m_longest = std::max(m_longest, now - m_last);
            m_longestWork = std::max(m_longestWork, worked - m_lastWork);
            m_last = now;
            m_lastWork = worked;
        });
        m_last = Clock::now();
        m_lastWork = threadTime();
        m_timer.start();
    }
    double longestMilliseconds() const { return std::chrono::duration<double, std::milli>(m_longest).count(); }
    double longestWorkMilliseconds() const { return std::chrono::duration<double, std::milli>(m_longestWork).count(); }

private:
    QTimer m_timer;
    Clock::time_point m_last;
    Clock::duration m_longest{};
    Clock::duration m_lastWork{};
    Clock::duration m_longestWork{};
};

// Queues the folder on the application and serves the GUI thread until everything is idle, the
// store holds the bricklets and done() holds; the seconds it took.
double loadThroughApplication(const std::string& path, int bricklets, const std::function<bool()>& done)
{
    Main::Application& app = application();
    const auto start = Clock::now();
    if (!app.queueFolder(QString::fromStdString(path))) {
        std::abort();
    }
    while (!(app.isIdle() && app.getLoadState() == 2 && storedBricklets() == bricklets && done())) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void clearStore(const std::function<bool()>& done = [] { return true; })
{
    loads().cancelLoad();
    loads().getExperimentResults().clear();
    while (!(application().isIdle() && done())) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The counters of a load: its mean seconds (and its ratio to the floor's when one is given), the
// longest gap of the loop and the GUI thread's longest step; returns the mean.
double report(benchmark::State& state, double seconds, double floor, double gap, double work, int bricklets)
{
    const double mean = seconds / static_cast<double>(state.iterations());
    state.counters["seconds"] = mean;
    if (floor >= 0) {
        state.counters["ratio_to_floor"] = floor > 0 ? mean / floor : 0;
    }
    state.counters["longest_gap_ms"] = gap;
    state.counters["longest_step_cpu_ms"] = work;
    state.counters["bricklets"] = bricklets;
    return mean;
}

// A floor: the folder loaded through the application without a window; what the machine's load alone
// makes of the gaps the window's loads report.
double measureFloor(benchmark::State& state, const std::string& path, int bricklets)
{
    application();
    double seconds = 0;
    double gap = 0;
    double work = 0;
    for (auto _ : state) {
        LoopGapProbe probe;
        seconds += loadThroughApplication(path, bricklets, [] { return true; });
        gap = std::max(gap, probe.longestMilliseconds());
        work = std::max(work, probe.longestWorkMilliseconds());
        state.PauseTiming();
        clearStore();
        state.ResumeTiming();
    }
    return report(state, seconds, -1, gap, work, bricklets);
}

double floorSeconds = 0;

void BM_LoadFloor(benchmark::State& state)
{
    floorSeconds = measureFloor(state, folder(), brickletCount());
}

void BM_WindowLoad(benchmark::State& state)
{
    application();
    folder();
    double seconds = 0;
    double gap = 0;
    double work = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Main::MainWindow window;
        window.show();
        QApplication::processEvents();
        state.ResumeTiming();
        LoopGapProbe probe;
        seconds += loadThroughApplication(folder(), brickletCount(), [&] {
            return window.getExpResultsModel()->rowCount() == 10 &&
                window.getBrickletsModel()->rowCount() == brickletCount();
        });
        gap = std::max(gap, probe.longestMilliseconds());
        work = std::max(work, probe.longestWorkMilliseconds());
        state.PauseTiming();
        clearStore([&] { return window.getBrickletsModel()->rowCount() == 0; });
        state.ResumeTiming();
    }
    report(state, seconds, floorSeconds, gap, work, brickletCount());
}

double manyChainsFloorSeconds = 0;

void BM_LoadFloorManyChains(benchmark::State& state)
{
    manyChainsFloorSeconds = measureFloor(state, manyChains().folder, manyChains().bricklets);
}

// As the program loads a folder of its command line: the load is queued before the window is made,
// so that the store's events, the progress of its chains and the thumbnails of the first rows in
// view wait for the GUI thread while it builds and shows the window.
void BM_WindowLoadManyChains(benchmark::State& state)
{
    Main::Application& app = application();
    const ManyChains& recording = manyChains();
    double seconds = 0;
    double gap = 0;
    double work = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!app.queueFolder(QString::fromStdString(recording.folder))) {
            std::abort();
        }
        Main::MainWindow window;
        window.show();
        LoopGapProbe probe;
        while (!(app.isIdle() && app.getLoadState() == 2 && storedBricklets() == recording.bricklets &&
                 window.getExpResultsModel()->rowCount() == recording.chains &&
                 window.getBrickletsModel()->rowCount() == recording.bricklets)) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        // The thumbnails of the rows in view come after the rows.
        const auto settled = Clock::now() + std::chrono::milliseconds(500);
        while (Clock::now() < settled) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        gap = std::max(gap, probe.longestMilliseconds());
        work = std::max(work, probe.longestWorkMilliseconds());
        state.PauseTiming();
        clearStore([&] { return window.getBrickletsModel()->rowCount() == 0; });
        state.ResumeTiming();
    }
    report(state, seconds, manyChainsFloorSeconds, gap, work, recording.bricklets);
}

// The floors first, so that the window's loads report their ratios to them.
BENCHMARK(BM_LoadFloor)->Unit(benchmark::kMillisecond)->Iterations(Bench::isQuick() ? 1 : 3);
BENCHMARK(BM_WindowLoad)->Unit(benchmark::kMillisecond)->Iterations(Bench::isQuick() ? 1 : 3);
BENCHMARK(BM_LoadFloorManyChains)->Unit(benchmark::kMillisecond)->Iterations(Bench::isQuick() ? 1 : 3);
BENCHMARK(BM_WindowLoadManyChains)->Unit(benchmark::kMillisecond)->Iterations(Bench::isQuick() ? 1 : 3);

}  // namespace
