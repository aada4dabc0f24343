// Preferred-unit texts per second for a parameter table's worth of values, against the plain
// printf-style formatting of the same values with their key appended.
#include "Base/Units/UnitManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Cell {
    double value;
    const wchar_t* key;
};

// Both table benchmarks draw on these 16 cells, so their rates compare directly; a cell added here
// changes both.
const std::vector<Cell>& tableCells()
{
    static const std::vector<Cell> cells = {
        {0.0015, L"m"}, {2500, L"nm"}, {-0.0015, L"m"}, {0, L"m"},       {123.456789, L"V"}, {999.9999, L"mV"},
        {5e-12, L"A"},  {0.5, L"N/m"}, {0.75, L"W"},    {2e12, L"Hz"},   {0.0001, L"s"},     {1234567, L"K"},
        {5e-5, L"K"},   {7, L"foo"},   {3, L"a.u."},    {1486.6, L"eV"},
    };
    return cells;
}

// The manager and the key strings are obtained before the loop, so only producing the texts is
// timed.
void BM_PreferredQuantityString(benchmark::State& state)
{
    const Base::UnitManager& manager = Base::UnitManager::getInstance();
    std::vector<Base::String> keys;
    for (const Cell& cell : tableCells()) {
        keys.emplace_back(cell.key);
    }
    for (auto _ : state) {
        for (size_t i = 0; i < keys.size(); ++i) {
            Base::String text = manager.getPreferredQuantityString(tableCells()[i].value, keys[i], true);
            benchmark::DoNotOptimize(text);
        }
    }
    // Counts texts, not passes over the table: each iteration yields 16.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_PreferredQuantityString);

void BM_PreferredValueStringInt(benchmark::State& state)
{
    const Base::UnitManager& manager = Base::UnitManager::getInstance();
    const Base::String key(L"mV");
    int value = 0;
    for (auto _ : state) {
        // The mask cycles the number through 0 to 65535, so successive calls format different
        // values.
        Base::String text = manager.getPreferredValueString(value++ & 0xFFFF, key);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferredValueStringInt);

// The floor: "%.6g" plus a blank and the key, widened into a wide string.
void BM_SnprintfWithSymbol(benchmark::State& state)
{
    // Keys are widened beforehand here as well, to match the preparation of the measured side.
    std::vector<std::wstring> keys;
    for (const Cell& cell : tableCells()) {
        keys.emplace_back(cell.key);
    }
    for (auto _ : state) {
        for (size_t i = 0; i < keys.size(); ++i) {
            char buffer[32];
            // Six significant digits turn 123.456789 into "123.457" and 1234567 into
            // "1.23457e+06"; even with sign and a three-digit exponent the text fits the buffer,
            // so length is the number of characters really stored.
            const int length = std::snprintf(buffer, sizeof(buffer), "%.6g", tableCells()[i].value);
            // Widens character by character, which is enough for the plain ASCII that this format
            // gives.
            std::wstring text(buffer, buffer + length);
            text += L' ';
            text += keys[i];
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_SnprintfWithSymbol);

}  // namespace
