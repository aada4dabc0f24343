// Value::factory runs for every parameter of every result file while folders load; these
// benchmarks set it against the least work that reading the same texts can take.
#include "Base/Values/Tableset.h"
#include "Base/Values/VTableset.h"
#include "Base/Values/Value.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

namespace {

// All fit a 32-bit int, 2147483647 being its largest value, so the baseline's int conversion does
// not overflow.
const std::vector<std::wstring> integerTexts = {L"0",      L"42",     L"-17", L"2147483647",
                                                L"123456", L"-99999", L"7",   L"1000"};
// std::from_chars takes no plus sign in front of a number; the one in 1e+20 belongs to the
// exponent and is read.
const std::vector<std::wstring> doubleTexts = {L"0.1",   L"2.5", L"-1.25e-3", L"3.14159265358979311600",
                                               L"1e+20", L"100", L"0.0001",   L"-273.15"};
const std::vector<std::wstring> stringTexts = {
    L"Sample A", L"",          L"Tip bias voltage", L"Mode: constant current",
    L"x",        L"Z-Scanner", L"Raster time",      L"Comment with a longer text in it"};
const std::vector<std::wstring> tablesetTexts = {L"([0,100,5])", L"([0,10,1][20,30,2])([5,6,1])", L"([-50,50,1])",
                                                 L"([1,1000,1][1000,1,-1])"};

std::vector<std::string> narrow(const std::vector<std::wstring>& texts)
{
    std::vector<std::string> result;
    for (const std::wstring& text : texts) {
        // Converts each wide character to one char, which keeps the text intact only for plain
        // ASCII such as these lists hold.
        result.emplace_back(text.begin(), text.end());
    }
    return result;
}

// The factory sees wide texts; the baseline gets the same texts already narrowed, as
// std::from_chars needs them.
void factoryRun(benchmark::State& state, const wchar_t* type, const std::vector<std::wstring>& texts)
{
    // Converted ahead of the loop, so building the Base::String inputs is not part of the measured
    // time.
    std::vector<Base::String> wide(texts.begin(), texts.end());
    const Base::String typeName(type);
    size_t i = 0;
    for (auto _ : state) {
        // The value is destroyed at the end of each pass, so its release is timed along with its
        // creation.
        std::unique_ptr<Base::Value> value = Base::Value::factory(typeName, wide[i]);
        benchmark::DoNotOptimize(value.get());
        // Walks the texts in a circle, giving each nearly the same share of the passes. An empty
        // list would make this a division by zero.
        i = (i + 1) % wide.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FactoryInteger(benchmark::State& state)
{
    factoryRun(state, L"Integer", integerTexts);
}

void BM_FromCharsInteger(benchmark::State& state)
{
    const std::vector<std::string> texts = narrow(integerTexts);
    size_t i = 0;
    for (auto _ : state) {
        int value = 0;
        // The result is not checked: every text in the list is a complete number. On a failure
        // value would keep its 0.
        std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), value);
        benchmark::DoNotOptimize(value);
        i = (i + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FactoryDouble(benchmark::State& state)
{
    factoryRun(state, L"Double", doubleTexts);
}

void BM_FromCharsDouble(benchmark::State& state)
{
    const std::vector<std::string> texts = narrow(doubleTexts);
    size_t i = 0;
    for (auto _ : state) {
        double value = 0;
        std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), value);
        benchmark::DoNotOptimize(value);
        i = (i + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FactoryString(benchmark::State& state)
{
    factoryRun(state, L"String", stringTexts);
}

void BM_WStringString(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state) {
        // Copies straight from the shared list. The cost depends on length, as short texts may fit
        // inside the string object while longer ones need an allocation.
        std::wstring copy(stringTexts[i]);
        benchmark::DoNotOptimize(copy.data());
        i = (i + 1) % stringTexts.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// Tablesets are not made by the factory; they are read into a tableset value.
void BM_ReadTableset(benchmark::State& state)
{
    std::vector<Base::String> wide(tablesetTexts.begin(), tablesetTexts.end());
    size_t i = 0;
    for (auto _ : state) {
        // The braces matter: with parentheses this would declare a function. A fresh value per
        // pass means its construction and destruction are timed as well.
        Base::VTableset value{Base::Tableset()};
        value.setValue(wide[i]);
        benchmark::DoNotOptimize(&value);
        i = (i + 1) % wide.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// The least a tableset text takes: copying it and converting each of its numbers.
void BM_FromCharsTableset(benchmark::State& state)
{
    const std::vector<std::string> texts = narrow(tablesetTexts);
    size_t i = 0;
    for (auto _ : state) {
        std::wstring copy(tablesetTexts[i]);
        benchmark::DoNotOptimize(copy.data());
        const std::string& text = texts[i];
        int sum = 0;
        // Tries a number at p and steps one character on if there is none. "([0,100,5])" fails at
        // 0 and 1, reads 0 at 2, 100 at 4 and 5 at 8, and ends at 11 with a sum of 105.
        for (size_t p = 0; p < text.size();) {
            // Reset for each attempt, so a bracket or comma adds 0 to the sum.
            int value = 0;
            const auto result = std::from_chars(text.data() + p, text.data() + text.size(), value);
            sum += value;
            // A successful read consumes at least one character and a failed one moves by 1, so
            // the loop always ends.
            p = result.ec == std::errc() ? static_cast<size_t>(result.ptr - text.data()) : p + 1;
        }
        benchmark::DoNotOptimize(sum);
        // The same index serves tablesetTexts and texts, which works because narrow keeps order
        // and length.
        i = (i + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_FactoryInteger);
BENCHMARK(BM_FromCharsInteger);
BENCHMARK(BM_FactoryDouble);
BENCHMARK(BM_FromCharsDouble);
BENCHMARK(BM_FactoryString);
BENCHMARK(BM_WStringString);
BENCHMARK(BM_ReadTableset);
BENCHMARK(BM_FromCharsTableset);
