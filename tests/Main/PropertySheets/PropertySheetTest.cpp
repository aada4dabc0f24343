/*
 * Drives property sheets with synthetic mouse and key events and with signals emitted by hand, and
 * checks the signals, the geometry and the pin state that come out. The sheets hang under a
 * PreviewSlot, or under a RecordingSlot where the requests that reach the slot are counted. A
 * SignalLog collects a sheet's signals, and reading it empties it, so a comparison covers just
 * what came since the one before. The pin is static state that outlives a sheet, so the fixture
 * resets it around each test. Icon rectangles are empty until a first paint, so a test that aims
 * at one calls grab() first.
 */
#include "Main/PropertySheets/PhaseAmplitudeCurveProperties.h"
#include "Main/PropertySheets/PropertySheet.h"
#include "Main/PropertySheets/PropertySheetAnimation.h"

#include "Main/PropertySheets/RecordingSlot.h"
#include "Main/PropertySheets/SheetFixtures.h"
#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Main {

namespace {

// The sheet's signals in the order they came, by name.
class SignalLog {
public:
    // The lambdas keep a bare pointer to this log and the connections last as long as the sheet.
    // The log must stay at its address, and the sheet must emit nothing once the log is gone.
    explicit SignalLog(PropertySheet* sheet)
    {
        QObject::connect(sheet, &PropertySheet::sig_close, [this] { names.push_back("close"); });
        QObject::connect(sheet, &PropertySheet::sig_stopAnimation, [this] { names.push_back("stop"); });
        QObject::connect(sheet, &PropertySheet::sig_startAnimation, [this] { names.push_back("start"); });
        // The flag becomes part of the name, so a click on the sheet (false) and
        // emitExpandAndShrink() (true) differ in a plain string comparison.
        QObject::connect(sheet, &PropertySheet::sig_expandAndShrink, [this](bool shrinkAfterwards) {
            names.push_back(shrinkAfterwards ? "expandAndShrink(true)" : "expandAndShrink(false)");
        });
    }
    // Swapping with an empty vector hands out the names and leaves the log ready for the next
    // step.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(names);
        return taken;
    }

private:
    std::vector<std::string> names;
};

// The event reports the left button as held whatever was pressed before. In the right-button case
// the sheet therefore gets what looks like a left drag and must still stay put. sendEvent()
// delivers at once, so the sheet has handled the move on return.
void sendMove(QWidget* widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

class PropertySheetTest : public ::testing::Test {
protected:
    // The application object must exist before a widget is made. The pin is reset here as well,
    // since a test outside this fixture may have left it pressed.
    void SetUp() override
    {
        GuiTest::application();
        PropertySheet::resetPinState();
    }
    void TearDown() override { PropertySheet::resetPinState(); }
};

TEST_F(PropertySheetTest, IsAFramelessTranslucentWindowOnTopWithTheSheetColour)
{
    // The slot is declared before the sheet so that the sheet, its child, is destroyed first. The
    // other way round the slot would delete an object that stands on the stack.
    PreviewSlot slot;
    TestSheet sheet(&slot);
    EXPECT_EQ(sheet.parent(), &slot);
    EXPECT_EQ(sheet.windowFlags(), Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(sheet.isWindow());
    // With this attribute Qt deletes a sheet when it closes, so close() must not be called on the
    // sheets that stand on the stack here.
    EXPECT_TRUE(sheet.testAttribute(Qt::WA_DeleteOnClose));
    // Qt keeps the opacity in 256 steps.
    EXPECT_NEAR(sheet.windowOpacity(), 0.85, 1.0 / 255);
    // Qt looks a brush up by group. A colour set for the active group alone would vanish when the
    // window loses the focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(sheet.palette().brush(group, QPalette::Window).color(), QColor(250, 185, 90, 255));
        EXPECT_EQ(sheet.palette().brush(group, QPalette::Window).style(), Qt::SolidPattern);
    }
    EXPECT_TRUE(sheet.isExpanded());
    EXPECT_FALSE(sheet.isConnected());
    EXPECT_FALSE(sheet.isMiniDisplayShown());
    EXPECT_EQ(sheet.getPreviewer(), nullptr);
    // The qualified name bypasses virtual dispatch, so this asks the base class itself, even where
    // TestSheet has a header of its own.
    EXPECT_EQ(static_cast<PropertySheet&>(sheet).PropertySheet::getHeaderWidget(), nullptr);

    // The icons are placed at the first paint; before it, a press there cannot hit them.
    EXPECT_TRUE(sheet.getCloseIconRect().isEmpty());
    EXPECT_TRUE(sheet.getPinIconRect().isEmpty());
    SignalLog log(&sheet);
    // Both points lie where the icons will stand: width() - 14 is right - 13, within the close
    // icon's right - 20 to right - 5, and width() - 34 is right - 33, within the pin's right - 40
    // to right - 19.
    QTest::mousePress(&sheet, Qt::LeftButton, Qt::NoModifier, QPoint(sheet.width() - 14, 12));
    QTest::mousePress(&sheet, Qt::LeftButton, Qt::NoModifier, QPoint(sheet.width() - 34, 14));
    EXPECT_TRUE(log.take().empty());

    // grab() paints the sheet, which gives the icons their places.
    const QImage released = sheet.grab().toImage();
    const int right = sheet.rect().right();
    EXPECT_EQ(sheet.getCloseIconRect(), QRect(right - 20, 6, 16, 16));
    EXPECT_EQ(sheet.getPinIconRect(), QRect(right - 40, 7, 22, 16));
    EXPECT_EQ(released.pixelColor(5, 100), QColor(250, 185, 90));
    GuiTest::writePicture(released, "property-sheet-frame");

    // Four pixels in from the pin's left edge keeps clear of the columns it shares with the close
    // icon.
    QTest::mousePress(&sheet, Qt::LeftButton, Qt::NoModifier, sheet.getPinIconRect().topLeft() + QPoint(4, 4));
    EXPECT_TRUE(PropertySheet::isPinPressed());
    const QImage pressed = sheet.grab().toImage();
    GuiTest::writePicture(pressed, "property-sheet-frame-pinned");
    EXPECT_NE(pressed.copy(sheet.getPinIconRect()), released.copy(sheet.getPinIconRect()));
    // The two rectangles share the columns right - 20 and right - 19, so the pin must look the
    // same there in both states.
    EXPECT_EQ(pressed.copy(sheet.getCloseIconRect()), released.copy(sheet.getCloseIconRect()));
}

TEST_F(PropertySheetTest, MouseButtonsActOnTheIconsOrDragTheSheet)
{
    enum Action { Press, Move, Release };
    // Spots are named rather than given as points, because the icon rectangles are known only
    // after the sheet of a case has been painted.
    enum Where { Close, Overlap, Pin, Inside, Moved30x15, Moved3x1 };
    struct Step {
        Action action;
        Qt::MouseButton button;
        Where where;
        // The signals of this step alone, in order; an empty list demands silence.
        std::vector<std::string> emitted;
    };
    struct Case {
        const char* name;
        bool expanded;
        std::vector<Step> steps;
        bool pinPressedAfter;
        // How far the sheet ends up from its start at (100, 100).
        QPoint movedBy;
    };
    // A release counts as a click, giving expandAndShrink(false), when the sheet has hardly moved
    // since the press: by (3, 1) it still is one, by (30, 15) it is a drag. The pointer's own way
    // does not matter. In the last case the press is at (60, 60) and the next release on the pin,
    // far off, yet it counts as a click because the sheet stood still. Where no drag press came
    // before, a release on an icon emits nothing.
    const std::vector<Case> cases = {
        {"close", true, {{Press, Qt::LeftButton, Close, {"close"}}, {Release, Qt::LeftButton, Close, {}}}, false, {}},
        {"close wins over pin", true, {{Press, Qt::LeftButton, Overlap, {"close"}}}, false, {}},
        {"pin toggles while expanded",
         true,
         {{Press, Qt::LeftButton, Pin, {"stop"}},
          {Release, Qt::LeftButton, Pin, {}},
          {Press, Qt::LeftButton, Pin, {"start"}},
          {Release, Qt::LeftButton, Pin, {}},
          {Press, Qt::LeftButton, Pin, {"stop"}}},
         true,
         {}},
        {"pin of a shrunk sheet drags",
         false,
         {{Press, Qt::LeftButton, Pin, {}}, {Release, Qt::LeftButton, Pin, {"expandAndShrink(false)"}}},
         false,
         {}},
        {"drag",
         true,
         {{Press, Qt::LeftButton, Inside, {}}, {Move, Qt::NoButton, Moved30x15, {}}, {Release, Qt::LeftButton, Inside, {}}},
         false,
         {30, 15}},
        {"small drag is a click",
         true,
         {{Press, Qt::LeftButton, Inside, {}},
          {Move, Qt::NoButton, Moved3x1, {}},
          {Release, Qt::LeftButton, Inside, {"expandAndShrink(false)"}}},
         false,
         {3, 1}},
        {"right button neither drags nor closes",
         true,
         {{Press, Qt::RightButton, Inside, {}},
          {Move, Qt::NoButton, Moved30x15, {}},
          {Release, Qt::RightButton, Inside, {}},
          {Press, Qt::RightButton, Close, {}}},
         false,
         {}},
        {"middle button neither drags nor closes",
         true,
         {{Press, Qt::MiddleButton, Close, {}}, {Release, Qt::MiddleButton, Close, {}}},
         false,
         {}},
        {"release after an icon press compares with the last drag press",
         true,
         {{Press, Qt::LeftButton, Inside, {}},
          {Release, Qt::LeftButton, Inside, {"expandAndShrink(false)"}},
          {Press, Qt::LeftButton, Pin, {"stop"}},
          {Release, Qt::LeftButton, Pin, {"expandAndShrink(false)"}},
          {Press, Qt::MiddleButton, Inside, {}},
          {Release, Qt::MiddleButton, Inside, {"expandAndShrink(false)"}}},
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test body, so a pin left pressed by one would reach the next.
        PropertySheet::resetPinState();
        PreviewSlot slot;
        TestSheet sheet(&slot);
        sheet.setGeometry(100, 100, 350, 210);
        sheet.setExpanded(c.expanded);
        // Painted once for the icon rectangles, and before the log is connected.
        sheet.grab();
        SignalLog log(&sheet);
        const QPoint inside(60, 60);
        const QRect closeRect = sheet.getCloseIconRect();
        const QRect pinRect = sheet.getPinIconRect();
        // With a width of 350 the right edge is 349: the close icon spans x 329 to 344 and the pin
        // 309 to 330, so they share 329 and 330.
        const QRect overlap = closeRect.intersected(pinRect);
        ASSERT_FALSE(overlap.isEmpty());
        // x is 313 here, left of the close icon's first column, 329.
        const QPoint pinOnly = QPoint(pinRect.left() + 4, pinRect.center().y());
        ASSERT_FALSE(closeRect.contains(pinOnly));
        for (const Step& step : c.steps) {
            QPoint pos;
            switch (step.where) {
            // x is 341 here, to the right of the columns shared with the pin.
            case Close: pos = QPoint(closeRect.right() - 3, closeRect.center().y()); break;
            case Overlap: pos = overlap.center(); break;
            case Pin: pos = pinOnly; break;
            case Inside: pos = inside; break;
            case Moved30x15: pos = inside + QPoint(30, 15); break;
            case Moved3x1: pos = inside + QPoint(3, 1); break;
            }
            if (step.action == Press) {
                QTest::mousePress(&sheet, step.button, Qt::NoModifier, pos);
            } else if (step.action == Release) {
                QTest::mouseRelease(&sheet, step.button, Qt::NoModifier, pos);
            } else {
                sendMove(&sheet, pos);
            }
            EXPECT_EQ(log.take(), step.emitted);
        }
        EXPECT_EQ(PropertySheet::isPinPressed(), c.pinPressedAfter);
        // The size is compared too: a drag must move the sheet without resizing it.
        EXPECT_EQ(sheet.geometry(), QRect(QPoint(100, 100) + c.movedBy, QSize(350, 210)));
    }
}

TEST_F(PropertySheetTest, ThePinIsOneStateForEverySheet)
{
    PreviewSlot slot;
    auto first = std::make_unique<TestSheet>(&slot);
    first->grab();
    QTest::mousePress(first.get(), Qt::LeftButton, Qt::NoModifier, first->getPinIconRect().topLeft() + QPoint(4, 8));
    ASSERT_TRUE(PropertySheet::isPinPressed());
    // The sheet that took the press is destroyed first, so the state can only come from outside
    // it.
    first.reset();

    // A sheet made while the pin is pressed stops its animation at once, and shows the pin pressed.
    TestSheet second(&slot);
    // The log is connected before setupForm(), which is the call that emits the stop.
    SignalLog log(&second);
    second.setupForm();
    EXPECT_EQ(log.take(), std::vector<std::string>{"stop"});
    second.grab();
    QTest::mousePress(&second, Qt::LeftButton, Qt::NoModifier, second.getPinIconRect().topLeft() + QPoint(4, 8));
    EXPECT_EQ(log.take(), std::vector<std::string>{"start"});
    EXPECT_FALSE(PropertySheet::isPinPressed());

    // The counterpart: with the pin released, setupForm() emits neither stop nor start.
    TestSheet third(&slot);
    SignalLog quiet(&third);
    third.setupForm();
    EXPECT_TRUE(quiet.take().empty());
}

TEST_F(PropertySheetTest, KeysAreForwardedAsSignals)
{
    PreviewSlot slot;
    TestSheet sheet(&slot);
    std::vector<std::string> keys;
    // The event is read while the signal is being emitted, as QTest's event object is gone
    // afterwards.
    QObject::connect(&sheet, &PropertySheet::sig_keyPressEvent,
                     [&](QKeyEvent* event) { keys.push_back("press " + event->text().toStdString()); });
    QObject::connect(&sheet, &PropertySheet::sig_keyReleaseEvent,
                     [&](QKeyEvent* event) { keys.push_back("release " + event->text().toStdString()); });
    QTest::keyPress(&sheet, Qt::Key_A, Qt::NoModifier);
    QTest::keyRelease(&sheet, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(keys, (std::vector<std::string>{"press a", "release a"}));
}

TEST_F(PropertySheetTest, ConnectSignalsOnceAndDisconnectAllButTheRemakeRequest)
{
    RecordingSlot slot;
    RecordingPlainPreviewer previewer;
    PhaseAmplitudeCurveProperties sheet(&slot);
    sheet.setPreviewer(&previewer);
    int updates = 0;
    int keyPresses = 0;
    int keyReleases = 0;
    // A wrong previewer adds 100, so it cannot pass for the one update expected.
    QObject::connect(&slot, &PreviewSlot::sig_update, [&](Previewer* p) { updates += p == &previewer ? 1 : 100; });
    QObject::connect(&slot, &PreviewSlot::sig_keyPressEvent, [&](QKeyEvent* e) { keyPresses += e->key() == Qt::Key_B; });
    QObject::connect(&slot, &PreviewSlot::sig_keyReleaseEvent, [&](QKeyEvent*) { ++keyReleases; });
    // Emits each of the six signals once, so a count of 2 would mean a doubled connection.
    const auto emitAll = [&] {
        emit sheet.sig_close();
        emit sheet.sig_update(&previewer);
        emit sheet.sig_insertSlot(&previewer);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
        emit sheet.sig_keyPressEvent(&key);
        emit sheet.sig_keyReleaseEvent(&key);
        emit sheet.sig_remakePropertySheet();
    };
    // Returns close, update, insert, key press, key release and remake counts in that order and
    // sets them back to zero, so each check covers one emitAll().
    const auto delivered = [&] {
        const std::vector<int> counts = {slot.closes, updates,     static_cast<int>(slot.inserted.size()),
                                         keyPresses,  keyReleases, slot.remakes};
        slot.closes = 0;
        slot.remakes = 0;
        slot.inserted.clear();
        updates = 0;
        keyPresses = 0;
        keyReleases = 0;
        return counts;
    };

    // Disconnecting an unconnected sheet does nothing.
    sheet.connectSignals(&slot);
    // connectSignals() does not mark the sheet as connected; the caller does that with
    // setConnected(). Until then this call leaves the connections in place, and all six signals
    // still arrive.
    sheet.disconnectSignals();
    emitAll();
    EXPECT_EQ(delivered(), (std::vector<int>{1, 1, 1, 1, 1, 1}));

    // Connected, a second connect adds nothing.
    sheet.setConnected(true);
    sheet.connectSignals(&slot);
    emitAll();
    EXPECT_EQ(delivered(), (std::vector<int>{1, 1, 1, 1, 1, 1}));

    // Only the request to remake the sheet stays; the flag keeps its value.
    sheet.disconnectSignals();
    // Clearing the flag is left to the caller, so it does not tell whether the signals are still
    // connected.
    EXPECT_TRUE(sheet.isConnected());
    emitAll();
    EXPECT_EQ(delivered(), (std::vector<int>{0, 0, 0, 0, 0, 1}));

    // Another form has no remake request to connect.
    RecordingSlot otherSlot;
    TestSheet plain(&otherSlot);
    plain.connectSignals(&otherSlot);
    emit plain.sig_close();
    EXPECT_EQ(otherSlot.closes, 1);
    EXPECT_EQ(otherSlot.remakes, 0);
}

TEST_F(PropertySheetTest, ClosingFromTheCloseIconMayDeleteTheSheet)
{
    RecordingSlot slot;
    // The QPointer turns null when the sheet dies, so the deletion can be checked without touching
    // the sheet.
    QPointer<TestSheet> sheet = new TestSheet(&slot);
    sheet->setupForm();
    sheet->connectSignals(&slot);
    sheet->setConnected(true);
    // Deletes the sheet in the middle of its own mouse press, while sig_close is being emitted.
    // The press handler must not use the sheet after that emission.
    slot.onClose = [&] { delete sheet.data(); };
    sheet->show();
    sheet->grab();
    QTest::mousePress(sheet.data(), Qt::LeftButton, Qt::NoModifier, sheet->getCloseIconRect().center());
    EXPECT_EQ(slot.closes, 1);
    EXPECT_TRUE(sheet.isNull());
    // Runs what is still queued, so that a late use of the deleted sheet shows up in this test.
    QApplication::processEvents();
}

TEST_F(PropertySheetTest, SetPreviewerFollowsTheSlotsUpdateRequestsUnderAPreviewSlotOnly)
{
    RecordingSlot slot;
    RecordingPlainPreviewer previewer;
    RecordingPlainPreviewer other;
    TestSheet sheet(&slot);
    EXPECT_TRUE(sheet.setPreviewer(&previewer));
    // Setting the same previewer again must not connect twice: the single request below has to
    // give one update, not two.
    EXPECT_TRUE(sheet.setPreviewer(&previewer));
    EXPECT_EQ(sheet.getPreviewer(), &previewer);
    emit slot.sig_updatePropertySheet(&previewer);
    EXPECT_EQ(sheet.updates, 1);
    // Requests for another previewer or for none are not meant for this sheet.
    emit slot.sig_updatePropertySheet(&other);
    emit slot.sig_updatePropertySheet(nullptr);
    EXPECT_EQ(sheet.updates, 1);

    QWidget plainParent;
    TestSheet orphan(&plainParent);
    // False says that there is no preview slot to follow; the previewer is kept all the same, and
    // a direct call still updates the sheet.
    EXPECT_FALSE(orphan.setPreviewer(&previewer));
    EXPECT_EQ(orphan.getPreviewer(), &previewer);
    TestSheet withoutParent(nullptr);
    EXPECT_FALSE(withoutParent.setPreviewer(&previewer));
    orphan.slot_updatePropertySheet(&previewer);
    EXPECT_EQ(orphan.updates, 1);
}

TEST_F(PropertySheetTest, BaseSlotsWriteThroughToThePreviewerAndAskForOneUpdate)
{
    struct Case {
        const char* name;
        std::function<void(PropertySheet&)> toggle;
        std::vector<std::string> plainCalls;
        std::vector<std::string> curveCalls;
    };
    const std::vector<Case> cases = {
        {"run/scan cycle", [](PropertySheet& s) { s.slot_runScanCycleState(true); }, {"runScanCycle on"}, {"runScanCycle on"}},
        {"channel name", [](PropertySheet& s) { s.slot_channelNameState(false); }, {"channelName off"}, {"channelName off"}},
        {"axes", [](PropertySheet& s) { s.slot_axesState(true); }, {"axes on"}, {"axes on"}},
        {"logarithmic", [](PropertySheet& s) { s.slot_logarithmicScaled(true); }, {"logarithmic on"},
         {"logarithmic on", "updateScales"}},
    };
    PreviewSlot slot;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New previewers for each case start with no calls. Nothing is cleared after
        // setPreviewer(), so the lists also show that binding a sheet writes nothing.
        RecordingPlainPreviewer plain;
        RecordingCurvePreviewer curve;
        for (Previewer* previewer : {static_cast<Previewer*>(&plain), static_cast<Previewer*>(&curve)}) {
            TestSheet sheet(&slot);
            sheet.setPreviewer(previewer);
            std::vector<Previewer*> updated;
            QObject::connect(&sheet, &PropertySheet::sig_update, [&](Previewer* p) { updated.push_back(p); });
            c.toggle(sheet);
            // Comparing the whole list checks both that there was one request and that it named
            // the right previewer.
            EXPECT_EQ(updated, std::vector<Previewer*>{previewer});
        }
        EXPECT_EQ(plain.calls, c.plainCalls);
        EXPECT_EQ(curve.calls, c.curveCalls);
    }
}

TEST_F(PropertySheetTest, APreviewerDeletedUnderTheSheetIsForgotten)
{
    RecordingSlot slot;
    auto previewer = std::make_unique<RecordingCurvePreviewer>();
    TestSheet sheet(&slot);
    sheet.setPreviewer(previewer.get());
    EXPECT_EQ(sheet.getRunScanCycleText(), "Run/Scan Cycle: 3-7");
    EXPECT_EQ(sheet.getChannelNameText(), "Channel Name: Z");
    // Kept only as an address to hand in below; nothing may read through it once the previewer is
    // deleted.
    Previewer* gone = previewer.get();
    previewer.reset();
    EXPECT_EQ(sheet.getPreviewer(), nullptr);
    std::vector<Previewer*> updated;
    QObject::connect(&sheet, &PropertySheet::sig_update, [&](Previewer* p) { updated.push_back(p); });
    // Without a previewer the slots have nothing to write to, and they must not ask for a redraw
    // either.
    sheet.slot_runScanCycleState(true);
    sheet.slot_channelNameState(true);
    sheet.slot_axesState(true);
    sheet.slot_logarithmicScaled(true);
    // The sheet's previewer is null by now, so the old address matches nothing and the update is
    // dropped.
    sheet.slot_updatePropertySheet(gone);
    emit slot.sig_updatePropertySheet(gone);
    EXPECT_TRUE(updated.empty());
    EXPECT_EQ(sheet.updates, 0);
    EXPECT_EQ(sheet.getRunScanCycleText(), "Run/Scan Cycle: ");
    EXPECT_EQ(sheet.getChannelNameText(), "Channel Name: ");
}

TEST_F(PropertySheetTest, EmitExpandAndShrinkAsksForAShrinkAfterwards)
{
    PreviewSlot slot;
    TestSheet sheet(&slot);
    SignalLog log(&sheet);
    // A click on the sheet emits the same signal with false; this call is the one that has the
    // sheet shrink again.
    sheet.emitExpandAndShrink();
    EXPECT_EQ(log.take(), std::vector<std::string>{"expandAndShrink(true)"});
}

}  // namespace

}  // namespace Main
