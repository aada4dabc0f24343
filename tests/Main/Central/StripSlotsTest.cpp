// Removing slots keeps the strip still; duplicates and "Remove All"; the context menu; the Shift
// work mode; clicks on tabs; the preview manager's two bus messages; and a picture of the strip.
#include "CentralFixture.h"

#include "Base/Bus/Message.h"
#include "Base/Bus/MessageBoxManager.h"
#include "Base/Bus/Outbox.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VString.h"
#include "Main/Previewers/MouseHandler.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using CentralTest::StripTest;
using Main::PreviewMimeData;

// Removing the first of three slots sets the offset to 303, one full step, so the others stay at
// 306 and 609. Removing the middle one closes the gap from both sides: with offset 153 the first
// goes from 3 to 156 and the third from 609 to 459. Without the last slot nothing needs to move.
TEST_F(StripTest, RemovingASlotKeepsTheOthersWhereTheyAre)
{
    struct Case {
        int slotCount;
        int removed;
        int offset;
    };
    const Case cases[] = {{3, 0, 303}, {3, 1, 153}, {3, 2, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        strip->slot_removeAllSlots();
        QVector<TestPreviewer*> shown;
        for (int i = 0; i < c.slotCount; ++i) {
            shown.push_back(appendShown());
        }
        layOut();
        // The single slot starts at -50, so that the expected 0 shows a reset of the emptied strip
        // and not an offset left untouched.
        strip->setStripeOffset(c.slotCount == 1 ? -50 : 0);
        Main::PreviewSlot* removed = slotList()[c.removed];
        // Read before the signal, because the slot must not be asked once it has been removed.
        const int removedId = removed->getPreviewerIds().front();
        const int closes = shown[c.removed]->closeCalls;
        emit removed->sig_removeThisSlot(removed);
        EXPECT_EQ(strip->getStripeOffset(), c.offset) << c.slotCount << " " << c.removed;
        EXPECT_EQ(slotList().size(), c.slotCount - 1);
        EXPECT_EQ(manager().findPreviewer(removedId), nullptr) << "a previewer no slot shows is released";
        EXPECT_EQ(manager().getPreviewerCount(), c.slotCount - 1);
        (void)closes;
    }
}

// Two slots are duplicates if their previewers have the same class and the same data in any order.
// Sharing part of the data, as {1, 2} and {1, 3} do, is not enough.
TEST_F(StripTest, TheLaterOfTwoSlotsShowingTheSameDataGoesAsDuplicate)
{
    appendShown({5});                                   // 0
    appendShown({5});                                   // 1: duplicate of 0
    appendShown({7});                                   // 2
    // Created with new, so it has to be made known to the manager by hand before the strip takes
    // it.
    auto* other = new OtherTestPreviewer(nullptr, {5});  // 3: same data, other class
    manager().addPreviewer(other);
    strip->insertPreviewer(other, QPoint());
    appendShown({1, 2});                                // 4
    appendShown({2, 1});                                // 5: duplicate of 4, ids in another order
    appendShown({1, 3});                                // 6
    // Ids differ even between previewers of the same data, so they tell which slot of a pair was
    // kept. Those of slots 1 and 5 are left out, as these two must go.
    const QVector<int> kept[] = {idsOf(0), idsOf(2), idsOf(3), idsOf(4), idsOf(6)};
    QSignalSpy previewed(strip.get(), &Main::CentralWidget::sig_previewedBricklets);
    emit slotList()[0]->sig_removeDuplicateSlots();
    ASSERT_EQ(slotList().size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(idsOf(i), kept[i]) << i;
    }
    EXPECT_EQ(manager().getPreviewerCount(), 5);
    // Two slots are removed, but the list of previewed bricklets is announced once, after the
    // whole operation.
    EXPECT_EQ(previewed.count(), 1);
}

// Removing everything also resets the offset, the manager's count and the numbering of ids, and
// announces one empty list instead of one list per slot.
TEST_F(StripTest, RemoveAllEmptiesTheStripAndTheManager)
{
    for (int i = 0; i < 5; ++i) {
        appendShown();
    }
    strip->setStripeOffset(-400);
    QSignalSpy previewed(strip.get(), &Main::CentralWidget::sig_previewedBricklets);
    // The sender is itself among the slots removed while its signal is being handled.
    emit slotList()[2]->sig_removeAllSlots();
    EXPECT_TRUE(slotList().isEmpty());
    EXPECT_EQ(manager().getPreviewerCount(), 0);
    EXPECT_EQ(strip->getStripeOffset(), 0);
    ASSERT_EQ(previewed.count(), 1);
    EXPECT_TRUE(previewed.at(0).at(0).value<QList<const Store::BrickletDescriptor*>>().isEmpty());
    // Ids start from 0 again.
    EXPECT_EQ(TestPreviewer::create(nullptr)->getFirstId(), 0);
}

// Opens the strip's context menu and closes it as soon as it shows; the menu's actions.
QList<QAction*> openContextMenu(Main::CentralWidget& strip)
{
    QList<QAction*> shown;
    // A context menu run with its own event loop holds up sendEvent() until it closes. The zero
    // timer is set beforehand and fires inside that loop, reads the actions and closes the menu.
    // If no menu opens, the list stays empty and the callers' size checks fail.
    QTimer::singleShot(0, [&shown] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = menu->actions();
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(500, 150), strip.mapToGlobal(QPoint(500, 150)));
    QApplication::sendEvent(&strip, &event);
    return shown;
}

TEST_F(StripTest, TheContextMenuOffersAlignLeftOnlyOnceTheStripHeldASlot)
{
    QList<QAction*> actions = openContextMenu(*strip);
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "Remove Duplicates");
    EXPECT_EQ(actions[1]->text(), "Remove All");
    EXPECT_EQ(actions[2]->text(), "Align Left");
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isEnabled());
    EXPECT_FALSE(actions[2]->isEnabled());

    appendShown();
    actions = openContextMenu(*strip);
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[2]->isEnabled());
    strip->setStripeOffset(-100);
    // Triggered after the menu has closed, so the actions have to outlive the popup.
    actions[2]->trigger();
    EXPECT_EQ(strip->getStripeOffset(), 0);
    actions[1]->trigger();
    EXPECT_TRUE(slotList().isEmpty());
    actions = openContextMenu(*strip);
    EXPECT_TRUE(actions[2]->isEnabled()) << "never disabled again";
}

// Work mode 2 is the normal one and 1 the open hand. Whether the strip accepted the key event
// shows if it acted on the key, so both helpers return that.
TEST_F(StripTest, ShiftSwitchesToTheOpenHandWhileHeldInsideTheStrip)
{
    appendShown();
    const auto press = [this] {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QApplication::sendEvent(strip.get(), &event);
        return event.isAccepted();
    };
    const auto release = [this] {
        QKeyEvent event(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        QApplication::sendEvent(strip.get(), &event);
        return event.isAccepted();
    };
    EXPECT_EQ(strip->getWorkMode(), 2);
    EXPECT_EQ(strip->cursor().shape(), Qt::ArrowCursor);

    // The switch depends on where the cursor is, so it is placed in the strip first; the assertion
    // stops the test if the platform did not move it.
    QCursor::setPos(strip->mapToGlobal(QPoint(500, 150)));
    ASSERT_TRUE(strip->isCursorInside());
    EXPECT_TRUE(press());
    EXPECT_EQ(strip->getWorkMode(), 1);
    EXPECT_EQ(strip->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_TRUE(release());
    EXPECT_EQ(strip->getWorkMode(), 2);

    // A mode set meanwhile: the release changes nothing.
    EXPECT_TRUE(press());
    // The mode was already 1, so its value does not change. The strip must still note that it was
    // set explicitly, or the release would go back to 2.
    strip->setWorkMode(1);
    EXPECT_FALSE(release());
    EXPECT_EQ(strip->getWorkMode(), 1);
    strip->setWorkMode(2);

    // Not while the left button alone is held.
    QTest::mousePress(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(950, 150));
    EXPECT_FALSE(press());
    EXPECT_EQ(strip->getWorkMode(), 2);
    QTest::mouseRelease(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(950, 150));

    // Not outside the strip.
    QCursor::setPos(strip->mapToGlobal(QPoint(1500, 150)));
    // The strip is 1000 pixels wide, so 1500 is outside it.
    EXPECT_FALSE(press());
    EXPECT_EQ(strip->getWorkMode(), 2);
}

// The strip follows the cursor one to one: from 200 to 120 gives an offset of -80. The mode is set
// directly, without Shift.
TEST_F(StripTest, TheOpenHandDragsTheStrip)
{
    appendShown();
    strip->setWorkMode(1);
    // Grabbed on the slot (a press beside it grabs nothing).
    QTest::mousePress(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QMouseEvent moveEvent(QEvent::MouseMove, QPoint(120, 150), strip->mapToGlobal(QPoint(120, 150)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip.get(), &moveEvent);
    EXPECT_EQ(strip->getStripeOffset(), -80);
    QTest::mouseRelease(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 150));
    EXPECT_EQ(strip->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(StripTest, AClickOnATabSelectsItsBrickletAndAPressPreparesItsDrag)
{
    appendShown();
    TestPreviewer* twoPlaces = appendShown({1, 2});
    QSignalSpy selected(strip.get(), &Main::CentralWidget::sig_brickletSelected);
    auto* handler = strip->findChild<Main::MouseHandler*>();
    (void)handler;
    // The second slot's tabs: ids 1 and 2, each a quarter of the slot's width.
    const QPoint secondTab(306 + 100, 5);
    QTest::mouseClick(strip.get(), Qt::LeftButton, Qt::NoModifier, secondTab);
    ASSERT_EQ(selected.count(), 1);
    // Either tab of a two-place previewer leads to the same previewer, and so to its one bricklet
    // descriptor.
    EXPECT_EQ(selected.at(0).at(0).value<const Store::BrickletDescriptor*>(), twoPlaces->getBrickletDescriptor());
    EXPECT_EQ(strip->getDragSourceSlot(), slotList()[1]);
    // A press on the slot's body selects its active previewer's bricklet too; beside the slots nothing.
    QTest::mouseClick(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(456, 150));
    EXPECT_EQ(selected.count(), 2);
    QTest::mouseClick(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(950, 150));
    EXPECT_EQ(selected.count(), 2);
}

// The request names a previewer, not a slot: each slot showing it reacts once, and a slot without
// it stays silent.
TEST_F(StripTest, TheManagersMessagesReachEverySlotShowingThePreviewerOnce)
{
    TestPreviewer* shared = appendShown({0, 1});
    appendShown();
    slotList()[1]->addPreviewer(shared);  // the previewer in two slots
    appendShown();                        // a slot without it
    QSignalSpy first(slotList()[0], &Main::PreviewSlot::sig_updatePropertySheet);
    QSignalSpy second(slotList()[1], &Main::PreviewSlot::sig_updatePropertySheet);
    QSignalSpy third(slotList()[2], &Main::PreviewSlot::sig_updatePropertySheet);
    manager().requestUpdatePropertySheet(shared);
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(second.count(), 1);
    EXPECT_EQ(third.count(), 0);

    // Repaints reach the slots that show it.
    QApplication::processEvents();
    const int paintsBefore = shared->paintCalls;
    manager().requestUpdatePreviewSlots(shared);
    QApplication::processEvents();
    EXPECT_GT(shared->paintCalls, paintsBefore);

    // Messages naming no previewer of the manager, or of other types, are ignored.
    Base::Outbox* sender = Base::MessageBoxManager::getInstance().createOutbox(L"StripTestSender");
    sender->registerType(Main::PreviewManager::UpdatePropertySheetRequested);
    const Base::String type = Main::PreviewManager::UpdatePropertySheetRequested;
    // In turn: no number; a number too large for 64 bits; a second id instead of a first; "-0",
    // which would parse to the valid id 0; an unknown id; the valid 0 as an Integer instead of
    // text; the valid text under another name; and no content at all.
    sender->transmitMessage(type, L"Previewer", Base::VString(L"abc"));
    sender->transmitMessage(type, L"Previewer", Base::VString(L"99999999999999999999"));
    sender->transmitMessage(type, L"Previewer", Base::VString(L"1"));  // not a first id
    sender->transmitMessage(type, L"Previewer", Base::VString(L"-0"));
    sender->transmitMessage(type, L"Previewer", Base::VString(L"42"));
    sender->transmitMessage(type, L"Previewer", Base::Integer(0));
    sender->transmitMessage(type, L"Other", Base::VString(L"0"));
    sender->transmitMessage(type);
    // The two are the signals counted for the genuine request above.
    EXPECT_EQ(first.count() + second.count() + third.count(), 2);
    Base::MessageBoxManager::getInstance().deleteOutbox(sender);
}

TEST_F(StripTest, PictureOfAStripWithSeveralPreviews)
{
    strip->resize(1000, 220);
    appendShown({0});
    TestPreviewer* pair = appendShown({1, 2});
    appendShown({3});
    slotList()[2]->addPreviewer(TestPreviewer::create(nullptr, {4}));
    // With one, one and two places the third slot is full, so the picture shows a slot with all
    // four places taken.
    slotList()[2]->addPreviewer(TestPreviewer::create(nullptr, {5, 6}));
    appendShown({7});
    appendShown({8});
    strip->slot_leftAlignStripe();
    // 3 is 1 + 2, a mask with Merge and Replace but without Insert.
    chooseOnMask(slotList()[1], 3, QPoint(slotList()[1]->x() + 250, 30));
    (void)pair;
    layOut();
    const QImage picture = strip->grab().toImage();
    // QImage::save() does not create directories, so the path must exist first. The picture is
    // written for viewing and not compared with another.
    QDir().mkpath(KESTRELLE_TEST_PICTURE_DIR);
    ASSERT_TRUE(picture.save(QString(KESTRELLE_TEST_PICTURE_DIR) + "/CentralWidgetStrip.png"));
    // Five slots of 220 need at least 1100 pixels in a strip of 1000, so some lie beyond the right
    // edge; aligned left, none lies beyond the left one.
    EXPECT_TRUE(strip->getRightArrow()->isVisible());
    EXPECT_FALSE(strip->getLeftArrow()->isVisible());
}

}  // namespace
