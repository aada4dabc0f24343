// The result-set browser's machinery, measured against floors taken in the same run.
//
// "FourKeySort": the multi-column sort proxy ordering 100,000 rows of a four-column table by four
// keys (ties on the leading keys are common), against the floor of one std::stable_sort of the same
// rows calling the proxy's per-column comparison key by key. Goal: within 3 times the floor;
// reported are the milliseconds per sort and the ratio to the floor.
//
// "BridgeEvents": 100,000 non-blocking result-store events sent from a loader thread through the
// result-store event bridge to three GUI listeners, against the floor of the same events posted as
// plain queued calls (one queued call per event, as a queued signal makes); meanwhile a 5 ms timer of
// the GUI thread measures the longest gap the delivery leaves it. Goals: within 2 times the floor's
// time, gaps under 50 ms. "BridgeBlockingRoundTrip": a loader thread's announcement of removal, from
// its notification to its return once the GUI thread has handled it.
#include "Main/Bridge/ExpResultsListener.h"
#include "Main/Views/MultiSortFilterProxyModel.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchResultSetBrowser);

namespace {

// ---- Four-key sort ----

using SortClock = std::chrono::steady_clock;

constexpr int sortRows = 100000;
// Runs of each benchmark; one in a quick run.
const int repeats = Bench::isQuick() ? 1 : 5;

// Exposes the comparison of one column, so that the floor compares exactly as the proxy does.
class BenchSortProxy : public Main::MultiSortFilterProxyModel {
public:
    bool compareInColumn(const QModelIndex& left, const QModelIndex& right) const
    {
        return lessThanInColumn(left, right);
    }
};

// Four columns: a kind of 10 values, a count of 100 values, a name of 1,000 texts and a measure.
QStandardItemModel& sortTable()
{
    static std::unique_ptr<QStandardItemModel> table = [] {
        auto model = std::make_unique<QStandardItemModel>(sortRows, 4);
        unsigned state = 12345;
        const auto next = [&state] {
            state = state * 1103515245u + 12345u;
            return (state >> 8) & 0xFFFFFF;
        };
        for (int row = 0; row < sortRows; ++row) {
            model->setData(model->index(row, 0), int(next() % 10));
            model->setData(model->index(row, 1), int(next() % 100));
            model->setData(model->index(row, 2), QStringLiteral("Name %1").arg(next() % 1000));
            model->setData(model->index(row, 3), double(next() % 100000) / 7.0);
        }
        return model;
    }();
    return *table;
}

const SortKeyList& fourKeys()
{
    static const SortKeyList keys{
        {0, Qt::AscendingOrder}, {2, Qt::DescendingOrder}, {1, Qt::AscendingOrder}, {3, Qt::DescendingOrder}};
    return keys;
}

double floorSecondsPerSort = 0;

void BM_FourKeySort_Floor(benchmark::State& state)
{
    QStandardItemModel& table = sortTable();
    BenchSortProxy proxy;
    proxy.setSourceModel(&table);
    const SortKeyList& keys = fourKeys();
    std::vector<int> rows(sortRows);
    double seconds = 0;
    for (auto _ : state) {
        std::iota(rows.begin(), rows.end(), 0);
        const auto start = SortClock::now();
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            for (const SortKey& key : keys) {
                const QModelIndex left = table.index(a, key.column);
                const QModelIndex right = table.index(b, key.column);
                const bool ascending = key.order == Qt::AscendingOrder;
                if (proxy.compareInColumn(left, right)) {
                    return ascending;
                }
                if (proxy.compareInColumn(right, left)) {
                    return !ascending;
                }
            }
            return false;
        });
        seconds += std::chrono::duration<double>(SortClock::now() - start).count();
        benchmark::DoNotOptimize(rows.data());
    }
    floorSecondsPerSort = seconds / static_cast<double>(state.iterations());
    state.counters["ms_per_sort"] = floorSecondsPerSort * 1e3;
}

void BM_FourKeySort_Proxy(benchmark::State& state)
{
    QStandardItemModel& table = sortTable();
    Main::MultiSortFilterProxyModel proxy;
    proxy.setSourceModel(&table);
    proxy.setDynamicSortFilter(true);
    double seconds = 0;
    for (auto _ : state) {
        proxy.sortBy(SortKeyList());
        proxy.rowCount();
        const auto start = SortClock::now();
        proxy.sortBy(fourKeys());
        seconds += std::chrono::duration<double>(SortClock::now() - start).count();
        benchmark::DoNotOptimize(proxy.index(0, 0));
    }
    const double perSort = seconds / static_cast<double>(state.iterations());
    state.counters["ms_per_sort"] = perSort * 1e3;
    state.counters["ratio_to_floor"] = floorSecondsPerSort > 0 ? perSort / floorSecondsPerSort : 0;
}

// The floor runs first: the proxy's row reports its ratio to it.
BENCHMARK(BM_FourKeySort_Floor)->Unit(benchmark::kMillisecond)->Iterations(repeats);
BENCHMARK(BM_FourKeySort_Proxy)->Unit(benchmark::kMillisecond)->Iterations(repeats);

// ---- Result-store event bridge ----

using BridgeClock = std::chrono::steady_clock;
using StoreEvent = Store::ExpResultsEvent;

constexpr int bridgeEvents = 100000;
constexpr int listenerCount = 3;

Bench::Sandbox bridgeSandbox("BenchResultSetBrowser");

QCoreApplication& eventLoopApplication()
{
    static int argc = 1;
    static char name[] = "BenchResultSetBrowser";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    return *application;
}

Store::ExpResultManager& resultSets()
{
    return Store::LoadManager::getInstance().getExperimentResults();
}

// Counts what reaches it on the GUI thread.
class CountingListener : public Main::ExpResultsListenerImpl {
public:
    void expResultsChanged(const StoreEvent& event) override
    {
        benchmark::DoNotOptimize(event.getExpResult());
        ++received;
    }
    int received = 0;
};

// The longest pause of a 5 ms timer of the GUI thread while the loop runs.
class GapProbe {
public:
    GapProbe()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto now = BridgeClock::now();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_last = BridgeClock::now();
        m_timer.start();
    }
    double longestMilliseconds() const { return std::chrono::duration<double, std::milli>(m_longest).count(); }

private:
    QTimer m_timer;
    BridgeClock::time_point m_last;
    BridgeClock::duration m_longest{};
};

// Runs the GUI thread's loop until every listener has received the events.
void serveUntilReceived(const std::vector<std::unique_ptr<CountingListener>>& listeners, int count)
{
    const auto received = [&] {
        return std::all_of(listeners.begin(), listeners.end(), [count](const auto& l) { return l->received >= count; });
    };
    while (!received()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
}

double floorSecondsPerRun = 0;

void BM_BridgeEvents_QueuedCallFloor(benchmark::State& state)
{
    eventLoopApplication();
    std::vector<std::unique_ptr<CountingListener>> listeners(listenerCount);
    for (auto& listener : listeners) {
        listener = std::make_unique<CountingListener>();
    }
    QObject receiver;
    const Store::ExpResult set(L"/bench/Floor_0001.zelb");
    double seconds = 0;
    double longestGap = 0;
    for (auto _ : state) {
        for (auto& listener : listeners) {
            listener->received = 0;
        }
        GapProbe probe;
        const auto start = BridgeClock::now();
        std::thread loader([&] {
            for (int i = 0; i < bridgeEvents; ++i) {
                const StoreEvent event(StoreEvent::ExpResultStatusChanged, &set);
                QMetaObject::invokeMethod(
                    &receiver,
                    [&listeners, event] {
                        for (auto& listener : listeners) {
                            listener->expResultsChanged(event);
                        }
                    },
                    Qt::QueuedConnection);
            }
        });
        serveUntilReceived(listeners, bridgeEvents);
        seconds += std::chrono::duration<double>(BridgeClock::now() - start).count();
        loader.join();
        longestGap = std::max(longestGap, probe.longestMilliseconds());
    }
    floorSecondsPerRun = seconds / static_cast<double>(state.iterations());
    state.counters["events_per_s"] = bridgeEvents / floorSecondsPerRun;
    state.counters["longest_gap_ms"] = longestGap;
}

void BM_BridgeEvents_Bridge(benchmark::State& state)
{
    eventLoopApplication();
    std::vector<std::unique_ptr<CountingListener>> listeners(listenerCount);
    for (auto& listener : listeners) {
        listener = std::make_unique<CountingListener>();
    }
    const Store::ExpResult set(L"/bench/Bridge_0001.zelb");
    double seconds = 0;
    double longestGap = 0;
    for (auto _ : state) {
        for (auto& listener : listeners) {
            listener->received = 0;
        }
        GapProbe probe;
        const auto start = BridgeClock::now();
        std::thread loader([&] {
            for (int i = 0; i < bridgeEvents; ++i) {
                resultSets().expResultsChanged(StoreEvent(StoreEvent::ExpResultStatusChanged, &set));
            }
        });
        serveUntilReceived(listeners, bridgeEvents);
        seconds += std::chrono::duration<double>(BridgeClock::now() - start).count();
        loader.join();
        longestGap = std::max(longestGap, probe.longestMilliseconds());
    }
    const double perRun = seconds / static_cast<double>(state.iterations());
    state.counters["events_per_s"] = bridgeEvents / perRun;
    state.counters["ratio_to_floor"] = floorSecondsPerRun > 0 ? perRun / floorSecondsPerRun : 0;
    state.counters["longest_gap_ms"] = longestGap;
}

void BM_BridgeBlockingRoundTrip(benchmark::State& state)
{
    eventLoopApplication();
    std::vector<std::unique_ptr<CountingListener>> listeners(listenerCount);
    for (auto& listener : listeners) {
        listener = std::make_unique<CountingListener>();
    }
    const Store::ExpResult set(L"/bench/Blocking_0001.zelb");
    constexpr int announcements = 200;
    double seconds = 0;
    for (auto _ : state) {
        std::atomic<int> returned{0};
        double loaderSeconds = 0;
        std::thread loader([&] {
            const auto start = BridgeClock::now();
            for (int i = 0; i < announcements; ++i) {
                resultSets().expResultsChanged(StoreEvent(StoreEvent::ExpResultBeginRemove, &set));
                ++returned;
            }
            loaderSeconds = std::chrono::duration<double>(BridgeClock::now() - start).count();
        });
        while (returned.load() < announcements) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        }
        loader.join();
        seconds += loaderSeconds;
    }
    state.counters["us_per_round_trip"] = seconds / static_cast<double>(state.iterations()) / announcements * 1e6;
}

// The floor runs first: the bridge's row reports its ratio to it.
BENCHMARK(BM_BridgeEvents_QueuedCallFloor)->Unit(benchmark::kMillisecond)->Iterations(repeats)->UseRealTime();
BENCHMARK(BM_BridgeEvents_Bridge)->Unit(benchmark::kMillisecond)->Iterations(repeats)->UseRealTime();
BENCHMARK(BM_BridgeBlockingRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(repeats)->UseRealTime();

}  // namespace
