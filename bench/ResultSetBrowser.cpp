// The result-set browser's machinery, measured against floors taken in the same run.
//
// "FourKeySort": the multi-column sort proxy ordering 100,000 rows of a four-column table by four
// keys (ties on the leading keys are common), against the floor of one std::stable_sort of the same
// rows calling the proxy's per-column comparison key by key. Goal: within 3 times the floor;
// reported are the milliseconds per sort and the ratio to the floor.
#include "Main/Views/MultiSortFilterProxyModel.h"

#include <benchmark/benchmark.h>

#include <QStandardItemModel>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// ---- Four-key sort ----

using SortClock = std::chrono::steady_clock;

constexpr int sortRows = 100000;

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
    static const SortKeyList keys{{0, Qt::AscendingOrder}, {2, Qt::DescendingOrder}, {1, Qt::AscendingOrder},
                                  {3, Qt::DescendingOrder}};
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
BENCHMARK(BM_FourKeySort_Floor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FourKeySort_Proxy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
