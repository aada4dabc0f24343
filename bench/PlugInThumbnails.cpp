// The plug-in library's image thumbnails of 2-D scanning-probe bricklets (unit "m") of 256 x 256 and
// 1024 x 1024 points, in each background mode: processBrickletData (sign, direction split,
// background subtraction, colour indices) plus createPixmaps (an 800 x 800 pixmap per direction),
// against a floor measured in the same run that maps the same values to colour indices with a fixed
// linear conversion and draws them into an 800 x 800 pixmap. Goals: within 4 times the floor (least
// squares 8 times); a 256 x 256 bricklet in under 20 ms. Counters: "ratio" to the floor and "ms" per
// bricklet.
#include "PlugIns/Utilities/Processors/ImageBrickletDataProcessor.h"
#include "PlugIns/Utilities/Thumbnails/ThumbnailCreator.h"

#include "Support/BenchVersionRecord.h"

#define FAKE_SESSION_WITHOUT_GTEST
#include "Support/FakeSession.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchPlugInThumbnails);

namespace {

using Clock = std::chrono::steady_clock;
using Session = Kestrelle::Session;

void application()
{
    static int argc = 1;
    static char name[] = "BenchPlugInThumbnails";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

class ModeProcessor : public PlugIn::ImageBrickletDataProcessor {
public:
    ModeProcessor(Session* session, PlugIn::ProcessedBrickletData* record, int32_t mode)
        : PlugIn::ImageBrickletDataProcessor(session, record)
    {
        setBackgroundMode(mode);
    }
};

// A tilted topography with a bump and some noise, size x size points, forward-up.
std::vector<int> topography(int size)
{
    std::vector<int> values(static_cast<size_t>(size) * size);
    unsigned seed = 12345;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            seed = seed * 1103515245u + 12345u;
            const double dx = column - size * 0.6, dy = row - size * 0.4;
            values[static_cast<size_t>(row) * size + column] =
                static_cast<int>(40 * column + 15 * row +
                                 50000 * std::exp(-(dx * dx + dy * dy) / (size * size / 40.0)) + (seed >> 16) % 200);
        }
    }
    return values;
}

// The floor: the values mapped to indices with a fixed linear conversion, drawn into 800 x 800.
double floorSeconds(const std::vector<int>& values, int size, int rounds)
{
    const int stride = (size + 3) / 4 * 4;
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i) {
        table[i] = qRgb(i, i / 2, 0);
    }
    const auto start = Clock::now();
    for (int round = 0; round < rounds; ++round) {
        std::vector<uint8_t> indices(static_cast<size_t>(stride) * size, 255);
        for (int row = 0; row < size; ++row) {
            for (int column = 0; column < size; ++column) {
                const double x = values[static_cast<size_t>(row) * size + column] * 0.001 + 0.5;
                indices[static_cast<size_t>(row) * stride + column] =
                    static_cast<uint8_t>(x < 0 ? 0 : (x > 255 ? 255 : x));
            }
        }
        QImage image(indices.data(), size, size, stride, QImage::Format_Indexed8);
        image.setColorTable(table);
        QPixmap pixmap(800, 800);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.drawImage(QRect(0, 0, 800, 800), image, QRect(0, 0, size, size));
        painter.end();
        benchmark::DoNotOptimize(pixmap);
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

void BM_Thumbnail(benchmark::State& state)
{
    application();
    const int size = static_cast<int>(state.range(0));
    const int32_t mode = static_cast<int32_t>(state.range(1));
    const std::vector<int> values = topography(size);
    const std::vector<double> data(values.begin(), values.end());
    FakeSession session;
    session.setRecording(false);
    FakeSession::Bricklet bricklet;
    bricklet.type = Session::BTC_2DSPM;
    bricklet.channelUnit = L"m";
    bricklet.triggerAxis = L"X";
    bricklet.axes = FakeSession::axisChain({{L"X", size}, {L"Y", size}});
    bricklet.axes[L"X"].physicalIncrement = 1e-9;
    bricklet.axes[L"Y"].physicalIncrement = 1e-9;
    bricklet.contents = values;
    void* handle = session.add(bricklet);
    // The fastest of a few measurements: the floor must not be inflated by a busy moment.
    double floor = floorSeconds(values, size, 5);
    for (int repeat = 0; repeat < 4; ++repeat) {
        floor = std::min(floor, floorSeconds(values, size, 5));
    }
    double total = 0.0;
    int64_t rounds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        PlugIn::ProcessedBrickletData record(handle);
        ModeProcessor(&session, &record, mode).processBrickletData(data);
        PlugIn::ThumbnailCreator creator;
        std::vector<QPixmap> pixmaps = creator.createPixmaps(&session, record);
        benchmark::DoNotOptimize(pixmaps);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        ++rounds;
    }
    const double seconds = total / static_cast<double>(rounds);
    state.counters["ratio"] = seconds / floor;
    state.counters["ms"] = seconds * 1e3;
}

// Modes: 0 none, 1 simple, 2 least squares, 3 linewise.
BENCHMARK(BM_Thumbnail)
    ->ArgsProduct({{256, 1024}, {0, 1, 2, 3}})
    ->ArgNames({"size", "mode"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
