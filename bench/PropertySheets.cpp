// The preview axis scale and the property sheet's animation.
// "ScaleFloor": a repaint of a plain QwtScaleWidget on the left of a preview, with the division the
// preview scale shows, into an image of its size; "PreviewScale/normal" and "PreviewScale/compact":
// the same repaint of a left preview scale at its minimum width and narrower (labels a point
// smaller). Goal: within 1.5 times the floor. "EqualDescription": handing a scale the description it
// shows, which must cost no division rebuild (counted: division_rebuilds stays 0).
// "SheetCycle": one expand-and-shrink cycle of a shown sheet at the real pace (the 8 s wait, the 1 s
// shrink, a click's 0.3 s expansion), with a 5 ms timer on the GUI thread: the longest gap between its
// ticks, goal below 50 ms.
#include "Main/Preview/AxisDescription.h"
#include "Main/Preview/PreviewScale.h"
#include "Main/PropertySheets/PropertySheet.h"
#include "Main/PropertySheets/PropertySheetAnimation.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

KESTRELLE_BENCH_VERSION_RECORD(BenchPropertySheets);

namespace {

using Clock = std::chrono::steady_clock;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "BenchPropertySheets";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

Gui::AxisDescription benchAxis()
{
    Gui::AxisDescription axis(L"Z", L"m", 256, 2.5e-9, -1.2e-9, false);
    axis.normalizeUnit();
    return axis;
}

constexpr int scaleHeight = 300;
double floorSecondsPerRepaint = 0.0;

// Repaints the widget into an image of its size, as often as the state asks; answers the seconds per
// repaint.
double repaint(benchmark::State& state, QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    const auto start = Clock::now();
    for (auto _ : state) {
        image.fill(Qt::white);
        widget.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    return elapsed.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void ScaleFloor(benchmark::State& state)
{
    application();
    Gui::PreviewScale shown(QwtScaleDraw::LeftScale, nullptr, benchAxis());
    QwtScaleWidget plain(QwtScaleDraw::LeftScale);
    plain.setTitle(shown.title());
    plain.setScaleDiv(shown.scaleDraw()->scaleDiv());
    plain.setMargin(0);
    plain.setSpacing(0);
    plain.resize(shown.minimumSizeHint().width(), scaleHeight);
    floorSecondsPerRepaint = repaint(state, plain);
    state.counters["us_per_repaint"] = floorSecondsPerRepaint * 1e6;
}

void PreviewScale(benchmark::State& state)
{
    application();
    Gui::PreviewScale scale(QwtScaleDraw::LeftScale, nullptr, benchAxis());
    const bool compact = state.range(0) != 0;
    scale.resize(scale.minimumSizeHint().width() - (compact ? 12 : 0), scaleHeight);
    const double perRepaint = repaint(state, scale);
    state.counters["us_per_repaint"] = perRepaint * 1e6;
    state.counters["ratio_to_floor"] = floorSecondsPerRepaint > 0 ? perRepaint / floorSecondsPerRepaint : 0;
}

void EqualDescription(benchmark::State& state)
{
    application();
    const Gui::AxisDescription axis = benchAxis();
    Gui::PreviewScale scale(QwtScaleDraw::LeftScale, nullptr, axis);
    int rebuilds = 0;
    QObject::connect(&scale, &QwtScaleWidget::scaleDivChanged, [&] { ++rebuilds; });
    // A division of the benchmark's own: any rebuild would replace it and be counted.
    scale.setScaleDiv(QwtScaleDiv(-7.0, 7.0));
    rebuilds = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scale.setAxisDescription(axis));
    }
    state.counters["division_rebuilds"] = rebuilds;
}

// A sheet with a title, as a form shows it.
class BenchSheet : public Main::PropertySheet {
public:
    BenchSheet() : Main::PropertySheet(nullptr)
    {
        resize(350, 210);
        title = new QLabel(QStringLiteral("Simple Curve Properties"), this);
        title->setGeometry(10, 30, 260, 24);
    }
    QWidget* getHeaderWidget() override { return title; }
    void setupForm() override { createAnimation(isExpanded()); }
    void updateProperties() override { }

private:
    QLabel* title;
};

void SheetCycle(benchmark::State& state)
{
    application();
    double longestGap = 0.0;
    for (auto _ : state) {
        BenchSheet sheet;
        sheet.setupForm();
        sheet.show();
        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (lastTick != 0) {
                longestGap = std::max(longestGap, (now - lastTick) / 1e6);
            }
            lastTick = now;
        });
        ticker.start(5);
        const auto runUntil = [&](const std::function<bool()>& done) {
            const auto deadline = Clock::now() + std::chrono::seconds(30);
            while (!done() && Clock::now() < deadline) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            }
        };
        runUntil([&] { return !sheet.isExpanded(); });
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 12), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&sheet, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(60, 12), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&sheet, &release);
        runUntil([&] { return sheet.isExpanded(); });
        state.SetIterationTime(clock.elapsed() / 1e3);
    }
    state.counters["longest_gui_gap_ms"] = longestGap;
}

}  // namespace

BENCHMARK(ScaleFloor)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PreviewScale)->ArgNames({"compact"})->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(EqualDescription)->Unit(benchmark::kNanosecond);
BENCHMARK(SheetCycle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
