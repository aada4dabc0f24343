// The bricklet browser fed by the store, measured against floors taken in the same run.
//
// "Feed": a sample-data folder of 1,000, 10,000 or 100,000 curve bricklets (ten chains) loaded while
// the bricklet table model, the bricklet proxy (two sort keys, an active channel filter) and both
// bricklet views are shown offscreen, until the last row is shown. Reported: microseconds per
// bricklet (goal: at 100,000 within 2 times that at 1,000, so nothing grows with the square of the
// count), the ratio to "FeedFloor", the same load without GUI listeners beside a counting one (goal:
// within 1.5 times), the longest gap of a 5 ms timer of the GUI thread during the load (goal: under
// 50 ms; with the most processor time the GUI thread spent between two ticks, since on a loaded
// machine a gap may be a wait for a processor) and the thumbnails requested (goal: those of the rows
// the views paint, not one per row).
//
// "Remove": the loaded folder removed from the store on the GUI thread while model, proxy and views
// follow it: microseconds per bricklet (goal: at 100,000 within 2 times that at 1,000).
#include "Main/BrickletBrowser/BrickletsListView.h"
#include "Main/BrickletBrowser/BrickletsSortFilterProxyModel.h"
#include "Main/BrickletBrowser/BrickletsTableModel.h"
#include "Main/BrickletBrowser/BrickletsTableView.h"
#include "Main/Bridge/ExpResultsListener.h"
#include "Main/Views/LinkItemSelectionModel.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>

KESTRELLE_BENCH_VERSION_RECORD(BenchBrickletBrowser);

namespace {

using Clock = std::chrono::steady_clock;

Bench::Sandbox sandbox("BenchBrickletBrowser");

QApplication& application()
{
    static int argc = 1;
    static char name[] = "BenchBrickletBrowser";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Bench::setUpLogging();
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The folder of the given number of bricklets, written once.
std::string folderOf(int bricklets)
{
    static std::map<int, std::string> folders;
    auto found = folders.find(bricklets);
    if (found != folders.end()) {
        return found->second;
    }
    const std::string folder = sandbox.root + "/curves" + std::to_string(bricklets);
    if (!Bench::runSiblingProgram("sampledata",
                                  {"--kinds", "curves", "--chains", "10", "--bricklets", std::to_string(bricklets / 10),
                                   "--points", "16", "--interims", "0", "--data-files", "off", "--markers", "off",
                                   "--manifest", sandbox.root + "/manifest.txt", folder})) {
        std::abort();
    }
    folders[bricklets] = folder;
    return folder;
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
class GapProbe {
public:
    GapProbe()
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

// The model, counting the rows whose thumbnail a view asked for.
class CountingModel : public Main::BrickletsTableModel {
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DecorationRole && index.column() == 0) {
            thumbnailRows.insert(index.row());
        }
        return BrickletsTableModel::data(index, role);
    }
    mutable std::set<int> thumbnailRows;
};

// Counts what reaches the GUI thread: the floor's only listener.
class CountingListener : public Main::ExpResultsListenerImpl {
public:
    void onExpResultBrickletAdded(const Store::BrickletDescriptor&) override { ++added; }
    int added = 0;
};

// The browser as the main window sets it up, shown offscreen.
struct Browser {
    Browser()
    {
        proxy.setSourceModel(&model);
        proxy.sortBy({SortKey(Main::BrickletsTableModel::Id_ChannelName, Qt::AscendingOrder),
                      SortKey(Main::BrickletsTableModel::Id_SequenceNumber, Qt::DescendingOrder)});
        Store::FilterItemString channel;
        channel.setValue(L"Fz");
        filter.getChannelFilterItems().setActive(true);
        filter.getChannelFilterItems().addItem(channel);
        proxy.onFilterChanged(&filter);
        table.setModel(&proxy);
        table.setSelectionModel(&linked);
        list.setModel(&proxy);
        list.setSelectionModel(&linked);
        table.resize(900, 500);
        list.resize(900, 500);
        table.show();
        list.show();
    }
    ~Browser() { proxy.onFilterChanged(nullptr); }

    CountingModel model;
    Main::BrickletsSortFilterProxyModel proxy;
    Store::FilterDescriptor filter;
    QItemSelectionModel source{&model};
    Main::LinkItemSelectionModel linked{&proxy, &source};
    Main::BrickletsTableView table{nullptr, nullptr};
    Main::BrickletsListView list{nullptr, nullptr};
};

// Loads the folder, serving the GUI thread, until the store has ended and done() holds.
template <typename Done> double loadServing(const std::string& folder, const Done& done)
{
    const auto start = Clock::now();
    loads().startLoadDirectory(Base::String(folder, false), true);
    while (!(loads().getLoadState() == Store::LoadState::ls_Ready && !loads().isLoading() && done())) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void clearStore()
{
    loads().cancelLoad();
    loads().getExperimentResults().clear();
    if (Main::ExpResultsListenerPrivate* bridge = Main::ExpResultsListenerPrivate::getInstance()) {
        bridge->deliverQueued();
    }
    QApplication::processEvents();
}

std::map<int, double> floorSecondsPerBricklet;
std::map<int, double> feedSecondsPerBricklet;
std::map<int, double> removeSecondsPerBricklet;

void BM_FeedFloor(benchmark::State& state)
{
    application();
    const int count = static_cast<int>(state.range(0));
    const std::string folder = folderOf(count);
    double seconds = 0;
    for (auto _ : state) {
        CountingListener listener;
        seconds += loadServing(folder, [&] { return listener.added >= storedBricklets() && storedBricklets() > 0; });
        state.PauseTiming();
        clearStore();
        state.ResumeTiming();
    }
    floorSecondsPerBricklet[count] = seconds / static_cast<double>(state.iterations()) / count;
    state.counters["us_per_bricklet"] = floorSecondsPerBricklet[count] * 1e6;
}

void BM_Feed(benchmark::State& state)
{
    application();
    const int count = static_cast<int>(state.range(0));
    const std::string folder = folderOf(count);
    double seconds = 0;
    double gap = 0;
    double work = 0;
    size_t requested = 0;
    int rows = 0;
    for (auto _ : state) {
        Browser browser;
        GapProbe probe;
        seconds += loadServing(folder, [&] {
            if (browser.model.rowCount() < storedBricklets() || storedBricklets() == 0) {
                return false;
            }
            // The last row is shown once the views have painted (the table may hold a repaint back
            // for some milliseconds while rows arrive).
            if (!browser.table.viewport()->updatesEnabled()) {
                return false;
            }
            browser.table.viewport()->repaint();
            browser.list.viewport()->repaint();
            return true;
        });
        gap = std::max(gap, probe.longestMilliseconds());
        work = std::max(work, probe.longestWorkMilliseconds());
        requested = browser.model.thumbnailRows.size();
        rows = browser.model.rowCount();
        state.PauseTiming();
        clearStore();
        state.ResumeTiming();
    }
    feedSecondsPerBricklet[count] = seconds / static_cast<double>(state.iterations()) / count;
    state.counters["us_per_bricklet"] = feedSecondsPerBricklet[count] * 1e6;
    state.counters["ratio_to_floor"] =
        floorSecondsPerBricklet[count] > 0 ? feedSecondsPerBricklet[count] / floorSecondsPerBricklet[count] : 0;
    state.counters["ratio_to_1k"] =
        feedSecondsPerBricklet[1000] > 0 ? feedSecondsPerBricklet[count] / feedSecondsPerBricklet[1000] : 0;
    state.counters["longest_gap_ms"] = gap;
    state.counters["longest_step_cpu_ms"] = work;
    state.counters["thumbnails_requested"] = static_cast<double>(requested);
    state.counters["rows"] = rows;
}

void BM_Remove(benchmark::State& state)
{
    application();
    const int count = static_cast<int>(state.range(0));
    const std::string folder = folderOf(count);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Browser browser;
        loadServing(folder, [&] { return browser.model.rowCount() >= storedBricklets() && storedBricklets() > 0; });
        state.ResumeTiming();
        const auto start = Clock::now();
        loads().getExperimentResults().clear();
        if (Main::ExpResultsListenerPrivate* bridge = Main::ExpResultsListenerPrivate::getInstance()) {
            bridge->deliverQueued();
        }
        QApplication::processEvents();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    removeSecondsPerBricklet[count] = seconds / static_cast<double>(state.iterations()) / count;
    state.counters["us_per_bricklet"] = removeSecondsPerBricklet[count] * 1e6;
    state.counters["ratio_to_1k"] =
        removeSecondsPerBricklet[1000] > 0 ? removeSecondsPerBricklet[count] / removeSecondsPerBricklet[1000] : 0;
}

// The floors run first; the smallest count first, so that the larger report their ratio to it. Folders
// above KESTRELLE_BENCH_LOAD_LIMIT bricklets are left out (a quick run in CI).
const bool registered = [] {
    const char* limitText = std::getenv("KESTRELLE_BENCH_LOAD_LIMIT");
    const long limit = limitText != nullptr ? std::strtol(limitText, nullptr, 10) : 100000;
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"BM_FeedFloor", BM_FeedFloor}, {"BM_Feed", BM_Feed}, {"BM_Remove", BM_Remove}};
    for (const auto& [name, function] : benchmarks) {
        for (long count : {1000L, 10000L, 100000L}) {
            if (count <= limit) {
                benchmark::RegisterBenchmark(name, function)->Arg(count)->Unit(benchmark::kMillisecond)->Iterations(1);
            }
        }
    }
    return true;
}();

}  // namespace
