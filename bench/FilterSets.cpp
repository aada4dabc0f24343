// Filter sets, measured against floors taken in the same run.
//
// "SetsRestore" / "SetsSave": 1,000 filter sets of all thirteen lists with three conditions each (the
// fill level has its one), read into the filter-set model from their document and written from it,
// against a plain QXmlStreamReader walk over the same document ("SetsRestore_Floor") and a
// QXmlStreamWriter pass writing the same elements and texts ("SetsSave_Floor"); goals within 3x and
// 2x ("ratio_to_floor").
//
// "ChooseSet": 100,000 curve bricklets (1,000 with KESTRELLE_BENCH_QUICK) loaded from a sample-data
// folder in the program's main window; choosing another set in the filter panel's tool bar, until the
// bricklet proxy has taken both deliveries of the new filter, against matching the same descriptors
// with BrickletDescriptor::matches alone ("ChooseSet_Floor"); goal within 3x ("ratio_to_floor"), and
// the longest gap of a 5 ms timer of the GUI thread meanwhile (goal under 50 ms, "longest_gap_ms"),
// with the longest single re-filter of the bricklet proxy ("longest_refilter_ms") to tell whether the
// proxy alone exceeds it; "first_set_ms" is the first set chosen after none; "panel_ms_per_choice" is
// the part of a choice spent before the deliveries, in the filter panel's own controls.
#include "Base/Names/UserManager.h"
#include "Main/Application/Application.h"
#include "Main/BrickletBrowser/BrickletsSortFilterProxyModel.h"
#include "Main/BrickletBrowser/BrickletsTableModel.h"
#include "Main/Filters/FilterPanel.h"
#include "Main/Filters/FilterSetsModel.h"
#include "Main/Filters/FilterSetsViews.h"
#include "Main/MainWindow/MainWindow.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// Rows run in registration order and pass results on through file-wide variables: each floor row
// stores its mean seconds in restoreFloor, saveFloor or chooseFloor, and the row after it divides
// by that value. The XML rows share one document, built once by setsDocument and cut into tokens
// by setsTokens, and count the thread's processor time. The choosing rows read the steady clock
// instead, so time spent in the event loop counts. ChooseSet_Floor also loads the sample folder,
// and ChooseSet waits for those bricklets without queueing the folder itself, so it depends on
// that row having run.
KESTRELLE_BENCH_VERSION_RECORD(BenchFilterSets);

namespace {

using Clock = std::chrono::steady_clock;

Bench::Sandbox sandbox("BenchFilterSets");

// Creates the application object on the first call and returns the same one afterwards; it is
// never deleted. Each row calls this before it touches a model or window.
Main::Application& application()
{
    // Qt holds on to argc and argv for as long as the application object lives, so these are
    // static rather than locals of the call.
    static int argc = 1;
    static char name[] = "BenchFilterSets";
    static char* argv[] = {name, nullptr};
    static Main::Application* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Bench::setUpLogging();
        // Logs in only if nobody is logged in yet, and before the application object is
        // constructed.
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"bench", L"");
        }
        return new Main::Application(argc, argv);
    }();
    return *app;
}

// Processor time of the calling thread alone: sleeping, waiting and the work of other threads do
// not show in it. Only differences between two calls mean anything.
double threadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// ---- The document of 1,000 sets ----

constexpr int setCount = 1000;

Store::FilterItemString stringCondition(int k)
{
    Store::FilterItemString item;
    item.setValue(Base::String(L"value " + std::to_wstring(k)));
    return item;
}

// Numbers the text conditions so that no two sets share one: six lists of three take 18 numbers
// from set * 100 on, so set 2 holds "value 200" to "value 217" and set 3 starts at 300. The other
// lists get default items.
Store::FilterDescriptor fullDescriptor(int set)
{
    Store::FilterDescriptor filter;
    int k = set * 100;
    for (Store::FilterItemsString* list :
         {&filter.getChannelFilterItems(), &filter.getExperimentFilterItems(), &filter.getCommentFilterItems(),
          &filter.getDataSetFilterItems(), &filter.getSampleFilterItems(), &filter.getUserFilterItems()}) {
        list->setActive(true);
        for (int c = 0; c < 3; ++c) {
            list->addItem(stringCondition(k++));
        }
    }
    filter.getSavedDateTimeFilterItems().setActive(true);
    filter.getRunCycleFilterItems().setActive(true);
    filter.getScanCycleFilterItems().setActive(true);
    filter.getRatingFilterItems().setActive(true);
    filter.getParameterFilterItems().setActive(true);
    filter.getBrickletTypeFilterItems().setActive(true);
    for (int c = 0; c < 3; ++c) {
        filter.getSavedDateTimeFilterItems().addItem(Store::FilterItemDateTime());
        filter.getRunCycleFilterItems().addItem(Store::FilterItemInt32());
        filter.getScanCycleFilterItems().addItem(Store::FilterItemInt32());
        filter.getRatingFilterItems().addItem(Store::FilterItemRating());
        filter.getParameterFilterItems().addItem(Store::FilterItemParameter());
        filter.getBrickletTypeFilterItems().addItem(Store::FilterItemEnum());
    }
    // Only switched on, with no item added, unlike the twelve lists above.
    filter.getFillLevelFilterItems().setActive(true);
    return filter;
}

// The document is what the model itself saves, so SetsSave can demand the same bytes back. It is
// built on the first call and kept for the whole process, which is why callers may hold the
// reference.
const QByteArray& setsDocument()
{
    static const QByteArray document = [] {
        Main::FilterSetsModel model;
        for (int s = 0; s < setCount; ++s) {
            const Store::FilterDescriptor filter = fullDescriptor(s);
            model.addFilterSet(&filter);
        }
        return model.saveState();
    }();
    return document;
}

// The document's elements and texts, for the writer's floor.
struct Token {
    // The kind decides how name is read: the element's name for Start, the characters for Text,
    // and empty for End, because the writer closes the innermost open element without being told
    // its name.
    enum Kind { Start, Text, End } kind;
    QString name;
    QXmlStreamAttributes attributes;
};

// Parses the document once, outside the measured time. Names and texts are copied with toString,
// as the reader's views do not outlast its next step. Token types other than start, characters and
// end are dropped, so the floor writes no XML declaration.
const std::vector<Token>& setsTokens()
{
    static const std::vector<Token> tokens = [] {
        std::vector<Token> made;
        QXmlStreamReader reader(setsDocument());
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                made.push_back({Token::Start, reader.name().toString(), reader.attributes()});
                break;
            case QXmlStreamReader::Characters: made.push_back({Token::Text, reader.text().toString(), {}}); break;
            case QXmlStreamReader::EndElement: made.push_back({Token::End, QString(), {}}); break;
            default: break;
            }
        }
        return made;
    }();
    return tokens;
}

// Mean seconds per iteration of the floor rows. They stay 0 when a floor row was filtered out, and
// the dependent row then reports a ratio of 0 instead of dividing by it.
double restoreFloor = 0;
double saveFloor = 0;

void SetsRestore_Floor(benchmark::State& state)
{
    application();
    // Fetched before the loop, so that building the document on first use is not timed.
    const QByteArray& document = setsDocument();
    double seconds = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        QXmlStreamReader reader(document);
        qint64 characters = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::Characters) {
                // Summing the text lengths, together with DoNotOptimize below, gives the walk a
                // result that the compiler may not discard.
                characters += reader.text().size();
            }
        }
        benchmark::DoNotOptimize(characters);
        seconds += threadSeconds() - start;
    }
    restoreFloor = seconds / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = restoreFloor * 1e3;
    state.counters["document_bytes"] = document.size();
}

void SetsRestore(benchmark::State& state)
{
    application();
    const QByteArray& document = setsDocument();
    double seconds = 0;
    int sets = 0;
    for (auto _ : state) {
        // Each iteration reads into a new, empty model; its construction and destruction lie
        // outside the two clock readings.
        Main::FilterSetsModel model;
        const double start = threadSeconds();
        model.restoreState(document);
        seconds += threadSeconds() - start;
        sets = model.rowCount();
    }
    const double mean = seconds / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = mean * 1e3;
    state.counters["sets"] = sets;
    // For example, a mean of 30 ms over a floor of 10 ms gives 3, just at the goal.
    state.counters["ratio_to_floor"] = restoreFloor > 0 ? mean / restoreFloor : 0;
}

void SetsSave_Floor(benchmark::State& state)
{
    application();
    const std::vector<Token>& tokens = setsTokens();
    double seconds = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        // Starts empty in each iteration, so growing the buffer is part of the floor.
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        for (const Token& token : tokens) {
            switch (token.kind) {
            case Token::Start:
                writer.writeStartElement(token.name);
                // Attributes must directly follow their start element; once text or another
                // element is written, the start tag is closed.
                writer.writeAttributes(token.attributes);
                break;
            case Token::Text: writer.writeCharacters(token.name); break;
            case Token::End: writer.writeEndElement(); break;
            }
        }
        benchmark::DoNotOptimize(bytes.size());
        seconds += threadSeconds() - start;
    }
    saveFloor = seconds / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = saveFloor * 1e3;
}

void SetsSave(benchmark::State& state)
{
    application();
    Main::FilterSetsModel model;
    // One untimed read fills the model; the loop then measures saving alone.
    model.restoreState(setsDocument());
    double seconds = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        const QByteArray bytes = model.saveState();
        seconds += threadSeconds() - start;
        // Compared after the clock has stopped. A difference ends the row with an error, and the
        // return skips the counters, so no ratio is reported for a wrong document.
        if (bytes != setsDocument()) {
            state.SkipWithError("the sets written differ from the sets read");
            return;
        }
    }
    const double mean = seconds / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = mean * 1e3;
    state.counters["ratio_to_floor"] = saveFloor > 0 ? mean / saveFloor : 0;
}

// ---- Choosing a set in the main window ----

int brickletCount()
{
    // Used both to generate the data and to recognise that loading is complete, where the counts
    // must be equal. It has to stay a multiple of the 10 chains in folder(): 105 would generate 10
    // per chain, 100 in all, and the waits would never end.
    return Bench::isQuick() ? 1000 : 100000;
}

// Generates the sample data on the first call and returns the same path later. A generator that
// fails aborts the program, since the choosing rows have nothing to measure without it.
const std::string& folder()
{
    static const std::string made = [] {
        const std::string path = sandbox.root + "/curves";
        if (!Bench::runSiblingProgram("sampledata",
                                      {"--kinds", "curves", "--chains", "10", "--bricklets",
                                       std::to_string(brickletCount() / 10), "--points", "16", "--interims", "0",
                                       "--data-files", "off", "--markers", "off", "--manifest",
                                       sandbox.root + "/manifest.txt", path})) {
            std::abort();
        }
        return path;
    }();
    return made;
}

Store::ExpResultManager& results()
{
    return Store::LoadManager::getInstance().getExperimentResults();
}

// Runs the event loop on the calling thread until the condition holds, testing it before each pass
// of at most about 5 ms. There is no timeout, so the condition must be one that the served events
// or the passing of time will bring about.
void serveUntil(const std::function<bool()>& done)
{
    while (!done()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The filter of one channel condition.
Store::FilterDescriptor channelFilter(const wchar_t* channel)
{
    Store::FilterDescriptor filter;
    Store::FilterItemString item;
    item.setValue(channel);
    filter.getChannelFilterItems().setActive(true);
    filter.getChannelFilterItems().addItem(item);
    return filter;
}

// The order matters: ChooseSet adds one set per entry and later picks them by position in the
// combo box.
const wchar_t* const channels[] = {L"Fz", L"Amp", L"Phase", L"Df(t)"};
// Two rounds over the four channels.
constexpr int choices = 8;

// Mean seconds of one matching pass over all bricklets; 0 until ChooseSet_Floor has run.
double chooseFloor = 0;

void ChooseSet_Floor(benchmark::State& state)
{
    Main::Application& app = application();
    if (!app.queueFolder(QString::fromStdString(folder()))) {
        std::abort();
    }
    // Waits for the whole load, so that the pointers collected next cover the full set and no
    // loading runs beside the measurement.
    serveUntil([&] {
        return app.isIdle() && app.getLoadState() == 2 && results().getBrickletCount(nullptr) == brickletCount();
    });
    // Collected up front, so the floor times matches() alone and not the walk through the result
    // manager.
    std::vector<const Store::BrickletDescriptor*> bricklets;
    void* context = nullptr;
    Store::BrickletDescriptor* bricklet = nullptr;
    for (bool more = results().findFirstBricklet(&context, nullptr, &bricklet); more && bricklet != nullptr;
         more = results().findNextBricklet(context, &bricklet)) {
        bricklets.push_back(bricklet);
    }
    results().findCloseBricklet(&context);
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        for (int c = 0; c < choices; ++c) {
            // Built before the clock starts; the floor holds no cost of making a filter.
            const Store::FilterDescriptor filter = channelFilter(channels[c % 4]);
            const auto start = Clock::now();
            int matched = 0;
            for (const Store::BrickletDescriptor* one : bricklets) {
                matched += one->matches(filter) ? 1 : 0;
            }
            benchmark::DoNotOptimize(matched);
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
            ++runs;
        }
    }
    // Divided by passes, not iterations: one iteration makes eight.
    chooseFloor = seconds / runs;
    state.counters["ms_per_choice"] = chooseFloor * 1e3;
    state.counters["bricklets"] = static_cast<double>(bricklets.size());
}

void ChooseSet(benchmark::State& state)
{
    Main::Application& app = application();
    double seconds = 0;
    int runs = 0;
    double longestGap = 0;
    double longestRefilter = 0;
    double firstApply = 0;
    double panelSeconds = 0;
    for (auto _ : state) {
        Main::MainWindow window;
        window.show();
        // The bricklets are already loaded by the floor row; this waits until the new window's
        // table model shows them all.
        serveUntil([&] { return app.isIdle() && window.getBrickletsModel()->rowCount() == brickletCount(); });
        Main::FilterPanel* panel = window.getFilterPanel();
        for (const wchar_t* channel : channels) {
            const Store::FilterDescriptor filter = channelFilter(channel);
            // Added in the order of channels, which the setCurrentIndex calls below count on.
            panel->getModel().addFilterSet(&filter);
        }
        // After the proxy's own queued slot, the deliveries reach this receiver: counting them tells
        // when the proxy has taken both.
        int delivered = 0;
        // Context object for the connections below. Being declared after the window and the
        // counter, it is destroyed before them, which cuts the connections before anything the
        // lambdas use in them goes away.
        QObject receiver;
        QObject::connect(
            panel, &Main::FilterPanel::filterChanged, &receiver,
            [&delivered](const Store::FilterDescriptor*) { ++delivered; }, Qt::QueuedConnection);
        Clock::time_point refilterStart;
        // The proxy announces a re-filter with this pair of layout signals; the time between the
        // two is one re-filter.
        QObject::connect(window.getBrickletsProxy(), &QAbstractItemModel::layoutAboutToBeChanged, &receiver,
                         [&] { refilterStart = Clock::now(); });
        QObject::connect(window.getBrickletsProxy(), &QAbstractItemModel::layoutChanged, &receiver, [&] {
            longestRefilter = std::max(longestRefilter,
                                       std::chrono::duration<double, std::milli>(Clock::now() - refilterStart).count());
        });
        QComboBox* sets = panel->getToolBar()->getComboBox();
        // The first set after none: every row the channel does not keep leaves the table.
        const auto firstStart = Clock::now();
        // Leaves index 0 selected, which the loop below relies on.
        sets->setCurrentIndex(0);
        serveUntil([&] { return delivered >= 2; });
        firstApply = std::chrono::duration<double, std::milli>(Clock::now() - firstStart).count();
        // A 5 ms timer of the GUI thread: its longest pause while the sets are chosen.
        QTimer timer;
        timer.setInterval(5);
        // Set before the timer starts, so the wait for the first timeout counts too.
        Clock::time_point last = Clock::now();
        double gap = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            // The gap runs from timeout to timeout and so includes the 5 ms interval itself: an
            // undisturbed timer shows about 5, and a thread blocked for 40 ms shows at least 40.
            gap = std::max(gap, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        });
        timer.start();
        for (int c = 1; c <= choices; ++c) {
            // Reset before the choice, or the two deliveries of the previous one would end the
            // wait at once.
            delivered = 0;
            const auto start = Clock::now();
            // Counting from 1 gives the indexes 1, 2, 3, 0, 1, 2, 3, 0, each different from the
            // one selected before. A combo box reports no change when its current index is set
            // again, and the wait below would then not end.
            sets->setCurrentIndex(c % 4);
            // Taken as soon as setCurrentIndex returns: this covers what the panel does directly
            // in the call, while queued deliveries are still to come.
            panelSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            serveUntil([&] { return delivered >= 2; });
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
            ++runs;
            // The user's pace: the timer is served between two choices.
            const auto pause = Clock::now() + std::chrono::milliseconds(20);
            serveUntil([&] { return Clock::now() > pause; });
        }
        timer.stop();
        longestGap = std::max(longestGap, gap);
        // The proxy's re-filter alone, as one delivery makes it.
        for (const wchar_t* channel : channels) {
            const Store::FilterDescriptor filter = channelFilter(channel);
            const auto start = Clock::now();
            // Called directly, without signal or queue, so the clock spans the whole slot and not
            // just the part between the layout signals.
            window.getBrickletsProxy()->onFilterChanged(&filter);
            longestRefilter =
                std::max(longestRefilter, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        // The direct calls left the proxy on the last channel's filter; this brings it back in
        // line with the panel's selection.
        window.getBrickletsProxy()->onFilterChanged(panel->getCurrentFilter());
    }
    const double perChoice = seconds / runs;
    state.counters["ms_per_choice"] = perChoice * 1e3;
    state.counters["ratio_to_floor"] = chooseFloor > 0 ? perChoice / chooseFloor : 0;
    state.counters["longest_gap_ms"] = longestGap;
    state.counters["longest_refilter_ms"] = longestRefilter;
    state.counters["first_set_ms"] = firstApply;
    state.counters["panel_ms_per_choice"] = runs > 0 ? panelSeconds / runs * 1e3 : 0;
}

}  // namespace

// Each floor first, so that the row after it reports its ratio.
BENCHMARK(SetsRestore_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(SetsRestore)->Unit(benchmark::kMillisecond);
BENCHMARK(SetsSave_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(SetsSave)->Unit(benchmark::kMillisecond);
// A single iteration suffices, as the row averages over its own eight passes.
BENCHMARK(ChooseSet_Floor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ChooseSet)->Iterations(1)->Unit(benchmark::kMillisecond);
