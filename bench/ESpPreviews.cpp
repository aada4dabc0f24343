// The electron-spectroscopy previewers. "SnapshotWindowFloor": copying one window of a sequence of
// 10,000 snapshots of 128 channels (100 bricklets of 100 snapshots) and drawing it as an indexed
// QImage into a 600 x 400 picture; "SnapshotDragStep": one vertical drag step of the snapshot
// previewer over that sequence with its painting; goal within 2x ("ratio_to_floor") and below 16 ms
// a step ("ms_per_step"). "AddSpectrumFloor": adding the 100th region spectrum to the sum of 99 with
// the averaging processor alone (a processor of its own, which reads the parameters), right after a
// spectra previewer showed the 99; "AppendRegionSpectrum": the spectra previewer taking the 100th
// bricklet right after it showed the 99. Both meet the addition with the caches the display left.
// Goal within 1.2x of the processor's addition alone ("ratio_to_floor"). "AddSpectrumWarm": the
// addition repeated in a loop of its own, the sum and the bricklet in the caches, which no previewer
// meets ("ratio_to_warm", for comparison). 200 iterations of each (20 with KESTRELLE_BENCH_QUICK): a
// few dozen vary by a third on a loaded machine.
#include "Main/PreviewerKinds/ESpSnapshotPreviewer.h"
#include "Main/PreviewerKinds/ESpSpectraPreviewers.h"
#include "Main/Processing/ESpAveragingSpectraBrickletDataProcessor.h"
#include "Main/Processing/ProcessedBrickletData.h"

#include "Base/Values/VString.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"
#include "Support/WrittenBricklet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchESpPreviews);

namespace {

using Clock = std::chrono::steady_clock;

Bench::Sandbox sandbox("BenchESpPreviews");

QApplication& application()
{
    static int argc = 1;
    static char name[] = "BenchESpPreviews";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Written bricklets with their "Spectroscopy" parameters, kept for the run.
struct Series {
    std::vector<std::unique_ptr<WrittenBricklets::WrittenBricklet>> written;
    std::vector<std::unique_ptr<Store::ExpParameters>> parameters;
    QVector<Store::BrickletDescriptor*> list;

    void add(const WrittenBricklets::Spec& spec, Store::BrickletDescriptor::enBrickletType type,
             const std::vector<std::pair<std::wstring, std::wstring>>& spectroscopy)
    {
        written.push_back(std::make_unique<WrittenBricklets::WrittenBricklet>(spec));
        parameters.push_back(std::make_unique<Store::ExpParameters>());
        for (const auto& parameter : spectroscopy) {
            parameters.back()->addParameter(L"Spectroscopy", parameter.first, L"", Base::VString(parameter.second));
        }
        Store::BrickletDescriptor* descriptor = written.back()->descriptor();
        descriptor->setBrickletType(type);
        descriptor->setExpElParameters(parameters.back().get());
        list.append(descriptor);
    }
};

constexpr int channels = 128;
constexpr int snapshotsPerBricklet = 100;
constexpr int snapshotBricklets = 100;

Series& getSnapshots()
{
    static Series series = [] {
        Series made;
        for (int k = 0; k < snapshotBricklets; ++k) {
            WrittenBricklets::Spec spec;
            spec.axes = {WrittenBricklets::Axis{L"Channel number", channels, L"linear", 0.0, 1.0, L""},
                         WrittenBricklets::Axis{L"Kinetic Energy", 1, L"linear", 0.0, 1.0, L"eV"},
                         WrittenBricklets::Axis{L"Curve_Index", snapshotsPerBricklet, L"linear", 0.0, 1.0, L""}};
            spec.channel = L"Counts";
            spec.unit = L"cnt";
            spec.experimentName = L"Snapshots";
            for (int row = 0; row < snapshotsPerBricklet; ++row) {
                for (int c = 0; c < channels; ++c) {
                    spec.values.push_back((c * 7 + row * 3 + k * 11) % 1000);
                }
            }
            made.add(spec, Store::BrickletDescriptor::ESpSnapshotSequence, {{L"Dwell_Time", L"0.1"}});
        }
        return made;
    }();
    return series;
}

constexpr QSize pictureSize(600, 400);
double floorSeconds = 0.0;

void SnapshotWindowFloor(benchmark::State& state)
{
    application();
    const size_t w = static_cast<size_t>(channels) * snapshotsPerBricklet;
    std::vector<unsigned char> sequence(w * snapshotBricklets);
    for (size_t i = 0; i < sequence.size(); ++i) {
        sequence[i] = static_cast<unsigned char>(i * 13 % 256);
    }
    QVector<QRgb> colours;
    for (int i = 0; i < 256; ++i) {
        colours.append(qRgb(i, 255 - i, i / 2));
    }
    QPixmap picture(pictureSize);
    size_t offset = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        std::vector<unsigned char> window(sequence.begin() + static_cast<std::ptrdiff_t>(offset),
                                          sequence.begin() + static_cast<std::ptrdiff_t>(offset + w));
        QImage image(window.data(), channels, snapshotsPerBricklet, channels, QImage::Format_Indexed8);
        image.setColorTable(colours);
        QPainter painter(&picture);
        painter.drawImage(QRect(QPoint(0, 0), QSize(400, 400)), image);
        painter.end();
        offset = (offset + channels) % (sequence.size() - w);
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    floorSeconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_window"] = floorSeconds * 1e3;
}

void SnapshotDragStep(benchmark::State& state)
{
    application();
    Series& series = getSnapshots();
    auto previewer = std::make_unique<Main::ESpSnapshotPreviewer>(
        new ProcessedBrickletData(series.list.front(), &series.list, false));
    previewer->prepareDisplay();
    previewer->setIds({0});
    previewer->setVerticalDragActive(true);
    QPixmap picture(pictureSize);
    int direction = 1;
    const auto start = Clock::now();
    for (auto _ : state) {
        const int before = previewer->getWindowOffset();
        previewer->dragVertically(direction);
        if (previewer->getWindowOffset() == before) {
            direction = -direction;
        }
        QPainter painter(&picture);
        previewer->paint(&painter, 0, QRect(QPoint(0, 0), pictureSize));
        painter.end();
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    const double seconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_step"] = seconds * 1e3;
    state.counters["windows"] = previewer->getWindowCount();
    if (floorSeconds > 0.0) {
        state.counters["ratio_to_floor"] = seconds / floorSeconds;
    }
}

constexpr int regionSteps = 2000;
constexpr int regionCount = 100;

Series& getRegions()
{
    static Series series = [] {
        Series made;
        for (int k = 0; k < regionCount; ++k) {
            WrittenBricklets::Spec spec;
            spec.axes = {WrittenBricklets::Axis{L"Channel number", 1, L"linear", 0.0, 1.0, L""},
                         WrittenBricklets::Axis{L"Kinetic Energy", regionSteps, L"linear", 100.0, 1.0, L"eV"}};
            spec.channel = L"Counts";
            spec.unit = L"cnt";
            spec.experimentName = L"Region";
            spec.maxCount = regionSteps;
            for (int i = 0; i < regionSteps; ++i) {
                spec.values.push_back((i * 17 + k * 5) % 5000);
            }
            spec.axisParameters[L"Channel number"] = L"Dispersion_Factor.0,0,,Double";
            made.add(spec, Store::BrickletDescriptor::ESpRegion,
                     {{L"Start_Energy", L"100"},
                      {L"End_Energy", std::to_wstring(100 + regionSteps - 1)},
                      {L"Step_Energy", L"1"},
                      {L"Transmission_Mode", L"0"},
                      {L"Transmission_Value", L"1"},
                      {L"Dwell_Time", L"0.1"}});
        }
        return made;
    }();
    return series;
}

double addSpectrumSeconds = 0.0;
double addSpectrumWarmSeconds = 0.0;

// The spectra previewer showing the first 99 bricklets, as it is when the 100th arrives.
std::unique_ptr<Main::ESpSpectraPreviewer> showFirstRegions(Series& series, QVector<Store::BrickletDescriptor*>& first)
{
    auto previewer =
        std::make_unique<Main::ESpSpectraPreviewer>(new ProcessedBrickletData(series.list.front(), &first, false));
    previewer->prepareDisplay();
    previewer->setIds({0});
    return previewer;
}

// The floor: the averaging processor's addSpectrum on a copy of the sum, each time right after a
// previewer showed the 99, that is in the state of caches in which the previewer meets the bricklet.
void AddSpectrumFloor(benchmark::State& state)
{
    application();
    Series& series = getRegions();
    QVector<Store::BrickletDescriptor*> first = series.list.mid(0, regionCount - 1);
    double total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto previewer = showFirstRegions(series, first);
        ProcessedBrickletData merged = *previewer->getAveragedData();
        state.ResumeTiming();
        const auto start = Clock::now();
        {
            Main::ESpAveragingSpectraBrickletDataProcessor processor(&merged);
            processor.addSpectrum(series.list.back());
        }
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        total += elapsed.count();
        state.SetIterationTime(elapsed.count());
        state.PauseTiming();
        previewer.reset();
        state.ResumeTiming();
    }
    addSpectrumSeconds = total / static_cast<double>(state.iterations());
    state.counters["ms_per_add"] = addSpectrumSeconds * 1e3;
}

// The same addition over and over in a loop of its own, the sum and the bricklet in the caches: for
// comparison only.
void AddSpectrumWarm(benchmark::State& state)
{
    Series& series = getRegions();
    QVector<Store::BrickletDescriptor*> first = series.list.mid(0, regionCount - 1);
    ProcessedBrickletData sum(series.list.front(), &first, false);
    sum.setFullProcessing(true);
    {
        Main::ESpAveragingSpectraBrickletDataProcessor processor(&sum);
        processor.processBrickletData();
    }
    double total = 0.0;
    for (auto _ : state) {
        ProcessedBrickletData merged = sum;
        const auto start = Clock::now();
        {
            Main::ESpAveragingSpectraBrickletDataProcessor processor(&merged);
            processor.addSpectrum(series.list.back());
        }
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        total += elapsed.count();
        state.SetIterationTime(elapsed.count());
    }
    addSpectrumWarmSeconds = total / static_cast<double>(state.iterations());
    state.counters["ms_per_add"] = addSpectrumWarmSeconds * 1e3;
}

void AppendRegionSpectrum(benchmark::State& state)
{
    application();
    Series& series = getRegions();
    QVector<Store::BrickletDescriptor*> first = series.list.mid(0, regionCount - 1);
    double total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto previewer = showFirstRegions(series, first);
        state.ResumeTiming();
        const auto start = Clock::now();
        previewer->appendBricklet(series.list.back());
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        total += elapsed.count();
        state.SetIterationTime(elapsed.count());
        state.PauseTiming();
        previewer.reset();
        state.ResumeTiming();
    }
    const double seconds = total / static_cast<double>(state.iterations());
    state.counters["ms_per_append"] = seconds * 1e3;
    if (addSpectrumSeconds > 0.0) {
        state.counters["ratio_to_floor"] = seconds / addSpectrumSeconds;
    }
    if (addSpectrumWarmSeconds > 0.0) {
        state.counters["ratio_to_warm"] = seconds / addSpectrumWarmSeconds;
    }
}

int regionIterations()
{
    return std::getenv("KESTRELLE_BENCH_QUICK") != nullptr ? 20 : 200;
}

}  // namespace

BENCHMARK(SnapshotWindowFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(SnapshotDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(AddSpectrumFloor)->UseManualTime()->Iterations(regionIterations())->Unit(benchmark::kMillisecond);
BENCHMARK(AddSpectrumWarm)->UseManualTime()->Iterations(regionIterations())->Unit(benchmark::kMillisecond);
BENCHMARK(AppendRegionSpectrum)->UseManualTime()->Iterations(regionIterations())->Unit(benchmark::kMillisecond);
