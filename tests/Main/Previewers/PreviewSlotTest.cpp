// A preview slot: filling it with ids, removing them, painting what is gone, the previewer's mouse
// tools, the context menu and the property sheet it asks for.

#include "Main/Previewers/DecisionMask.h"
#include "Main/Previewers/PreviewSlot.h"
#include "Main/Previewers/PreviewSlotTabs.h"
#include "Main/Previewers/SlotSheetFactory.h"

#include "SlotTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Main::PreviewSlot;
using Main::PreviewTools;
using SlotTestSupport::SlotTest;
using SlotTestSupport::ToolPreviewer;

QVector<int> idsOf(TestPreviewer* previewer)
{
    return previewer->getIds();
}

TEST_F(SlotTest, ASlotKeepsItsIdsSortedAndAtMostFourThroughAddPreviewer)
{
    // The order of creation matters: low's id sorts before both of pair's. Adding pair first and
    // low second therefore shows that the slot sorts its ids and does not just append them.
    TestPreviewer* low = makePreviewer();
    TestPreviewer* pair = makePreviewer(2);
    TestPreviewer* triple = makePreviewer(3);
    PreviewSlot slot(nullptr, QRect(0, 0, 400, 200));
    ASSERT_TRUE(slot.addPreviewer(pair));
    ASSERT_TRUE(slot.addPreviewer(low));
    EXPECT_EQ(slot.getPreviewerIds(), (QVector<int>{low->getFirstId(), pair->getIds()[0], pair->getIds()[1]}));
    // Being active depends on the order of adding, not on the place in the sorted list: low's id
    // now stands in front, yet pair's first id stays active.
    EXPECT_EQ(slot.getActivePreviewerId(), pair->getIds()[0]) << "the first id added became active";

    // Three more ids would make six: nothing is added.
    const QVector<int> before = slot.getPreviewerIds();
    // Three ids held plus three offered exceed the limit of four. The refusal covers the previewer
    // as a whole, although one of its ids would still have fitted.
    EXPECT_FALSE(slot.addPreviewer(triple));
    EXPECT_EQ(slot.getPreviewerIds(), before);
    EXPECT_FALSE(slot.addPreviewer(nullptr));
    // One more makes four; a duplicate id stays, sorted.
    EXPECT_TRUE(slot.addPreviewer(low));
    EXPECT_EQ(slot.getPreviewerIds(),
              (QVector<int>{low->getFirstId(), low->getFirstId(), pair->getIds()[0], pair->getIds()[1]}));
    // The slot now holds four ids, so even a previewer with a single id is refused.
    EXPECT_FALSE(slot.addPreviewer(low));

    // By id: only ids a previewer holds.
    PreviewSlot other(nullptr, QRect(0, 0, 400, 200));
    EXPECT_FALSE(other.addPreviewerById(999));
    // Adding by id takes just that one id and not the whole previewer. The third id goes in before
    // the first, and the result is sorted again with the second left out.
    EXPECT_TRUE(other.addPreviewerById(triple->getIds()[2]));
    EXPECT_TRUE(other.addPreviewerById(triple->getIds()[0]));
    EXPECT_EQ(other.getPreviewerIds(), (QVector<int>{triple->getIds()[0], triple->getIds()[2]}));
}

TEST_F(SlotTest, MergingAndReplacingTakeTheOtherSlotsIds)
{
    TestPreviewer* first = makePreviewer(3);
    TestPreviewer* second = makePreviewer(3);
    PreviewSlot target(nullptr, QRect(0, 0, 400, 200));
    PreviewSlot source(nullptr, QRect(0, 0, 400, 200));
    ASSERT_TRUE(target.addPreviewer(second));
    ASSERT_TRUE(source.addPreviewer(first));

    // No limit of four when merging.
    EXPECT_TRUE(target.mergeSlot(&source));
    // This sum is in sorted order only because first was made before second. The target already
    // held second's ids, so plain appending would give the reverse order and fail the comparison.
    QVector<int> all = idsOf(first) + idsOf(second);
    EXPECT_EQ(target.getPreviewerIds(), all);
    EXPECT_EQ(source.getPreviewerIds(), idsOf(first)) << "the source keeps its ids";

    // An id whose previewer is gone fails the merge; the others still come.
    PreviewSlot gone(nullptr, QRect(0, 0, 400, 200));
    TestPreviewer* lost = makePreviewer();
    TestPreviewer* kept = makePreviewer();
    gone.addPreviewer(lost);
    gone.addPreviewer(kept);
    // The previewer leaves the manager, while the slot called gone still holds its id. That
    // leftover id is what the merge cannot resolve.
    manager().removePreviewer(lost);
    PreviewSlot merged(nullptr, QRect(0, 0, 400, 200));
    EXPECT_FALSE(merged.mergeSlot(&gone));
    EXPECT_EQ(merged.getPreviewerIds(), idsOf(kept));

    // Replacing drops everything the target held, here six ids, and the active id moves along,
    // since the one active before is no longer in the slot.
    target.replaceBySlot(&merged);
    EXPECT_EQ(target.getPreviewerIds(), idsOf(kept));
    EXPECT_EQ(target.getActivePreviewerId(), kept->getFirstId());
    target.replaceByPreviewer(first);
    EXPECT_EQ(target.getPreviewerIds(), idsOf(first));
    EXPECT_EQ(target.getActivePreviewerId(), first->getFirstId());
}

TEST_F(SlotTest, RemovingIdsClosesThePreviewersWidgetsOnlyWithItsLastIdAndMovesTheActiveId)
{
    TestPreviewer* pair = makePreviewer(2);
    TestPreviewer* single = makePreviewer();
    PreviewSlot slot(nullptr, QRect(0, 0, 400, 200));
    slot.addPreviewer(pair);
    slot.addPreviewer(single);
    // With the active id on single, the removal of pair's ids below cannot disturb it, and the
    // later removal of single tests the move of the active id by itself.
    slot.setActivePreviewerId(single->getFirstId());

    // The widgets belong to the previewer and not to one id: with two ids in the slot, the first
    // removal closes nothing and the second closes them once.
    slot.removePreviewer(pair->getIds()[0]);
    EXPECT_EQ(pair->closeCalls, 0) << "the slot still shows its other id";
    slot.removePreviewer(pair->getIds()[1]);
    EXPECT_EQ(pair->closeCalls, 1);
    EXPECT_EQ(slot.getPreviewerIds(), idsOf(single));
    // An id the slot lacks: the widgets are closed as asked, the ids stay.
    slot.removePreviewer(pair->getIds()[0]);
    EXPECT_EQ(pair->closeCalls, 2);
    EXPECT_EQ(slot.getPreviewerIds(), idsOf(single));

    // The active previewer's last id goes: the first remaining id becomes active.
    slot.addPreviewer(pair);
    // The slot holds pair's two ids and the active one of single. Once single's goes, no id of the
    // active previewer is left, so the front of the sorted list takes over.
    slot.removePreviewer(single->getFirstId());
    EXPECT_EQ(slot.getActivePreviewerId(), pair->getIds()[0]);

    // All of a previewer's ids, and the manager deletes it.
    slot.removePreviewers(pair);
    EXPECT_TRUE(slot.getPreviewerIds().isEmpty());
    // Only pair has left the manager. The single previewer is still registered although its last
    // id was taken out of the slot above: removing by id empties the slot but keeps the previewer,
    // unlike removePreviewers.
    EXPECT_EQ(manager().getPreviewerCount(), 1);
    EXPECT_EQ(manager().findPreviewer(single->getFirstId()), single);
}

TEST_F(SlotTest, PaintingAGonePreviewerOrAThrowingOneIsTracedOnly)
{
    TestPreviewer* previewer = makePreviewer();
    // Copied now, because the expected trace below needs the id after the manager has removed the
    // previewer.
    const int id = previewer->getFirstId();
    PreviewSlot slot(nullptr, QRect(0, 0, 400, 200));
    slot.addPreviewer(previewer);
    // Grabbing renders the widget into a pixmap within the call, so the painting code runs without
    // a shown window or an event loop.
    slot.grab();
    EXPECT_EQ(previewer->paintCalls, 1);
    EXPECT_TRUE(SlotTestSupport::recordedTraces().empty());

    manager().removePreviewer(previewer);
    // Hovering brings the tabs into the next paint, so both the picture and the tabs meet an id
    // without a previewer. Still just one warning is expected.
    slot.setHoverPosition(QPoint(10, 10));  // the tabs of gone previewers too
    slot.grab();
    const auto traces = SlotTestSupport::recordedTraces();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].type, QtWarningMsg);
    EXPECT_EQ(traces[0].text, "PreviewSlot: Unable to show the pixmap; no previewer for item " + std::to_string(id));

    // What a previewer throws while painting stays in the slot, traced as an error.
    SlotTestSupport::recordedTraces().clear();
    // The recorded traces were emptied first, so the count of one below belongs to this previewer
    // alone. The text of its exception must appear at the end of the trace.
    auto* throwing = new ToolPreviewer({});
    manager().addPreviewer(throwing);
    throwing->throwOnPaint = true;
    PreviewSlot other(nullptr, QRect(0, 0, 400, 200));
    other.addPreviewer(throwing);
    other.grab();
    ASSERT_EQ(SlotTestSupport::recordedTraces().size(), 1u);
    EXPECT_EQ(SlotTestSupport::recordedTraces()[0].type, QtCriticalMsg);
    EXPECT_EQ(SlotTestSupport::recordedTraces()[0].text, "PreviewSlot: painting failed: no picture");

    // A slot resized to nothing paints nothing and finds no tab.
    other.setSlotGeometry(QRect());
    other.setHoverPosition(QPoint(0, 0));
    other.grab();
    EXPECT_EQ(other.getTabIdAt(QPoint(0, 0)), -1);
}

// A slot shown alone, driven by QTest on the offscreen platform.
class ToolSlotTest : public SlotTest {
protected:
    // Builds a slot around one previewer that offers the given tools and keeps it in the member
    // that moveTo sends to. A further call replaces the slot, while the earlier previewer stays
    // with the manager unless a test removes it.
    ToolPreviewer* show(QList<int> offered)
    {
        auto* previewer = new ToolPreviewer(std::move(offered));
        manager().addPreviewer(previewer);
        slot = std::make_unique<PreviewSlot>(nullptr, QRect(0, 0, 300, 300));
        slot->addPreviewer(previewer);
        slot->show();
        // This has to be an EXPECT, as the ASSERT macros of GoogleTest return without a value and
        // so cannot stand in a function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(slot.get()));
        return previewer;
    }

    // Delivers a move to the slot directly and synchronously, so its effects can be checked on the
    // next line. The point is in slot coordinates. The held buttons go in the second button
    // argument, because a move itself is caused by no button.
    void moveTo(const QPoint& local, Qt::MouseButtons buttons)
    {
        QMouseEvent event(QEvent::MouseMove, local, slot->mapToGlobal(local), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(slot.get(), &event);
    }

    std::unique_ptr<PreviewSlot> slot;
};

TEST_F(ToolSlotTest, AMiddleButtonDragDrivesTheDragToolsStepByStep)
{
    struct Case {
        PreviewTools::PreviewTool tool;
        Qt::CursorShape cursor;
        bool sheetUpdates;
    };
    for (const Case& c : {Case{PreviewTools::HorizontalDrag, Qt::SizeHorCursor, false},
                          Case{PreviewTools::VerticalDrag, Qt::SizeVerCursor, true}}) {
        ToolPreviewer* previewer = show({c.tool});
        previewer->sheetUpdates = c.sheetUpdates;
        std::vector<Main::Previewer*> sheetUpdates;
        // The lambda refers to a vector local to this turn of the loop. Resetting the slot at the
        // end of the turn ends the connection before that vector goes out of scope.
        QObject::connect(slot.get(), &PreviewSlot::sig_updatePropertySheet,
                         [&sheetUpdates](Main::Previewer* p) { sheetUpdates.push_back(p); });
        QTest::mousePress(slot.get(), Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
        // The override cursor belongs to the whole application and is null while none is set, so
        // this must be checked before its shape is read.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), c.cursor);
        for (const QPoint& point : {QPoint(105, 103), QPoint(112, 110), QPoint(109, 90)}) {
            moveTo(point, Qt::MiddleButton);
        }
        // Each step is measured from the previous point and not from the press at (100, 100). The
        // x values 105, 112 and 109 give 5, 7 and -3; the y values 103, 110 and 90 give 3, 7 and
        // -20.
        const std::vector<int> expected{5, 7, -3};
        const std::vector<int> expectedVertical{3, 7, -20};
        if (c.tool == PreviewTools::HorizontalDrag) {
            EXPECT_EQ(previewer->horizontalSteps, expected);
            EXPECT_TRUE(previewer->verticalSteps.empty());
        } else {
            EXPECT_EQ(previewer->verticalSteps, expectedVertical);
            EXPECT_TRUE(previewer->horizontalSteps.empty());
        }
        // Builds three copies of the previewer or an empty vector: one signal per step when the
        // previewer asks for sheet updates, otherwise none.
        EXPECT_EQ(sheetUpdates, std::vector<Main::Previewer*>(c.sheetUpdates ? 3 : 0, previewer));
        QTest::mouseRelease(slot.get(), Qt::MiddleButton, Qt::NoModifier, QPoint(109, 90));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Released: moves drag nothing.
        moveTo(QPoint(150, 150), Qt::NoButton);
        // One of the two lists is empty, so the sum counts the steps of the tool in use. It is
        // still three after the move without a button.
        EXPECT_EQ(previewer->horizontalSteps.size() + previewer->verticalSteps.size(), 3u);
        slot.reset();
    }

    // A left button starts no drag; a previewer gone meanwhile is no more asked.
    ToolPreviewer* previewer = show({PreviewTools::HorizontalDrag});
    QTest::mousePress(slot.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::mouseRelease(slot.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mousePress(slot.get(), Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
    // The previewer goes between press and release, in the middle of a drag. The move must cope
    // with its absence, and the release must still take back the override cursor, which would
    // otherwise stay for the whole application.
    manager().removePreviewer(previewer);
    moveTo(QPoint(120, 100), Qt::MiddleButton);
    QTest::mouseRelease(slot.get(), Qt::MiddleButton, Qt::NoModifier, QPoint(120, 100));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ToolSlotTest, ToolTipsComeFromThePreviewerThatOffersThem)
{
    for (bool offered : {true, false}) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // QTipLabel is the class of Qt's own tooltip window. A tip left from the turn that
            // offers one would still be visible in the next turn, where none is expected, so it is
            // hidden directly.
            if (widget->inherits("QTipLabel")) {
                widget->hide();
            }
        }
        show(offered ? QList<int>{PreviewTools::ToolTip} : QList<int>{});
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(slot.get(), &enter);
        // No button is held, so this counts as hovering and not as a drag. The x of 120 comes back
        // in the expected text "value at 120".
        moveTo(QPoint(120, 150), Qt::NoButton);
        EXPECT_EQ(QToolTip::isVisible(), offered);
        if (offered) {
            EXPECT_EQ(QToolTip::text(), "value at 120");
        }
        // A move over the slot hovers it; leaving clears the hover.
        EXPECT_TRUE(slot->isHovered());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(slot.get(), &leave);
        EXPECT_FALSE(slot->isHovered());
        slot.reset();
    }
    // The tooltip is shared by the application, so it is taken down before other tests run.
    QToolTip::hideText();
}

TEST_F(ToolSlotTest, WheelEventsStayInTheSlot)
{
    // The parent counts what reaches it.
    class Parent : public QWidget {
    public:
        // Qt passes a wheel event that a child ignores on to its parent, so any event the slot
        // lets go would be counted here.
        void wheelEvent(QWheelEvent* event) override
        {
            ++wheels;
            event->accept();
        }
        int wheels = 0;
    };
    Parent parent;
    parent.resize(400, 400);
    auto* child = new PreviewSlot(&parent, QRect(0, 0, 300, 300));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // An angle of 120 is one notch of a usual wheel, in eighths of a degree. The pixel delta stays
    // empty.
    QWheelEvent wheel(QPointF(50, 50), QPointF(child->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(child, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    // The parent accepts wheel events too, so an accepted event alone would not tell who took it.
    // The count of zero shows that it stopped at the slot.
    EXPECT_EQ(parent.wheels, 0);
}

TEST_F(ToolSlotTest, TheContextMenuOffersTheSlotsActionsInOrder)
{
    TestPreviewer* previewer = makePreviewer(2);
    slot = std::make_unique<PreviewSlot>(nullptr, QRect(0, 0, 300, 300));
    slot->addPreviewer(previewer);
    slot->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(slot.get()));

    QStringList texts;
    // The timer is set before the event is sent, because the texts are compared right after
    // sendEvent. It has to fire while the menu is open inside that call, read the entries and
    // close the menu again.
    QTimer::singleShot(0, [&texts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu open the list stays empty, and the comparison after the event reports it.
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            texts << (action->isSeparator() ? QString("-") : action->text());
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 50), slot->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(slot.get(), &event);
    EXPECT_EQ(texts, (QStringList{"Properties...", "-", "Export This...", "Convert This", "-", "Remove This",
                                  "Remove Duplicates", "Remove All", "-", "Align Left"}));

    using Bricklets = QVector<const Store::BrickletDescriptor*>;
    struct Emitted {
        const Store::BrickletDescriptor* descriptor;
        Bricklets bricklets;
    };
    std::vector<Emitted> exported;
    std::vector<Emitted> converted;
    QObject::connect(slot.get(), &PreviewSlot::sig_exportSelectedBricklet,
                     [&exported](const Store::BrickletDescriptor* d, Bricklets b) { exported.push_back({d, b}); });
    QObject::connect(slot.get(), &PreviewSlot::sig_convertSelectedBricklet,
                     [&converted](const Store::BrickletDescriptor* d, Bricklets b) { converted.push_back({d, b}); });
    QSignalSpy removed(slot.get(), &PreviewSlot::sig_removeThisSlot);
    QSignalSpy duplicates(slot.get(), &PreviewSlot::sig_removeDuplicateSlots);
    QSignalSpy all(slot.get(), &PreviewSlot::sig_removeAllSlots);
    QSignalSpy aligned(slot.get(), &PreviewSlot::sig_leftAlignStripe);
    const QList<QAction*> actions = slot->findChildren<QAction*>();
    // The menu has ten entries, three of them separators, which leaves seven actions. The slot
    // owns them, so they can be triggered here without opening the menu again.
    ASSERT_EQ(actions.size(), 7);
    for (QAction* action : actions) {
        action->trigger();
    }
    for (QSignalSpy* spy : {&removed, &duplicates, &all, &aligned}) {
        EXPECT_EQ(spy->count(), 1);
    }
    // The signal carries the slot itself, so the receiver knows which one to remove.
    EXPECT_EQ(removed.at(0).at(0).value<PreviewSlot*>(), slot.get());
    ASSERT_EQ(exported.size(), 1u);
    ASSERT_EQ(converted.size(), 1u);
    for (const Emitted& emitted : {exported[0], converted[0]}) {
        EXPECT_EQ(emitted.descriptor, previewer->getBrickletDescriptor());
        EXPECT_EQ(emitted.bricklets, previewer->getBricklets());
    }

    // Without the active previewer, export and convert say nothing.
    manager().removePreviewer(previewer);
    // Both slots are called directly. The lists must keep the one entry that the triggered actions
    // left in them.
    slot->slot_exportThisSlot();
    slot->slot_convertThisSlot();
    EXPECT_EQ(exported.size(), 1u);
    EXPECT_EQ(converted.size(), 1u);
}

// Records what the slot asks; answers with a sheet of its own or none.
class RecordingFactory : public Main::SlotSheetFactory {
public:
    QWidget* getPropertySheet() override { return sheet.get(); }
    // The call is noted before the answer is made, so a request is recorded even when no sheet
    // comes back.
    QWidget* createPropertySheet(PreviewSlot* slot, int id) override
    {
        calls << QString("create %1").arg(id);
        return answer(slot);
    }
    QWidget* remakePropertySheet(PreviewSlot* slot, int id) override
    {
        calls << QString("remake %1").arg(id);
        return answer(slot);
    }
    void deletePropertySheet() override
    {
        calls << "delete";
        sheet.reset();
    }
    // The new sheet replaces and deletes the one held before. With makesSheets off it returns null
    // and leaves a sheet already held untouched.
    QWidget* answer(PreviewSlot* slot)
    {
        if (!makesSheets) {
            return nullptr;
        }
        sheet = std::make_unique<QWidget>();
        sheet->setProperty("slot", QVariant::fromValue(static_cast<void*>(slot)));
        return sheet.get();
    }

    bool makesSheets = true;
    QStringList calls;
    std::unique_ptr<QWidget> sheet;
};

TEST_F(SlotTest, TheSlotAsksTheSheetHolderForItsActivePreviewersSheet)
{
    RecordingFactory factory;
    // The holder is set for all slots at once and not per slot, so the one before is kept and put
    // back at the end.
    Main::SlotSheetFactory* previous = PreviewSlot::setSheetFactory(&factory);
    TestPreviewer* first = makePreviewer();
    TestPreviewer* second = makePreviewer();
    PreviewSlot slot(nullptr, QRect(0, 0, 400, 200));
    slot.addPreviewer(first);
    slot.addPreviewer(second);

    slot.slot_properties();
    ASSERT_NE(factory.sheet, nullptr);
    EXPECT_TRUE(factory.sheet->isVisible());
    // Remaking through this slot deletes the sheet and creates a new one, as the recorded calls
    // show. The factory's own remake is used when the sheet follows a change of tab.
    slot.slot_remakePropertySheet();
    EXPECT_TRUE(factory.sheet->isVisible());
    EXPECT_EQ(factory.calls, (QStringList{QString("create %1").arg(first->getFirstId()), "delete",
                                          QString("create %1").arg(first->getFirstId())}));

    // A press on the second tab (found by the last paint) makes it active and the open sheet follows.
    factory.calls.clear();
    // The point lies on the second of the two tabs. The grab after it is needed because tabs are
    // found by where the last paint put them; without it the active id would not change.
    slot.setHoverPosition(QPoint(150, 10));
    slot.grab();
    EXPECT_EQ(slot.refreshPropertySheet(), second->getFirstId());
    EXPECT_EQ(slot.getActivePreviewerId(), second->getFirstId());
    EXPECT_EQ(factory.calls, (QStringList{QString("remake %1").arg(second->getFirstId())}));
    // Away from the tabs the active id stays.
    slot.setHoverPosition(QPoint(50, 150));
    EXPECT_EQ(slot.refreshPropertySheet(), second->getFirstId());

    // No sheet open: nothing is remade; no sheet made: nothing is shown.
    slot.slot_closePropertySheet();
    factory.calls.clear();
    slot.refreshPropertySheet();
    EXPECT_TRUE(factory.calls.isEmpty());
    // The holder is still asked, so one create is recorded, but it returns null and the slot must
    // manage without a sheet to show.
    factory.makesSheets = false;
    slot.slot_properties();
    EXPECT_EQ(factory.calls, (QStringList{QString("create %1").arg(second->getFirstId())}));
    EXPECT_EQ(factory.sheet, nullptr);

    // Without a holder nothing happens at all.
    PreviewSlot::setSheetFactory(nullptr);
    slot.slot_properties();
    slot.slot_remakePropertySheet();
    // Without a holder the return value still names the active previewer, because it does not
    // depend on a sheet.
    EXPECT_EQ(slot.refreshPropertySheet(), second->getFirstId());
    PreviewSlot::setSheetFactory(previous);
}

}  // namespace

namespace {

TEST_F(SlotTest, PictureOfFourTabsOneHoveredAndADecisionMask)
{
    const struct {
        QColor color;
        int code;
        const char* text;
    } shown[] = {
        {QColor(230, 230, 120), 5, "Topography forward up"},
        {QColor(60, 90, 160), 6, "Current backward up"},
        {QColor(150, 60, 60), 9, "A rather long channel name that must be shortened"},
        {QColor(80, 150, 90), 10, "Phase"},
    };
    PreviewSlot tabbed(nullptr, QRect(0, 0, 400, 200));
    // Four previewers with one id each fill the slot to its limit. The third text is long on
    // purpose, to show how a tab shortens it.
    for (const auto& s : shown) {
        auto* previewer = new TestPreviewer(nullptr, {0}, s.color);
        manager().addPreviewer(previewer);
        previewer->setIdColor(previewer->getFirstId(), s.color);
        previewer->setDirectionCode(previewer->getFirstId(), s.code);
        previewer->setDisplayText(s.text);
        tabbed.addPreviewer(previewer);
    }
    tabbed.setHoverPosition(QPoint(250, 10));
    // The grab has to come before the question for the tab, which is answered from the last paint.
    // The x of 250 falls in the third of four tabs, at index 2.
    const QImage tabs = tabbed.grab().toImage();
    EXPECT_EQ(tabbed.getTabIdAt(QPoint(250, 10)), tabbed.getPreviewerIds()[2]);

    PreviewSlot masked(nullptr, QRect(0, 0, 400, 200));
    masked.addPreviewer(TestPreviewer::create(nullptr));
    masked.showDecisionMask(7, QPoint(350, 100));
    // Calling the timer's slot directly moves the mask on at once, so the test does not have to
    // wait for the time to pass.
    masked.getDecisionMask()->slot_timerElapsed();
    const QImage mask = masked.grab().toImage();
    EXPECT_EQ(masked.getDropDecision(), Main::DecisionMask::Replace);

    // The width holds two pictures of 400 with a gap of 10 between them, which is why the mask is
    // drawn at x 410.
    QImage picture(810, 200, QImage::Format_ARGB32);
    picture.fill(QColor(40, 40, 40));
    QPainter painter(&picture);
    painter.drawImage(0, 0, tabs);
    painter.drawImage(410, 0, mask);
    // Painting is ended explicitly, so the picture is finished before it is saved.
    painter.end();
    savePicture(picture, "slot-tabs-mask.png");
}

}  // namespace
