// The previewer base: a new previewer's display flags, the pixmap cache that every display setter
// empties, the scales of every slot switched with the axes, the caption of run and scan cycle, the
// plot rectangle, the ids and the hover areas of the tool tips.
#include "Main/Application/MainLog.h"
#include "Main/Previewers/Previewer.h"
#include "Main/Processing/ProcessedBrickletData.h"

#include "Base/Core/Exception.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include "Support/LogCapture.h"
#include "Support/WriterTestChunks.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A previewer of the tests: its cache and axes within reach.
class BasePreviewer : public Main::Previewer {
public:
    using Main::Previewer::Previewer;

    // Puts blank pixmaps under the ids 0 to count - 1 and marks the cache valid, so that a later
    // call has both something to empty and a flag to reset.
    void fillCache(int count)
    {
        for (int id = 0; id < count; ++id) {
            pixmapCache.insert(id, QPixmap(4, 4));
        }
        setCacheValid(true);
    }
    int getCacheSize() const { return pixmapCache.size(); }
    // Makes the inherited setData() callable from a test, which has no other way to store content
    // for an id.
    void keep(int id, const QVariant& content) { setData(id, content); }
};

// A bricklet read from a file as the store gives it: run cycle 12, scan cycle 3, channel "Z.Forward".
struct CycledBricklet {
    CycledBricklet()
    {
        WriterTest::Bricklet source(L"Z.Forward", {1, 2, 3});
        // The last two arguments are the run cycle 12 and the scan cycle 3, which the caption test
        // further down expects as "12-3".
        source.setIdentity(0x0000000500200049, 4, 12, 3);
        chunk = std::make_unique<Store::DSPFInChunkBricklet>(source, L"Folder/Cycled_0001.zelb", 0);
        // As the result set names it: after the channel of its channel data.
        chunk->setChannelName(L"Z.Forward");
        descriptor.setBrickletType(Store::BrickletDescriptor::SPM2D);
        descriptor.setChunkBricklet(chunk.get());
    }
    // Takes the pointer back before the members are destroyed, so the descriptor goes without a
    // chunk set and the unique_ptr alone frees the chunk.
    ~CycledBricklet() { descriptor.setChunkBricklet(nullptr); }

    std::unique_ptr<Store::DSPFInChunkBricklet> chunk;
    Store::BrickletDescriptor descriptor;
};

TEST(PreviewerTest, ANewPreviewerShowsAxesNoCaptionsLinearValuesAndWantsNoIdsYet)
{
    CycledBricklet bricklet;
    BasePreviewer previewer(new ProcessedBrickletData(&bricklet.descriptor, nullptr, false));
    struct Flag {
        const char* name;
        bool value;
        bool expected;
    };
    // Each value is paired with a name, so a failure tells which flag is wrong. The cache of a new
    // previewer counts as valid although nothing is in it; the display setters are what make it
    // invalid.
    for (const Flag& flag : {Flag{"axes", previewer.isAxesShown(), true}, Flag{"has axes", previewer.hasAxes(), true},
                             Flag{"run/scan cycle", previewer.isRunScanCycleShown(), false},
                             Flag{"channel name", previewer.isChannelNameShown(), false},
                             Flag{"logarithmic", previewer.isLogarithmicScaled(), false},
                             Flag{"decibel", previewer.isDecibelScaled(), false},
                             Flag{"cache valid", previewer.isCacheValid(), true}}) {
        EXPECT_EQ(flag.value, flag.expected) << flag.name;
    }
    // Built from data alone the previewer has no places; the constructor taking a descriptor and a
    // count, used at the end of this test, sets them.
    EXPECT_EQ(previewer.getPlaceCount(), 0);
    // -1 stands for "no id", so callers can tell it from the valid id 0.
    EXPECT_EQ(previewer.getFirstId(), -1);
    EXPECT_TRUE(previewer.getIds().isEmpty());
    EXPECT_EQ(previewer.objectName(), "Previewer");
    EXPECT_EQ(previewer.getBrickletType(), Store::BrickletDescriptor::SPM2D);
    EXPECT_EQ(previewer.getBrickletTypeName(), "2D SPM");
    EXPECT_EQ(previewer.getBrickletDescriptor(), &bricklet.descriptor);
    // The channel is "Z.Forward"; its group is the part before the dot.
    EXPECT_EQ(previewer.getChannelGroupName(), "Z");
    EXPECT_TRUE(previewer.getTools().isEmpty());
    EXPECT_TRUE(previewer.getLeftCaption().isEmpty());
    EXPECT_TRUE(previewer.getRightCaption().isEmpty());
    EXPECT_TRUE(previewer.getCenterCaption().isEmpty());
    EXPECT_FALSE(previewer.getData(0).isValid());
    EXPECT_EQ(previewer.getDirectionCode(0), 0);

    // Without a bricklet read from a file: nothing to name, no crash.
    BasePreviewer empty(new ProcessedBrickletData(nullptr, nullptr, false));
    EXPECT_EQ(empty.getBrickletTypeName(), "Unset");
    EXPECT_TRUE(empty.getRunScanCycle().isEmpty());
    EXPECT_TRUE(empty.getDisplayString().isEmpty());
    // A descriptor that exists but has no chunk set is a case of its own, apart from the null
    // descriptor above: it is listed among the bricklets, yet gives no group name.
    Store::BrickletDescriptor unread;
    BasePreviewer unreadPreviewer(&unread, 2);
    EXPECT_TRUE(unreadPreviewer.getChannelGroupName().isEmpty());
    EXPECT_EQ(unreadPreviewer.getPlaceCount(), 2);
    EXPECT_EQ(unreadPreviewer.getBricklets(), QVector<const Store::BrickletDescriptor*>({&unread}));
}

// Callers may rely on a setter to force a redraw, so setting a value that is already set has to
// empty the cache too.
TEST(PreviewerTest, EveryDisplaySetterEmptiesTheCacheAlsoWithoutAChange)
{
    BasePreviewer previewer;
    // A setter with its matching getter. The lambdas capture the previewer by reference, so it has
    // to outlive the table.
    struct Setter {
        const char* name;
        std::function<void(bool)> set;
        std::function<bool()> get;
    };
    const std::vector<Setter> setters = {
        {"run/scan cycle", [&](bool on) { previewer.setRunScanCycleShown(on); },
         [&] { return previewer.isRunScanCycleShown(); }},
        {"channel name", [&](bool on) { previewer.setChannelNameShown(on); },
         [&] { return previewer.isChannelNameShown(); }},
        {"axes", [&](bool on) { previewer.setAxesShown(on); }, [&] { return previewer.isAxesShown(); }},
        {"logarithmic", [&](bool on) { previewer.setLogarithmicScaled(on); },
         [&] { return previewer.isLogarithmicScaled(); }},
    };
    for (const Setter& setter : setters) {
        // The second true changes nothing and is the case the test is named after; the final false
        // switches back.
        for (const bool value : {true, true, false}) {
            // Filled anew for each call. Otherwise the cache would still be empty from the call
            // before, and a setter that does nothing would pass.
            previewer.fillCache(3);
            // Checked first, because an empty cache after the setter proves nothing unless it was
            // full before.
            ASSERT_EQ(previewer.getCacheSize(), 3);
            setter.set(value);
            EXPECT_EQ(previewer.getCacheSize(), 0) << setter.name << " " << value;
            EXPECT_FALSE(previewer.isCacheValid()) << setter.name;
            EXPECT_EQ(setter.get(), value) << setter.name;
        }
    }
    // The axes row ended with false and the logarithmic row does not touch the axes, so hasAxes()
    // has followed the setter, too.
    EXPECT_FALSE(previewer.hasAxes());
}

TEST(PreviewerTest, LinearAndLogarithmicScalingAreTraced)
{
    LogCapture log;
    log.setLevel(Base::Trace, Qt::getPackageName(), Base::Info);
    // Sends Qt's messages into the application's log, where LogCapture can see them under the Qt
    // package. The previous handler returns before the comparison.
    const QtMessageHandler previous = qInstallMessageHandler(Main::qtMessageHandler);
    BasePreviewer previewer;
    previewer.setLogarithmicScaled(true);
    previewer.setLogarithmicScaled(false);
    qInstallMessageHandler(previous);
    // One message for each call, in the order of the calls, and nothing else at this level.
    EXPECT_EQ(log.getTraceMessages(Base::Info), std::vector<std::string>({"Logarithmic scaled", "Linear scaled"}));
}

// Two widgets with an X and a Y scale each give four scales. They must vanish and return with the
// setter alone, as the widgets are not repainted in between.
TEST(PreviewerTest, SwitchingTheAxesOffHidesTheScalesOfEverySlotAtOnce)
{
    BasePreviewer previewer;
    previewer.setXAxis("X", "m", 0.0, 1e-6, 100, 1.0);
    previewer.setYAxis("Y", "m", 0.0, 1e-6, 100, 1.0);
    // Declared after the previewer, so the widgets and their event filters, which hold a pointer
    // to it, are destroyed first.
    std::vector<std::unique_ptr<QWidget>> slotWidgets;
    for (int i = 0; i < 2; ++i) {
        auto widget = std::make_unique<QWidget>();
        widget->resize(300, 200);
        widget->show();
        // A widget that is not on screen gets no paint event, and then no scales would be made;
        // hence a hard stop instead of a mere failure.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        // Painted as a slot paints: within the widget's paint event.
        struct Painting : QObject {
            BasePreviewer* previewer;
            // Draws the axes in place of the widget's own painting: returning true ends the
            // handling of the paint event, while every other event passes on untouched.
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint) {
                    QPainter painter(static_cast<QWidget*>(watched));
                    // A named copy is needed, since adjustPlotRect() changes the rectangle it is
                    // given and returns a reference to it.
                    QRect plot = static_cast<QWidget*>(watched)->rect();
                    previewer->drawAxes(&painter, previewer->adjustPlotRect(plot));
                    return true;
                }
                return false;
            }
        };
        auto* painting = new Painting;
        painting->previewer = &previewer;
        // The widget owns the filter from here on and deletes it, so the plain new above needs no
        // delete.
        painting->setParent(widget.get());
        widget->installEventFilter(painting);
        // Paints at once instead of queueing an update, so the scales of this widget exist before
        // the next one is made.
        widget->repaint();
        slotWidgets.push_back(std::move(widget));
    }
    // Two widgets give four entries: a widget counts once for each of its scales.
    ASSERT_EQ(previewer.getSlotWidgets().size(), 4);
    // isVisibleTo() asks whether a scale would show when its widget does. The count therefore
    // depends on the scales being hidden or shown, not on what the window system does with the
    // window.
    const auto visibleScales = [&] {
        int visible = 0;
        for (const auto& widget : slotWidgets) {
            for (const auto& scale : previewer.getScales(widget.get())) {
                visible += scale->isVisibleTo(widget.get()) ? 1 : 0;
            }
        }
        return visible;
    };
    EXPECT_EQ(visibleScales(), 4);
    previewer.setAxesShown(false);
    EXPECT_EQ(visibleScales(), 0);
    previewer.setAxesShown(true);
    EXPECT_EQ(visibleScales(), 4);
}

TEST(PreviewerTest, CaptionOfRunAndScanCycleAndThePlotRectangle)
{
    CycledBricklet bricklet;
    BasePreviewer previewer(new ProcessedBrickletData(&bricklet.descriptor, nullptr, false));
    EXPECT_EQ(previewer.getRunScanCycle(), "12-3");
    EXPECT_EQ(previewer.getDisplayString(), "Z 12-3");

    struct Plot {
        QRect slot;
        int left, top, right, bottom;
    };
    // The margins are fixed: 53 left, 25 top, 12 right and 40 bottom. QRect counts its last pixel,
    // so a slot 200 wide ends at 199 and the plot at 199 - 12 = 187; a height of 150 gives 149 -
    // 40 = 109. The 50 x 50 slot is smaller than its margins and yields a right edge of 37 left of
    // the left edge 53: nothing is clamped.
    for (const Plot& c : {Plot{QRect(0, 0, 200, 150), 53, 25, 187, 109},
                          Plot{QRect(10, 20, 400, 300), 63, 45, 397, 279}, Plot{QRect(0, 0, 50, 50), 53, 25, 37, 9}}) {
        QRect rect = c.slot;
        QRect& adjusted = previewer.adjustPlotRect(rect);
        // The result is the caller's own rectangle, changed in place, not a copy.
        EXPECT_EQ(&adjusted, &rect);
        EXPECT_EQ(rect, QRect(QPoint(c.left, c.top), QPoint(c.right, c.bottom))) << c.slot.width();
    }
}

// An empty id list is ignored, so it can neither set nor clear ids, and kept data is compared by
// type as well as by value.
TEST(PreviewerTest, IdsAndTheDataKeptForThem)
{
    BasePreviewer previewer(nullptr, 2);
    previewer.setIds({});
    EXPECT_EQ(previewer.getFirstId(), -1);
    previewer.setIds({7, 8});
    previewer.setIds({});  // nothing to take: the ids stay
    EXPECT_EQ(previewer.getIds(), QVector<int>({7, 8}));
    EXPECT_EQ(previewer.getFirstId(), 7);

    previewer.keep(7, QVariant(0));
    previewer.keep(8, QVariant(QStringLiteral("forward")));
    struct Same {
        QVariant data;
        int id;
        bool same;
    };
    // The number 0 is kept for id 7. The string "0" and the double 0.0 do not match it, although
    // they convert to the same number. Id 9 has nothing kept, and there even an invalid QVariant
    // does not count as the same.
    for (const Same& c : {Same{QVariant(0), 7, true}, Same{QVariant(QStringLiteral("0")), 7, false},
                          Same{QVariant(0.0), 7, false}, Same{QVariant(1), 7, false}, Same{QVariant(0), 9, false},
                          Same{QVariant(QStringLiteral("forward")), 8, true}, Same{QVariant(), 9, false}}) {
        EXPECT_EQ(previewer.hasSameData(c.data, c.id), c.same) << c.data.toString().toStdString() << " " << c.id;
    }
}

// The trace lines of a failed area, with the source line replaced by N.
std::vector<std::string> tracedFailures(const LogCapture& log)
{
    std::vector<std::string> lines;
    const QRegularExpression line(QStringLiteral(" - line \\d+ in "));
    for (const std::string& message : log.getTraceMessages(Base::Error)) {
        // A prefix test: rfind() from position 0 can match only at the start. Other error traces
        // are left out, so that only the misuse messages are compared.
        if (message.rfind("Incorrect usage", 0) == 0) {
            lines.push_back(QString::fromStdString(message).replace(line, " - line N in ").toStdString());
        }
    }
    return lines;
}

TEST(PreviewerTest, PointAndLineAreasOfTheToolTips)
{
    using PointKey = QPair<int, QPointF>;
    using PairKey = QPair<QPair<int, int>, QPointF>;
    using LineKey = QPair<int, QLineF>;
    // The hover area reaches 4 to each side of the point: (10, 20) gives x from 6 to 14 and y from
    // 16 to 24. The position (0.5, 2) in the key has no part in it.
    const QVariant point = Main::Previewer::ToolTipData<PointKey>({QPointF(10, 20)}, {1, QPointF(0.5, 2)}).getArea();
    ASSERT_EQ(point.userType(), QMetaType::QRectF);
    EXPECT_EQ(point.toRectF(), QRectF(QPointF(6, 16), QPointF(14, 24)));
    // A key with a pair of ids still describes a single point and gets the same square, here from
    // -4 to 4.
    const QVariant pair = Main::Previewer::ToolTipData<PairKey>({QPointF(0, 0)}, {{1, 2}, QPointF()}).getArea();
    EXPECT_EQ(pair.toRectF(), QRectF(-4, -4, 8, 8));

    const QVariant line =
        Main::Previewer::ToolTipData<LineKey>({QPointF(0, 0), QPointF(10, 0)}, {3, QLineF(0, 0, 1, 1)}).getArea();
    ASSERT_EQ(line.userType(), qMetaTypeId<QPolygonF>());
    const QPolygonF corners = line.value<QPolygonF>();
    // A line gets a polygon instead of a rectangle. Each end is moved by 4 to both sides, at right
    // angles to the line; for a horizontal line only y changes. The loop compares by index, so the
    // order of the corners counts.
    const QVector<QPointF> expected = {QPointF(0, -4), QPointF(0, 4), QPointF(10, -4), QPointF(10, 4)};
    ASSERT_EQ(corners.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // The offsets are calculated in floating point, so tiny rounding differences are allowed.
        EXPECT_NEAR(corners[i].x(), expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(corners[i].y(), expected[i].y(), 1e-9) << i;
    }
    const Main::Previewer::ToolTipData<LineKey> kept({QPointF(1, 2), QPointF(3, 4)}, {5, QLineF(1, 1, 2, 2)});
    EXPECT_EQ(kept.getContent().first, QVector<QPointF>({QPointF(1, 2), QPointF(3, 4)}));
    EXPECT_EQ(kept.getContent().second.first, 5);

    // Points that do not fit the key: traced with the source line, logged, thrown.
    struct Misuse {
        // Building the data and asking for its area are delayed until the call, so that an
        // exception from either step is thrown inside the try block below.
        std::function<QVariant()> area;
        const char* traced;
    };
    const char* onePoint = "Incorrect usage of method, vector must contain exactly 1 point - line N in Previewer.cpp";
    const char* twoPoints = "Incorrect usage of method, vector must contain exactly 2 points - line N in Previewer.cpp";
    const std::vector<Misuse> misuses = {
        {[] { return Main::Previewer::ToolTipData<PointKey>({QPointF(1, 1), QPointF(2, 2)}, {}).getArea(); }, onePoint},
        {[] { return Main::Previewer::ToolTipData<PairKey>({}, {}).getArea(); }, onePoint},
        {[] { return Main::Previewer::ToolTipData<LineKey>({QPointF(1, 1)}, {}).getArea(); }, twoPoints},
    };
    for (const Misuse& misuse : misuses) {
        // A fresh capture for each misuse keeps the messages of the earlier ones out of the exact
        // comparisons.
        LogCapture log;
        log.setLevel(Base::Trace, L"Main", Base::Error);
        log.setLevel(Base::Errlog, L"Main", Base::Error);
        try {
            misuse.area();
            ADD_FAILURE() << "no exception for " << misuse.traced;
        } catch (const Base::Exception& exception) {
            // The exception text is the same for all three; only the trace tells how many points
            // were expected.
            EXPECT_EQ(exception.getMessage(), L"Error implementing toolTips");
        }
        EXPECT_EQ(tracedFailures(log), std::vector<std::string>({misuse.traced}));
        EXPECT_EQ(log.getErrlogMessages(Base::Error), std::vector<std::string>({"Error implementing toolTips"}));
    }
}

}  // namespace
