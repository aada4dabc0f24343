/*
 * Runs a main window the way a user would and checks what shows from outside: action texts and
 * states, dock titles, dialogs, message boxes and written files. Loading and exporting finish
 * later than the calls that start them, so the tests wait with serveUntil for the expected
 * condition before they judge it. A modal dialog is answered by a handler given to whenModal
 * before the call that opens it, and message boxes are read from the fixture's list boxes. The
 * tests work on the application singleton with its settings and session, and on static switches of
 * the test exporter, which have to be set before an export starts.
 */
#include "MainWindowHarness.h"

#include "Base/Config/Configuration.h"

#include "Main/BrickletBrowser/BrickletsSortFilterProxyModel.h"
#include "Main/BrickletBrowser/BrickletsTableModel.h"
#include "Main/BrickletBrowser/BrickletsTableView.h"
#include "Main/BrickletBrowser/ExportItemsAction.h"
#include "Main/Central/CentralWidget.h"
#include "Main/Filters/FilterPanel.h"
#include "Main/Filters/FilterSetsViews.h"
#include "Main/MainWindow/AboutDialog.h"
#include "Main/MainWindow/ExportFileDialog.h"
#include "Main/MainWindow/ExportStateControl.h"
#include "Main/MainWindow/MainWindow.h"
#include "Main/MainWindow/OpenFileExtensionWidget.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/PreviewSlot.h"
#include "Main/Previewers/PropertySheetFactory.h"
#include "Main/PropertySheets/PropertySheet.h"
#include "Main/ResultBrowser/ExpResultsTableModel.h"
#include "Main/ResultBrowser/ExpResultsTableView.h"
#include "Main/ResultBrowser/LoadStatisticsControl.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QUrl>

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::UnorderedElementsAreArray;

namespace {

// The text is compared exactly, with the mnemonic ampersand and the trailing dots: "Export..."
// does not find "&Export...". The search covers nested children too, and the first match is
// returned. A null result is itself used as proof that an action does not exist, so a caller that
// expects one has to be sure of the text before it dereferences the result.
QAction* findAction(const Main::MainWindow& window, const QString& text)
{
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// Looks the dock up by object name and not by title, because the title changes while a filter is
// active ("Objects Table" becomes "Objects Table (filtered)") and the object name does not.
QDockWidget* findDock(const Main::MainWindow& window, const char* name)
{
    return window.findChild<QDockWidget*>(QString::fromLatin1(name));
}

// A file that cannot be opened gives an empty list, the same as an empty file, so a missing export
// shows up as a wrong line count. A last line without a line break still counts.
std::vector<std::string> readLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// A filter with an active condition no bricklet meets.
Store::FilterDescriptor hidingEverything()
{
    Store::FilterDescriptor filter;
    Store::FilterItemString channel;
    channel.setValue(L"NoSuchChannel");
    filter.getChannelFilterItems().setActive(true);
    filter.getChannelFilterItems().addItem(channel);
    return filter;
}

// A new filter set with the conditions of the filter, made the panel's current one as the user picks
// it in the tool bar.
void applyFilter(Main::FilterPanel& panel, const Store::FilterDescriptor& filter)
{
    // The row in the filter set model is used as the row in the combo box, so the tool bar has to
    // list the sets in model order. Each call adds one more set; the sets of earlier calls stay in
    // the model and merely stop being current.
    const QModelIndex added = panel.getModel().addFilterSet(&filter);
    panel.getToolBar()->getComboBox()->setCurrentIndex(added.row());
}

// The export dialog answered as a user who picks the folder and confirms it.
void acceptExportInto(Main::ExportFileDialog* dialog, const TemporaryFolder& folder)
{
    // The folder is set both as the place shown and as the entry chosen, so the dialog returns the
    // folder itself and not its parent.
    dialog->setDirectory(QString::fromStdString(folder.path().string()));
    dialog->selectFile(QString::fromStdString(folder.path().string()));
    // QFileDialog declares accept() as protected, while QDialog has it as a public slot. The cast
    // makes the call compile, and as the method is virtual the file dialog's own accept() still
    // runs.
    static_cast<QDialog*>(dialog)->accept();
}

// No single condition is enough. The application may be idle with load state 2 before a queued
// folder has been taken up, as it is with nothing loaded at all; the row count tells the two
// apart. After queueing three result sets, an idle moment with 0 rows therefore does not end the
// wait. The count has to match exactly, so too many rows make the wait fail as well.
bool waitForIdleWith(const Main::MainWindow& window, int resultSets)
{
    return TestApplication::serveUntil([&] {
        return Main::Application::instance()->isIdle() && Main::Application::instance()->getLoadState() == 2 &&
            window.getExpResultsModel()->rowCount() == resultSets;
    });
}

}  // namespace

// The window is not shown here and no events are served, so everything checked has to be in place
// when the constructor returns.
TEST_F(MainWindowTest, ActionsMenusAndDocksAreLaidOutAsTheUserSeesThem)
{
    Main::MainWindow window;
    EXPECT_EQ(window.objectName(), "MainWindow");
    EXPECT_EQ(window.windowTitle(), "Kestrelle");
    // This is the text before the event loop has run. Once the load manager has reported, the
    // status bar reads "LoadManager ready", as the test of the session's messages shows.
    EXPECT_EQ(window.statusBar()->currentMessage(), "Ready");

    std::vector<std::string> bar;
    for (QAction* action : window.menuBar()->actions()) {
        // A separator has no text of its own, so it is written as "-" to make its place in the
        // order part of the comparison.
        bar.push_back(action->isSeparator() ? std::string("-") : action->text().toStdString());
    }
    EXPECT_THAT(bar, ElementsAre("&File", "&View", "&Tools", "-", "&Help"));
    EXPECT_THAT(menuTexts(*window.getFileMenu()),
                ElementsAre("&Open Files...", "Open &Folder...", "-", "&Export...", "Export Selected Objects...", "-",
                            "Conver&t", "Convert Selected Objects", "-", "Refresh", "-", "&Remove All", "-", "E&xit"));
    EXPECT_THAT(menuTexts(*window.getViewMenu()),
                ElementsAre("Preview Tools", "Result Sets Table", "Objects Table", "Objects List", "Parameter Data",
                            "Calibration", "Comments", "Filter"));
    EXPECT_THAT(menuTexts(*window.getToolsMenu()), ElementsAre("&Preferences", "-"));
    EXPECT_THAT(menuTexts(*window.getHelpMenu()), ElementsAre("&About", "About &Plug-ins"));

    // Maps the action text to its shortcut and status tip. An empty shortcut string means that the
    // action has none. toString() gives the portable form of a key sequence, so "Ctrl+O" matches
    // whatever the platform displays.
    const std::map<QString, std::pair<QString, QString>> shortcuts = {
        {"&Open Files...", {"Ctrl+O", "Open QUORVEX result files"}},
        {"Open &Folder...", {"Ctrl+F", "Choose a result file folder"}},
        {"Refresh", {"F5", "Refresh the currently read result sets"}},
        {"&Export...", {"Ctrl+E", "Export all visible objects"}},
        {"Export Selected Objects...", {"Ctrl+Shift+E", "Export all selected objects"}},
        {"Conver&t", {"Ctrl+T", "Convert all visible objects"}},
        {"Convert Selected Objects", {"Ctrl+Shift+T", "Convert all selected objects"}},
        {"&Remove All", {"Ctrl+R", "Remove all loaded result sets from database"}},
        {"E&xit", {"Ctrl+X", "Exit Kestrelle"}},
        {"&Preferences", {"Ctrl+P", "Select preferenced settings"}},
        {"&About", {"", "Display version and copyright information"}},
        {"About &Plug-ins", {"", "Display plug-in module details"}},
    };
    for (const auto& [text, expected] : shortcuts) {
        QAction* action = findAction(window, text);
        // The lines below dereference the action, so a missing one has to end the test here; the
        // streamed text tells which one it was.
        ASSERT_NE(action, nullptr) << text.toStdString();
        EXPECT_EQ(action->shortcut().toString(), expected.first) << text.toStdString();
        EXPECT_EQ(action->statusTip(), expected.second) << text.toStdString();
    }
    // Without the dump tool configured no dump entry exists anywhere.
    EXPECT_EQ(findAction(window, "Dump Selected Result Set"), nullptr);
    EXPECT_EQ(findAction(window, "Dump Selected Bricklets"), nullptr);

    // Eight docks, named in the same order as the eight entries of the View menu checked above.
    // These are object names, and a dock's title can differ from its name a good deal.
    for (const char* name :
         {"PreviewToolBar", "ExpResultsTableView", "DockBrickletsTableView", "DockBrickletsListView",
          "BrickletParameterData", "BrickletCalibrationData", "BrickletCommentsView", "DockFilter"}) {
        EXPECT_NE(findDock(window, name), nullptr) << name;
    }
    EXPECT_EQ(findDock(window, "ExpResultDataView"), nullptr);
    EXPECT_EQ(findDock(window, "BrickletDataView"), nullptr);
    EXPECT_EQ(window.getCentralWidget()->getWorkMode(), 2);
}

TEST_F(MainWindowTest, FirstStartOpensAtTheDefaultPlaceAndARestartRestoresWhereItWas)
{
    {
        // The inner block ends the first window before the second is built. Whether a value is
        // stored on closing or on destruction, it is in the settings when the block is left, and
        // the second window can read it in its constructor.
        Main::MainWindow window;
        EXPECT_EQ(window.size(), QSize(1024, 768));
        EXPECT_EQ(window.pos(), QPoint(200, 200));
        window.show();
        window.resize(900, 640);
        window.move(120, 90);
        findDock(window, "BrickletCommentsView")->hide();
        window.close();
    }
    QSettings* settings = Main::Application::instance()->getSettings();
    EXPECT_TRUE(settings->value("Version").toString().startsWith("Kestrelle "));
    EXPECT_EQ(settings->value("MainWindow/Size").toSize(), QSize(900, 640));
    Main::MainWindow again;
    EXPECT_EQ(again.size(), QSize(900, 640));
    EXPECT_EQ(settings->value("MainWindow/Position").toPoint(), QPoint(120, 90));
    // The stored geometry comes last; the offscreen platform may add its frame margin to it.
    EXPECT_LE((again.pos() - QPoint(120, 90)).manhattanLength(), 4);
    // A child widget counts as visible only when its window is shown, so without this call both
    // docks would report false. The second dock is the counter-check: it proves that the hidden
    // one is hidden by the restored state and not by the window.
    again.show();
    EXPECT_FALSE(findDock(again, "BrickletCommentsView")->isVisible());
    EXPECT_TRUE(findDock(again, "BrickletParameterData")->isVisible());
}

// One window is taken through five stages in turn: nothing loaded, three result sets loaded, a row
// selected, a filter that hides everything, and a filter without conditions. Each stage builds on
// the state the one before it left, so the blocks cannot be reordered.
TEST_F(MainWindowTest, ActionsFollowTheLoadTheFilterAndTheSelection)
{
    Main::MainWindow window;
    window.show();
    ASSERT_TRUE(serveUntil([] { return Main::Application::instance()->getLoadState() == 2; }));
    // The result of this wait is dropped on purpose of the checks below: if the action stays
    // disabled, the expectation on it fails and names what went wrong. The same form is used
    // further down wherever an expectation follows directly.
    serveUntil([&] { return findAction(window, "Open &Folder...")->isEnabled(); });
    const auto enabled = [&](const char* text) { return findAction(window, text)->isEnabled(); };
    // Nothing loaded: only the open commands.
    EXPECT_TRUE(enabled("&Open Files..."));
    EXPECT_TRUE(enabled("Open &Folder..."));
    for (const char* text : {"Refresh", "&Remove All", "&Export...", "Export Selected Objects...", "Conver&t",
                             "Convert Selected Objects"}) {
        EXPECT_FALSE(enabled(text)) << text;
    }

    const std::string folder = writeSamples("three", 3);
    const size_t bricklets = manifestEntries("three", "bricklet", 1).size();
    // With an empty manifest the row count wait below would be met by an empty table, and index(0,
    // 0) would be invalid, so the rest of the test would prove nothing.
    ASSERT_GT(bricklets, 0U);
    ASSERT_TRUE(Main::Application::instance()->queueFolder(QString::fromStdString(folder)));
    ASSERT_TRUE(waitForIdleWith(window, 3));
    // The table takes its rows in slices after the load: on a busy machine the last come later.
    ASSERT_TRUE(serveUntil([&] { return window.getBrickletsModel()->rowCount() == static_cast<int>(bricklets); }));
    serveUntil([&] { return enabled("Refresh") && enabled("&Export..."); });
    for (const char* text : {"Refresh", "&Remove All", "&Export...", "Conver&t"}) {
        EXPECT_TRUE(enabled(text)) << text;
    }
    // The selected-rows entries wait for a selection.
    EXPECT_FALSE(enabled("Export Selected Objects..."));
    // select() changes the selection but leaves the current index alone. The current index is
    // moved separately further down, which keeps the two effects apart: the selection enables the
    // actions, the current index moves the result-set table.
    window.getBrickletsSelection()->select(window.getBrickletsModel()->index(0, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(enabled("Export Selected Objects..."));
    EXPECT_TRUE(enabled("Convert Selected Objects"));

    // The result-set table follows the current bricklet.
    const QModelIndex last = window.getBrickletsModel()->index(window.getBrickletsModel()->rowCount() - 1, 0);
    // NoUpdate moves the current index without touching the selection, so what the result-set
    // table does next can come only from the change of the current bricklet.
    window.getBrickletsSelection()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
    // The model hands out the descriptor's address as an integer under this role. A missing or
    // invalid value converts to 0 and so to a null pointer, which the next assertion catches. The
    // pointer is borrowed and holds only while the result set stays loaded.
    const auto* bricklet = reinterpret_cast<const Store::BrickletDescriptor*>(
        static_cast<quintptr>(last.data(Qt::UserRole + 1).toULongLong()));
    ASSERT_NE(bricklet, nullptr);
    EXPECT_EQ(window.getExpResultsSelection()->currentIndex(),
              window.getExpResultsModel()->indexFor(bricklet->getExpResult()));
    // The row has to be selected too, and alone; being the current index would not be enough.
    EXPECT_EQ(window.getExpResultsSelection()->selectedRows().size(), 1);

    // A filter hiding every bricklet: "Export" follows the proxy, "Convert" the whole model; the
    // dock titles say so exactly while the filter has active entries.
    applyFilter(*window.getFilterPanel(), hidingEverything());
    // The proxy drops its rows after the filter has been picked, so the test waits for it to run
    // empty. The source model keeps its rows, which is why "Convert" is expected to stay enabled
    // below while "Export" is not.
    ASSERT_TRUE(serveUntil([&] { return window.getBrickletsProxy()->rowCount() == 0; }));
    serveUntil([&] { return findDock(window, "DockBrickletsTableView")->windowTitle().endsWith("(filtered)"); });
    EXPECT_FALSE(enabled("&Export..."));
    EXPECT_TRUE(enabled("Conver&t"));
    EXPECT_EQ(findDock(window, "DockBrickletsTableView")->windowTitle(), "Objects Table (filtered)");
    EXPECT_EQ(findDock(window, "DockBrickletsListView")->windowTitle(), "Objects List (filtered)");
    EXPECT_EQ(findDock(window, "ExpResultsTableView")->windowTitle(), "Result Sets Table (filtered)");
    // The filter's dock names the set in force.
    EXPECT_EQ(findDock(window, "DockFilter")->windowTitle(), window.getFilterPanel()->windowTitle());
    // The dash is one character but three bytes in UTF-8. fromUtf8 joins them again, where a
    // Latin-1 conversion would give three characters and the comparison would fail.
    EXPECT_TRUE(findDock(window, "DockFilter")->windowTitle().startsWith(QString::fromUtf8("Filter \u2014 ")));
    // This does not remove the hiding set; it adds a second set without active conditions and
    // makes that one current. Every bricklet passes it, so the suffix leaves the titles and
    // "Export" comes back.
    applyFilter(*window.getFilterPanel(), Store::FilterDescriptor());
    ASSERT_TRUE(
        serveUntil([&] { return findDock(window, "DockBrickletsTableView")->windowTitle() == "Objects Table"; }));
    EXPECT_EQ(findDock(window, "ExpResultsTableView")->windowTitle(), "Result Sets Table");
    serveUntil([&] { return enabled("&Export..."); });
    EXPECT_TRUE(enabled("&Export..."));
}

// Follows the data along the whole path: sample files, the open dialog, the tables, the export
// dialog, the exporter's output file, and then a conversion that reuses what the export dialog was
// told.
TEST_F(MainWindowTest, OpenFolderExportAndConvertGoTheWholeWay)
{
    const std::string folder = writeSamples("chains", 3);
    // The open dialog counts data files, while the tables count bricklets, so the two expected
    // numbers are taken from the manifest separately.
    const std::vector<std::string> dataFiles = manifestEntries("chains", "bricklet", 7);
    const size_t bricklets = manifestEntries("chains", "bricklet", 1).size();
    ASSERT_GT(bricklets, 0U);

    Main::MainWindow window;
    window.show();
    ASSERT_TRUE(serveUntil([&] { return findAction(window, "Open &Folder...")->isEnabled(); }));

    // Open Folder…: the dialog counts the folder's result sets and data files, then loads it.
    QString statusLine;
    // The handler has to be registered first because trigger() does not return until the modal
    // dialog is closed. For the same reason the locals it captures by reference are filled by the
    // time the line after trigger() reads them.
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(QString::fromStdString(folder));
        auto* extension = dialog->findChild<Main::OpenFileExtensionWidget*>();
        ASSERT_NE(extension, nullptr);
        // The count is requested directly for the folder, so the text does not depend on which
        // entry the dialog happens to have highlighted. It is copied before the dialog is
        // accepted, as the widget belongs to the dialog and goes with it.
        extension->updateStatusLine(QString::fromStdString(folder));
        statusLine = extension->getStatusText();
        dialog->selectFile(QString::fromStdString(folder));
        static_cast<QDialog*>(dialog)->accept();
    });
    findAction(window, "Open &Folder...")->trigger();
    EXPECT_EQ(statusLine.toStdString(), "3 Result Sets / " + std::to_string(dataFiles.size()) + " Objects");
    ASSERT_TRUE(waitForIdleWith(window, 3));
    ASSERT_TRUE(serveUntil([&] { return window.getBrickletsModel()->rowCount() == static_cast<int>(bricklets); }));
    ASSERT_TRUE(serveUntil([&] { return findAction(window, "&Export...")->isEnabled(); }));

    // Export…: "Export Objects" with the button "Export" and the test exporter to choose.
    TemporaryFolder target;
    // The behaviour is static state of the test exporter and has to be set before the export is
    // triggered. With writeSelection the exporter writes one line per bricklet to export.txt,
    // which the line counts below rely on.
    TestControl::ExportBehaviour behaviour;
    behaviour.writeSelection = true;
    behaviour.progress = {0, 40, 100};
    behaviour.messages = {L"Alpha wrote <everything> & more"};
    TestControl::setExportBehaviour(behaviour);
    QString title;
    QString acceptText;
    QStringList exporters;
    whenModal<Main::ExportFileDialog>([&](Main::ExportFileDialog* dialog) {
        title = dialog->windowTitle();
        acceptText = dialog->labelText(QFileDialog::Accept);
        QComboBox* box = dialog->getSelector()->getComboBox();
        for (int i = 0; i < box->count(); ++i) {
            exporters.append(box->itemText(i));
        }
        acceptExportInto(dialog, target);
    });
    // Collects the first argument of the signal only. The values are those the test of the state
    // control feeds by hand: 0 when an export starts, 2 with a percentage, 1 when it has ended.
    // Passing the window as context ends the connection together with the window.
    std::vector<int> exportStates;
    QObject::connect(Main::Application::instance(), &Main::Application::sig_exportStateChanged, &window,
                     [&](int type, int) { exportStates.push_back(type); });
    findAction(window, "&Export...")->trigger();
    EXPECT_EQ(title, "Export Objects");
    EXPECT_EQ(acceptText, "Export");
    EXPECT_EQ(exporters, QStringList{"Alpha"});
    ASSERT_TRUE(serveUntil([&] { return !exportStates.empty(); }));
    ASSERT_TRUE(serveUntil([&] { return std::count(exportStates.begin(), exportStates.end(), 1) == 1; }));
    // The message box may come after the signal that ends the export, so it gets a wait of its
    // own. The size is then asserted, since the next lines index into the list.
    serveUntil([&] { return !boxes.empty(); });
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].title, "Export Status Messages");
    // Shown as the plain text it is, not as markup.
    EXPECT_EQ(boxes[0].text, "<p>Alpha wrote &lt;everything&gt; &amp; more<br>\n");
    // The window keeps the selection while the exporter reads it; a count of 0 shows that it was
    // let go once the run was over.
    EXPECT_EQ(window.getKeptSelectionCount(), 0);
    EXPECT_TRUE(window.getFilterPanel()->isEnabled());
    EXPECT_FALSE(window.getExportStateControl()->isVisible());
    const std::string written = (target.path() / "export.txt").string();
    EXPECT_EQ(readLines(written).size(), bricklets);

    // Convert: the same folder and exporter, no dialog.
    exportStates.clear();
    boxes.clear();
    ASSERT_TRUE(serveUntil([&] { return findAction(window, "Conver&t")->isEnabled(); }));
    findAction(window, "Conver&t")->trigger();
    // The list of states was emptied before the trigger. With the 1 of the first run still in it,
    // this wait would be met at once, before the conversion had done anything.
    ASSERT_TRUE(serveUntil([&] { return std::count(exportStates.begin(), exportStates.end(), 1) == 1; }));
    // The exporter appends to its file, so the lines of both runs add up: with 5 bricklets the
    // export leaves 5 lines and the conversion makes them 10.
    EXPECT_EQ(readLines(written).size(), 2 * bricklets);
    // The working preferences took over the exporter and the folder when the export dialog was
    // accepted. That is how the conversion knew both without asking.
    EXPECT_EQ(window.getWorkingPreferences().exporter, "Alpha");
    EXPECT_EQ(window.getWorkingPreferences().exportPath.toStdString(), target.path().string());
    // The stored preferences do not change with the dialogs.
    EXPECT_NE(window.getPreferences().exportPath.toStdString(), target.path().string());
}

// No exporter runs here. The state signals are played by hand, and since the window and the
// control are separate receivers of the application's signal, both slots have to be called to
// start and to end the pretended export.
TEST_F(MainWindowTest, TheExportStateControlShowsARunningExport)
{
    Main::MainWindow window;
    window.show();
    Main::ExportStateControl* control = window.getExportStateControl();
    // The application answers the window's connections with its current states first.
    ASSERT_TRUE(serveUntil([&] { return window.getLoadStatisticsControl()->isVisible(); }));
    // Answers still in the queue are delivered now. One that arrived after the pretended start
    // would overwrite it with the application's real state, in which nothing is being exported.
    QCoreApplication::processEvents();
    window.slot_exportStateChanged(0, 0);
    control->slot_exportStateChanged(0, 0);
    EXPECT_TRUE(control->isVisible());
    EXPECT_FALSE(window.getFilterPanel()->isEnabled());
    EXPECT_TRUE(control->getCancelButton()->isEnabled());
    EXPECT_TRUE(control->isSweeping());
    // A first 0 % keeps the sweep; the first percentage stops it and shows the text.
    control->slot_exportStateChanged(2, 0);
    EXPECT_TRUE(control->isSweeping());
    EXPECT_FALSE(control->getProgressBar()->isTextVisible());
    // While it sweeps, the bar moves without any new message. A value that rises while the test
    // merely serves events shows that the motion is still going on after the 0 %.
    const int before = control->getProgressBar()->value();
    serveUntil([&] { return control->getProgressBar()->value() > before; });
    EXPECT_GT(control->getProgressBar()->value(), before);
    control->slot_exportStateChanged(2, 35);
    EXPECT_FALSE(control->isSweeping());
    // In Qt's format string %p stands for the percentage reached and the second sign is literal,
    // so with 35 reported the bar reads "35%".
    EXPECT_EQ(control->getProgressBar()->format(), "%p%");
    EXPECT_TRUE(control->getProgressBar()->isTextVisible());
    EXPECT_EQ(control->getProgressBar()->value(), 35);
    control->slot_exportStateChanged(1, 0);
    window.slot_exportStateChanged(1, 0);
    EXPECT_FALSE(control->getCancelButton()->isEnabled());
    EXPECT_FALSE(control->isVisible());
    EXPECT_TRUE(window.getFilterPanel()->isEnabled());
    // No session messages: no box.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, AWindowClosedDuringAnExportEndsTheExportBeforeItsSelectionGoes)
{
    // The exporter reads the selection the window keeps for it until the export has ended: the
    // window may not free it while the export still runs.
    Main::Application* application = Main::Application::instance();
    TemporaryFolder target;
    TestControl::ExportBehaviour behaviour;
    // The exporter stops at a gate and stays there until it is opened or the run is cancelled.
    // This makes certain that the export is still going when the window is destroyed.
    behaviour.block = true;
    TestControl::setExportBehaviour(behaviour);
    // The journal is static and can hold entries of earlier exports. An old "cancel" among them
    // would satisfy the last expectation of this test without the window having done anything.
    TestControl::clearJournal();
    {
        Main::MainWindow window;
        whenModal<Main::ExportFileDialog>([&](Main::ExportFileDialog* dialog) { acceptExportInto(dialog, target); });
        window.exportBricklets(Store::FilterDescriptor());
        // exportBricklets() returns while the exporter is still at work, so the test waits until
        // the exporter has really reached the gate. Leaving the block earlier could destroy the
        // window before the run had properly begun.
        ASSERT_TRUE(TestControl::waitUntilSomeoneAtGate());
        EXPECT_TRUE(application->isExporting());
        EXPECT_EQ(window.getKeptSelectionCount(), 1);
    }
    // Read before the gate is opened: up to here nothing but the window's destruction can have
    // ended the export. Afterwards it would end by itself and the value would prove nothing.
    const bool stillExporting = application->isExporting();
    // Whatever happened, no export may outlive the test.
    TestControl::openGate();
    application->getSession()->waitForExporterTermination(L"");
    serveUntil([application] { return !application->isExporting(); });
    EXPECT_FALSE(stillExporting);
    // Shows how the run ended: it was cancelled, and did not simply complete while the window was
    // going away.
    EXPECT_THAT(TestControl::getJournal(), testing::Contains(testing::HasSubstr("cancel")));
}

TEST_F(MainWindowTest, ExportsWithoutASelectionWarnAndStartNothing)
{
    Main::MainWindow window;
    // Two kinds of "nothing selected" are tried: a selection model that exists but has no rows in
    // it, and null pointers. Both have to lead to the same warning.
    QItemSelectionModel empty(window.getBrickletsModel());
    window.exportSelectedBricklets(&empty);
    window.exportSelectedBricklet(nullptr, {});
    window.convertSelectedBricklets(nullptr);
    window.convertSelectedBricklet(nullptr, {});
    // The two dump calls take no argument and look at the window's own selections, which are empty
    // because nothing has been loaded.
    window.dumpSelectedBricklets();
    window.dumpSelectedExpResults();
    std::vector<std::pair<std::string, std::string>> seen;
    for (const TakenBox& box : boxes) {
        EXPECT_EQ(box.kind, Main::MessageBoxKind::Warning);
        seen.emplace_back(box.title, box.text);
    }
    // ElementsAre compares number and order as well as texts, so a call that stayed silent, warned
    // twice or opened something else in between would shift the list and fail.
    EXPECT_THAT(
        seen,
        ElementsAre(std::make_pair("Export Selected Objects", "Failed to initiate export - no objects selected"),
                    std::make_pair("Export Selected Object", "Failed to initiate export - no objects selected"),
                    std::make_pair("Convert Selected Objects", "Failed to initiate convert - no objects selected"),
                    std::make_pair("Convert Selected Object", "Failed to initiate convert - no objects selected"),
                    std::make_pair("Dump Selected Objects", "Failed to initiate dump - no objects selected"),
                    std::make_pair("Dump Selected Objects", "Failed to initiate dump - no objects selected")));
    EXPECT_EQ(window.getKeptSelectionCount(), 0);
}

TEST_F(MainWindowTest, TheExportDialogIsTitledBySelectionSizeAndCancellingChangesNothing)
{
    Main::MainWindow window;
    const Main::MainWindow::Preferences before = window.getWorkingPreferences();
    // Only the addresses of these empty descriptors matter, since each dialog is rejected and
    // nothing is exported. The vector must not grow after this point, or the pointers taken from
    // it below would dangle.
    std::vector<Store::BrickletDescriptor> bricklets(2);
    const struct {
        size_t count;
        const char* title;
    } cases[] = {{0, "Export Objects"}, {1, "Export Selected Object"}, {2, "Export Selected Objects"}};
    // Counts the entries of _selection: none stands for all visible objects and gives "Export
    // Objects", one gives the singular title and two the plural. Each round starts from a fresh
    // descriptor, so the entries do not pile up.
    for (const auto& c : cases) {
        Store::FilterDescriptor selection;
        for (size_t i = 0; i < c.count; ++i) {
            selection._selection.push_back(&bricklets[i]);
        }
        QString title;
        whenModal<Main::ExportFileDialog>([&](Main::ExportFileDialog* dialog) {
            title = dialog->windowTitle();
            dialog->reject();
        });
        window.exportBricklets(selection);
        EXPECT_EQ(title, c.title);
    }
    // From the preview strip: a previewer's list of the bricklets it shows holds its own bricklet,
    // which counts once.
    const struct {
        QVector<const Store::BrickletDescriptor*> shown;
        const char* title;
    } previews[] = {{{}, "Export Selected Object"},
                    {{&bricklets[0]}, "Export Selected Object"},
                    {{&bricklets[0], nullptr}, "Export Selected Object"},
                    {{&bricklets[0], &bricklets[1]}, "Export Selected Objects"}};
    // The first argument is bricklets[0] in every round. An empty list leaves that one bricklet; a
    // list holding it again, or holding a null pointer beside it, still comes to one; only
    // bricklets[1] makes it two and turns the title into the plural.
    for (const auto& c : previews) {
        QString title;
        whenModal<Main::ExportFileDialog>([&](Main::ExportFileDialog* dialog) {
            title = dialog->windowTitle();
            dialog->reject();
        });
        window.exportSelectedBricklet(&bricklets[0], c.shown);
        EXPECT_EQ(title.toStdString(), c.title) << c.shown.size() << " shown";
    }
    // Seven dialogs have been opened and rejected by now. None of them may have left a folder, an
    // exporter or a kept selection behind.
    EXPECT_EQ(window.getWorkingPreferences().exportPath, before.exportPath);
    EXPECT_EQ(window.getWorkingPreferences().exporter, before.exporter);
    EXPECT_EQ(window.getKeptSelectionCount(), 0);
}

TEST_F(MainWindowTest, TheExporterChooserSelectsExactlyOrFallsBackWithAWarning)
{
    Main::SelectExporterWidget chooser;
    // Anything reported while the chooser was being built is dropped, so that the counts below
    // belong to the selectExporter() calls.
    boxes.clear();
    chooser.selectExporter("Alpha");
    EXPECT_EQ(chooser.currentExporter(), "Alpha");
    EXPECT_TRUE(boxes.empty());
    // Names are matched with regard to case, so "alpha" is not found although it differs from
    // "Alpha" in one letter. The chooser then stands on an exporter that exists and says so in a
    // warning.
    chooser.selectExporter("alpha");
    EXPECT_EQ(chooser.currentExporter(), "Alpha");
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].title, "Select Exporter");
    EXPECT_EQ(boxes[0].text, "Failed to select alpha- <p> current exporter set to Alpha.");
    chooser.selectExporter("<b>Gone</b>");
    // The requested name is escaped before it goes into the message, while the message's own <p>
    // remains markup. back() is used because the warning from "alpha" is still in the list.
    EXPECT_EQ(boxes.back().text, "Failed to select &lt;b&gt;Gone&lt;/b&gt;- <p> current exporter set to Alpha.");
}

TEST_F(MainWindowTest, DroppedFoldersAndFilesAreLoadedOnce)
{
    const std::string folder = writeSamples("dropped", 3);
    Main::MainWindow window;
    window.show();
    ASSERT_TRUE(serveUntil([&] { return findAction(window, "Open &Folder...")->isEnabled(); }));
    // Three addresses, of which one load should come: the same folder twice and a path that does
    // not exist.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder)),
                  QUrl::fromLocalFile(QString::fromStdString(folder)),
                  QUrl::fromLocalFile(QString::fromStdString(data.file("missing")))});
    // Outside the preview strip the window takes the drag; inside it the strip decides.
    const QPoint outside = window.getBrickletsTableView()->mapTo(&window, QPoint(5, 5));
    QDragEnterEvent enter(outside, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    const QPoint inside = window.getCentralWidget()->geometry().center();
    QDragEnterEvent enterStrip(inside, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Sets the starting state explicitly, so the event could be found accepted below only if the
    // window had accepted it itself.
    enterStrip.ignore();
    QApplication::sendEvent(&window, &enterStrip);
    EXPECT_FALSE(enterStrip.isAccepted());
    QDropEvent drop(outside, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    ASSERT_TRUE(waitForIdleWith(window, 3));
    // The folder loaded once, and the missing path was passed over.
    serveUntil([] { return false; }, std::chrono::milliseconds(300));
    // The condition of the wait above is never true, so it runs its full 300 milliseconds. That
    // gives a second load of the same folder the time to appear in the table before the rows are
    // counted again.
    EXPECT_EQ(window.getExpResultsModel()->rowCount(), 3);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, TheAboutAndPlugInBoxesNameTheirPartsAsWritten)
{
    const QString about = Main::AboutDialog::createText();
    // Only fixed parts of the text are searched for. The version numbers that follow them may
    // change without breaking this test.
    EXPECT_TRUE(about.contains("(Foundation ")) << about.toStdString();
    EXPECT_TRUE(about.contains(", Store ")) << about.toStdString();
    EXPECT_TRUE(about.contains("<p>Plug-in Compiler: ")) << about.toStdString();
    EXPECT_TRUE(about.contains("CMake")) << about.toStdString();

    Main::PlugInDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Plug-in Information");
    // The configured plug-in path may be relative, while the dialog shows it in absolute form, so
    // the expected text is built the same way.
    EXPECT_EQ(dialog.getHeading()->text(),
              "Kestrelle plug-in modules\n(Plug-in directory: " +
                  QDir(Main::Application::instance()->getPlugInPath()).absolutePath() + ")");
    QTableWidget* table = dialog.getTable();
    // item() and horizontalHeaderItem() return null outside the table. The size is asserted first,
    // so that a smaller table ends the test in place of a null access.
    ASSERT_EQ(table->columnCount(), 6);
    QStringList headers;
    for (int column = 0; column < 6; ++column) {
        headers.append(table->horizontalHeaderItem(column)->text());
    }
    EXPECT_EQ(headers, QStringList({"Name", "Version", "Producer", "Type", "File", "Load State"}));
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), "Alpha");
    EXPECT_EQ(table->item(0, 3)->text(), "Exporter");
    EXPECT_TRUE(table->item(0, 4)->text().endsWith(".so")) << table->item(0, 4)->text().toStdString();
    EXPECT_FALSE(table->item(0, 4)->text().contains('/'));
    EXPECT_EQ(table->item(0, 5)->text(), "loaded");
    for (int column = 0; column < 6; ++column) {
        EXPECT_FALSE(table->item(0, column)->flags() & Qt::ItemIsSelectable);
        EXPECT_FALSE(table->item(0, column)->flags() & Qt::ItemIsEditable);
    }

    // A module that could not be loaded shows its error on a second line; texts show as written.
    Kestrelle::Session::PlugInInfo refused;
    // The details are made up and handed to the dialog directly, so no broken module is needed.
    // The path holds a blank and an ampersand and the name holds tags, which would come out
    // changed if they were read as markup; of the path, only "libBeta.so" may be left.
    refused.fileSpec = L"/plug ins/R&D/libBeta.so";
    refused.name = L"<b>Beta</b>";
    refused.type = L"Exporter";
    refused.loadError = L"undefined symbol: createInstance";
    Main::PlugInDialog refusedDialog(nullptr, {refused}, "/plug ins/R&D");
    QTableWidget* refusedTable = refusedDialog.getTable();
    ASSERT_EQ(refusedTable->rowCount(), 1);
    EXPECT_EQ(refusedTable->item(0, 0)->text(), "<b>Beta</b>");
    EXPECT_EQ(refusedTable->item(0, 4)->text(), "libBeta.so");
    EXPECT_EQ(refusedTable->item(0, 5)->text(), "not loaded: \nundefined symbol: createInstance");
    // The row has to be taller than one and a half lines of text, which the second line needs. The
    // product is formed before the division: a font height of 16 gives 48 / 2 = 24 as the limit,
    // and two lines take 32.
    EXPECT_GT(refusedTable->rowHeight(0), refusedTable->fontMetrics().height() * 3 / 2);
    // The selection is tried in earnest here: asking for the whole row has to leave nothing
    // selected, because its items lack the selectable flag.
    refusedTable->selectRow(0);
    EXPECT_TRUE(refusedTable->selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(MainWindowTest, APreviewersPropertySheetOpensFromItsSlot)
{
    const std::string folder = writeSamples("previewed", 1);
    Main::MainWindow window;
    window.show();
    // A slot reaches the property sheets through a static factory pointer. It has to be set by the
    // time a window exists, or "Properties..." would have nothing to open.
    EXPECT_EQ(Main::PreviewSlot::getSheetFactory(), &Main::PropertySheetFactory::getInstance());
    ASSERT_TRUE(Main::Application::instance()->queueFolder(QString::fromStdString(folder)));
    ASSERT_TRUE(waitForIdleWith(window, 1));
    ASSERT_TRUE(serveUntil([&] { return window.getBrickletsProxy()->rowCount() > 0; }));

    // "Show Preview" of the table's current row puts its previewer into a slot of the strip, whose
    // "Properties..." opens the previewer's sheet under the slot.
    Main::BrickletsTableView* table = window.getBrickletsTableView();
    table->setCurrentIndex(window.getBrickletsProxy()->index(0, 0));
    // The slot is called by name through the meta-object system. DirectConnection runs it before
    // invokeMethod() returns, so the strip can be checked right away. If the name did not match,
    // no preview would appear and the size check would fail.
    QMetaObject::invokeMethod(table, "slot_showPreview", Qt::DirectConnection);
    ASSERT_EQ(window.getCentralWidget()->getPreviewSlots().size(), 1);
    Main::PreviewSlot* slot = window.getCentralWidget()->getPreviewSlots().first();
    EXPECT_EQ(slot->findChildren<Main::PropertySheet*>().size(), 0);
    slot->slot_properties();
    Main::PropertySheet* sheet = Main::PropertySheetFactory::getInstance().getPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->parent(), slot);
    EXPECT_TRUE(sheet->isVisible());
    Main::PropertySheetFactory::getInstance().deletePropertySheet();
    // Objects given to deleteLater() are destroyed by a DeferredDelete event, which plain event
    // processing outside a running loop may leave in the queue. Sending those events for all
    // receivers removes the sheet before its absence is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(slot->findChildren<Main::PropertySheet*>().size(), 0);
    // The previews go before the store frees their bricklets.
    window.getCentralWidget()->slot_removeAllSlots();
    // The slots are emptied first, so that none of them still shows a previewer when the manager
    // drops its own. The manager is a singleton and outlives the window, so previewers left in it
    // would keep pointing at bricklets that are gone.
    Main::PreviewManager::getInstance().clear();
}

TEST_F(MainWindowTest, WithTheDumpToolConfiguredTheViewsOfferDumpsThatRunIt)
{
    const std::string folder = writeSamples("dumped", 2);
    const wchar_t* const key = L"Main.Chunkwalk.FileSpec";
    // The tool has to be configured before the window is built, as the dump actions are expected
    // to exist right after construction; a window built without it has none.
    Base::Configuration::getInstance().setValue(key, Base::String(CHUNKWALK_PROGRAM, false));
    // The configuration is a singleton, so the setting would reach later tests, one of which
    // expects no dump action. The destructor resets the key even when an ASSERT leaves the test
    // early. As the object is declared before the window, the window is destroyed first.
    struct ToolReset {
        const wchar_t* key;
        ~ToolReset() { Base::Configuration::getInstance().setValue(key, Base::String()); }
    } reset{key};

    Main::MainWindow window;
    window.show();
    QAction* dumpResultSet = findAction(window, "Dump Selected Result Set");
    QAction* dumpBricklets = findAction(window, "Dump Selected Bricklets");
    ASSERT_NE(dumpResultSet, nullptr);
    ASSERT_NE(dumpBricklets, nullptr);
    EXPECT_EQ(dumpResultSet->statusTip(), "Dump the selected result set");
    EXPECT_EQ(dumpBricklets->statusTip(), "Dump all selected objects");
    // In no menu of the bar; in the context menus of the views.
    for (QMenu* menu : {window.getFileMenu(), window.getViewMenu(), window.getToolsMenu(), window.getHelpMenu()}) {
        EXPECT_FALSE(menu->actions().contains(dumpResultSet));
        EXPECT_FALSE(menu->actions().contains(dumpBricklets));
    }
    ASSERT_TRUE(Main::Application::instance()->queueFolder(QString::fromStdString(folder)));
    ASSERT_TRUE(waitForIdleWith(window, 2));
    EXPECT_TRUE(window.getExpResultsTableView()->createContextMenu(QPoint(2, 2))->actions().contains(dumpResultSet));
    EXPECT_TRUE(window.getBrickletsTableView()->createContextMenu(QPoint(2, 2))->actions().contains(dumpBricklets));

    // Enabled by a selection; the tool then writes its listing beside the selected result set's file.
    ASSERT_TRUE(serveUntil([] { return Main::Application::instance()->getLoadState() == 2; }));
    EXPECT_FALSE(dumpResultSet->isEnabled());
    // The second row is selected and the first left alone as a counter-check: only the selected
    // result set may get a listing.
    const QModelIndex second = window.getExpResultsModel()->index(1, 0);
    window.getExpResultsSelection()->select(second, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(serveUntil([&] { return dumpResultSet->isEnabled(); }));
    // Column 2 gives the path of the result file. The listing's name is the whole path with ".txt"
    // added, so the file's own extension stays in it.
    const std::string resultFile = window.getExpResultsModel()->index(1, 2).data().toString().toStdString();
    const std::string otherFile = window.getExpResultsModel()->index(0, 2).data().toString().toStdString();
    ASSERT_FALSE(resultFile.empty());
    dumpResultSet->trigger();
    // There is no wait here, so trigger() has to return only after the tool has finished writing.
    EXPECT_TRUE(std::filesystem::exists(resultFile + ".txt")) << resultFile;
    EXPECT_GT(std::filesystem::file_size(resultFile + ".txt"), 0U);
    EXPECT_FALSE(std::filesystem::exists(otherFile + ".txt"));
    EXPECT_TRUE(boxes.empty());
}

// Three connections are made at different times, before, during and after an export. After each
// one the number of boxes shows whether the state sent in answer was mistaken for the end of
// another run.
TEST_F(MainWindowTest, TheSessionsMessagesShowOnceAtTheStartAndOnceAfterEachExport)
{
    // The application answers every new connection to its export signal with its state, to every
    // receiver; an action that a view makes on its first context menu connects late.
    Main::Application* application = Main::Application::instance();
    // Added before the window exists, so the message has to be held by the session until a window
    // comes to show it.
    application->getSession()->addMessage(L"Plug-in Beta could not be loaded");
    Main::MainWindow window;
    window.show();
    // That no further box appears cannot be waited for as a condition. The predicate stays false,
    // so events are served for the full 300 milliseconds and a surplus box has time to turn up.
    const auto settle = [] { serveUntil([] { return false; }, std::chrono::milliseconds(300)); };
    settle();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, "<p>Plug-in Beta could not be loaded<br>\n");
    EXPECT_EQ(window.statusBar()->currentMessage(), "LoadManager ready");
    // A child of the window on the stack: it is declared later and so destroyed earlier, and takes
    // itself out of the window's children before the window deletes those that remain.
    Main::ExportItemsAction lateAction(QStringLiteral("Export"), &window);
    settle();
    EXPECT_EQ(boxes.size(), 1U);

    // A run: its messages once, when it has completed; a connection made meanwhile changes nothing.
    TemporaryFolder target;
    TestControl::ExportBehaviour behaviour;
    behaviour.progress = {35};
    behaviour.messages = {L"Alpha wrote nothing"};
    // The gate holds the run open after its messages and progress have been set up, so the next
    // action connects at a moment when an export is certainly under way.
    behaviour.block = true;
    TestControl::setExportBehaviour(behaviour);
    whenModal<Main::ExportFileDialog>([&](Main::ExportFileDialog* dialog) { acceptExportInto(dialog, target); });
    window.exportBricklets(Store::FilterDescriptor());
    ASSERT_TRUE(TestControl::waitUntilSomeoneAtGate());
    ASSERT_TRUE(serveUntil([&] { return window.getExportStateControl()->isVisible(); }));
    Main::ExportItemsAction duringExport(QStringLiteral("Export"), &window);
    settle();
    // The answer to the new connection reaches the state control as well, which must keep showing
    // the running export.
    EXPECT_TRUE(window.getExportStateControl()->isVisible());
    TestControl::openGate();
    ASSERT_TRUE(serveUntil([&] { return !application->isExporting(); }));
    settle();
    // One box from the start and one from this run. The message of the start must not come back in
    // the second box, whose text is compared as a whole.
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[1].text, "<p>Alpha wrote nothing<br>\n");
    EXPECT_FALSE(window.getExportStateControl()->isVisible());
    Main::ExportItemsAction afterExport(QStringLiteral("Export"), &window);
    settle();
    EXPECT_EQ(boxes.size(), 2U);
}
