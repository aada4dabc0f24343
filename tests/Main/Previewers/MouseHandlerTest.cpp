// The strip's mouse handler against a strip that records what it is asked: drags of tabs and slots
// in drag mode, shifting the strip in shift mode, and the buttons it reports.

#include "Main/Central/PreviewStripInterfaces.h"
#include "Main/Previewers/MouseHandler.h"
#include "Main/Previewers/PreviewMimeData.h"
#include "Main/Previewers/PreviewSlot.h"

#include "SlotTestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using Main::MouseHandler;
using Main::PreviewMimeData;
using Main::PreviewSlot;
using SlotTestSupport::SlotTest;

// Two slots of 300 × 200 at x 0 and 310 of a strip 700 wide; the strip's global rectangle is
// given by the test.
class FakeStrip : public Main::MouseHandlerInterface {
public:
    // The second slot starts at x 310 and ends at 609, while the first ends at 299. So x 300 to
    // 309 belong to no slot, and the tests press at x 305 to hit that gap.
    FakeStrip()
    {
        widget.resize(700, 200);
        for (int i = 0; i < 2; ++i) {
            stripSlots.push_back(new PreviewSlot(&widget, QRect(i * 310, 0, 300, 200)));
        }
    }
    QVector<PreviewSlot*> copyPreviewSlots() const override { return stripSlots; }
    // The point is in strip coordinates, the same as those of the slot geometries. Null means the
    // point lies in the gap or beyond both slots.
    PreviewSlot* slotAt(const QPoint& point) const override
    {
        for (PreviewSlot* slot : stripSlots) {
            if (slot->getSlotGeometry().contains(point)) {
                return slot;
            }
        }
        return nullptr;
    }
    void clearSlotHovers() override { }
    int getWorkMode() const override { return workMode; }
    void setWorkMode(int mode) override { workMode = mode; }
    // The call list keeps x alone, so a press at (100, 100) becomes "grab 100". Heights are
    // checked separately, through the real cursor.
    void setGrabPosition(const QPoint& point) override { calls << QString("grab %1").arg(point.x()); }
    void dragStripeTo(const QPoint& point) override { calls << QString("shift %1").arg(point.x()); }
    void setStripeCursor(const QCursor& cursor) override { cursors.push_back(cursor.shape()); }
    // The argument is global, so `inside` has to be given in the coordinates that send() produces,
    // which are shifted by (1000, 500). With the default rectangle a press at (100, 100) counts as
    // outside, because its global position is (1100, 600).
    bool containsGlobalPosition(const QPoint& globalPoint) const override { return inside.contains(globalPoint); }
    void takeFocus() override { ++focusCalls; }
    // The drag is allocated here and released by the test's executor, which calls deleteLater() on
    // it.
    QDrag* createDrag() override { return new QDrag(&widget); }
    void setDragSourceSlot(PreviewSlot* slot) override { dragSource = slot; }
    PreviewSlot* getDragSourceSlot() const override { return dragSource; }

    QWidget widget;
    QVector<PreviewSlot*> stripSlots;
    // The drag tests run with this default of 2; the tests that shift the strip set 1 before the
    // first press.
    int workMode = 2;
    QRect inside{0, 0, 700, 200};
    QStringList calls;
    std::vector<Qt::CursorShape> cursors;
    int focusCalls = 0;
    PreviewSlot* dragSource = nullptr;
};

// What the drags carried; the drag ends at once instead of running its own loop.
struct DragRecord {
    // The format stays empty and the id stays -1 when neither known format is found in the mime
    // data, so a drag without a usable payload fails the comparison.
    QString format;
    int64_t id = -1;
    Qt::DropActions actions;
    int buttonsDuringDrag = 0;
};

class MouseHandlerTest : public SlotTest {
protected:
    void SetUp() override
    {
        SlotTest::SetUp();
        // The executor is shared by all handlers and the lambda captures this fixture. TearDown()
        // therefore has to put the previous one back, or a later drag would call into a destroyed
        // test.
        previousExecutor = MouseHandler::setDragExecutor([this](QDrag* drag, Qt::DropActions actions) {
            DragRecord record;
            for (const char* format : {PreviewMimeData::TabFormat, PreviewMimeData::SlotFormat}) {
                if (const auto id = PreviewMimeData::findId(drag->mimeData(), format)) {
                    record.format = format;
                    record.id = *id;
                }
            }
            record.actions = actions;
            // Read while the handler is still waiting for the drag to return, which shows the
            // button state during the drag and not after it.
            record.buttonsDuringDrag = handler.getPressedButtons();
            drags.push_back(record);
            // Deferred deletion keeps the drag alive until control is back in the event loop, so
            // it still exists when the handler receives the returned action.
            drag->deleteLater();
            return Qt::MoveAction;
        });
    }
    void TearDown() override
    {
        MouseHandler::setDragExecutor(previousExecutor);
        SlotTest::TearDown();
    }

    void send(QEvent::Type type, const QPoint& position, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // Local and global positions differ by a fixed offset, so a handler that mixes them up is
        // noticed: (100, 100) in the strip is (1100, 600) globally.
        QMouseEvent event(type, position, position + QPoint(1000, 500), button, buttons, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress) {
            handler.handlePress(&event);
        } else if (type == QEvent::MouseButtonRelease) {
            handler.handleRelease(&event);
        } else {
            handler.handleMove(&event);
        }
    }
    void press(const QPoint& position, Qt::MouseButton button = Qt::LeftButton)
    {
        // The event names its own button as the one held, even if an earlier press of another
        // button has not been released yet.
        send(QEvent::MouseButtonPress, position, button, button);
    }
    void release(const QPoint& position, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonRelease, position, button, Qt::NoButton);
    }
    void moveTo(const QPoint& position, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // A move has no button that caused it. The held buttons default to the left one, so a
        // plain moveTo() reads as part of a left-button gesture.
        send(QEvent::MouseMove, position, Qt::NoButton, buttons);
    }

    // Both slots show two previewers; their tabs are laid out by a hovered paint.
    void fillSlots()
    {
        for (PreviewSlot* slot : strip.stripSlots) {
            slot->addPreviewer(makePreviewer());
            slot->addPreviewer(makePreviewer());
            // Hover positions are the strip's and not the slot's: the second slot gets (320, 100),
            // not (10, 100).
            slot->setHoverPosition(slot->getSlotGeometry().topLeft() + QPoint(10, 100));
            slot->grab();
        }
    }

    // Declared before the handler, which takes its address on construction. Members are destroyed
    // in reverse order, so the strip also outlives the handler.
    FakeStrip strip;
    MouseHandler handler{&strip};
    std::vector<DragRecord> drags;
    MouseHandler::DragExecutor previousExecutor;
};

TEST_F(MouseHandlerTest, ADragStartsBeyondTheStartDistanceWithATabOrTheSlot)
{
    fillSlots();
    const int distance = QApplication::startDragDistance();
    PreviewSlot* second = strip.stripSlots[1];
    struct Case {
        const char* name;
        QPoint press;
        QString format;
        int64_t id;
    };
    const Case cases[] = {
        {"second tab of the second slot", {310 + 120, 10}, PreviewMimeData::TabFormat, second->getPreviewerIds()[1]},
        {"first tab of the second slot", {310 + 20, 10}, PreviewMimeData::TabFormat, second->getPreviewerIds()[0]},
        {"body of the second slot", {310 + 120, 120}, PreviewMimeData::SlotFormat, second->getSlotNumber()},
    };
    // All cases run on one handler, so the release at the end of a case must leave it ready for
    // the next press.
    for (const Case& c : cases) {
        drags.clear();
        QSignalSpy active(&handler, &MouseHandler::sig_activeItemId);
        press(c.press);
        // The source slot is set by the press itself, before it is known whether the gesture
        // becomes a drag.
        EXPECT_EQ(strip.dragSource, second) << c.name;
        ASSERT_EQ(active.count(), 1) << c.name;
        EXPECT_EQ(active.at(0).at(0).toInt(), second->getActivePreviewerId());
        EXPECT_EQ(handler.getPressedButtons(), 1);
        // Exactly the start distance: nothing yet.
        moveTo(c.press + QPoint(distance, 0));
        EXPECT_TRUE(drags.empty()) << c.name;
        // The distance has to be exceeded, not just reached. With a start distance of 10, a move
        // by (10, 0) starts nothing and one by (10, 1) starts the drag.
        moveTo(c.press + QPoint(distance, 1));
        ASSERT_EQ(drags.size(), 1u) << c.name;
        EXPECT_EQ(drags[0].format, c.format) << c.name;
        EXPECT_EQ(drags[0].id, c.id) << c.name;
        EXPECT_EQ(drags[0].actions, Qt::DropActions(Qt::MoveAction));
        EXPECT_EQ(drags[0].buttonsDuringDrag, 1);
        // The drag's loop swallowed the release.
        EXPECT_EQ(handler.getPressedButtons() & 1, 0) << c.name;
        moveTo(c.press + QPoint(3 * distance, 1));
        EXPECT_EQ(drags.size(), 1u) << "no second drag from one press";
        release(c.press);
    }
    EXPECT_TRUE(SlotTestSupport::recordedTraces().empty());
}

TEST_F(MouseHandlerTest, ADragStartedOverNoSlotIsRefusedUntilTheRelease)
{
    fillSlots();
    const int distance = QApplication::startDragDistance();
    const std::string refused = "MouseHandler: Drop action not performed; shifting PreviewSlot failed";
    press(QPoint(305, 100));  // the gap between the slots
    EXPECT_EQ(strip.dragSource, nullptr);
    // The move goes straight down, so it exceeds the start distance while x 305 stays in the gap.
    moveTo(QPoint(305, 100 + distance + 5));
    // On a slot now, but the gesture was refused.
    moveTo(QPoint(100, 100));
    EXPECT_TRUE(drags.empty());
    // Two entries, because the refusal is traced for both moves and not once per gesture.
    EXPECT_EQ(SlotTestSupport::traceTexts(), (std::vector<std::string>{refused, refused}));
    EXPECT_EQ(SlotTestSupport::recordedTraces()[0].type, QtWarningMsg);
    release(QPoint(100, 100));

    // Emptied so that the check at the end sees traces of the second gesture alone. That gesture
    // begins on a slot and shows that the release lifted the refusal.
    SlotTestSupport::recordedTraces().clear();
    press(QPoint(100, 100));
    moveTo(QPoint(100, 100 + distance + 1));
    EXPECT_EQ(drags.size(), 1u);
    EXPECT_TRUE(SlotTestSupport::recordedTraces().empty());
}

TEST_F(MouseHandlerTest, TheMiddleButtonCountsAsTheRightOne)
{
    struct Case {
        Qt::MouseButton button;
        int pressed;
    };
    // Left is bit 1, while right and middle share bit 2, so releasing either of the latter clears
    // the same bit.
    for (const Case& c : {Case{Qt::LeftButton, 1}, Case{Qt::RightButton, 2}, Case{Qt::MiddleButton, 2}}) {
        press(QPoint(100, 100), c.button);
        EXPECT_EQ(handler.getPressedButtons(), c.pressed) << c.button;
        release(QPoint(100, 100), c.button);
        EXPECT_EQ(handler.getPressedButtons(), 0) << c.button;
    }
    // The second event reports just the middle button as held, yet 3 = 1 | 2 is expected: the
    // handler has to add up the presses itself.
    press(QPoint(100, 100), Qt::LeftButton);
    press(QPoint(100, 100), Qt::MiddleButton);
    EXPECT_EQ(handler.getPressedButtons(), 3);
}

TEST_F(MouseHandlerTest, TheLeftButtonShiftsTheStripInShiftMode)
{
    strip.workMode = 1;
    // Filters the traces by type at the time of the call, so the later check sees what was
    // recorded up to then.
    const auto infoTexts = [] {
        std::vector<std::string> texts;
        for (const auto& trace : SlotTestSupport::recordedTraces()) {
            if (trace.type == QtInfoMsg) {
                texts.push_back(trace.text);
            }
        }
        return texts;
    };
    // Through the strip and out of it.
    strip.inside = QRect(1000, 500, 700, 200);
    // The press on a slot notes the grab position and closes the hand; the moves that follow then
    // shift the strip.
    press(QPoint(100, 100));
    EXPECT_EQ(strip.calls, QStringList{"grab 100"});
    EXPECT_EQ(strip.cursors, std::vector<Qt::CursorShape>{Qt::ClosedHandCursor});
    moveTo(QPoint(150, 100));
    // x 305 is in the gap between the slots. A slot is needed to begin a shift, not to continue
    // it.
    moveTo(QPoint(305, 100));
    EXPECT_EQ(strip.calls, (QStringList{"grab 100", "shift 150", "shift 305"}));
    // Globally this is (1800, 600), beyond the right edge of the strip at x 1699, and it ends the
    // shift with the button still down.
    moveTo(QPoint(800, 100));  // outside the strip
    EXPECT_EQ(strip.cursors, (std::vector<Qt::CursorShape>{Qt::ClosedHandCursor, Qt::OpenHandCursor}));
    moveTo(QPoint(200, 100));
    EXPECT_EQ(strip.calls.size(), 3) << "the shift ended when the cursor left the strip";
    EXPECT_EQ(infoTexts(), (std::vector<std::string>{"closed hand cursor set", "open hand cursor set"}));
    release(QPoint(200, 100));
    EXPECT_EQ(strip.cursors.back(), Qt::OpenHandCursor);

    // A right press first: no shift; a press on no slot: none either.
    strip.calls.clear();
    strip.cursors.clear();
    press(QPoint(100, 100), Qt::RightButton);
    // The right button is still held here, which keeps this left press from grabbing the strip or
    // changing the cursor.
    press(QPoint(100, 100));
    EXPECT_TRUE(strip.calls.isEmpty());
    EXPECT_TRUE(strip.cursors.empty());
    release(QPoint(100, 100));
    release(QPoint(100, 100), Qt::RightButton);
    // Cleared again so that cursors set by the two releases cannot be mistaken for an effect of
    // the next press.
    strip.cursors.clear();
    press(QPoint(305, 100));
    EXPECT_TRUE(strip.calls.isEmpty());
    EXPECT_TRUE(strip.cursors.empty());
    // Moves without the button shift nothing and take the focus.
    release(QPoint(305, 100));
    // Taken after the earlier presses and moves, so the comparison counts the next move alone.
    const int focus = strip.focusCalls;
    moveTo(QPoint(120, 100), Qt::NoButton);
    EXPECT_TRUE(strip.calls.isEmpty());
    EXPECT_EQ(strip.focusCalls, focus + 1);
}

TEST_F(MouseHandlerTest, TheCursorKeepsThePressHeightWhileShifting)
{
    if (QGuiApplication::platformName() != "xcb") {
        GTEST_SKIP() << "the cursor is placed only on a display server (run under Xvfb)";
    }
    strip.workMode = 1;
    // Large enough to contain the global positions of the events, so the move cannot end the shift
    // by leaving the strip.
    strip.inside = QRect(-100000, -100000, 200000, 200000);
    QCursor::setPos(400, 300);
    QApplication::processEvents();
    press(QPoint(100, 100));
    QCursor::setPos(450, 360);
    moveTo(QPoint(150, 160));
    QApplication::processEvents();
    // The cursor was moved from (400, 300) to (450, 360). Its new x is kept and its y is set back
    // to 300, the height at the press.
    EXPECT_EQ(QCursor::pos(), QPoint(450, 300));
    release(QPoint(150, 160));
}

}  // namespace
