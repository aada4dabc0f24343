#ifndef MAIN_MAINWINDOW_MAINWINDOW_H
#define MAIN_MAINWINDOW_MAINWINDOW_H

#include "Base/Core/String.h"
#include "Main/MainWindow/PreferencesRecord.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include <QMainWindow>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QVector>

#include <list>
#include <memory>

class QAction;
class QItemSelectionModel;
class QMenu;

namespace Store {
class BrickletDescriptor;
}

namespace Gui {
// The package under which the program's widgets log: "Gui".
const Base::String& getPackageName();
}  // namespace Gui

namespace Main {

class BrickletCalibrationData;
class BrickletCommentsView;
class BrickletParameterData;
class BrickletsListView;
class BrickletsSortFilterProxyModel;
class BrickletsTableModel;
class BrickletsTableView;
class CentralWidget;
class CommonModelDataView;
class ExpResultsSortFilterProxyModel;
class ExpResultsTableModel;
class ExpResultsTableView;
class ExportItemsAction;
class ExportStateControl;
class FilterPanel;
class LinkItemSelectionModel;
class LoadStateControl;
class LoadStatisticsControl;

// The program's one top-level window: menus and actions, the docks of the result browser around the
// preview strip, the status line with the load and export controls, and the user's preferences with
// their working copies. Menu commands, drops and selections become calls of the application object.
// GUI thread.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // The preferences and their working copies, in the order result path, database path, database
    // name, export path, exporter.
    using Preferences = PreferenceTexts;
    Preferences getPreferences() const;
    Preferences getWorkingPreferences() const;

    void loadPreferences();
    void savePreferences();
    // The legacy record (magic 160, version 1, five strings); anything else is left alone.
    void convertLegacyPreferences(const QByteArray& blob);

    QMenu* getFileMenu() const { return fileMenu; }
    QMenu* getViewMenu() const { return viewMenu; }
    QMenu* getToolsMenu() const { return toolsMenu; }
    QMenu* getHelpMenu() const { return helpMenu; }
    CentralWidget* getCentralWidget() const { return centralWidget; }
    FilterPanel* getFilterPanel() const { return filterPanel; }
    ExpResultsTableModel* getExpResultsModel() const { return expResultsModel; }
    QItemSelectionModel* getExpResultsSelection() const { return expResultsSelection; }
    BrickletsTableModel* getBrickletsModel() const { return brickletsModel; }
    BrickletsSortFilterProxyModel* getBrickletsProxy() const { return brickletsProxy; }
    QItemSelectionModel* getBrickletsSelection() const { return brickletsSelection; }
    BrickletsTableView* getBrickletsTableView() const { return brickletsTableView; }
    ExpResultsTableView* getExpResultsTableView() const { return expResultsTableView; }
    LoadStateControl* getLoadStateControl() const { return loadStateControl; }
    LoadStatisticsControl* getLoadStatisticsControl() const { return loadStatisticsControl; }
    ExportStateControl* getExportStateControl() const { return exportStateControl; }
    // How many selections handed to exports are still kept (until their "completed" events).
    int getKeptSelectionCount() const { return static_cast<int>(exportSelections.size()); }

public slots:
    void onFilterChanged(const Store::FilterDescriptor* pFilterDsc);
    void openFiles();
    void openFolder();
    void refreshExpResults();
    void about();
    void aboutPlugins();
    void systemInfo();
    void slot_activateShiftMode();
    void slot_activateSelectMode();
    void onBrickletSelected(const Store::BrickletDescriptor* pBDsc,
                            QVector<const Store::BrickletDescriptor*> listOfBDscs);
    void onCurrentBrickletChanged(const QModelIndex& current, const QModelIndex& previous);
    void onCurrentExpResultChanged(const QModelIndex& current, const QModelIndex& previous);
    void exportBricklets();
    void exportSelectedBricklets();
    void exportSelectedBricklet(const Store::BrickletDescriptor* pBDsc,
                                QVector<const Store::BrickletDescriptor*> listOfBDscs);
    void exportSelectedBricklets(const QItemSelectionModel* pBrickletsSelectionModel);
    void exportBricklets(const Store::FilterDescriptor& exportFilter);
    void convertBricklets();
    void convertSelectedBricklets();
    void convertSelectedBricklet(const Store::BrickletDescriptor* pBDsc,
                                 QVector<const Store::BrickletDescriptor*> listOfBDscs);
    void convertSelectedBricklets(const QItemSelectionModel* pBrickletsSelectionModel);
    void convertBricklets(const Store::FilterDescriptor& convertFilter);
    void dumpSelectedBricklets();
    void dumpSelectedExpResults();
    void clearExpResults();
    void selectPreferences();
    void slot_loadStateChanged(int state, const QString& stateName);
    void slot_exportStateChanged(int type, int percent);

signals:
    void setBrickletListViewTitle(const QString& title);
    void setExpResultListViewTitle(const QString& title);
    void setBrickletTableViewTitle(const QString& title);
    void setExpResultTableViewTitle(const QString& title);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createStatusBar();
    void createDockWindows();
    QDockWidget* addDock(const QString& title, const QString& name, QWidget* content, Qt::DockWidgetArea area);
    void updatePlainActions();
    void showExportMessages();
    // Starts an export of a copy of the selection, kept until the export's "completed" event.
    void startExport(const QString& exporter, const QString& directory, const Store::FilterDescriptor& selection);
    QItemSelectionModel* findBrickletSelectionModel() const;
    void warnNoSelection(const QString& title, const QString& text);
    void readSettings();
    void writeSettings();

    QMenu* fileMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* toolsMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* openFilesAction = nullptr;
    QAction* openFolderAction = nullptr;
    QAction* refreshAction = nullptr;
    ExportItemsAction* exportAction = nullptr;
    ExportItemsAction* exportSelectedAction = nullptr;
    ExportItemsAction* convertAction = nullptr;
    ExportItemsAction* convertSelectedAction = nullptr;
    ExportItemsAction* dumpBrickletsAction = nullptr;
    ExportItemsAction* dumpExpResultsAction = nullptr;
    QAction* removeAllAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* preferencesAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* aboutPlugInsAction = nullptr;
    CentralWidget* centralWidget = nullptr;
    ExpResultsTableModel* expResultsModel = nullptr;
    ExpResultsSortFilterProxyModel* expResultsProxy = nullptr;
    QItemSelectionModel* expResultsSelection = nullptr;
    std::unique_ptr<LinkItemSelectionModel> expResultsLinkedSelection;
    ExpResultsTableView* expResultsTableView = nullptr;
    CommonModelDataView* expResultDataView = nullptr;
    BrickletsTableModel* brickletsModel = nullptr;
    BrickletsSortFilterProxyModel* brickletsProxy = nullptr;
    QItemSelectionModel* brickletsSelection = nullptr;
    std::unique_ptr<LinkItemSelectionModel> brickletsLinkedSelection;
    BrickletsTableView* brickletsTableView = nullptr;
    BrickletsListView* brickletsListView = nullptr;
    BrickletParameterData* brickletParameterData = nullptr;
    BrickletCalibrationData* brickletCalibrationData = nullptr;
    BrickletCommentsView* brickletCommentsView = nullptr;
    CommonModelDataView* brickletDataView = nullptr;
    FilterPanel* filterPanel = nullptr;
    const Store::FilterDescriptor* currentFilter = nullptr;
    LoadStateControl* loadStateControl = nullptr;
    LoadStatisticsControl* loadStatisticsControl = nullptr;
    ExportStateControl* exportStateControl = nullptr;
    // No stored layout was restored: the first show sizes the docks.
    bool firstLayout = false;
    // The result set the table last followed to.
    QPersistentModelIndex lastFollowedExpResult;

    QString resultPath;
    QString workingResultPath;
    QString databasePath;
    QString workingDatabasePath;
    QString databaseName;
    QString workingDatabaseName;
    QString exportPath;
    QString workingExportPath;
    QString exporter;
    QString workingExporter;

    // The selections handed to started exports, oldest first: the session's exporter walks one
    // after the slot that built it has returned, so each stays whole until its "completed" event.
    std::list<std::unique_ptr<Store::FilterDescriptor>> exportSelections;
    // An export has been announced started or under way and not yet completed.
    bool exportRunning = false;
};

}  // namespace Main

#endif
