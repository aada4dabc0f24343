// The image export of a fake session: 2D SPM bricklets of 256 x 256 points (four directions' worth of
// plots, of which the bricklets give one) and curves of 1,000 points, exported as PNG by the pixmap
// exporter (processing, plots, printing, saving), against a floor measured in the same run that saves
// the same count of 595 x 419 pixmaps with the same indexed image or polyline drawn, without
// processing or plot. Goal: within 3 times the floor. Counters: "ratio" to the floor, "files/s".
// KESTRELLE_BENCH_QUICK: 10 of each instead of 1,000.
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "PlugIns/Utilities/Pixmaps/PixmapExporter.h"

#include "Support/BenchVersionRecord.h"

#define FAKE_SESSION_WITHOUT_GTEST
#include "Support/FakeSession.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchPixmapExport);

namespace {

using Clock = std::chrono::steady_clock;
using Session = Kestrelle::Session;

constexpr int imageSide = 256;
constexpr int curvePoints = 1000;
// Bricklets per session: the contents of a thousand images at once would take a quarter gigabyte.
constexpr int batch = 50;

void application()
{
    static int argc = 1;
    static char name[] = "BenchPixmapExport";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    (void)app;
}

int count()
{
    return std::getenv("KESTRELLE_BENCH_QUICK") != nullptr ? 10 : 1000;
}

std::vector<int> topography()
{
    std::vector<int> values(imageSide * imageSide);
    for (int y = 0; y < imageSide; ++y) {
        for (int x = 0; x < imageSide; ++x) {
            values[static_cast<size_t>(y * imageSide + x)] =
                static_cast<int>(1000.0 * std::sin(x * 0.05) * std::cos(y * 0.07) + 3.0 * x);
        }
    }
    return values;
}

std::vector<int> curve()
{
    std::vector<int> values(curvePoints);
    for (int i = 0; i < curvePoints; ++i) {
        values[static_cast<size_t>(i)] = static_cast<int>(500.0 * std::sin(i * 0.02));
    }
    return values;
}

// Exports `images` images and as many curves in batches; seconds.
double exportSeconds(int images, const QString& folder)
{
    const std::vector<int> image = topography();
    const std::vector<int> line = curve();
    double seconds = 0.0;
    for (int first = 0; first < images; first += batch) {
        FakeSession session;
        session.setRecording(false);
        std::deque<PlugIn::BrickletInfo> records;
        PlugIn::BrickletGroups groups;
        for (int i = first; i < std::min(images, first + batch); ++i) {
            FakeSession::Bricklet spm;
            spm.type = Session::BTC_2DSPM;
            spm.runCycle = i;
            spm.channel = spm.channelGroup = L"Z";
            spm.channelUnit = L"m";
            spm.triggerAxis = L"X";
            spm.axes = FakeSession::axisChain({{L"X", imageSide}, {L"Y", imageSide}});
            spm.axes[L"X"].physicalIncrement = spm.axes[L"Y"].physicalIncrement = 1e-9;
            spm.axes[L"X"].physicalUnit = spm.axes[L"Y"].physicalUnit = L"m";
            spm.contents = image;
            FakeSession::Bricklet spectroscopy;
            spectroscopy.type = Session::BTC_SPMSpectroscopy;
            spectroscopy.runCycle = i;
            spectroscopy.channel = spectroscopy.channelGroup = L"I";
            spectroscopy.channelUnit = L"A";
            spectroscopy.triggerAxis = L"V";
            spectroscopy.axes = FakeSession::axisChain({{L"V", curvePoints}});
            spectroscopy.axes[L"V"].physicalIncrement = 0.001;
            spectroscopy.axes[L"V"].physicalUnit = L"V";
            spectroscopy.contents = line;
            for (FakeSession::Bricklet* bricklet : {&spm, &spectroscopy}) {
                records.emplace_back();
                records.back().setBricklet(session.add(*bricklet));
                records.back().setType(bricklet->type);
                records.back().setRunCycleCount(i);
                if (bricklet == &spm) {
                    groups.spmImages.add(&records.back());
                } else {
                    groups.unsupportedBricklets.add(&records.back());
                }
            }
        }
        std::atomic<bool> running{true};
        const auto start = Clock::now();
        PlugIn::PixmapExporter exporter(&groups, &session, L"png", folder.toStdWString(), true, &running);
        exporter.run();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    return seconds;
}

// The same count of pages with the image or the polyline drawn, saved as PNG; seconds.
double floorSeconds(int images, const QString& folder)
{
    const std::vector<int> values = topography();
    QImage indexed(imageSide, imageSide, QImage::Format_Indexed8);
    QVector<QRgb> colours;
    for (int i = 0; i < 256; ++i) {
        colours.append(qRgb(i, i / 2, 0));
    }
    indexed.setColorTable(colours);
    for (int y = 0; y < imageSide; ++y) {
        for (int x = 0; x < imageSide; ++x) {
            indexed.setPixel(x, y,
                             static_cast<uint>((values[static_cast<size_t>(y * imageSide + x)] + 2000) / 16 & 255));
        }
    }
    QPolygonF polyline;
    for (int i = 0; i < curvePoints; ++i) {
        polyline.append(QPointF(i * 0.595, 210 + 150 * std::sin(i * 0.02)));
    }
    const auto start = Clock::now();
    for (int i = 0; i < images; ++i) {
        QPixmap page(595, 419);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            painter.drawImage(QRect(60, 30, 520, 340), indexed);
        }
        page.save(QDir(folder).filePath(QStringLiteral("floor-image-%1.png").arg(i)), "png");
        QPixmap plot(595, 419);
        plot.fill(Qt::white);
        {
            QPainter painter(&plot);
            painter.setPen(Qt::green);
            painter.drawPolyline(polyline);
        }
        plot.save(QDir(folder).filePath(QStringLiteral("floor-curve-%1.png").arg(i)), "png");
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_PixmapExport(benchmark::State& state)
{
    application();
    const int images = count();
    QTemporaryDir folder;
    const double floor = floorSeconds(images, folder.path());
    double seconds = 0.0;
    int64_t rounds = 0;
    for (auto _ : state) {
        seconds += exportSeconds(images, folder.path());
        ++rounds;
    }
    const double perRound = seconds / static_cast<double>(rounds);
    state.counters["ratio"] = perRound / floor;
    state.counters["files/s"] = 2.0 * images / perRound;
}

BENCHMARK(BM_PixmapExport)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
