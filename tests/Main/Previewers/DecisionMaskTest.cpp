// The decision mask of a preview slot and the drop target of the strip: the delay before the
// regions appear, their layout, the chosen operation, and where a drop goes.

#include "Main/Previewers/DecisionMask.h"
#include "Main/Previewers/PreviewSlot.h"
#include "Main/Previewers/SlotDropContext.h"

#include "SlotTestSupport.h"

#include <QPainter>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Main::DecisionMask;
using Main::PreviewSlot;
using Main::SlotDropContext;
using SlotTestSupport::SlotTest;

// Paints the slot as the strip would and answers the operation chosen.
int paintedDecision(PreviewSlot& slot)
{
    slot.grab();
    return slot.getDropDecision();
}

TEST_F(SlotTest, TheRegionsAppearOnlyWhenTheTimerFires)
{
    PreviewSlot slot(nullptr, QRect(0, 0, 301, 150));
    DecisionMask* mask = slot.getDecisionMask();
    QSignalSpy updates(mask, &DecisionMask::sig_update);
    const QPoint inMerge(250, 20);

    slot.showDecisionMask(7, inMerge);
    EXPECT_TRUE(mask->isArmed());
    EXPECT_TRUE(mask->isTimerActive());
    EXPECT_FALSE(mask->isShown());
    EXPECT_EQ(updates.count(), 0);
    // Moving on before the timer fired: still nothing, no repaint asked.
    slot.showDecisionMask(7, inMerge);
    EXPECT_EQ(paintedDecision(slot), 0);
    EXPECT_EQ(updates.count(), 1) << "an armed mask asks for a repaint at once";

    mask->slot_timerElapsed();
    EXPECT_TRUE(mask->isShown());
    EXPECT_EQ(updates.count(), 2);
    EXPECT_EQ(paintedDecision(slot), DecisionMask::Merge);
    // Later moves repaint at once and the choice follows the position.
    slot.showDecisionMask(7, QPoint(250, 120));
    EXPECT_EQ(updates.count(), 3);
    EXPECT_EQ(paintedDecision(slot), DecisionMask::InsertRight);

    slot.hideDecisionMask();
    EXPECT_FALSE(mask->isShown());
    EXPECT_FALSE(mask->isArmed());
    EXPECT_FALSE(mask->isTimerActive());
    // The choice outlives the hiding: the strip hides the masks before it asks.
    EXPECT_EQ(slot.getDropDecision(), DecisionMask::InsertRight);
    // A new drag over the slot starts with no choice, whatever the last one chose.
    slot.showDecisionMask(7, QPoint(250, 120));
    EXPECT_EQ(slot.getDropDecision(), 0);
    EXPECT_EQ(paintedDecision(slot), 0);
}

TEST_F(SlotTest, TheRegionsStackOnTheRightThirdOfTheSlot)
{
    PreviewSlot slot(nullptr, QRect(0, 0, 301, 150));
    DecisionMask* mask = slot.getDecisionMask();
    struct Case {
        int operation;
        QRect region;
    };
    for (const Case& c : {Case{DecisionMask::Merge, QRect(QPoint(200, 0), QPoint(301, 47))},
                          Case{DecisionMask::Replace, QRect(QPoint(200, 50), QPoint(301, 97))},
                          Case{DecisionMask::InsertRight, QRect(QPoint(200, 100), QPoint(301, 149))}}) {
        EXPECT_EQ(mask->getRegion(c.operation), c.region) << c.operation;
    }

    // Only the allowed regions count; a position in the gaps or left of the regions chooses nothing.
    struct Choice {
        int allowed;
        QPoint position;
        int chosen;
    };
    const Choice choices[] = {
        {5, {250, 20}, DecisionMask::Merge},     {5, {250, 70}, 0},
        {5, {250, 120}, DecisionMask::InsertRight}, {7, {250, 70}, DecisionMask::Replace},
        {7, {250, 48}, 0},                       {7, {199, 20}, 0},
        {7, {200, 0}, DecisionMask::Merge},      {2, {250, 20}, 0},
        {8, {250, 20}, 0},                       {0, {250, 120}, 0},
    };
    for (const Choice& c : choices) {
        slot.hideDecisionMask();
        slot.showDecisionMask(c.allowed, c.position);
        mask->slot_timerElapsed();
        EXPECT_EQ(paintedDecision(slot), c.chosen) << c.allowed << " at " << c.position.x() << "," << c.position.y();
    }

    // A slot placed in the strip: positions are the strip's.
    PreviewSlot placed(nullptr, QRect(1000, 0, 301, 150));
    placed.showDecisionMask(7, QPoint(1250, 70));
    placed.getDecisionMask()->slot_timerElapsed();
    EXPECT_EQ(paintedDecision(placed), DecisionMask::Replace);
}

TEST_F(SlotTest, ADropGoesRightOfTheLastSlotLeftOfTheFirstOrOnTheChosenSlot)
{
    QWidget strip;
    QVector<PreviewSlot*> stripSlots;
    for (int i = 0; i < 3; ++i) {
        stripSlots.push_back(new PreviewSlot(&strip, QRect(50 + i * 110, 0, 100, 150)));
    }
    // The middle slot has "Replace" chosen.
    stripSlots[1]->showDecisionMask(7, QPoint(240, 70));
    stripSlots[1]->getDecisionMask()->slot_timerElapsed();
    ASSERT_EQ(paintedDecision(*stripSlots[1]), DecisionMask::Replace);

    struct Case {
        QPoint position;
        int decision;
        int target;  // index, −1 for none
    };
    const Case cases[] = {
        {{400, 70}, SlotDropContext::Join, 2},     {{10, 70}, SlotDropContext::Prepend, 2},
        {{155, 70}, 0, 2},                          {{100, 70}, 0, 2},
        {{240, 70}, SlotDropContext::Replace, 1},  {{0, 0}, SlotDropContext::Join, -1},
    };
    for (const Case& c : cases) {
        SlotDropContext context(nullptr, c.position, true, stripSlots);
        PreviewSlot* target = nullptr;
        EXPECT_EQ(context.decide(target), c.decision) << c.position.x();
        EXPECT_EQ(target, c.target < 0 ? nullptr : stripSlots[c.target]) << c.position.x();
    }
    SlotDropContext empty(nullptr, QPoint(100, 70), true, {});
    PreviewSlot* target = stripSlots[0];
    EXPECT_EQ(empty.decide(target), SlotDropContext::Join);
    EXPECT_EQ(target, nullptr);
}

}  // namespace
