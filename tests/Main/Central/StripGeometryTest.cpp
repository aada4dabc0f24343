// Where the strip puts its slots, when it shows its arrows, and how its kinetic scroll runs.
#include "CentralFixture.h"

#include "Main/Gui/ContinuationArrow.h"
#include "Main/Previewers/PreviewerStates.h"

#include <QEasingCurve>
#include <QFinalState>
#include <QStateMachine>

namespace {

using CentralTest::StripTest;

TEST_F(StripTest, SlotsLieSideBySideOneSpacingApart)
{
    struct Case {
        int height;
        int offset;
        int spacing;
        int slot0;
        int slot2;
    };
    const Case cases[] = {
        {100, 0, 1, 1, 1 + 2 * 101},   {300, 0, 3, 3, 3 + 2 * 303},    {499, 0, 5, 5, 5 + 2 * 504},
        {500, 0, 6, 6, 6 + 2 * 506},   {300, -500, 3, -497, 109},      {300, 40, 3, 43, 649},
    };
    for (const Case& c : cases) {
        strip->resize(2000, c.height);
        strip->setStripeOffset(c.offset);
        EXPECT_EQ(strip->getSlotSpacing(), c.spacing) << c.height;
        EXPECT_EQ(strip->slotRect(0), QRect(c.slot0, 0, c.height, c.height)) << c.height << " " << c.offset;
        EXPECT_EQ(strip->slotRect(2).x(), c.slot2) << c.height << " " << c.offset;
    }
    strip->resize(1000, 300);
    strip->setStripeOffset(0);
    EXPECT_EQ(strip->getStripWidth(), 0);
    for (int i = 0; i < 3; ++i) {
        appendShown();
    }
    layOut();
    EXPECT_EQ(strip->getStripWidth(), 3 * 303);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slotList()[i]->geometry(), strip->slotRect(i));
    }
    EXPECT_EQ(strip->getSlotStep(slotList()[0]), 303);
    EXPECT_EQ(strip->getHalfSlotStep(slotList()[0]), 153);
}

TEST_F(StripTest, EachArrowShowsExactlyWhileSlotsLieBeyondItsEdge)
{
    struct Case {
        int slotCount;
        int offset;
        bool left;
        bool right;
    };
    const Case cases[] = {
        {0, 0, false, false}, {3, 0, false, false}, {4, 0, false, true},
        {4, -400, true, false}, {5, -400, true, true}, {3, -4, true, false},
    };
    for (const Case& c : cases) {
        strip->slot_removeAllSlots();
        for (int i = 0; i < c.slotCount; ++i) {
            TestPreviewer* previewer = TestPreviewer::create(nullptr);
            // Built directly, so that appending does not align the strip.
            strip->showSlot(strip->createSlot(i, false));
            slotList()[i]->addPreviewer(previewer);
        }
        strip->setStripeOffset(c.offset);
        layOut();
        EXPECT_EQ(strip->getLeftArrow()->isVisible(), c.left) << c.slotCount << " " << c.offset;
        EXPECT_EQ(strip->getRightArrow()->isVisible(), c.right) << c.slotCount << " " << c.offset;
    }
}

// A scroll machine's animation by its name.
Main::PreviewerAnimation* animation(QStateMachine* machine, const char* name)
{
    return machine->findChild<Main::PreviewerAnimation*>(name);
}

// Runs a built machine to its end by setting each animation's time; records the stripe
// positions at the ends and in the middle of each phase.
struct ScrollRun {
    std::vector<int> durations;
    std::vector<int> ends;
    std::vector<QEasingCurve::Type> curves;
    int accelerationMiddle = 0;
};

ScrollRun runMachine(Main::CentralWidget& strip)
{
    ScrollRun run;
    QStateMachine* machine = strip.getScrollMachine();
    EXPECT_NE(machine, nullptr);
    if (machine == nullptr) {
        return run;
    }
    const char* names[] = {"Acceleration", "Movement", "Deceleration"};
    // The machine starts running from the event loop.
    QApplication::processEvents();
    strip.slot_startScroll();
    for (const char* name : names) {
        QApplication::processEvents();
        Main::PreviewerAnimation* phase = animation(machine, name);
        EXPECT_NE(phase, nullptr) << name;
        if (phase == nullptr) {
            return run;
        }
        run.durations.push_back(phase->duration());
        run.curves.push_back(phase->easingCurve().type());
        if (phase->duration() > 0) {
            phase->setCurrentTime(phase->duration() / 2);
            if (std::string(name) == "Acceleration") {
                run.accelerationMiddle = strip.getStripePos();
            }
        }
        phase->setCurrentTime(phase->duration());
        if (phase->state() != QAbstractAnimation::Stopped) {
            phase->stop();
        }
        run.ends.push_back(strip.getStripePos());
    }
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return run;
}

TEST_F(StripTest, AScrollAcceleratesMovesAndDeceleratesToTheEndOfTheStrip)
{
    for (int i = 0; i < 6; ++i) {
        appendShown();
    }
    strip->slot_leftAlignStripe();

    // Left from -500: d 500, A = D = 100, L 300 at 1200 pixels per second.
    strip->setStripeOffset(-500);
    strip->slot_moveStripeLeft();
    ScrollRun left = runMachine(*strip);
    EXPECT_EQ(left.durations, (std::vector<int>{500, 250, 500}));
    EXPECT_EQ(left.ends, (std::vector<int>{100, 400, 500}));
    EXPECT_EQ(left.curves, (std::vector<QEasingCurve::Type>{QEasingCurve::InQuart, QEasingCurve::Linear, QEasingCurve::OutQuart}));
    // InQuart: a sixteenth of the distance at half the time.
    EXPECT_EQ(left.accelerationMiddle, 6);
    EXPECT_EQ(strip->getStripePos(), 500);
    EXPECT_EQ(strip->getStripeOffset(), 0);
    EXPECT_EQ(strip->getScrollMachine(), nullptr) << "a finished machine is released";

    // A short distance is split in halves: A = D = 5, L 1 in no time, so that the movement follows
    // the acceleration at once (d - D = 6).
    strip->setStripeOffset(-11);
    strip->slot_moveStripeLeft();
    ScrollRun shortRun = runMachine(*strip);
    EXPECT_EQ(shortRun.durations, (std::vector<int>{500, 0, 500}));
    EXPECT_EQ(shortRun.ends, (std::vector<int>{6, 6, 11}));
    EXPECT_EQ(strip->getStripeOffset(), 0);

    // Right: the last slot ends at the right edge.
    strip->slot_moveStripeRight();
    runMachine(*strip);
    EXPECT_EQ(strip->slotRect(5).right(), strip->width() - 1);
}

TEST_F(StripTest, OneScrollMachineRunsAtATimeAndAStopFreezesTheStrip)
{
    for (int i = 0; i < 6; ++i) {
        appendShown();
    }
    strip->setStripeOffset(-500);
    strip->slot_moveStripeLeft();
    QPointer<QStateMachine> first = strip->getScrollMachine();
    strip->slot_moveStripeLeft();
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(strip->getScrollMachine(), nullptr);

    QApplication::processEvents();
    strip->slot_startScroll();
    QApplication::processEvents();
    EXPECT_TRUE(strip->isScrolling());
    Main::PreviewerAnimation* acceleration = animation(strip->getScrollMachine(), "Acceleration");
    ASSERT_NE(acceleration, nullptr);
    acceleration->setCurrentTime(400);
    const int offset = strip->getStripeOffset();
    EXPECT_GT(offset, -500);
    // Leaving an arrow stops the scroll where it is and leaves the scrolling flag.
    emit strip->getLeftArrow()->sig_leaved();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(strip->getStripeOffset(), offset);
    EXPECT_TRUE(strip->isScrolling());
    EXPECT_EQ(strip->getScrollMachine(), nullptr) << "a stopped machine is released";
}

}  // namespace
