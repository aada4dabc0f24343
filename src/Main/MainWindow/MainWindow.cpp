/*
 * Builds the main window: actions and menus first, then the status bar, then the docks around the
 * preview strip. Result sets and bricklets each run from a table model through a sort/filter proxy
 * to their views, with one selection model on the source rows that views, export actions and
 * detail docks share. A filter change reaches the window and both proxies through queued calls.
 * Files and folders from dialogs or drops go to the application's queue, and its load state comes
 * back by signal to switch actions and status controls. Layout is restored at construction and
 * saved on close.
 */
#include "Main/MainWindow/MainWindow.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/VersionInfo.h"
#include "Base/Logging/LogManager.h"
#include "Foundation/Session/Session.h"
#include "Main/Application/Application.h"
#include "Main/Application/MainLog.h"
#include "Main/Application/MessageBoxes.h"
#include "Main/Application/ScrollableMessageBox.h"
#include "Main/BrickletBrowser/BrickletDetailViews.h"
#include "Main/BrickletBrowser/BrickletsListView.h"
#include "Main/BrickletBrowser/BrickletsSortFilterProxyModel.h"
#include "Main/BrickletBrowser/BrickletsTableModel.h"
#include "Main/BrickletBrowser/BrickletsTableView.h"
#include "Main/BrickletBrowser/ExportItemsAction.h"
#include "Main/Central/CentralWidget.h"
#include "Main/Dump/DumpTool.h"
#include "Main/Filters/FilterPanel.h"
#include "Main/MainWindow/AboutDialog.h"
#include "Main/MainWindow/ExportFileDialog.h"
#include "Main/MainWindow/ExportStateControl.h"
#include "Main/MainWindow/OpenFileExtensionWidget.h"
#include "Main/MainWindow/PreferencesDialog.h"
#include "Main/MainWindow/SystemInfoDialog.h"
#include "Main/Previewers/PreviewSlot.h"
#include "Main/Previewers/PropertySheetFactory.h"
#include "Main/ResultBrowser/ExpResultsSortFilterProxyModel.h"
#include "Main/ResultBrowser/ExpResultsTableModel.h"
#include "Main/ResultBrowser/ExpResultsTableView.h"
#include "Main/ResultBrowser/LoadStateControl.h"
#include "Main/ResultBrowser/LoadStatisticsControl.h"
#include "Main/Strings/StringConversions.h"
#include "Main/Views/LinkItemSelectionModel.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDataStream>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

namespace Gui {

// The string is built on the first call and lives until the program ends, so callers may keep the
// returned reference.
const Base::String& getPackageName()
{
    static const Base::String name(L"Gui");
    return name;
}

}  // namespace Gui

namespace Main {

namespace {

// The model delivers the descriptor's address as an unsigned 64-bit number under role Qt::UserRole
// + 1. An invalid index or a row without that role yields an empty variant, hence 0 and a null
// result, which the caller has to test for. The descriptor is only borrowed.
const Store::BrickletDescriptor* brickletOf(const QModelIndex& index)
{
    return reinterpret_cast<const Store::BrickletDescriptor*>(
        static_cast<quintptr>(index.data(Qt::UserRole + 1).toULongLong()));
}

// A key that is not configured counts as false, so the two data views that depend on such flags
// appear only when somebody switches them on.
bool configuredFlag(const wchar_t* key)
{
    return Base::Configuration::getInstance().getBoolValue(key, false);
}

// Puts together product name, product version and, in parentheses, the private build. If the
// version information cannot be read, the plain product name is returned instead, so that
// writeSettings always has a text to store.
QString versionText()
{
    try {
        const Base::VersionInfo version;
        return toQString(version.getProductName()) + QStringLiteral(" ") + toQString(version.getFullProductVersion()) +
            QStringLiteral(" (") + toQString(version.getPrivateBuild()) + QStringLiteral(")");
    } catch (const Base::Exception&) {
        return QStringLiteral("Kestrelle");
    }
}

}  // namespace

// The order of the create calls matters: the menus take the actions, addDock puts its toggles into
// the View menu, and the docks connect their row counts to the statistics control in the status
// bar. Settings come after the docks, because a stored layout can only be applied to docks that
// exist.
MainWindow::MainWindow() : QMainWindow(nullptr)
{
    setWindowTitle(QStringLiteral("Kestrelle"));
    setObjectName(QStringLiteral("MainWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/Images/KestrelleLogo.png")));

    // Folders and files dropped on the docks are loaded; the preview strip takes its own drops.
    setAcceptDrops(true);
    createActions();
    createMenus();
    createStatusBar();
    createDockWindows();

    if (Application* application = Application::instance()) {
        // Queued, so that the slot runs later from the event loop in the window's thread, even
        // when the signal is emitted during this constructor or from another thread.
        connect(application, &Application::sig_loadStateChanged, this, &MainWindow::slot_loadStateChanged,
                Qt::QueuedConnection);
        connect(application, &Application::statusMessage, statusBar(), &QStatusBar::showMessage);
    }
    showExportMessages();

    if (Application* application = Application::instance()) {
        resultPath = application->getDefaultResultPath();
        databasePath = application->getDefaultDatabasePath();
        databaseName = application->getDefaultDatabaseName();
        exportPath = application->getDefaultExportPath();
        exporter = application->getDefaultExporter();
    }
    readSettings();
    loadPreferences();
    // The working copies are taken last, from the values that are then in force. Browsing moves
    // only the copies: openFolder and openFiles change workingResultPath and leave resultPath as
    // it is.
    workingResultPath = resultPath;
    workingDatabasePath = databasePath;
    workingDatabaseName = databaseName;
    workingExportPath = exportPath;
    workingExporter = exporter;
}

MainWindow::~MainWindow()
{
    // A running export reads the selection kept here until it has ended; the session would end it
    // only with the application, after the window and its kept selections are gone. Cancelling
    // returns once the export has ended.
    Application* application = Application::instance();
    if (application != nullptr && application->isExporting()) {
        application->cancelExport();
    }
    // No store event may reach the models while Qt deletes the children: the views go first (they
    // save their layouts while their models are there), then the models.
    delete brickletsTableView;
    delete brickletsListView;
    delete expResultsTableView;
    delete brickletsModel;
    delete expResultsModel;
}

// Creates the actions and connects them, but gives the export actions no data yet:
// createDockWindows hands them their models and selections once these exist. The dump actions are
// made only when a dump tool is configured, which is why later code tests their pointers before
// use.
void MainWindow::createActions()
{
    // A null shortcut leaves the action without a key. The window is the parent and so owns the
    // action.
    const auto makeAction = [this](const QString& text, const char* shortcut, const QString& tip) {
        auto* action = new QAction(text, this);
        if (shortcut != nullptr) {
            action->setShortcut(QKeySequence(tr(shortcut)));
        }
        action->setStatusTip(tip);
        return action;
    };
    // The same steps as makeAction, but for the class that also takes a model and a selection
    // model.
    const auto makeExportAction = [this](const QString& text, const char* shortcut, const QString& tip) {
        auto* action = new ExportItemsAction(text, this);
        if (shortcut != nullptr) {
            action->setShortcut(QKeySequence(tr(shortcut)));
        }
        action->setStatusTip(tip);
        return action;
    };
    openFilesAction =
        makeAction(QStringLiteral("&Open Files..."), "Ctrl+O", QStringLiteral("Open QUORVEX result files"));
    connect(openFilesAction, &QAction::triggered, this, &MainWindow::openFiles);
    openFolderAction =
        makeAction(QStringLiteral("Open &Folder..."), "Ctrl+F", QStringLiteral("Choose a result file folder"));
    connect(openFolderAction, &QAction::triggered, this, &MainWindow::openFolder);
    refreshAction =
        makeAction(QStringLiteral("Refresh"), "F5", QStringLiteral("Refresh the currently read result sets"));
    // Stays off until updatePlainActions finds an idle application and at least one result set;
    // the same holds for Remove All.
    refreshAction->setEnabled(false);
    connect(refreshAction, &QAction::triggered, this, &MainWindow::refreshExpResults);

    // An empty file specification means that the tool is not available. The answer is kept, so
    // that both dump actions are either present or absent together.
    const bool dumpConfigured = !DumpTool::getToolFileSpec(L"Chunkwalk").empty();
    if (dumpConfigured) {
        dumpExpResultsAction = makeExportAction(QStringLiteral("Dump Selected Result Set"), nullptr,
                                                QStringLiteral("Dump the selected result set"));
        connect(dumpExpResultsAction, &QAction::triggered, this, &MainWindow::dumpSelectedExpResults);
    }
    exportAction =
        makeExportAction(QStringLiteral("&Export..."), "Ctrl+E", QStringLiteral("Export all visible objects"));
    // qOverload<>() picks the overload without parameters, as the bare member name would not tell
    // the compiler which one is meant. The checked flag that triggered carries is dropped.
    connect(exportAction, &QAction::triggered, this, qOverload<>(&MainWindow::exportBricklets));
    exportSelectedAction = makeExportAction(QStringLiteral("Export Selected Objects..."), "Ctrl+Shift+E",
                                            QStringLiteral("Export all selected objects"));
    connect(exportSelectedAction, &QAction::triggered, this, qOverload<>(&MainWindow::exportSelectedBricklets));
    convertAction =
        makeExportAction(QStringLiteral("Conver&t"), "Ctrl+T", QStringLiteral("Convert all visible objects"));
    connect(convertAction, &QAction::triggered, this, qOverload<>(&MainWindow::convertBricklets));
    convertSelectedAction = makeExportAction(QStringLiteral("Convert Selected Objects"), "Ctrl+Shift+T",
                                             QStringLiteral("Convert all selected objects"));
    connect(convertSelectedAction, &QAction::triggered, this, qOverload<>(&MainWindow::convertSelectedBricklets));
    if (Application* application = Application::instance()) {
        connect(application, &Application::sig_exportStateChanged, this, &MainWindow::slot_exportStateChanged);
    }
    if (dumpConfigured) {
        dumpBrickletsAction = makeExportAction(QStringLiteral("Dump Selected Bricklets"), nullptr,
                                               QStringLiteral("Dump all selected objects"));
        connect(dumpBrickletsAction, &QAction::triggered, this, &MainWindow::dumpSelectedBricklets);
    }
    removeAllAction = makeAction(QStringLiteral("&Remove All"), "Ctrl+R",
                                 QStringLiteral("Remove all loaded result sets from database"));
    removeAllAction->setEnabled(false);
    connect(removeAllAction, &QAction::triggered, this, &MainWindow::clearExpResults);
    exitAction = makeAction(QStringLiteral("E&xit"), "Ctrl+X", QStringLiteral("Exit Kestrelle"));
    // Leaving by way of close() brings the exit through closeEvent, where preferences and layout
    // are saved. Quitting the application directly could bypass that.
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    preferencesAction =
        makeAction(QStringLiteral("&Preferences"), "Ctrl+P", QStringLiteral("Select preferenced settings"));
    connect(preferencesAction, &QAction::triggered, this, &MainWindow::selectPreferences);
    aboutAction =
        makeAction(QStringLiteral("&About"), nullptr, QStringLiteral("Display version and copyright information"));
    connect(aboutAction, &QAction::triggered, this, &MainWindow::about);
    aboutPlugInsAction =
        makeAction(QStringLiteral("About &Plug-ins"), nullptr, QStringLiteral("Display plug-in module details"));
    connect(aboutPlugInsAction, &QAction::triggered, this, &MainWindow::aboutPlugins);
}

void MainWindow::createMenus()
{
    fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu->addAction(openFilesAction);
    fileMenu->addAction(openFolderAction);
    fileMenu->addSeparator();
    fileMenu->addAction(exportAction);
    fileMenu->addAction(exportSelectedAction);
    fileMenu->addSeparator();
    fileMenu->addAction(convertAction);
    fileMenu->addAction(convertSelectedAction);
    fileMenu->addSeparator();
    fileMenu->addAction(refreshAction);
    fileMenu->addSeparator();
    fileMenu->addAction(removeAllAction);
    fileMenu->addSeparator();
    fileMenu->addAction(exitAction);
    // Left empty here: addDock and createDockWindows add one toggle for each dock as they create
    // it, so the entries stand in the order of creation.
    viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    toolsMenu = menuBar()->addMenu(QStringLiteral("&Tools"));
    toolsMenu->addAction(preferencesAction);
    toolsMenu->addSeparator();
    menuBar()->addSeparator();
    helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu->addAction(aboutAction);
    helpMenu->addAction(aboutPlugInsAction);
}

// All three controls are permanent widgets, which temporary messages do not cover. They start
// hidden; slot_loadStateChanged later shows either the load control or the statistics.
void MainWindow::createStatusBar()
{
    Application* application = Application::instance();
    loadStateControl = new LoadStateControl(this);
    statusBar()->addPermanentWidget(loadStateControl, 0);
    loadStateControl->hide();
    exportStateControl = new ExportStateControl(this);
    statusBar()->addPermanentWidget(exportStateControl, 0);
    exportStateControl->hide();
    loadStatisticsControl = new LoadStatisticsControl(this);
    statusBar()->addPermanentWidget(loadStatisticsControl, 0);
    loadStatisticsControl->hide();
    // The controls receive state and progress directly from the application, while the window's
    // own slots decide which of them is visible. Queued delivery keeps the widgets in their own
    // thread.
    if (application != nullptr) {
        connect(application, &Application::sig_loadStateChanged, loadStateControl,
                &LoadStateControl::slot_loadStateChanged, Qt::QueuedConnection);
        connect(application, &Application::sig_resultSetCollectorProgess, loadStateControl,
                &LoadStateControl::slot_resultSetCollectorProgess, Qt::QueuedConnection);
        connect(application, &Application::sig_exportStateChanged, exportStateControl,
                &ExportStateControl::slot_exportStateChanged, Qt::QueuedConnection);
    }
    statusBar()->showMessage(QStringLiteral("Ready"));
}

// Places content in a dock and returns that dock. If content's parent already is a dock, that one
// is used and title is ignored; otherwise a new dock is made with the title and takes content
// over. The View menu has to exist by then.
QDockWidget* MainWindow::addDock(const QString& title, const QString& name, QWidget* content, Qt::DockWidgetArea area)
{
    QDockWidget* dock = qobject_cast<QDockWidget*>(content->parentWidget());
    if (dock == nullptr) {
        dock = new QDockWidget(title, this);
        content->setParent(dock);
    }
    // The object name is the key under which saveState and restoreState find the dock. It has to
    // be unique and stay the same between runs, or the stored position is lost; showEvent also
    // looks up two docks by it.
    dock->setObjectName(name);
    dock->setAllowedAreas(Qt::AllDockWidgetAreas);
    dock->setWidget(content);
    addDockWidget(area, dock);
    viewMenu->addAction(dock->toggleViewAction());
    return dock;
}

// For both kinds of data the steps follow the same order: model, proxy, view, then selection. The
// selection model belongs to the source model, and the views get a linked one on the proxy.
// Actions and detail docks are attached once models and selections exist, and the filter comes
// last because its signal is connected to both proxies.
void MainWindow::createDockWindows()
{
    centralWidget = new CentralWidget(this);
    // The strip's slots open their property sheets through the program's one sheet holder.
    PreviewSlot::setSheetFactory(&PropertySheetFactory::getInstance());
    // The docks around it never squeeze the preview strip away.
    centralWidget->setMinimumWidth(240);
    setCentralWidget(centralWidget);

    auto* toolDock = new QDockWidget(QStringLiteral("Preview Tools"), this);
    toolDock->setObjectName(QStringLiteral("PreviewToolBar"));
    toolDock->setAllowedAreas(Qt::RightDockWidgetArea);
    QToolBar* toolBar = addToolBar(QString());
    toolBar->setAllowedAreas(Qt::RightToolBarArea);
    toolBar->setOrientation(Qt::Vertical);
    // Being exclusive, the group keeps only one of the two buttons checked, in line with the
    // single work mode of the central widget.
    auto* modes = new QActionGroup(this);
    modes->setExclusive(true);
    QAction* moveAction =
        toolBar->addAction(QIcon(QStringLiteral(":/Images/cursor-openhand.png")), QStringLiteral("Move"));
    QAction* selectAction =
        toolBar->addAction(QIcon(QStringLiteral(":/Images/cursor-arrow.png")), QStringLiteral("Select"));
    for (QAction* action : {moveAction, selectAction}) {
        action->setCheckable(true);
        modes->addAction(action);
    }
    connect(moveAction, &QAction::triggered, this, &MainWindow::slot_activateShiftMode);
    connect(selectAction, &QAction::triggered, this, &MainWindow::slot_activateSelectMode);
    toolDock->setWidget(toolBar);
    // This width is also the reason for the horizontal split further down: a dock placed in the
    // same column could not be wider than 36 pixels.
    toolDock->setFixedWidth(36);
    addDockWidget(Qt::RightDockWidgetArea, toolDock);
    viewMenu->addAction(toolDock->toggleViewAction());
    // The mode has to be set by an explicit call, because setChecked does not emit triggered. The
    // button is then checked from the mode read back, so it shows what the central widget really
    // uses.
    slot_activateSelectMode();
    selectAction->setChecked(centralWidget->getWorkMode() == 2);

    expResultsModel = new ExpResultsTableModel(this);
    expResultsProxy = new ExpResultsSortFilterProxyModel(this);
    expResultsProxy->setSourceModel(expResultsModel);
    // The model reports how many result sets are loaded, the proxy how many pass the filter. With
    // 10 loaded and 4 passing, the control receives 10 and 4.
    connect(expResultsModel, &ExpResultsTableModel::rowCountChanged, loadStatisticsControl,
            &LoadStatisticsControl::setCntResultSets);
    connect(expResultsProxy, &ExpResultsSortFilterProxyModel::rowCountChanged, loadStatisticsControl,
            &LoadStatisticsControl::setCntFilteredResultSets);

    auto* expResultsDock = new QDockWidget(QStringLiteral("Result Sets Table"), this);
    expResultsTableView = new ExpResultsTableView(this, expResultsDock);
    expResultsTableView->setModel(expResultsProxy);
    // Setting a model gives a view a fresh selection model, so setSelectionModel has to follow
    // setModel. It also demands a selection model on the view's own model, here the proxy. That is
    // why the view gets the linked one, while expResultsSelection stays on the source model for
    // the dump action and the data view.
    expResultsSelection = new QItemSelectionModel(expResultsModel, this);
    expResultsLinkedSelection = std::make_unique<LinkItemSelectionModel>(expResultsProxy, expResultsSelection, nullptr);
    expResultsTableView->setSelectionModel(expResultsLinkedSelection.get());
    addDock(QStringLiteral("Result Sets Table"), QStringLiteral("ExpResultsTableView"), expResultsTableView,
            Qt::BottomDockWidgetArea);
    connect(this, &MainWindow::setExpResultTableViewTitle, expResultsDock, &QWidget::setWindowTitle,
            Qt::DirectConnection);

    // Stays null unless the debug flag is set; the tabbing below tests for that.
    QDockWidget* expResultDataDock = nullptr;
    if (configuredFlag(L"Debug.Main.MainWindow.ShowExpResultDataView")) {
        expResultDataView = new CommonModelDataView(this);
        expResultDataView->setWindowTitle(QStringLiteral("Result Set Data"));
        expResultDataView->setObjectName(QStringLiteral("ExpResultDataView"));
        expResultDataView->setModel(expResultsModel, expResultsSelection);
        expResultDataDock = addDock(QStringLiteral("Result Set Data"), QStringLiteral("ExpResultDataView"),
                                    expResultDataView, Qt::LeftDockWidgetArea);
    }
    if (dumpExpResultsAction != nullptr) {
        dumpExpResultsAction->setModel(expResultsModel);
        dumpExpResultsAction->setSelectionModel(expResultsSelection);
        expResultsTableView->setDumpSelectedAction(dumpExpResultsAction);
    }
    expResultsTableView->setRefreshAction(refreshAction);

    brickletsModel = new BrickletsTableModel(this);
    brickletsProxy = new BrickletsSortFilterProxyModel(this);
    brickletsProxy->setSourceModel(brickletsModel);
    connect(brickletsModel, &BrickletsTableModel::rowCountChanged, loadStatisticsControl,
            &LoadStatisticsControl::setCntBricklets);
    connect(brickletsProxy, &BrickletsSortFilterProxyModel::rowCountChanged, loadStatisticsControl,
            &LoadStatisticsControl::setCntFilteredBricklets);
    // The connections deliver later changes, so the counts at the start are handed over once by
    // hand. Both chains have to be complete by now, since each proxy is asked for its rows.
    loadStatisticsControl->setCntResultSets(expResultsModel->rowCount());
    loadStatisticsControl->setCntFilteredResultSets(expResultsProxy->rowCount());
    loadStatisticsControl->setCntBricklets(brickletsModel->rowCount());
    loadStatisticsControl->setCntFilteredBricklets(brickletsProxy->rowCount());

    auto* tableDock = new QDockWidget(QStringLiteral("Objects Table"), this);
    brickletsTableView = new BrickletsTableView(this, tableDock);
    brickletsTableView->setModel(brickletsProxy);
    brickletsSelection = new QItemSelectionModel(brickletsModel, this);
    brickletsLinkedSelection = std::make_unique<LinkItemSelectionModel>(brickletsProxy, brickletsSelection, nullptr);
    brickletsTableView->setSelectionModel(brickletsLinkedSelection.get());
    addDock(QStringLiteral("Objects Table"), QStringLiteral("DockBrickletsTableView"), brickletsTableView,
            Qt::BottomDockWidgetArea);
    connect(this, &MainWindow::setBrickletTableViewTitle, tableDock, &QWidget::setWindowTitle, Qt::DirectConnection);

    // The list uses the same proxy and the same linked selection as the objects table, so sorting,
    // filtering and selecting act on both views at once.
    auto* listDock = new QDockWidget(QStringLiteral("Objects List"), this);
    brickletsListView = new BrickletsListView(this, listDock);
    brickletsListView->setModel(brickletsProxy);
    brickletsListView->setSelectionModel(brickletsLinkedSelection.get());
    addDock(QStringLiteral("Objects List"), QStringLiteral("DockBrickletsListView"), brickletsListView,
            Qt::TopDockWidgetArea);
    connect(this, &MainWindow::setBrickletListViewTitle, listDock, &QWidget::setWindowTitle, Qt::DirectConnection);

    // These signals come from the selections on the source models, so the slots receive source
    // indexes and need no mapping back from a proxy.
    connect(brickletsSelection, &QItemSelectionModel::currentChanged, this, &MainWindow::onCurrentBrickletChanged);
    connect(expResultsSelection, &QItemSelectionModel::currentChanged, this, &MainWindow::onCurrentExpResultChanged);

    // Export takes the proxy and therefore sees only the rows that pass the filter. Export
    // Selected takes the source model instead, because its selection model refers to source rows;
    // model and selection have to be given as a matching pair.
    exportAction->setModel(brickletsProxy);
    exportSelectedAction->setModel(brickletsModel);
    exportSelectedAction->setSelectionModel(brickletsSelection);
    convertAction->setModel(brickletsModel);
    convertSelectedAction->setModel(brickletsModel);
    convertSelectedAction->setSelectionModel(brickletsSelection);

    // A choice made in the preview strip is written into the shared selection, from where it
    // reaches the table, the list and the detail docks.
    connect(centralWidget, &CentralWidget::sig_brickletSelected, this, &MainWindow::onBrickletSelected);
    connect(centralWidget, &CentralWidget::sig_exportSelectedBricklet, this, &MainWindow::exportSelectedBricklet);
    connect(centralWidget, &CentralWidget::sig_convertSelectedBricklet, this, &MainWindow::convertSelectedBricklet);

    if (dumpBrickletsAction != nullptr) {
        dumpBrickletsAction->setModel(brickletsModel);
        dumpBrickletsAction->setSelectionModel(brickletsSelection);
    }

    QDockWidget* brickletDataDock = nullptr;
    if (configuredFlag(L"Debug.Main.MainWindow.ShowBrickletDataView")) {
        brickletDataView = new CommonModelDataView(this);
        brickletDataView->setWindowTitle(QStringLiteral("Object Data"));
        brickletDataView->setObjectName(QStringLiteral("BrickletDataView"));
        brickletDataView->setModel(brickletsModel, brickletsSelection);
        brickletDataDock = addDock(QStringLiteral("Object Data"), QStringLiteral("BrickletDataView"), brickletDataView,
                                   Qt::LeftDockWidgetArea);
    }

    auto* parameterDock = new QDockWidget(QStringLiteral("Parameter Data"), this);
    brickletParameterData = new BrickletParameterData(parameterDock);
    brickletParameterData->setModel(brickletsModel, brickletsSelection);
    addDock(QStringLiteral("Parameter Data"), QStringLiteral("BrickletParameterData"), brickletParameterData,
            Qt::LeftDockWidgetArea);
    auto* calibrationDock = new QDockWidget(QStringLiteral("Calibration"), this);
    brickletCalibrationData = new BrickletCalibrationData(calibrationDock);
    brickletCalibrationData->setModel(brickletsModel, brickletsSelection);
    // Hidden at first. The View menu, the views' own action or a layout restored later by
    // readSettings can bring it up.
    calibrationDock->hide();
    addDock(QStringLiteral("Calibration"), QStringLiteral("BrickletCalibrationData"), brickletCalibrationData,
            Qt::LeftDockWidgetArea);
    auto* commentsDock = new QDockWidget(QStringLiteral("Comments"), this);
    brickletCommentsView = new BrickletCommentsView(commentsDock);
    brickletCommentsView->setModel(brickletsModel, brickletsSelection);
    addDock(QStringLiteral("Comments"), QStringLiteral("BrickletCommentsView"), brickletCommentsView,
            Qt::LeftDockWidgetArea);

    // A generic lambda, since table and list are different types that merely offer the same
    // setters. Both receive the very same action objects, so enabling or disabling one action
    // shows in the menu and in both views.
    const auto handActions = [&](auto* view) {
        view->setShowParameterDataAction(parameterDock->toggleViewAction());
        view->setShowCalibrationAction(calibrationDock->toggleViewAction());
        view->setShowCommentsAction(commentsDock->toggleViewAction());
        view->setExportAction(exportAction);
        view->setExportSelectedAction(exportSelectedAction);
        view->setConvertAction(convertAction);
        view->setConvertSelectedAction(convertSelectedAction);
        if (dumpBrickletsAction != nullptr) {
            view->setDumpSelectedAction(dumpBrickletsAction);
        }
        view->setRefreshAction(refreshAction);
    };
    handActions(brickletsTableView);
    handActions(brickletsListView);

    tabifyDockWidget(expResultsDock, tableDock);
    // Each of the two docks depends on its own debug flag, so they can be tabbed together only
    // when both were created.
    if (expResultDataDock != nullptr && brickletDataDock != nullptr) {
        tabifyDockWidget(expResultDataDock, brickletDataDock);
    }

    auto* filterDock = new QDockWidget(QStringLiteral("Filter"), this);
    filterPanel = new FilterPanel(filterDock);
    // The panel is as wide as all its criteria; in a scroll area its dock can be narrowed, so that the
    // window and the preview strip keep their room. The dock's title follows the panel's.
    auto* filterScroller = new QScrollArea(filterDock);
    filterScroller->setObjectName(QStringLiteral("FilterScrollArea"));
    filterScroller->setFrameShape(QFrame::NoFrame);
    filterScroller->setWidgetResizable(true);
    filterScroller->setWidget(filterPanel);
    connect(filterPanel, &QWidget::windowTitleChanged, filterDock, &QWidget::setWindowTitle);
    connect(filterPanel, &QWidget::windowIconChanged, filterDock, &QWidget::setWindowIcon);
    // The scroll area was created with filterDock as its parent, so addDock finds that dock and
    // makes no second one. The scroll area, not the panel, has to be passed: setWidget has moved
    // the panel inside it.
    addDock(filterDock->windowTitle(), QStringLiteral("DockFilter"), filterScroller, Qt::RightDockWidgetArea);
    // Beside the narrow tool dock, not below it: a column of the tool dock's fixed width would
    // leave the filter no room.
    splitDockWidget(toolDock, filterDock, Qt::Horizontal);
    // The panel keeps every filter it announced alive while it lives, so that the queued calls find
    // theirs.
    connect(filterPanel, &FilterPanel::filterChanged, this, &MainWindow::onFilterChanged, Qt::QueuedConnection);
    connect(filterPanel, &FilterPanel::filterChanged, expResultsProxy, &ExpResultsSortFilterProxyModel::onFilterChanged,
            Qt::QueuedConnection);
    connect(filterPanel, &FilterPanel::filterChanged, brickletsProxy, &BrickletsSortFilterProxyModel::onFilterChanged,
            Qt::QueuedConnection);
}

// Opening needs an application in load state 2 with no export running; Refresh and Remove All need
// at least one loaded result set besides. In state 2 with 0 rows, both open actions are on and the
// other two off. Without an application all four are off. dragEnterEvent reads the open actions
// too, so this also decides whether drops are taken.
void MainWindow::updatePlainActions()
{
    Application* application = Application::instance();
    const bool idle = application != nullptr && application->getLoadState() == 2 && !application->isExporting();
    openFilesAction->setEnabled(idle);
    openFolderAction->setEnabled(idle);
    const bool loaded = idle && expResultsModel->rowCount() > 0;
    refreshAction->setEnabled(loaded);
    removeAllAction->setEnabled(loaded);
}

// The state's name is shown for 2 seconds. Without a running export, state 4 shows the load
// control and hides the statistics, and any other state does the reverse. The actions are updated
// in every case, since they depend on the export as well.
void MainWindow::slot_loadStateChanged(int state, const QString& stateName)
{
    statusBar()->showMessage(stateName, 2000);
    // The application answers every new connection to this signal with its state, to all its
    // receivers, also while an export runs: its progress and Cancel stay until it has completed.
    if (!exportRunning) {
        const bool loading = state == 4;
        loadStateControl->setVisible(loading);
        loadStatisticsControl->setVisible(!loading);
        exportStateControl->hide();
    }
    updatePlainActions();
}

// Keeps the pointer, not a copy, so the filter has to outlive its use here. Null is allowed and
// counts as no filter. A filter without active entries adds no suffix either; with one active
// entry the table's title becomes "Objects Table (filtered)".
void MainWindow::onFilterChanged(const Store::FilterDescriptor* pFilterDsc)
{
    currentFilter = pFilterDsc;
    const QString suffix =
        pFilterDsc != nullptr && pFilterDsc->hasActiveEntries() ? QStringLiteral(" (filtered)") : QString();
    emit setBrickletListViewTitle(QStringLiteral("Objects List") + suffix);
    emit setBrickletTableViewTitle(QStringLiteral("Objects Table") + suffix);
    emit setExpResultListViewTitle(QStringLiteral("Result Sets List") + suffix);
    emit setExpResultTableViewTitle(QStringLiteral("Result Sets Table") + suffix);
}

// Lets the result set selection follow the current bricklet: from the index to the descriptor, to
// its result set, and to that set's row in the model. If one of these steps finds nothing, the
// index stays invalid and the result set selection is cleared.
void MainWindow::onCurrentBrickletChanged(const QModelIndex& current, const QModelIndex&)
{
    const Store::ExpResult* expResult = nullptr;
    if (current.isValid()) {
        if (const Store::BrickletDescriptor* bricklet = brickletOf(current)) {
            expResult = bricklet->getExpResult();
        }
    }
    const QModelIndex index = expResult != nullptr ? expResultsModel->indexFor(expResult) : QModelIndex();
    // Moving between two bricklets of the same result set ends here, so a selection that the user
    // has meanwhile changed in the result sets table is left alone.
    if (index == lastFollowedExpResult) {
        return;
    }
    if (index.isValid()) {
        // NoUpdate moves only the current index. The selection is then replaced in a separate
        // step, extended to the whole row.
        expResultsSelection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        expResultsSelection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        expResultsSelection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        expResultsSelection->clearSelection();
    }
    lastFollowedExpResult = index;
}

// Does nothing: a new current result set leaves the bricklet selection as it is, so following runs
// in one direction only, from bricklets to result sets.
void MainWindow::onCurrentExpResultChanged(const QModelIndex&, const QModelIndex&)
{
}

// Carries a choice in the preview strip over to the shared selection. For bricklet A with the list
// A and B, A becomes current, the rows of A and B are selected and all other rows are deselected.
void MainWindow::onBrickletSelected(const Store::BrickletDescriptor* pBDsc,
                                    QVector<const Store::BrickletDescriptor*> listOfBDscs)
{
    if (brickletsModel == nullptr || brickletsSelection == nullptr) {
        return;
    }
    QItemSelection selection;
    const QModelIndex first = brickletsModel->indexFor(pBDsc);
    // An invalid index adds nothing to the selection, so a bricklet without a row in the model is
    // passed over.
    selection.select(first, first);
    for (const Store::BrickletDescriptor* bricklet : listOfBDscs) {
        const QModelIndex index = brickletsModel->indexFor(bricklet);
        selection.select(index, index);
    }
    // Setting the current index triggers onCurrentBrickletChanged, which takes the result sets
    // table along. The rows are then selected in a single call, so the views see one change and
    // not one for each bricklet.
    brickletsSelection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    brickletsSelection->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Move stands for mode 1 and Select for mode 2. createDockWindows compares with 2 when it checks
// the Select button, so the numbers have to agree in all three places.
void MainWindow::slot_activateShiftMode()
{
    centralWidget->setWorkMode(1);
    centralWidget->clearSlotHovers();
}

void MainWindow::slot_activateSelectMode()
{
    centralWidget->setWorkMode(2);
}

// Keys that the focused child leaves unhandled travel up to the window. Passing them on lets the
// preview strip react even while the focus is in a dock.
void MainWindow::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
    centralWidget->slot_keyPressEvent(event);
}

// Returning without accepting refuses the drag. That happens while both open actions are off, over
// the central widget, which handles its own drops, and for data that holds no list of URLs.
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!openFilesAction->isEnabled() && !openFolderAction->isEnabled()) {
        return;
    }
    if (centralWidget->geometry().contains(event->pos())) {
        return;
    }
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list"))) {
        event->acceptProposedAction();
    }
}

// Sorts the dropped URLs into folders and files and drops repeats. A folder, the same file twice
// and a web link end up as one folder and one file. Folders are queued before files.
void MainWindow::dropEvent(QDropEvent* event)
{
    QStringList folders;
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString name = url.toLocalFile();
        // toLocalFile returns an empty string for a URL that is not a local file.
        if (name.isEmpty()) {
            continue;
        }
        const QFileInfo info(name);
        if (info.isDir()) {
            const QString path = info.absoluteFilePath();
            if (!folders.contains(path)) {
                folders.append(path);
            }
        } else if (info.isFile()) {
            if (!files.contains(name)) {
                files.append(name);
            }
        } else {
            BASE_TRACE(getPackageName(), Base::Warning, L"MainWindow::dropEvent: neither a directory nor a file");
        }
    }
    if (Application* application = Application::instance()) {
        if (!folders.isEmpty()) {
            application->queueFolders(folders);
        }
        if (!files.isEmpty()) {
            application->queueFiles(files);
        }
    }
}

// Passing true for both show and hideToggle keeps the extension visible without a toggle button.
// An empty result means that the dialog was cancelled.
void MainWindow::openFolder()
{
    static const QString caption = QStringLiteral("Open a Result File Folder");
    const QString folder = ExtensibleFileDialog::getExistingDirectory(
        this, caption, workingResultPath, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog,
        new OpenFileExtensionWidget(this), true, true);
    if (folder.isEmpty()) {
        return;
    }
    Application* application = Application::instance();
    // The next dialog starts beside this folder, but only if the application accepted it: after
    // "C:/data/run7" the working path is "C:/data". The cut looks for '/', the separator Qt uses,
    // which is why the native form is made only for the call.
    if (application != nullptr && application->queueFolder(QDir::toNativeSeparators(folder))) {
        workingResultPath = folder.left(folder.lastIndexOf(QLatin1Char('/')));
    }
}

void MainWindow::openFiles()
{
    // Static, so that the filter chosen in the dialog is still selected at the next call. The
    // first value has to match an entry of the filter list below exactly.
    static QString selectedFilter = QStringLiteral("QUORVEX Result File Chains (*_0001.zelb)");
    const QStringList files = ExtensibleFileDialog::getOpenFileNames(
        this, QStringLiteral("Open QUORVEX Result Files"), workingResultPath,
        QStringLiteral("All QUORVEX Result Files (*.*zelb);;QUORVEX Result File Chains (*_0001.zelb);;QUORVEX Result "
                       "Data Files (*--*.*zelb)"),
        &selectedFilter, QFileDialog::DontUseNativeDialog, new OpenFileExtensionWidget(this), true, true);
    if (files.isEmpty()) {
        return;
    }
    Application* application = Application::instance();
    // As in openFolder, the path moves only when the files were accepted. The folder of the first
    // file is taken.
    if (application != nullptr && application->queueFiles(files)) {
        workingResultPath = QFileInfo(files.first()).absolutePath();
    }
}

// Queues the files of all loaded result sets again, with the file names from column 2. It reads
// the source model and not the proxy, so sets hidden by the filter are refreshed too. The list is
// complete before anything is queued, so rows that change during loading cannot disturb the loop.
void MainWindow::refreshExpResults()
{
    QStringList fileSpecs;
    for (int row = 0; row < expResultsModel->rowCount(); ++row) {
        fileSpecs.append(expResultsModel->index(row, 2).data().toString());
    }
    if (Application* application = Application::instance()) {
        application->queueFiles(fileSpecs);
    }
}

// The flag turns a nested call into a no-op, should the action be triggered again while the
// clearing is still going on. The strip's alignment is reset before the result sets go.
void MainWindow::clearExpResults()
{
    static bool running = false;
    if (running) {
        return;
    }
    running = true;
    centralWidget->alignLeftTo(nullptr);
    Store::LoadManager::getInstance().getExperimentResults().clear();
    running = false;
}

// exec returns only when the dialog is closed, so the dialog can live on the stack. System
// information opens on top of it in the meantime, and the connection ends with the dialog.
void MainWindow::about()
{
    AboutDialog dialog(this);
    connect(&dialog, &AboutDialog::systemInformationRequested, this, &MainWindow::systemInfo);
    dialog.exec();
}

void MainWindow::aboutPlugins()
{
    PlugInDialog dialog(this);
    dialog.exec();
}

void MainWindow::systemInfo()
{
    Application* application = Application::instance();
    if (application == nullptr) {
        return;
    }
    Base::String report;
    application->getSystemInformation(report);
    Gui::SystemInfoDialog dialog(this, toQString(report));
    dialog.setWindowTitle(QStringLiteral("System Information"));
    dialog.resize(840, 630);
    dialog.exec();
}

// Saves while all docks still exist, as the layout could not be read later. Closing is never
// refused, not even during an export; the destructor cancels that one.
void MainWindow::closeEvent(QCloseEvent* event)
{
    savePreferences();
    writeSettings();
    event->accept();
}

// Size and position are set first and serve as a fallback: restoreGeometry changes nothing when no
// geometry is stored. firstLayout becomes true when no dock layout is stored or restoreState
// rejects it, and showEvent then sets the widths.
void MainWindow::readSettings()
{
    Application* application = Application::instance();
    if (application == nullptr) {
        resize(1024, 768);
        move(200, 200);
        firstLayout = true;
        return;
    }
    resize(application->getSettingsValue(QStringLiteral("MainWindow/Size"), QSize(1024, 768)).toSize());
    move(application->getSettingsValue(QStringLiteral("MainWindow/Position"), QPoint(200, 200)).toPoint());
    restoreGeometry(application->getSettingsValue(QStringLiteral("MainWindow/Geometry")).toByteArray());
    const QByteArray state = application->getSettingsValue(QStringLiteral("MainWindow/State")).toByteArray();
    // The 0 is the layout version and has to equal the one given to saveState in writeSettings;
    // with a different number restoreState refuses the stored layout.
    firstLayout = state.isEmpty() || !restoreState(state, 0);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!firstLayout) {
        return;
    }
    // Without a stored layout the docks would take their widths in turn, and the filter, the last,
    // would be left a sliver: the first show shares the width between the detail docks, the
    // preview strip and the filter.
    firstLayout = false;
    auto* details = findChild<QDockWidget*>(QStringLiteral("BrickletParameterData"));
    auto* filter = findChild<QDockWidget*>(QStringLiteral("DockFilter"));
    if (details != nullptr && filter != nullptr) {
        // The preview strip gets what remains. In a window 1024 wide that is 1024 - 260 - 420 - 36
        // for the tool dock, or 308 pixels less the separators, which is above its minimum of 240.
        resizeDocks({details, filter}, {260, 420}, Qt::Horizontal);
    }
}

// Writes under the same keys that readSettings uses, so a key has to be changed in both. The
// version text is only stored; readSettings does not look at it.
void MainWindow::writeSettings()
{
    Application* application = Application::instance();
    if (application == nullptr) {
        return;
    }
    application->setSettingsValue(QStringLiteral("Version"), versionText());
    application->setSettingsValue(QStringLiteral("MainWindow/Position"), pos());
    application->setSettingsValue(QStringLiteral("MainWindow/Size"), size());
    application->setSettingsValue(QStringLiteral("MainWindow/Geometry"), saveGeometry());
    application->setSettingsValue(QStringLiteral("MainWindow/State"), saveState(0));
}

}  // namespace Main
