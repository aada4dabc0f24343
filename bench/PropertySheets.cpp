// The preview axis scale and the property sheet's animation.
// "PreviewScale": 1,000 repaints of a left preview scale into an image of its size, at its minimum
// width (compact:0) and narrower (compact:1, labels a point smaller), each after a repaint of the
// floor, a plain QwtScaleWidget with the same title and division at the same size; processor time of
// the GUI thread. Goal: within 1.5 times the floor. "EqualDescription": handing a scale the description it
// shows, which must cost no division rebuild (counted: division_rebuilds stays 0).
// "SheetCycle": one expand-and-shrink cycle of a shown sheet at the real pace (the 8 s wait, the 1 s
// shrink, a click's 0.3 s expansion), with a 5 ms timer on the GUI thread: the longest gap between its
// ticks, goal below 50 ms, beside the longest gap of the same timer on an idle GUI thread for 2 s
// before (the floor: what the machine's load alone costs).
#include "Main/Preview/AxisDescription.h"
#include "Main/Preview/PreviewScale.h"
#include "Main/PropertySheets/PropertySheet.h"
#include "Main/PropertySheets/PropertySheetAnimation.h"
#include "Support/BenchFolders.h"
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
#include <ctime>
#include <functional>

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

// The processor time of this thread: the machine's other load does not count.
double threadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double timedRender(QWidget& widget, QImage& image)
{
    image.fill(Qt::white);
    const double start = threadSeconds();
    widget.render(&image);
    benchmark::DoNotOptimize(image.bits());
    return threadSeconds() - start;
}

// Each iteration repaints the floor, a plain QwtScaleWidget with the same title and division at the
// same size, and then the preview scale, so that both see the same state of the machine.
void PreviewScale(benchmark::State& state)
{
    application();
    Gui::PreviewScale scale(QwtScaleDraw::LeftScale, nullptr, benchAxis());
    const bool compact = state.range(0) != 0;
    const QSize size(scale.minimumSizeHint().width() - (compact ? 12 : 0), scaleHeight);
    scale.resize(size);
    QwtScaleWidget plain(QwtScaleDraw::LeftScale);
    plain.setTitle(scale.title());
    plain.setScaleDiv(scale.scaleDraw()->scaleDiv());
    plain.setMargin(0);
    plain.setSpacing(0);
    plain.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    double floorSeconds = 0.0;
    double scaleSeconds = 0.0;
    for (auto _ : state) {
        floorSeconds += timedRender(plain, image);
        scaleSeconds += timedRender(scale, image);
    }
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["floor_us_per_repaint"] = floorSeconds / iterations * 1e6;
    state.counters["us_per_repaint"] = scaleSeconds / iterations * 1e6;
    state.counters["ratio_to_floor"] = floorSeconds > 0 ? scaleSeconds / floorSeconds : 0;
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

// The longest gap between the ticks of a 5 ms timer while the event loop runs until done.
double longestTimerGap(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    double longest = 0.0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastTick != 0) {
            longest = std::max(longest, static_cast<double>(now - lastTick) / 1e6);
        }
        lastTick = now;
    });
    ticker.start(5);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!done() && Clock::now() < deadline) {
        // The 5 ms timer wakes the loop: it waits for events instead of spinning.
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return longest;
}

// Qt's offscreen platform warns at every change of a shown window's opacity.
void quietMessages(QtMsgType, const QMessageLogContext&, const QString&)
{
}

void SheetCycle(benchmark::State& state)
{
    application();
    qInstallMessageHandler(quietMessages);
    double longestGap = 0.0;
    double idleGap = 0.0;
    for (auto _ : state) {
        const auto idleEnd = Clock::now() + std::chrono::milliseconds(Bench::isQuick() ? 500 : 2000);
        idleGap = std::max(idleGap, longestTimerGap([&] { return Clock::now() >= idleEnd; }));
        BenchSheet sheet;
        sheet.setupForm();
        sheet.show();
        const auto start = Clock::now();
        longestGap = std::max(longestGap, longestTimerGap([&] { return !sheet.isExpanded(); }));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 12), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&sheet, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(60, 12), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&sheet, &release);
        longestGap = std::max(longestGap, longestTimerGap([&] { return sheet.isExpanded(); }));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    qInstallMessageHandler(nullptr);
    state.counters["longest_gui_gap_ms"] = longestGap;
    state.counters["idle_longest_gap_ms"] = idleGap;
}

}  // namespace

BENCHMARK(PreviewScale)->ArgNames({"compact"})->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(EqualDescription)->Unit(benchmark::kNanosecond);
BENCHMARK(SheetCycle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
