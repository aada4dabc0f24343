// The image and curve previewers' painting of a 2-D SPM preview of 1024 x 1024 points from a
// sample-data folder (data loaded already). "Floor": the same bytes as an 8-bit indexed QImage with the
// previewer's colour table drawn scaled by QPainter::drawImage into a pixmap of the slot's size (600 x
// 600). "Paint": the previewer's renderPixmap and paint into the same pixmap with the cache invalid;
// goal within 2x of the floor ("ratio_to_floor"). "CachedPaint": a repaint from the cache; goal below
// 16 ms ("ms_per_paint"). "Reprocessing": setBackgroundSubtraction against the processor's run alone
// on fresh data ("Processing", the floor); goal within 1.1x ("ratio_to_processing"). "SignalPaint": a
// signal-over-time window of 100,000 points painted into a slot of 600 x 400 against one
// QPainter::drawPolyline of the same points ("SignalFloor"); goal within 2x ("ratio_to_floor").
#include "Main/PreviewerKinds/SimpleCurvePreviewers.h"
#include "Main/PreviewerKinds/SpmImagePreviewer.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Processing/BrickletDataProcessor.h"
#include "Main/Processing/BrickletDataProcessorCreator.h"
#include "Main/Processing/ImageBrickletDataProcessor.h"
#include "Main/Processing/ProcessedBrickletData.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

KESTRELLE_BENCH_VERSION_RECORD(BenchPreviewerKinds);

namespace {

using Clock = std::chrono::steady_clock;

Bench::Sandbox sandbox("BenchPreviewerKinds");

constexpr int imagePoints = 1048576;
constexpr int slotHeight = 600;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "BenchPreviewerKinds";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The first bricklet of the type (and of the unit, when one is given) with that many points from a
// sample-data folder of the kinds, its data loaded and kept loaded; null when the folder could not be
// made.
Store::BrickletDescriptor* getBricklet(const std::string& kinds, int type, const wchar_t* unit, int points)
{
    static std::map<std::string, Store::BrickletDescriptor*> loaded;
    const std::string key = kinds + "/" + std::to_string(type) + "/" + std::to_string(points);
    const auto found = loaded.find(key);
    if (found != loaded.end()) {
        return found->second;
    }
    Store::BrickletDescriptor*& wanted = loaded[key];
    wanted = nullptr;
    const std::string folder = sandbox.root + "/" + kinds + std::to_string(type) + "-" + std::to_string(points);
    if (!Bench::runSiblingProgram("sampledata",
                                  {"--kinds", kinds, "--points", std::to_string(points), "--bricklets", "6",
                                   "--interims", "0", "--manifest", sandbox.root + "/manifest.txt", folder})) {
        return wanted;
    }
    Store::LoadManager& manager = Store::LoadManager::getInstance();
    manager.startLoadDirectory(Base::String(folder, false), true);
    const auto deadline = Clock::now() + std::chrono::minutes(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (manager.isLoading() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    void* context = nullptr;
    Store::BrickletDescriptor* bricklet = nullptr;
    Store::ExpResultManager& results = manager.getExperimentResults();
    for (bool more = results.findFirstBricklet(&context, nullptr, &bricklet); more && wanted == nullptr;
         more = results.findNextBricklet(context, &bricklet)) {
        const Store::ChunkCCS::ChannelDescription* channel = bricklet->getChannelDescription();
        if (bricklet->getBrickletType() == type && channel != nullptr &&
            (unit == nullptr || channel->m_unitName == unit) && bricklet->getMaxDataItemCount() == points &&
            bricklet->getFileSpec().find(Base::String(folder, false)) == 0) {
            wanted = bricklet;
        }
    }
    results.findCloseBricklet(&context);
    int count = 0;
    if (wanted != nullptr && wanted->loadData(count, true, nullptr) == nullptr) {
        wanted = nullptr;
    }
    return wanted;
}

// A 2-D "m" image of that many points.
Store::BrickletDescriptor* getImage(int points)
{
    return getBricklet("images", Store::BrickletDescriptor::SPM2D, L"m", points);
}

double floorSeconds = 0.0;
double processingSeconds = 0.0;

// The SPM image previewer of the bricklet, made by the preview manager; null without one.
Main::SpmImagePreviewer* makePreviewer(benchmark::State& state)
{
    application();
    Store::BrickletDescriptor* image = getImage(imagePoints);
    if (image == nullptr) {
        state.SkipWithError("the sample-data folder could not be loaded");
        return nullptr;
    }
    auto* previewer =
        dynamic_cast<Main::SpmImagePreviewer*>(Main::PreviewManager::getInstance().createPreviewer(image, false));
    if (previewer == nullptr) {
        state.SkipWithError("no SPM image preview made");
        return nullptr;
    }
    previewer->setAxesShown(false);
    return previewer;
}

void Floor(benchmark::State& state)
{
    Main::SpmImagePreviewer* previewer = makePreviewer(state);
    if (previewer == nullptr) {
        return;
    }
    ProcessedBrickletData* data = previewer->getProcessedData();
    const std::vector<unsigned char>& bytes = data->getImageData0();
    const int width = data->getWidth();
    const int height = data->getHeight();
    const QVector<QRgb> table = previewer->getColorMap()->getColorTable();
    QPixmap target(slotHeight, slotHeight);
    const auto start = Clock::now();
    for (auto _ : state) {
        QImage indexed(bytes.data(), width, height, (width + 3) / 4 * 4, QImage::Format_Indexed8);
        indexed.setColorTable(table);
        QPainter painter(&target);
        painter.drawImage(QRect(0, 0, slotHeight, slotHeight), indexed);
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    floorSeconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_paint"] = floorSeconds * 1e3;
    Main::PreviewManager::getInstance().clear();
}

void Paint(benchmark::State& state)
{
    Main::SpmImagePreviewer* previewer = makePreviewer(state);
    if (previewer == nullptr) {
        return;
    }
    const bool cached = state.range(0) != 0;
    const int id = previewer->getIds().front();
    QPixmap target(slotHeight, slotHeight);
    {
        QPainter painter(&target);
        previewer->paint(&painter, id, target.rect());
    }
    const auto start = Clock::now();
    for (auto _ : state) {
        if (!cached) {
            previewer->setCacheValid(false);
        }
        QPainter painter(&target);
        previewer->paint(&painter, id, target.rect());
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    const double seconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_paint"] = seconds * 1e3;
    if (!cached && floorSeconds > 0.0) {
        state.counters["ratio_to_floor"] = seconds / floorSeconds;
    }
    Main::PreviewManager::getInstance().clear();
}

void Processing(benchmark::State& state)
{
    application();
    Store::BrickletDescriptor* image = getImage(imagePoints);
    if (image == nullptr) {
        state.SkipWithError("the sample-data folder could not be loaded");
        return;
    }
    const auto start = Clock::now();
    for (auto _ : state) {
        auto data = std::make_unique<ProcessedBrickletData>(image, nullptr, false);
        std::unique_ptr<Main::BrickletDataProcessor> processor(
            Main::BrickletDataProcessorCreator(data.get()).getProcessor());
        static_cast<Main::ImageBrickletDataProcessor*>(processor.get())
            ->setBackgroundSubtraction(Main::ImageBrickletDataProcessor::Linewise);
        processor->processBrickletData();
        benchmark::DoNotOptimize(data->hasData());
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    processingSeconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_processing"] = processingSeconds * 1e3;
}

void Reprocessing(benchmark::State& state)
{
    Main::SpmImagePreviewer* previewer = makePreviewer(state);
    if (previewer == nullptr) {
        return;
    }
    const auto start = Clock::now();
    for (auto _ : state) {
        previewer->setBackgroundSubtraction(Main::ImageBrickletDataProcessor::Linewise);
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    const double seconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_reprocessing"] = seconds * 1e3;
    if (processingSeconds > 0.0) {
        state.counters["ratio_to_processing"] = seconds / processingSeconds;
    }
    Main::PreviewManager::getInstance().clear();
}

constexpr int signalPoints = 100000;
double signalFloorSeconds = 0.0;

// The signal-over-time previewer of a chain of "Df(t)" bricklets of 100,000 points each, made by the
// preview manager, without axes (its plot is the slot); null without one.
Main::SignalOverTimeCurvePreviewer* makeSignalPreviewer(benchmark::State& state)
{
    application();
    Store::BrickletDescriptor* signal =
        getBricklet("curves", Store::BrickletDescriptor::SignalOverTime, nullptr, signalPoints);
    if (signal == nullptr) {
        state.SkipWithError("the sample-data folder could not be loaded");
        return nullptr;
    }
    auto* previewer = dynamic_cast<Main::SignalOverTimeCurvePreviewer*>(
        Main::PreviewManager::getInstance().createPreviewer(signal, false));
    if (previewer == nullptr) {
        state.SkipWithError("no signal-over-time preview made");
        return nullptr;
    }
    previewer->setAxesShown(false);
    return previewer;
}

// The window's points as one polyline into the slot's picture, scaled as the previewer scales them,
// with a black background as the previewer's.
void SignalFloor(benchmark::State& state)
{
    Main::SignalOverTimeCurvePreviewer* previewer = makeSignalPreviewer(state);
    if (previewer == nullptr) {
        return;
    }
    ProcessedBrickletData* data = previewer->getProcessedData();
    const QVector<QPointF> window = data->getPointList2().mid(0, data->getPointList0().size());
    const QSize size(slotHeight, slotHeight * 2 / 3);
    double smallest = window.first().x();
    double largest = smallest;
    for (const QPointF& point : window) {
        smallest = std::min(smallest, point.x());
        largest = std::max(largest, point.x());
    }
    const double ySpan = data->getMaximum() != data->getMinimum() ? data->getMaximum() - data->getMinimum() : 1.0;
    QPolygonF line;
    for (const QPointF& point : window) {
        line.append(QPointF((point.x() - smallest) * size.width() / (largest - smallest),
                            (point.y() - data->getMinimum()) * size.height() / ySpan));
    }
    QPixmap target(size);
    const auto start = Clock::now();
    for (auto _ : state) {
        target.fill(Qt::black);
        QPainter painter(&target);
        painter.setPen(QPen(Qt::green));
        painter.drawPolyline(line);
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    signalFloorSeconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_paint"] = signalFloorSeconds * 1e3;
    state.counters["points"] = line.size();
    Main::PreviewManager::getInstance().clear();
}

// The previewer's paint of its first window into the same picture; goal within 2x of the floor.
void SignalPaint(benchmark::State& state)
{
    Main::SignalOverTimeCurvePreviewer* previewer = makeSignalPreviewer(state);
    if (previewer == nullptr) {
        return;
    }
    const int id = previewer->getIds().front();
    QPixmap target(slotHeight, slotHeight * 2 / 3);
    const auto start = Clock::now();
    for (auto _ : state) {
        previewer->setCacheValid(false);
        QPainter painter(&target);
        previewer->paint(&painter, id, target.rect());
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    const double seconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_paint"] = seconds * 1e3;
    state.counters["points"] = previewer->getProcessedData()->getPointList0().size();
    if (signalFloorSeconds > 0.0) {
        state.counters["ratio_to_floor"] = seconds / signalFloorSeconds;
    }
    Main::PreviewManager::getInstance().clear();
}

}  // namespace

BENCHMARK(Floor)->MinTime(Bench::getMinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(Paint)->ArgNames({"cached"})->Arg(0)->Arg(1)->MinTime(Bench::getMinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(Processing)->MinTime(Bench::getMinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(Reprocessing)->MinTime(Bench::getMinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(SignalFloor)->MinTime(Bench::getMinTime(1.0))->Unit(benchmark::kMillisecond);
BENCHMARK(SignalPaint)->MinTime(Bench::getMinTime(1.0))->Unit(benchmark::kMillisecond);
