// The filter control, measured against floors taken in the same run.
//
// "OptionRefresh": a folder of 1,000 result sets loaded while the filter control is shown. Reported
// are the total time spent in the control's refresh of its offered values, its longest single run
// (goal under 50 ms) and the load's wall-clock time against the floor of the same load without the
// control (goal within 1.2 times).
//
// "CommentTyping": eight characters typed into a Comment row with 100,000 bricklets loaded; after
// each keystroke a receiver of the control's queued filterChanged matches every bricklet with
// BrickletDescriptor::matches, as the bricklet views' filter does. Reported is the time from each
// keystroke until that receiver has settled, against the floor of matching the same descriptors
// alone (goal within 3 times), and the longest gap a 5 ms timer of the GUI thread saw (goal under
// 50 ms).
#include "Main/Filters/FilterControl.h"
#include "Main/Filters/FilterGroups.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchFilterControl);

namespace {

using Clock = std::chrono::steady_clock;

Bench::Sandbox sandbox("BenchFilterControl");

bool quick()
{
    return std::getenv("KESTRELLE_BENCH_QUICK") != nullptr;
}

QApplication& application()
{
    static int argc = 1;
    static char name[] = "BenchFilterControl";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

std::string makeFolder(const std::string& name, int chains, int bricklets)
{
    const std::string path = sandbox.root + "/" + name;
    if (!Bench::runSiblingProgram("sampledata",
                                  {"--chains", std::to_string(chains), "--kinds", "curves", "--bricklets",
                                   std::to_string(bricklets), "--markers", "off", "--manifest", path + ".manifest",
                                   path})) {
        return std::string();
    }
    return path;
}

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

// Times every refresh of the offered values.
class TimedFilterControl : public Main::FilterControl {
public:
    TimedFilterControl() : Main::FilterControl(nullptr) { }
    void onFilterOptionsChanged() override
    {
        const auto start = Clock::now();
        Main::FilterControl::onFilterOptionsChanged();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        total += seconds;
        longest = std::max(longest, seconds);
        ++count;
    }
    double total = 0;
    double longest = 0;
    int count = 0;
};

// Loads the folder with the GUI thread serving events; the load's seconds, or -1.
double load(const std::string& folder)
{
    Store::LoadManager& loads = Store::LoadManager::getInstance();
    const auto start = Clock::now();
    loads.startLoadDirectory(Base::String(folder, false), false);
    const auto begun = Clock::now() + std::chrono::milliseconds(50);
    serveUntil([&begun] { return Clock::now() > begun; });
    if (!serveUntil([&loads] { return !loads.isLoading(); })) {
        return -1;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // What the bridge queued at the end is delivered before the next measurement.
    QApplication::processEvents();
    return seconds;
}

void clearStore()
{
    Store::LoadManager::getInstance().cancelLoad();
    Store::LoadManager::getInstance().getExperimentResults().clear();
    QApplication::processEvents();
}

const std::string& refreshFolder()
{
    static const std::string folder = makeFolder("sets", quick() ? 100 : 1000, 1);
    return folder;
}

double floorLoadSeconds = 0;

void OptionRefresh_Floor(benchmark::State& state)
{
    application();
    if (refreshFolder().empty()) {
        state.SkipWithError("no sample folder");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        clearStore();
        const double run = load(refreshFolder());
        if (run < 0) {
            state.SkipWithError("the folder did not load");
            return;
        }
        seconds += run;
    }
    floorLoadSeconds = seconds / static_cast<double>(state.iterations());
    state.counters["load_ms"] = floorLoadSeconds * 1e3;
    clearStore();
}

void OptionRefresh(benchmark::State& state)
{
    application();
    if (refreshFolder().empty()) {
        state.SkipWithError("no sample folder");
        return;
    }
    double seconds = 0;
    double total = 0;
    double longest = 0;
    int count = 0;
    for (auto _ : state) {
        clearStore();
        auto control = std::make_unique<TimedFilterControl>();
        Store::FilterDescriptor descriptor;
        control->setFilterDescriptor(&descriptor);
        control->resize(600, 800);
        control->show();
        QApplication::processEvents();
        control->total = 0;
        control->longest = 0;
        control->count = 0;
        const double run = load(refreshFolder());
        if (run < 0) {
            state.SkipWithError("the folder did not load");
            return;
        }
        seconds += run;
        total += control->total;
        longest = std::max(longest, control->longest);
        count += control->count;
    }
    const double perLoad = seconds / static_cast<double>(state.iterations());
    state.counters["load_ms"] = perLoad * 1e3;
    state.counters["ratio_to_floor"] = floorLoadSeconds > 0 ? perLoad / floorLoadSeconds : 0;
    state.counters["refresh_total_ms"] = total * 1e3 / static_cast<double>(state.iterations());
    state.counters["refresh_longest_ms"] = longest * 1e3;
    state.counters["refreshes"] = static_cast<double>(count) / static_cast<double>(state.iterations());
    clearStore();
}

BENCHMARK(OptionRefresh_Floor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OptionRefresh)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Typing into a Comment row ----

const char* const typed = "Tip 4 Au";

std::vector<const Store::BrickletDescriptor*>& loadedBricklets()
{
    static std::vector<const Store::BrickletDescriptor*> bricklets = [] {
        std::vector<const Store::BrickletDescriptor*> all;
        const std::string folder = makeFolder("bricklets", 1, quick() ? 1000 : 100000);
        if (folder.empty() || load(folder) < 0) {
            return all;
        }
        Store::ExpResultManager& results = Store::LoadManager::getInstance().getExperimentResults();
        void* context = nullptr;
        Store::BrickletDescriptor* bricklet = nullptr;
        for (bool more = results.findFirstBricklet(&context, nullptr, &bricklet); more && bricklet != nullptr;
             more = results.findNextBricklet(context, &bricklet)) {
            all.push_back(bricklet);
        }
        results.findCloseBricklet(&context);
        return all;
    }();
    return bricklets;
}

int matchAll(const Store::FilterDescriptor& descriptor)
{
    int matched = 0;
    for (const Store::BrickletDescriptor* bricklet : loadedBricklets()) {
        matched += bricklet->matches(descriptor) ? 1 : 0;
    }
    return matched;
}

double floorSecondsPerKey = 0;

void CommentTyping_Floor(benchmark::State& state)
{
    application();
    clearStore();
    if (loadedBricklets().empty()) {
        state.SkipWithError("no bricklets");
        return;
    }
    double seconds = 0;
    int keys = 0;
    for (auto _ : state) {
        Store::FilterDescriptor descriptor;
        descriptor.getCommentFilterItems().setActive(true);
        for (int length = 1; typed[length - 1] != '\0'; ++length) {
            Store::FilterItemString item;
            item.setValue(Base::String(std::string(typed, static_cast<size_t>(length)), false));
            descriptor.getCommentFilterItems().setItemList({item});
            const auto start = Clock::now();
            benchmark::DoNotOptimize(matchAll(descriptor));
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
            ++keys;
        }
    }
    floorSecondsPerKey = seconds / std::max(keys, 1);
    state.counters["ms_per_key"] = floorSecondsPerKey * 1e3;
    state.counters["bricklets"] = static_cast<double>(loadedBricklets().size());
}

void CommentTyping(benchmark::State& state)
{
    application();
    if (loadedBricklets().empty()) {
        state.SkipWithError("no bricklets");
        return;
    }
    double seconds = 0;
    int keys = 0;
    qint64 longestGap = 0;
    for (auto _ : state) {
        Main::FilterControl control(nullptr);
        Store::FilterDescriptor descriptor;
        control.setFilterDescriptor(&descriptor);
        control.resize(600, 800);
        control.show();
        control.getCheckBox(7)->click();
        QApplication::processEvents();
        QLineEdit* edit = control.getGroup(7)->getFilterItemControls().at(0)->findChild<QLineEdit*>();
        edit->setFocus();
        // The views' filter: queued, as the main window connects it.
        int settled = 0;
        QObject receiver;
        QObject::connect(
            &control, &Main::FilterControl::filterChanged, &receiver,
            [&settled](const Store::FilterDescriptor* filter) {
                benchmark::DoNotOptimize(matchAll(*filter));
                ++settled;
            },
            Qt::QueuedConnection);
        GapWatch gaps;
        for (const char* key = typed; *key != '\0'; ++key) {
            const int before = settled;
            const auto start = Clock::now();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QLatin1Char(*key)));
            QApplication::sendEvent(edit, &press);
            serveUntil([&settled, before] { return settled > before; });
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
            ++keys;
            // The user's pace: the GUI thread serves its timer between two keys.
            const auto pause = Clock::now() + std::chrono::milliseconds(20);
            serveUntil([&pause] { return Clock::now() > pause; });
        }
        longestGap = std::max(longestGap, gaps.getLongest());
    }
    const double perKey = seconds / std::max(keys, 1);
    state.counters["ms_per_key"] = perKey * 1e3;
    state.counters["ratio_to_floor"] = floorSecondsPerKey > 0 ? perKey / floorSecondsPerKey : 0;
    state.counters["longest_gui_gap_ms"] = static_cast<double>(longestGap);
}

BENCHMARK(CommentTyping_Floor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CommentTyping)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
