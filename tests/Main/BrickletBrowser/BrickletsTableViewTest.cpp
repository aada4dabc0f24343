// The bricklet table view in the browser's set-up: its columns, menus, messages, saved layout, the
// bricklet it makes current, its export entries and its preview.
#include "BrowserHarness.h"
#include "ViewTestSupport.h"

#include "Main/BrickletBrowser/ExportItemsAction.h"
#include "Main/ResultBrowser/ViewState.h"
#include "Main/Views/MultiHeaderView.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include "Foundation/PlugIns/fixtures/TestControl.h"
#include "Support/TemporaryFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Walks the header by visual position and maps each one to its logical section, so the result
// follows the order on screen. A moved column turns up in its new place and a hidden one drops
// out, which lets one comparison check both order and visibility.
std::vector<std::string> visibleHeaders(const QTableView& view)
{
    std::vector<std::string> texts;
    const QHeaderView* header = view.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            texts.push_back(view.model()->headerData(logical, Qt::Horizontal).toString().toStdString());
        }
    }
    return texts;
}

// The 18 columns shown by default, in visual order. The model has 26, so eight are hidden until a
// layout or the user shows them.
const std::vector<std::string> defaultColumns = {
    "Label",      "Data File Name", "Channel",     "Run Cycle",       "Scan Cycle", "Dimension",
    "Dimensions", "Type",           "Rating",      "Timestamp",       "Sample",     "Data Set",
    "Comment(s)", "User",           "Calibration", "Bricklet Number", "Dependants", "Referenced by"};

// A "-" stands for a separator. Tests below address this list by position: entries 0 to 2 give way
// to the dock toggles, and 4 and 5 are the sort group. An entry added or moved here shifts those
// offsets too.
const std::vector<std::string> ownEntries = {"Show Parameter Data",
                                             "Show Calibration",
                                             "Show Comments",
                                             "Preview",
                                             "-",
                                             "Sort...",
                                             "-",
                                             "&Export...",
                                             "Export Selected Objects...",
                                             "-",
                                             "Conver&t",
                                             "Convert Selected Objects"};

TEST(BrickletsTableViewTest, DefaultColumnsAndTheMenusWithAndWithoutHandedInActions)
{
    BrowserHarness harness;
    EXPECT_EQ(harness.table->objectName().toStdString(), "BrickletsTableView");
    EXPECT_EQ(harness.table->windowTitle().toStdString(), "Objects");
    EXPECT_EQ(visibleHeaders(*harness.table), defaultColumns);
    EXPECT_NE(qobject_cast<Main::MultiHeaderView*>(harness.table->horizontalHeader()), nullptr);
    EXPECT_FALSE(harness.table->isSortingEnabled());
    EXPECT_FALSE(harness.table->verticalHeader()->isVisible());

    // Made on first use and kept: the same entries over an empty area as over a row, and again.
    const auto first = harness.table->createContextMenu(QPoint(2, 2));
    EXPECT_EQ(menuTexts(*first), ownEntries);
    const auto second = harness.table->createContextMenu(QPoint(500, 500));
    // Collects the action pointers and leaves out the separators, so the comparison below is about
    // the identity of the real entries.
    const auto entries = [](const QMenu& menu) {
        std::vector<QAction*> found;
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator()) {
                found.push_back(action);
            }
        }
        return found;
    };
    // Equal pointers mean that both menus hold the same action objects, not merely equal texts.
    // Enabled state and connections therefore carry over from one menu to the next.
    EXPECT_EQ(entries(*first), entries(*second));
    EXPECT_EQ(findEntry(*first, "&Export...")->shortcut(), QKeySequence("Ctrl+E"));
    EXPECT_EQ(findEntry(*first, "Convert Selected Objects")->shortcut(), QKeySequence("Ctrl+Shift+T"));
    EXPECT_EQ(findEntry(*first, "Export Selected Objects...")->objectName().toStdString(), "ExportSelectedItemsAction");
    EXPECT_EQ(findEntry(*first, "&Export...")->objectName().toStdString(), "ExportItemsAction");

    // The main window's toggles, dump and refresh: each after its own separator.
    harness.handInDockToggles();
    // Both actions are local and handed in by address. The menu that shows them is declared after
    // them and so is destroyed before them.
    QAction dump("Dump Selected");
    QAction refresh("Refresh");
    harness.table->setDumpSelectedAction(&dump);
    harness.table->setRefreshAction(&refresh);
    const auto handed = harness.table->createContextMenu(QPoint(2, 2));
    std::vector<std::string> expected = {"Parameter Data", "Calibration", "Comments"};
    // The three toggles replace the first three entries, so the copy starts at offset 3: 3
    // toggles, 9 remaining entries and 4 from the dump and refresh groups make 16.
    expected.insert(expected.end(), ownEntries.begin() + 3, ownEntries.end());
    expected.insert(expected.end(), {"-", "Dump Selected", "-", "Refresh"});
    EXPECT_EQ(menuTexts(*handed), expected);
    EXPECT_TRUE(handed->actions().front()->isCheckable());

    const auto header = harness.table->createHeaderMenu();
    EXPECT_THAT(menuTexts(*header), ElementsAre("Choose Columns..."));
}

// Sets the view on an ordinary Qt sort proxy instead of the browser's own. The view then leaves
// sorting to header clicks and offers no sort entry.
TEST(BrickletsTableViewTest, SortEntryOnlyOverTheMultiKeyProxy)
{
    BrowserHarness harness;
    QSortFilterProxyModel plain;
    plain.setSourceModel(harness.model);
    Main::BrickletsTableView view(&harness.window, nullptr);
    view.setObjectName("PlainTableView");
    view.setModel(&plain);
    // The opposite of the harness table, where sorting by header click is off.
    EXPECT_TRUE(view.isSortingEnabled());
    const auto menu = view.createContextMenu(QPoint(1, 1));
    std::vector<std::string> expected = ownEntries;
    // Removes positions 4 and 5, a separator and "Sort...". The separator at position 6 stays and
    // still divides "Preview" from the export group.
    expected.erase(expected.begin() + 4, expected.begin() + 6);
    EXPECT_EQ(menuTexts(*menu), expected);

    TakenBoxes taken;
    // The menu has no entry to trigger here, so the slot is called by name. View and test share a
    // thread, so the call is direct and its box has been recorded when it returns.
    QMetaObject::invokeMethod(&view, "slot_sortItems");
    ASSERT_EQ(taken.boxes.size(), 1u);
    EXPECT_EQ(taken.boxes[0].title, "Sort");
    EXPECT_EQ(taken.boxes[0].text, "Starting a sort dialog is not yet implemented");
}

TEST(BrickletsTableViewTest, CommentsAndCalibrationMessages)
{
    ImageFolders folders;
    // Loaded with markers off, so that the object has no comment and the slot has to fall back to
    // its message.
    folders.load("plain", 1, {"--markers", "off"});
    BrowserHarness harness;
    // Both slots work on the current row, so there must be one before index (0, 0) is made
    // current.
    ASSERT_GT(harness.proxy->rowCount(), 0);
    harness.table->setCurrentIndex(harness.proxy->index(0, 0));
    TakenBoxes taken;
    QMetaObject::invokeMethod(harness.table, "slot_showComments");
    QMetaObject::invokeMethod(harness.table, "slot_showCalibration");
    ASSERT_EQ(taken.boxes.size(), 2u);
    EXPECT_EQ(taken.boxes[0].kind, Main::MessageBoxKind::Information);
    EXPECT_EQ(taken.boxes[0].title, "Comments");
    EXPECT_EQ(taken.boxes[0].text, "No comments added to this object");
    EXPECT_EQ(taken.boxes[1].kind, Main::MessageBoxKind::Warning);
    EXPECT_EQ(taken.boxes[1].title, "Calibration");
    EXPECT_EQ(taken.boxes[1].text, "Failed to access calibration data for this object");
}

TEST(BrickletsTableViewTest, CommentsBoxShowsTheShortenedCellText)
{
    ImageFolders folders;
    folders.load("marked", 1);
    BrowserHarness harness;
    int row = -1;
    // Stops at the first row with a comment. If no row has one, row stays -1 and the assertion
    // below ends the test before an invalid index is used.
    for (int r = 0; r < harness.proxy->rowCount() && row < 0; ++r) {
        if (!harness.proxy->index(r, Main::BrickletsTableModel::Id_Comments).data().toString().isEmpty()) {
            row = r;
        }
    }
    ASSERT_GE(row, 0);
    // Column 3 is current, not the comments column. The slot must take the row from the current
    // index and look up the comment cell itself.
    harness.table->setCurrentIndex(harness.proxy->index(row, 3));
    TakenBoxes taken;
    QMetaObject::invokeMethod(harness.table, "slot_showComments");
    ASSERT_EQ(taken.boxes.size(), 1u);
    EXPECT_EQ(taken.boxes[0].title, "Comments");
    // As plain text: a comment that begins like a tag is not shown as markup.
    EXPECT_EQ(taken.boxes[0].text,
              "<p>" +
                  harness.proxy->index(row, Main::BrickletsTableModel::Id_Comments).data().toString().toStdString() +
                  "</p>");
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    // Counts and then passes on the base class result, which is false, so the event still reaches
    // the watched widget and painting goes on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
    // Runs on from the start and is not reset; the test compares it with an earlier reading.
    int paints = 0;
};

// Rows that arrive right after a repaint are held back for the interval, then shown in one repaint;
// a hidden table holds nothing back.
TEST(BrickletsTableViewTest, RowsArrivingRightAfterARepaintAreShownWithTheNextOne)
{
    QObject mainWindow;
    QStandardItemModel model(1, 3);
    model.setItem(0, 0, new QStandardItem("row 0"));
    Main::BrickletsTableView view(&mainWindow, nullptr);
    view.setObjectName("ThrottledTableView");
    view.setModel(&model);

    // Appended before the view is shown. Updates must stay enabled, as a hidden view has no recent
    // repaint to space the next one from.
    model.appendRow(new QStandardItem("hidden"));
    EXPECT_TRUE(view.viewport()->updatesEnabled());

    view.resize(400, 300);
    view.show();
    // A window that is not yet exposed may not paint at all, and the count below needs a real
    // paint.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    QElapsedTimer sincePaint;
    // repaint() paints before it returns, unlike update(), so the timer started next measures from
    // a paint that has taken place.
    view.viewport()->repaint();
    sincePaint.start();
    ASSERT_GT(counter.paints, 0);
    const int paintsBefore = counter.paints;
    // Numbering starts at 2 because rows 0 and 1 exist already. After the loop the model has six
    // rows, the last at index 5.
    for (int row = 2; row < 6; ++row) {
        model.appendRow(new QStandardItem(QString("row %1").arg(row)));
    }
    // The held-back state is checked only if the appends were quick. On a slow machine the
    // interval may be over by now, and the test then goes straight to the final outcome instead of
    // failing on timing.
    if (sincePaint.elapsed() < 30) {
        EXPECT_FALSE(view.viewport()->updatesEnabled());
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.paints, paintsBefore);
    }
    QElapsedTimer waited;
    waited.start();
    // Waits for both signs, updates enabled again and at least one new paint, since enabling alone
    // only schedules the paint. The 5 seconds keep a broken view from hanging the test.
    while ((!view.viewport()->updatesEnabled() || counter.paints == paintsBefore) && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_TRUE(view.viewport()->updatesEnabled());
    EXPECT_GT(counter.paints, paintsBefore);
    EXPECT_TRUE(view.visualRect(model.index(5, 0)).isValid());
    view.viewport()->removeEventFilter(&counter);
}

// Changes visibility, order and width, saves them, and brings them back by two ways: through the
// settings when a view takes its model, and through restoreState. In between, damaged or foreign
// records must leave the layout as it was.
TEST(BrickletsTableViewTest, SavedLayoutRoundTripsAndForeignRecordsAreRefused)
{
    QByteArray saved;
    std::vector<std::string> changedColumns;
    {
        BrowserHarness harness;
        QHeaderView* header = harness.table->horizontalHeader();
        header->hideSection(Main::BrickletsTableModel::Id_ChannelName);
        header->showSection(Main::BrickletsTableModel::Id_FillLevel);
        // moveSection takes visual positions, while hiding, showing and resizing take logical
        // ones. The column is therefore translated first; passing its logical number would move
        // whichever column stands there.
        header->moveSection(header->visualIndex(Main::BrickletsTableModel::Id_Type), 0);
        header->resizeSection(Main::BrickletsTableModel::Id_Type, 77);
        changedColumns = visibleHeaders(*harness.table);
        saved = harness.table->saveState();
    }
    // The destructor stored it: the next view comes up with it.
    {
        BrowserHarness next;
        // Written after the harness has built its own table, so this value is what the view below
        // finds. The view is given no object name here and reads the state under its default one.
        Main::Application::instance()->setSettingsValue("BrickletsTableView/State", saved);
        Main::BrickletsTableView view(&next.window, nullptr);
        // The layout is applied at this point, not in the constructor: without a model the header
        // has no sections to arrange.
        view.setModel(next.proxy);
        EXPECT_EQ(visibleHeaders(view), changedColumns);
        EXPECT_EQ(view.horizontalHeader()->sectionSize(Main::BrickletsTableModel::Id_Type), 77);
        Main::Application::instance()->setSettingsValue("BrickletsTableView/State", QByteArray());
    }
    BrowserHarness harness;
    QByteArray headerState;
    // Takes the bare header state out of the good record, to be packed again below under a
    // different record number.
    ASSERT_TRUE(Main::ViewState::readHeaderRecord(saved, 179, 1, headerState));
    // This record has a valid start and a valid header state, and differs from the good one in its
    // number, 180 instead of 179. Its refusal shows that the number itself is checked.
    QByteArray listMarker = Main::ViewState::writeRecordStart(180, 1);
    {
        // The stream appends, so the record start stays in front, and the inner scope closes the
        // stream before the bytes are used.
        QDataStream out(&listMarker, QIODevice::Append);
        Main::ViewState::prepare(out);
        out << headerState;
    }
    // In order: an empty record, one with another number, one cut a single byte after the 8-byte
    // start, one lacking its last 5 bytes, one whose start says 2 instead of 1, and a correct
    // start followed by 40 bytes that are no header state.
    for (const QByteArray& refused : {QByteArray(), listMarker, saved.left(9), saved.left(saved.size() - 5),
                                      Main::ViewState::writeRecordStart(179, 2) + saved.mid(8),
                                      Main::ViewState::writeRecordStart(179, 1) + QByteArray(40, '\xff')}) {
        EXPECT_FALSE(harness.table->restoreState(refused));
        // Checked after each refusal, so that a record rejected halfway through cannot leave part
        // of its layout behind.
        EXPECT_EQ(visibleHeaders(*harness.table), defaultColumns);
    }
    EXPECT_TRUE(harness.table->restoreState(saved));
    EXPECT_EQ(visibleHeaders(*harness.table), changedColumns);
}

TEST(BrickletsTableViewTest, AStateOfFewerColumnsLeavesTheLaterColumnsHidden)
{
    // A layout saved while the model had 20 columns: 2 hidden, 5 shown.
    QStandardItemModel narrow(0, 20);
    QByteArray saved;
    {
        Main::BrickletsTableView view(nullptr, nullptr);
        view.setObjectName("NarrowTableView");
        view.setModel(&narrow);
        // Column 4 hidden and column 2 shown are the two marks by which the restored layout is
        // recognised later.
        view.horizontalHeader()->hideSection(4);
        view.horizontalHeader()->showSection(2);
        saved = view.saveState();
    }
    BrowserHarness harness;
    ASSERT_TRUE(harness.table->restoreState(saved));
    const QHeaderView* header = harness.table->horizontalHeader();
    // The header keeps the 26 columns of the current model and does not shrink to the 20 of the
    // saved state.
    ASSERT_EQ(header->count(), 26);
    EXPECT_TRUE(header->isSectionHidden(4));
    EXPECT_FALSE(header->isSectionHidden(2));
    EXPECT_FALSE(header->isSectionHidden(17));
    // Columns 20 to 25 did not exist when the state was saved. It says nothing about them, so they
    // are expected hidden instead of appearing unasked.
    for (int column = 20; column < 26; ++column) {
        EXPECT_TRUE(header->isSectionHidden(column)) << column;
    }
    // Through the settings as well, when the view takes its model.
    Main::Application::instance()->setSettingsValue("LaterTableView/State", saved);
    Main::BrickletsTableView later(&harness.window, nullptr);
    // The name has to be set before the model, because the settings key is formed from it and is
    // read when the model is set.
    later.setObjectName("LaterTableView");
    later.setModel(harness.proxy);
    for (int column = 20; column < 26; ++column) {
        EXPECT_TRUE(later.horizontalHeader()->isSectionHidden(column)) << column;
    }
    // This is column 17, one of the 20 the state knows, and it stays visible.
    EXPECT_FALSE(later.horizontalHeader()->isSectionHidden(21 - 4));
}

// A layout saved while the model had more columns than it has now is refused, also through the
// settings when the view takes its model: the header keeps the model's columns and its layout.
TEST(BrickletsTableViewTest, AStateOfMoreColumnsIsRefused)
{
    // Three columns more than the browser's model has, so the state describes sections that cannot
    // be placed.
    QStandardItemModel wide(0, 29);
    QByteArray saved;
    {
        Main::BrickletsTableView view(nullptr, nullptr);
        view.setObjectName("WideTableView");
        view.setModel(&wide);
        saved = view.saveState();
    }
    BrowserHarness harness;
    const QByteArray before = harness.table->saveState();
    EXPECT_FALSE(harness.table->restoreState(saved));
    EXPECT_EQ(harness.table->horizontalHeader()->count(), 26);
    // Comparing the whole saved record covers widths and order as well as visibility, so even a
    // partly applied state would show.
    EXPECT_EQ(harness.table->saveState(), before);
    Main::Application::instance()->setSettingsValue("LaterWideTableView/State", saved);
    Main::BrickletsTableView later(&harness.window, nullptr);
    later.setObjectName("LaterWideTableView");
    later.setModel(harness.proxy);
    EXPECT_EQ(later.horizontalHeader()->count(), 26);
    EXPECT_EQ(visibleHeaders(later), defaultColumns);
}

// Setting a bricklet on one view must move the other view and both selection models along; passing
// null through the other view must clear them all.
TEST(BrickletsTableViewTest, SetCurrentBrickletSelectsItsRowInBothViewsOrClearsThem)
{
    ImageFolders folders;
    folders.load("current", 1);
    BrowserHarness harness;
    ASSERT_GT(harness.model->rowCount(), 1);
    const Store::BrickletDescriptor* bricklet = harness.model->getBricklet(1);
    harness.table->setCurrentBricklet(bricklet);
    const QModelIndex current = harness.table->currentIndex();
    // The table row is a proxy row and may differ from the model row through sorting, so it is
    // mapped back before it is compared with 1. Table and list are compared directly, as both
    // count proxy rows.
    EXPECT_EQ(harness.proxy->mapToSource(current).row(), 1);
    EXPECT_EQ(harness.list->currentIndex().row(), current.row());
    EXPECT_EQ(harness.linkedSelection->selectedRows().size(), 1);
    EXPECT_EQ(harness.sourceSelection->currentIndex().row(), 1);

    // Called on the list this time, although the bricklet was set through the table, to show that
    // either view drives both.
    harness.list->setCurrentBricklet(nullptr);
    EXPECT_FALSE(harness.linkedSelection->hasSelection());
    EXPECT_FALSE(harness.table->selectionModel()->hasSelection());
    EXPECT_FALSE(harness.list->selectionModel()->hasSelection());
    EXPECT_FALSE(harness.sourceSelection->hasSelection());
}

TEST(BrickletsTableViewTest, ExportEntriesEnableThemselvesAndReachTheMainWindow)
{
    ImageFolders folders;
    folders.load("export", 1);
    BrowserHarness harness;
    const auto menu = harness.table->createContextMenu(QPoint(1, 1));
    QAction* all = findEntry(*menu, "&Export...");
    QAction* selected = findEntry(*menu, "Export Selected Objects...");
    QAction* convertSelected = findEntry(*menu, "Convert Selected Objects");
    // The cast gives access to the action's slots, so that load states can be fed in without a
    // real load.
    auto* action = qobject_cast<Main::ExportItemsAction*>(all);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(Main::Application::instance()->hasPlugIns());
    EXPECT_TRUE(all->isEnabled());
    EXPECT_FALSE(selected->isEnabled());
    // Making a cell current also selects it, and that is what enables the entry for selected
    // objects.
    harness.table->setCurrentIndex(harness.proxy->index(0, 0));
    EXPECT_TRUE(selected->isEnabled());

    // Load states other than 2 disable; so does a model without rows.
    for (int state : {0, 1, 3, 4, 5, 6, 7}) {
        action->slot_loadStateChanged(state, QString());
        EXPECT_FALSE(all->isEnabled()) << state;
    }
    // State 2 has to be back before the triggers below, because a disabled QAction ignores
    // trigger().
    action->slot_loadStateChanged(2, QString());
    EXPECT_TRUE(all->isEnabled());

    all->trigger();
    selected->trigger();
    convertSelected->trigger();
    EXPECT_THAT(harness.window.requests, ElementsAre("export", "export selected 1", "convert selected 1"));

    // Clears the shared selection rather than the table's own, so the entry must follow the
    // selection wherever it is changed.
    harness.linkedSelection->clear();
    EXPECT_FALSE(selected->isEnabled());
    LoadedFolders::clear();
    EXPECT_FALSE(all->isEnabled());
}

// While an export runs (from its start until its "completed" event) no export or convert entry is
// enabled; they come back when it ends.
TEST(BrickletsTableViewTest, ExportEntriesAreDisabledWhileAnExportRuns)
{
    ImageFolders folders;
    folders.load("running", 1);
    BrowserHarness harness;
    const auto menu = harness.table->createContextMenu(QPoint(1, 1));
    std::vector<QAction*> entries;
    // The order counts: the waits below watch entries[0], the plain export entry.
    for (const char* text : {"&Export...", "Export Selected Objects...", "Conver&t", "Convert Selected Objects"}) {
        entries.push_back(findEntry(*menu, text));
        ASSERT_NE(entries.back(), nullptr) << text;
    }
    harness.table->setCurrentIndex(harness.proxy->index(0, 0));
    // Reads the states anew at each call, so one lambda serves before, during and after the
    // export.
    const auto enabled = [&entries] {
        std::vector<bool> states;
        for (const QAction* entry : entries) {
            states.push_back(entry->isEnabled());
        }
        return states;
    };
    ASSERT_THAT(enabled(), ElementsAre(true, true, true, true));

    // A blocking export of the test plug-in; the gate opens whatever happens below.
    struct Gate {
        // Runs on a failed assertion too, since that returns from the test. The order matters: the
        // gate must open for the export to end, and the behaviour is reset only after it has
        // ended, so the running export does not see it change.
        ~Gate()
        {
            TestControl::openGate();
            TestApplication::serveUntil([] { return !Main::Application::instance()->isExporting(); });
            TestControl::setExportBehaviour(TestControl::ExportBehaviour());
        }
    } gate;
    TestControl::ExportBehaviour behaviour;
    behaviour.block = true;
    // Set before the export starts, so that the plug-in finds the blocking behaviour when it is
    // called.
    TestControl::setExportBehaviour(behaviour);
    TemporaryFolder target;
    // Serves as an address for the export to carry. Being static, it stays valid after the test
    // body has returned.
    static int selection = 0;
    Main::Application& application = *Main::Application::instance();
    ASSERT_TRUE(application.startExport("Alpha", QString::fromStdString(target.path().string()), &selection));
    // From here the export is known to stand at the gate, so it cannot finish while the disabled
    // entries are checked.
    ASSERT_TRUE(TestControl::waitUntilSomeoneAtGate());
    // The change reaches the entries through events, so they are served until it shows instead of
    // being checked once.
    EXPECT_TRUE(TestApplication::serveUntil([&] { return !entries[0]->isEnabled(); }));
    EXPECT_THAT(enabled(), ElementsAre(false, false, false, false));
    // Nothing else that enables them counts while it runs.
    for (QAction* entry : entries) {
        // Entries of another action type give null here and are skipped. The others get a load
        // state and a row count that would enable them if no export were running.
        if (auto* action = qobject_cast<Main::ExportItemsAction*>(entry)) {
            action->slot_loadStateChanged(2, QString());
            action->slot_rowCountChanged(harness.proxy->rowCount());
        }
    }
    EXPECT_THAT(enabled(), ElementsAre(false, false, false, false));

    TestControl::openGate();
    // Waits for the entry as well as for the export, because the entry may learn of the end a
    // little later.
    EXPECT_TRUE(TestApplication::serveUntil([&] { return !application.isExporting() && entries[0]->isEnabled(); }));
    EXPECT_THAT(enabled(), ElementsAre(true, true, true, true));
}

TEST(BrickletsTableViewTest, PreviewPutsTheRowsPreviewerIntoTheStrip)
{
    ImageFolders folders;
    folders.load("preview", 1);
    BrowserHarness harness;
    harness.window.show();
    // Row 1, column 4: the preview depends on the row, whichever of its cells is current.
    harness.table->setCurrentIndex(harness.proxy->index(1, 4));
    const auto menu = harness.table->createContextMenu(QPoint(1, 1));
    findEntry(*menu, "Preview")->trigger();
    ASSERT_EQ(harness.previewers.size(), 1u);
    EXPECT_FALSE(harness.lastFromDrop);
    // The expected bricklet is found by mapping proxy row 1 to its source row, so the check holds
    // under any sorting.
    EXPECT_EQ(harness.previewers[0]->getBrickletDescriptor(),
              harness.model->getBricklet(harness.proxy->mapToSource(harness.proxy->index(1, 0)).row()));
    EXPECT_THAT(harness.shownPreviewerIds(), ElementsAre(harness.previewers[0]->getFirstId()));
}

}  // namespace

namespace {

TEST(BrickletsTableViewTest, TableAndListFillWhileTheFolderLoadsAndTheCountsFollow)
{
    BrowserHarness harness;
    harness.window.show();
    LoadedFolders folders;
    // Only writes the files. The harness already stands with its views, so the rows must come in
    // through the notifications of the load started below.
    const std::string folder = folders.write("live", 3, {"--kinds", "curves", "--bricklets", "20", "--points", "16"});
    Store::LoadManager& loads = Store::LoadManager::getInstance();
    // Keeps each row count the proxy reports, in order, so that growth in several steps can be
    // told from a single jump.
    std::vector<int> seen;
    QObject::connect(harness.proxy, &Main::BrickletsSortFilterProxyModel::rowCountChanged,
                     [&](int count) { seen.push_back(count); });
    loads.startLoadDirectory(Base::String(folder, false), true);
    EXPECT_TRUE(TestApplication::serveUntil(
        [&] { return !loads.isLoading() && loads.getLoadState() == Store::LoadState::ls_Ready; }));
    // Notices still waiting are delivered now, before the counts are compared; otherwise the model
    // could lag behind the store.
    Main::ExpResultsListenerPrivate::getInstance()->deliverQueued();
    const int stored = LoadedFolders::manager().getBrickletCount(nullptr);
    ASSERT_GT(stored, 0);
    EXPECT_EQ(harness.model->rowCount(), stored);
    EXPECT_EQ(harness.list->model()->rowCount(), stored);
    // Rows came in while the folder loaded, not all at once at the end.
    ASSERT_GT(seen.size(), 1u);
    EXPECT_EQ(seen.back(), stored);
    EXPECT_THAT(harness.statistics.getText().toStdString(), testing::EndsWith(std::to_string(stored) + " Objects"));

    // A filter that lets one channel through: the filtered count shows beside the whole.
    Store::FilterDescriptor filter;
    Store::FilterItemString channel;
    channel.setValue(L"Fz");
    filter.getChannelFilterItems().setActive(true);
    filter.getChannelFilterItems().addItem(channel);
    // Queued, so the call is made when events are next served. Just the pointer travels, so the
    // filter must outlive the delivery, which the wait below watches for.
    QMetaObject::invokeMethod(harness.proxy, "onFilterChanged", Qt::QueuedConnection,
                              Q_ARG(const Store::FilterDescriptor*, &filter));
    TestApplication::serveUntil([&] { return harness.proxy->getFilterDescriptor() == &filter; });
    const int shown = harness.proxy->rowCount();
    // Strictly between none and all: the filter must let some rows through and turn others away,
    // or the text "x of y" would prove nothing.
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, stored);
    EXPECT_THAT(harness.statistics.getText().toStdString(),
                testing::EndsWith(std::to_string(shown) + " of " + std::to_string(stored) + " Objects"));
    for (int row = 0; row < shown; ++row) {
        EXPECT_EQ(harness.proxy->index(row, Main::BrickletsTableModel::Id_ChannelName).data().toString().toStdString(),
                  "Fz");
    }
    // A direct call, so the full count is back at once. It also replaces the proxy's pointer to
    // the local filter before that filter goes out of scope.
    harness.proxy->onFilterChanged(nullptr);
    EXPECT_EQ(harness.proxy->rowCount(), stored);
    // The loaded folders are held outside the harness, so they are cleared here and do not carry
    // over into another test.
    LoadedFolders::clear();
}

}  // namespace
