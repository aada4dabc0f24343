/*
 * Tests two small widgets, the ring of dots and the continuation arrow, through what shows outside
 * them: static measures, pixels of grabbed pictures, signals, and the paint and timer events they
 * receive. EventWatch supplies the event counts for the animation test, and dotCentre tells the
 * picture tests which pixel to sample. GuiTest::application() comes first in the tests, since Qt
 * widgets cannot be made without an application object. Some pictures are also enlarged and
 * written out for viewing.
 */
#include "Main/Gui/ChaseWidget.h"
#include "Main/Gui/ContinuationArrow.h"

#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>
#include <QTimerEvent>

#include <cmath>
#include <set>

namespace {

// Counts the paint events of a widget and remembers its timers.
class EventWatch : public QObject {
public:
    // The filter sees the widget's events before the widget does. Qt drops the filter by itself
    // when either object is destroyed.
    explicit EventWatch(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;
    // A set, so a timer that ticks many times counts once; its size is the number of different
    // timers seen since the last clear.
    std::set<int> timers;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        } else if (event->type() == QEvent::Timer) {
            timers.insert(static_cast<QTimerEvent*>(event)->timerId());
        }
        // False passes the event on, so the watched widget still paints and animates as usual.
        return false;
    }
};

// The centre of dot i of a 32 x 32 ring: the dot's square (6, -2, 5, 5) turned by -(i + 1) * 40
// degrees about the widget's centre.
QPoint dotCentre(int i)
{
    // The offsets below are the middle of the dot's square: 6 + 5 / 2 = 8.5 and -2 + 5 / 2 = 0.5.
    // Dot 8 is turned by a full -360 degrees, so it lies at (24.5, 16.5), which is pixel (24, 16).
    const double angle = -(i + 1) * 40.0 * M_PI / 180.0;
    const double x = 8.5;
    const double y = 0.5;
    return QPoint(int(std::floor(16 + x * std::cos(angle) - y * std::sin(angle))),
                  int(std::floor(16 + x * std::sin(angle) + y * std::cos(angle))));
}

QImage scaledUp(const QImage& image)
{
    // The fast transformation repeats pixels instead of blending them, so single pixels stay
    // sharp: 32 x 32 becomes 128 x 128.
    return image.scaled(image.size() * 4, Qt::KeepAspectRatio, Qt::FastTransformation);
}

TEST(ChaseWidget, RingMeasuresAndGreys)
{
    GuiTest::application();
    EXPECT_EQ(ChaseWidget::getExtent(QSize(32, 32)), 24);
    EXPECT_EQ(ChaseWidget::getDisplacement(QSize(32, 32)), 6);
    EXPECT_EQ(ChaseWidget::getDotSize(QSize(32, 32)), 5);
    // The smaller side decides: 40 x 20 gives 12, as 32 x 32 gives 24, both being that side less
    // 8.
    EXPECT_EQ(ChaseWidget::getExtent(QSize(40, 20)), 12);
    std::vector<int> greys;
    // With the second argument 0 the grey falls by 28 from dot to dot, from 255 down to 255 - 8 *
    // 28 = 31.
    for (int i = 0; i < 9; ++i) {
        greys.push_back(ChaseWidget::getDotColor(i, 0).red());
    }
    EXPECT_EQ(greys, (std::vector<int>{255, 227, 199, 171, 143, 115, 87, 59, 31}));
    // The second argument shifts the greys round the ring of nine: (2 + 8) % 9 = 1, so dot 2 has
    // the grey that dot 1 has without a shift.
    EXPECT_EQ(ChaseWidget::getDotColor(2, 8).red(), 227);

    // Painted: each dot in its grey, at its place.
    ChaseWidget chase;
    EXPECT_EQ(chase.sizeHint(), QSize(32, 32));
    chase.resize(32, 32);
    chase.setAnimated(true);
    // No event loop turn lies between the start and the grab, so no timer tick has moved the ring
    // and the unshifted greys still apply.
    const QImage running = chase.grab().toImage();
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(running.pixelColor(dotCentre(i)), QColor(greys[i], greys[i], greys[i])) << "dot " << i;
    }
    GuiTest::writePicture(scaledUp(running), "ChaseWidget-running");
    chase.setAnimated(false);
    const QImage idle = chase.grab().toImage();
    // Dot 8 is the darkest one; finding the plain window colour at its place shows that the idle
    // ring draws no dots.
    EXPECT_EQ(idle.pixelColor(dotCentre(8)), chase.palette().window().color());
    GuiTest::writePicture(scaledUp(idle), "ChaseWidget-idle");
}

TEST(ChaseWidget, AnimationStartsOnceAndStops)
{
    GuiTest::application();
    ChaseWidget chase;
    chase.resize(32, 32);
    chase.show();
    EventWatch watch(chase);
    QApplication::processEvents();
    // Drops the paints caused by showing the widget, so that the next check sees just what a stop
    // of an idle ring causes: nothing.
    watch.paints = 0;
    chase.setAnimated(false);
    QApplication::processEvents();
    EXPECT_EQ(watch.paints, 0);

    chase.setAnimated(true);
    ASSERT_TRUE(GuiTest::processEventsUntil([&] { return watch.timers.size() == 1 && watch.paints >= 3; },
                                            std::chrono::seconds(5)));
    // Starting a running animation must not add a second timer. Two more paints are awaited so
    // that an extra timer would have had time to tick and enter the set.
    chase.setAnimated(true);
    const int paints = watch.paints;
    ASSERT_TRUE(GuiTest::processEventsUntil([&] { return watch.paints >= paints + 2; }, std::chrono::seconds(5)));
    EXPECT_EQ(watch.timers.size(), 1u);

    chase.setAnimated(false);
    // Delivers a repaint still queued from the stop before the counters are cleared; otherwise it
    // would count as a later one.
    QApplication::processEvents();
    watch.paints = 0;
    watch.timers.clear();
    // The condition never holds, so events run for the full 300 ms, time enough for a timer left
    // running to show.
    GuiTest::processEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(watch.timers.empty());
    EXPECT_EQ(watch.paints, 0);
}

TEST(ChaseWidget, IdlePicture)
{
    GuiTest::application();
    QPixmap red(32, 32);
    red.fill(Qt::red);
    ChaseWidget withPicture(nullptr, red, true);
    withPicture.resize(32, 32);
    withPicture.setAnimated(true);
    // The picture takes the place of the dots even while animated: this pixel would be grey 31 if
    // dot 8 were drawn.
    EXPECT_EQ(withPicture.grab().toImage().pixelColor(dotCentre(8)), QColor(Qt::red));

    // Enabled but null: the dots are drawn.
    ChaseWidget withoutPicture(nullptr, QPixmap(), true);
    withoutPicture.resize(32, 32);
    withoutPicture.setAnimated(true);
    EXPECT_EQ(withoutPicture.grab().toImage().pixelColor(dotCentre(8)), QColor(31, 31, 31));
}

TEST(ContinuationArrow, EventsAndPicture)
{
    GuiTest::application();
    Main::ContinuationArrow left(Main::ContinuationArrow::Left);
    Main::ContinuationArrow right(Main::ContinuationArrow::Right);
    EXPECT_EQ(left.objectName(), "ContinuationArrow");
    EXPECT_TRUE(left.isHidden());
    EXPECT_EQ(left.getArrowSize(), 15);

    QSignalSpy start(&right, &Main::ContinuationArrow::sig_startStripeMoving);
    QSignalSpy align(&right, &Main::ContinuationArrow::sig_alignStripe);
    QSignalSpy leaved(&right, &Main::ContinuationArrow::sig_leaved);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 7), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(3, 7), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 7), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once and takes no ownership, so the events can live on the stack and
    // the counts can be read straight afterwards. Press, double click and leave cause one signal
    // apiece.
    QApplication::sendEvent(&right, &press);
    QApplication::sendEvent(&right, &twice);
    QApplication::sendEvent(&right, &leave);
    QApplication::sendEvent(&right, &release);
    EXPECT_EQ(start.count(), 1);
    EXPECT_EQ(align.count(), 1);
    EXPECT_EQ(leaved.count(), 1);
    EXPECT_TRUE(twice.isAccepted());
    // The release went to QWidget, which leaves it to the parent.
    EXPECT_FALSE(release.isAccepted());

    QImage sheet(40, 16, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    for (auto* arrow : {&left, &right}) {
        arrow->resize(15, 15);
        QPalette palette = arrow->palette();
        // A white background makes the pixel checks independent of the style's own window colour.
        palette.setColor(QPalette::Window, Qt::white);
        arrow->setPalette(palette);
        const QImage image = arrow->grab().toImage();
        // Inside the triangle near its base, and outside beyond its tip.
        const int baseX = arrow == &left ? 13 : 1;
        // The two arrows mirror each other, so the base and tip columns change places: 13 and 1
        // for left, 1 and 13 for right.
        const int beyondX = arrow == &left ? 1 : 13;
        EXPECT_NE(image.pixelColor(baseX, 7), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(beyondX, 1), QColor(Qt::white));
        QPainter painter(&sheet);
        painter.drawImage(arrow == &left ? 2 : 22, 0, image);
    }
    GuiTest::writePicture(scaledUp(sheet), "ContinuationArrows");
}

}  // namespace
