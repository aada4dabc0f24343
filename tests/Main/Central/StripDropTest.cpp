// What a previewer handed to the strip, or a slot or tab dragged over it, does there; and that
// nothing foreign dropped on it changes anything.
#include "CentralFixture.h"

#include "Main/Previewers/MouseHandler.h"

#include <QDrag>
#include <QMimeData>
#include <QTest>

namespace {

using CentralTest::dragged;
using CentralTest::StripTest;
using CentralTest::traces;
using Main::PreviewMimeData;

// insertPreviewer() answers with the code of the decision it carried out: 8 stands for Join, 0 for
// nothing done. A null QPoint is (0, 0), yet it must not be read as a place left of the first
// slot, which would give Prepend (16) as in the table of the next test.
TEST_F(StripTest, APreviewerWithoutPositionJoinsTheStripAndNoPreviewerChangesNothing)
{
    // A null previewer has to be turned away before the decision is traced, hence the check that
    // the trace is still empty and not just that no slot appeared.
    EXPECT_EQ(strip->insertPreviewer(nullptr, QPoint()), 0);
    EXPECT_TRUE(slotList().isEmpty());
    EXPECT_TRUE(traces().empty());

    TestPreviewer* first = TestPreviewer::create(nullptr);
    EXPECT_EQ(strip->insertPreviewer(first, QPoint()), 8);
    ASSERT_EQ(slotList().size(), 1);
    EXPECT_TRUE(slotList()[0]->isVisible());
    EXPECT_EQ(idsOf(0), first->getIds());
    TestPreviewer* second = TestPreviewer::create(nullptr, {1, 2});
    EXPECT_EQ(strip->insertPreviewer(second, QPoint()), 8);
    ASSERT_EQ(slotList().size(), 2);
    EXPECT_EQ(idsOf(1), (QVector<int>{1, 2}));
    // The trace has been collecting since the start of the test, so two entries also prove that
    // the null call added none.
    EXPECT_EQ(traces(), (std::vector<std::string>{"CentralWidget: decision: Join", "CentralWidget: decision: Join"}));
}

// Each row builds the same three slots afresh, shows a mask if the row names a target, and drops
// one new previewer. The codes are separate bits (1, 2, 4, 8, 16), and 0 means that the drop
// decided nothing.
TEST_F(StripTest, ADropPositionDecidesWhereThePreviewerGoes)
{
    // Marks the rows whose offset is left out of the comparison; 999 must therefore not become a
    // real expected offset.
    const int unchecked = 999;
    // Three slots of 300 × 300 at 3, 306 and 609; the mask's regions on a slot's right third: Merge
    // above y 98, Replace from 100 to 197, Insert right from 200.
    struct Case {
        const char* name;
        int target;  // slot whose mask shows, -1 none
        QPoint position;
        int code;
        int slotCount;
        int newIndex;  // where the new previewer's ids are
        int offset;  // checked where the strip does not realign itself
        bool replacedGone;
    };
    // On the second slot x is 306 + 250 = 556, past two thirds of its 300 pixels, so y alone picks
    // the region. 950 lies right of the last slot, which ends at 908; 1 lies left of the first;
    // 304 falls in the gap from 303 to 305. Inserting in the middle moves the strip by half a
    // step, -153: the slots on the left go 153 to the left and the third slot goes from 609 to
    // 759, 150 to the right.
    const Case cases[] = {
        {"Add", 1, {556, 50}, 1, 3, 1, 0, false},
        {"Replace", 1, {556, 150}, 2, 3, 1, unchecked, true},
        {"Insert", 1, {556, 250}, 4, 4, 2, -153, false},
        {"Insert", 2, {859, 250}, 4, 4, 3, 0, false},
        {"Join", -1, {950, 150}, 8, 4, 3, unchecked, false},
        {"Prepend", -1, {1, 150}, 16, 4, 0, unchecked, false},
        {"nothing", -1, {304, 150}, 0, 3, -1, 0, false},
    };
    for (const Case& c : cases) {
        strip->slot_removeAllSlots();
        traces().clear();
        QVector<TestPreviewer*> shown;
        for (int i = 0; i < 3; ++i) {
            shown.push_back(appendShown());
        }
        // The positions in the table hold for offset 0 alone, and appending may have aligned the
        // strip. The trace is cleared after the setup because it is later compared with exactly
        // one entry.
        strip->setStripeOffset(0);
        traces().clear();
        if (c.target >= 0) {
            // 7 is 1 + 2 + 4, so the mask offers Merge, Replace and Insert together and the
            // position chooses among them. Rows without a target show no mask and are decided by
            // the position in the strip.
            chooseOnMask(slotList()[c.target], 7, c.position);
        }
        // This is the second slot's previewer in every row, also where the target is the third
        // slot or none. It may disappear in the Replace row and must survive the others.
        const int targetId = shown[1]->getFirstId();
        TestPreviewer* dropped = TestPreviewer::create(nullptr);
        const int droppedId = dropped->getFirstId();
        // Counted after the new previewer was created, so it is included: a drop in the gap has to
        // bring the count down by one.
        const int previewers = manager().getPreviewerCount();
        EXPECT_EQ(strip->insertPreviewer(dropped, c.position), c.code) << c.name;
        ASSERT_EQ(slotList().size(), c.slotCount) << c.name;
        if (c.newIndex >= 0) {
            // Asks for containment, not equality, because after Add the slot holds its old
            // previewer as well as the new one. The row's name doubles as the decision's text in
            // the trace, so renaming a row breaks the comparison below.
            EXPECT_TRUE(idsOf(c.newIndex).contains(droppedId)) << c.name;
            EXPECT_EQ(traces(), (std::vector<std::string>{std::string("CentralWidget: decision: ") + c.name}))
                << c.name;
            EXPECT_TRUE(slotList()[c.newIndex]->isVisible()) << c.name;
        } else {
            // Dropped in a gap: it ends in no slot and is not kept.
            EXPECT_EQ(manager().findPreviewer(droppedId), nullptr);
            EXPECT_EQ(manager().getPreviewerCount(), previewers - 1);
        }
        if (c.offset != unchecked) {
            EXPECT_EQ(strip->getStripeOffset(), c.offset) << c.name;
        }
        // Comparing the two truth values checks both directions: the old previewer is released on
        // Replace and still known after every other row.
        EXPECT_EQ(manager().findPreviewer(targetId) == nullptr, c.replacedGone) << c.name;
    }
}

// A Merge that finds no free place reports 0, like a drop that decided nothing, and the previewer
// that found no slot must not stay in the manager.
TEST_F(StripTest, AddingToAFullSlotFailsAndTheDroppedPreviewerIsReleased)
{
    appendShown({1, 2});
    slotList()[0]->addPreviewer(TestPreviewer::create(nullptr, {3, 4}));
    // Two previewers of two places each fill the four places. With one place free the drop below
    // would merge and the test would show nothing.
    ASSERT_EQ(idsOf(0).size(), 4);
    // The mask is set on the slot directly, with all three bits. In a drag Merge would not be
    // offered on a full slot, so this is how the failing Merge is reached.
    slotList()[0]->showDecisionMask(7, {150, 50});
    TestPreviewer* dropped = TestPreviewer::create(nullptr);
    const int droppedId = dropped->getFirstId();
    EXPECT_EQ(strip->insertPreviewer(dropped, {150, 50}), 0);
    EXPECT_EQ(slotList().size(), 1);
    EXPECT_EQ(manager().findPreviewer(droppedId), nullptr);
}

TEST_F(StripTest, MergeIsNotOfferedWhenTheSlotHasTooFewFreePlaces)
{
    appendShown({1, 2});
    slotList()[0]->addPreviewer(TestPreviewer::create(nullptr));  // 3 of 4 places taken
    // The first slot's regions: Merge at the top, Replace in the middle of its right third.
    struct Case {
        int places;
        int decisionAtTop;
        QPoint dropAt;
        int decisionAtDrop;
    };
    // The order of the two cases matters. The one-place previewer merges and brings the slot from
    // 3 to 4 places, so the two-place one then meets a full slot: no decision (0) at the top,
    // Replace (2) in the middle.
    for (const Case& c : {Case{1, 1, {250, 20}, 1}, Case{2, 0, {250, 150}, 2}}) {
        TestPreviewer* previewer =
            TestPreviewer::create(nullptr, c.places == 1 ? QVector<QVariant>{0} : QVector<QVariant>{0, 1});
        // The drag carries just the first id, from which the strip has to find the previewer
        // again; the number of places it needs comes from the previewer itself.
        auto data = dragged(PreviewMimeData::PreviewerFormat, previewer->getFirstId());
        ASSERT_TRUE(enter(data.get(), {250, 20}));
        moveAndStay(data.get(), {250, 20});
        EXPECT_EQ(slotList()[0]->getDropDecision(), c.decisionAtTop) << c.places;
        moveAndStay(data.get(), c.dropAt);
        EXPECT_EQ(slotList()[0]->getDropDecision(), c.decisionAtDrop) << c.places;
        drop(data.get(), c.dropAt);
        if (c.places == 1) {
            EXPECT_EQ(idsOf(0).size(), 4);
        }
    }
    // Replaced by the two-place previewer.
    ASSERT_EQ(slotList().size(), 1);
    // Two ids, not four or more, show that the earlier previewers were replaced and not joined.
    EXPECT_EQ(idsOf(0).size(), 2);
}

// The strip compares the slot where the drag began with the place under the cursor, and refuses
// the drag on entry if the order of the slots would come out the same. A slot's only tab counts
// like the slot itself.
TEST_F(StripTest, DragEnterRefusesSlotsAndTabsThatWouldStayWhereTheyAre)
{
    for (int i = 0; i < 3; ++i) {
        appendShown();
    }
    Main::PreviewSlot* first = slotList()[0];
    Main::PreviewSlot* last = slotList()[2];
    struct Case {
        const char* name;
        Main::PreviewSlot* source;
        const char* format;
        QPoint position;
        bool accepted;
    };
    const int lastTab = last->getPreviewerIds().front();
    // With slots at 3, 306 and 609, x = 1 is left of all of them, 100 is on the first, 700 on the
    // third, and 950 beyond the end.
    const Case cases[] = {
        {"first slot left of the strip", first, PreviewMimeData::SlotFormat, {1, 100}, false},
        {"first slot onto the last", first, PreviewMimeData::SlotFormat, {700, 100}, true},
        {"last slot right of the strip", last, PreviewMimeData::SlotFormat, {950, 100}, false},
        {"last slot left of the strip", last, PreviewMimeData::SlotFormat, {1, 100}, true},
        {"slot over itself", last, PreviewMimeData::SlotFormat, {700, 100}, false},
        {"only tab of the last slot beyond its end", last, PreviewMimeData::TabFormat, {950, 100}, false},
        {"only tab of the last slot onto the first", last, PreviewMimeData::TabFormat, {100, 100}, true},
    };
    for (const Case& c : cases) {
        strip->setDragSourceSlot(c.source);
        // A slot drag is identified by the slot's number, a tab drag by a previewer id. Wrapping
        // the format in std::string makes this a comparison of text, not of pointers.
        const int64_t id = std::string(c.format) == "Slot" ? c.source->getSlotNumber() : lastTab;
        auto data = dragged(c.format, id);
        EXPECT_EQ(enter(data.get(), c.position), c.accepted) << c.name;
    }

    // With two tabs, the tab leaves the last slot for a new last slot.
    last->addPreviewer(TestPreviewer::create(nullptr));
    strip->setDragSourceSlot(last);
    auto tab = dragged(PreviewMimeData::TabFormat, lastTab);
    // The same tab at the same point was refused above. Now the slot keeps its other tab, so a new
    // slot at the end is a real change.
    ASSERT_TRUE(enter(tab.get(), {950, 100}));
    drop(tab.get(), {950, 100});
    ASSERT_EQ(slotList().size(), 4);
    EXPECT_EQ(idsOf(3), (QVector<int>{lastTab}));
    EXPECT_EQ(idsOf(2).size(), 1);
    EXPECT_FALSE(idsOf(2).contains(lastTab));
}

// Dropping a slot's only tab on another slot merges it there and removes the slot left empty.
TEST_F(StripTest, ATabMovedAwayFromItsSlotTakesTheEmptySlotWithIt)
{
    for (int i = 0; i < 3; ++i) {
        appendShown();
    }
    const int tabId = idsOf(0).front();
    strip->setDragSourceSlot(slotList()[0]);
    auto tab = dragged(PreviewMimeData::TabFormat, tabId);
    // 456 is 306 + 150, the middle of the second slot.
    ASSERT_TRUE(enter(tab.get(), {456, 100}));
    drop(tab.get(), {456, 100});
    ASSERT_EQ(slotList().size(), 2);
    // The first slot is gone, so the former second slot now has index 0 and holds its own
    // previewer and the moved one.
    EXPECT_TRUE(idsOf(0).contains(tabId));
    EXPECT_EQ(idsOf(0).size(), 2);
    // Removing a slot releases previewers that no slot shows. The moved one is shown by its new
    // slot and has to outlive the old one, while the pointer to the removed slot must be cleared.
    EXPECT_NE(manager().findPreviewer(tabId), nullptr);
    EXPECT_EQ(strip->getDragSourceSlot(), nullptr);
}

TEST_F(StripTest, ADroppedSlotGoesAwayAfterADecisionAndStaysWithoutOne)
{
    for (int i = 0; i < 3; ++i) {
        appendShown();
    }
    // The ids identify the content across the move, since indexes shift when a slot goes away.
    const QVector<int> moved = idsOf(0);
    // Between two slots nothing is decided: the slot stays.
    strip->setDragSourceSlot(slotList()[0]);
    auto gap = dragged(PreviewMimeData::SlotFormat, slotList()[0]->getSlotNumber());
    // The second slot ends at 605 and the third begins at 609, so 607 is in the gap. The drag may
    // enter there, because acceptance does not yet mean a decision.
    ASSERT_TRUE(enter(gap.get(), {607, 100}));
    drop(gap.get(), {607, 100});
    ASSERT_EQ(slotList().size(), 3);
    EXPECT_EQ(idsOf(0), moved);

    // Right of the last slot it joins the strip there.
    strip->setDragSourceSlot(slotList()[0]);
    auto join = dragged(PreviewMimeData::SlotFormat, slotList()[0]->getSlotNumber());
    ASSERT_TRUE(enter(join.get(), {950, 100}));
    drop(join.get(), {950, 100});
    // Still three: one slot was added at the end and the source was removed, so the moved ids are
    // now at index 2.
    ASSERT_EQ(slotList().size(), 3);
    EXPECT_EQ(idsOf(2), moved);
    EXPECT_NE(manager().findPreviewer(moved.front()), nullptr);
}

// Every drag in the list goes through enter, move and drop, and after each one the slots, their
// ids and the previewer count must be as before.
TEST_F(StripTest, ForeignOrStaleDragsAreRefusedAndChangeNothing)
{
    for (int i = 0; i < 3; ++i) {
        appendShown();
    }
    Main::PreviewSlot* source = slotList()[0];
    // This id belongs to the second slot while the source is the first, which makes it a valid
    // previewer but a wrong tab for this source.
    const int knownId = idsOf(1).front();
    const int64_t sourceNumber = source->getSlotNumber();

    std::vector<std::pair<std::string, std::unique_ptr<QMimeData>>> drags;
    for (const char* format :
         {PreviewMimeData::PreviewerFormat, PreviewMimeData::SlotFormat, PreviewMimeData::TabFormat}) {
        // Has the right format and a well-formed id but is a bare QMimeData, so matching the
        // format is not enough to be accepted.
        auto plain = std::make_unique<QMimeData>();
        plain->setData(format, PreviewMimeData::encodeId(std::string(format) == "Slot" ? sourceNumber : knownId));
        drags.emplace_back(std::string("plain ") + format, std::move(plain));
        auto shortPayload = dragged(format, knownId);
        // Ids are int64_t, and four bytes cannot hold one; the object's type and format are right
        // here, so the length has to be checked.
        shortPayload->setData(format, QByteArray(4, '\0'));
        drags.emplace_back(std::string("4 bytes ") + format, std::move(shortPayload));
    }
    drags.emplace_back("unknown previewer", dragged(PreviewMimeData::PreviewerFormat, 1000));
    drags.emplace_back("negative previewer", dragged(PreviewMimeData::PreviewerFormat, -1));
    // Cut down to a 32-bit int, 1 << 40 becomes 0, which can be the id of a real previewer. The
    // range must be checked before narrowing.
    drags.emplace_back("huge previewer", dragged(PreviewMimeData::PreviewerFormat, int64_t(1) << 40));
    drags.emplace_back("unknown slot", dragged(PreviewMimeData::SlotFormat, sourceNumber + 1000));
    drags.emplace_back("tab not in the source", dragged(PreviewMimeData::TabFormat, knownId));
    drags.emplace_back("unknown tab", dragged(PreviewMimeData::TabFormat, 777));
    auto nothing = std::make_unique<QMimeData>();
    nothing->setText("Previewer");
    drags.emplace_back("text", std::move(nothing));

    const int previewers = manager().getPreviewerCount();
    for (const auto& [name, data] : drags) {
        // The source is set again for each drag, so that a refusal comes from the data and not
        // from a missing source.
        strip->setDragSourceSlot(source);
        EXPECT_FALSE(enter(data.get(), {950, 100})) << name;
        // Move and drop are sent although entering was refused: each handler has to check the data
        // by itself, both beyond the slots and on the second one.
        move(data.get(), {456, 50});
        drop(data.get(), {950, 100});
        drop(data.get(), {456, 50});
        EXPECT_EQ(slotList().size(), 3) << name;
        EXPECT_EQ(manager().getPreviewerCount(), previewers) << name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(idsOf(i).size(), 1) << name;
        }
    }

    // Without a drag source, and with a source removed during the drag.
    auto slotDrag = dragged(PreviewMimeData::SlotFormat, sourceNumber);
    // The data is now valid throughout; first the missing source alone causes the refusal, then
    // the source vanishes between enter and drop. The strip must forget the removed slot, and the
    // late drop leaves the two remaining slots alone.
    strip->setDragSourceSlot(nullptr);
    EXPECT_FALSE(enter(slotDrag.get(), {950, 100}));
    strip->setDragSourceSlot(source);
    ASSERT_TRUE(enter(slotDrag.get(), {950, 100}));
    strip->slot_removeThisSlot(source);
    EXPECT_EQ(strip->getDragSourceSlot(), nullptr);
    drop(slotDrag.get(), {950, 100});
    EXPECT_EQ(slotList().size(), 2);
}

TEST_F(StripTest, ASlotReplacedByADropIsNoLongerTheDragSource)
{
    appendShown();
    appendShown();
    strip->setStripeOffset(0);
    layOut();
    // A click on the first slot makes it the source of the next drag.
    QTest::mouseClick(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    ASSERT_EQ(strip->getDragSourceSlot(), slotList()[0]);
    chooseOnMask(slotList()[0], 7, {250, 150});
    EXPECT_EQ(strip->insertPreviewer(TestPreviewer::create(nullptr), {250, 150}), 2);
    EXPECT_EQ(strip->getDragSourceSlot(), nullptr);
    // Runs the pending deleteLater() calls, so that the mouse events below meet a strip whose
    // replaced slot is really destroyed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A press beside the slots leaves no source; moving onto the second slot then drags that slot.
    std::vector<int64_t> draggedSlots;
    // Takes the place of the blocking drag loop and notes which slot would be dragged. The setter
    // returns the former executor, which must be put back before draggedSlots goes out of scope,
    // since the lambda refers to it.
    const Main::MouseHandler::DragExecutor previous =
        Main::MouseHandler::setDragExecutor([&draggedSlots](QDrag* drag, Qt::DropActions) {
            if (const auto number = PreviewMimeData::findId(drag->mimeData(), PreviewMimeData::SlotFormat)) {
                draggedSlots.push_back(*number);
            }
            drag->deleteLater();
            return Qt::IgnoreAction;
        });
    QTest::mousePress(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(800, 150));
    // Built by hand because a move with the left button held needs NoButton as its own button and
    // LeftButton among the pressed ones. x = 500 lies on the second slot, which spans 306 to 605.
    QMouseEvent moved(QEvent::MouseMove, QPoint(500, 150), strip->mapToGlobal(QPoint(500, 150)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip.get(), &moved);
    Main::MouseHandler::setDragExecutor(previous);
    EXPECT_EQ(draggedSlots, std::vector<int64_t>({slotList()[1]->getSlotNumber()}));
}

TEST_F(StripTest, InsertingBesideASlotGoesRightOfItAndActivatesThePreviewer)
{
    appendShown();
    appendShown();
    TestPreviewer* previewer = TestPreviewer::create(nullptr, {0, 1});
    // Emitted as the slot itself would do it, so the connection from slot to strip is tested too.
    // The new slot takes index 1, between the two old ones.
    emit slotList()[0]->sig_insertSlot(slotList()[0], previewer);
    ASSERT_EQ(slotList().size(), 3);
    EXPECT_EQ(idsOf(1), previewer->getIds());
    EXPECT_EQ(slotList()[1]->getActivePreviewerId(), previewer->getFirstId());
    EXPECT_EQ(traces().back(), "CentralWidget: decision: Insert");
    // Into a slot the strip does not hold: nothing.
    Main::PreviewSlot stranger(nullptr, QRect(0, 0, 10, 10));
    strip->slot_insertSlot(&stranger, TestPreviewer::create(nullptr));
    EXPECT_EQ(slotList().size(), 3);
}

}  // namespace
