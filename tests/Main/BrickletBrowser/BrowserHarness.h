/*
 * Builds a whole browser in one constructor call, so that a test can drive the views and check the
 * outcome through public members. A selection made in either view reaches the plain selection
 * model, from which the detail views take theirs in the table model's own indexes. Row counts
 * travel by signal into the statistics, and preview requests from both views end in one lambda
 * that records them. The order of construction matters: the models come before their selection
 * models, and each view gets its model before its selection model.
 */
#ifndef TESTS_MAIN_BRICKLETBROWSER_BROWSERHARNESS_H
#define TESTS_MAIN_BRICKLETBROWSER_BROWSERHARNESS_H

// The bricklet browser wired as the main window wires it: the table model under the proxy, both views
// on the proxy sharing one linked selection model (kept in step with a plain selection model on the
// table model), the detail views in their docks on that plain selection model, the load statistics,
// and a stand-in main window with the preview strip as central widget and the four export and convert
// slots, which note what they are asked for. Previews come from test previewers.

#include "Main/Application/Application.h"
#include "Main/BrickletBrowser/BrickletDetailViews.h"
#include "Main/BrickletBrowser/BrickletsListView.h"
#include "Main/BrickletBrowser/BrickletsSortFilterProxyModel.h"
#include "Main/BrickletBrowser/BrickletsTableModel.h"
#include "Main/BrickletBrowser/BrickletsTableView.h"
#include "Main/Central/CentralWidget.h"
#include "Main/Previewers/PreviewSlot.h"
#include "Main/ResultBrowser/LoadStatisticsControl.h"
#include "Main/Views/LinkItemSelectionModel.h"

#include "Support/TestPreviewer.h"

#include <QDockWidget>
#include <QItemSelectionModel>
#include <QMainWindow>

#include <string>
#include <vector>

class StandInMainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Entries stand in call order and nothing here clears them, so a second check in one test sees
    // the earlier requests too.
    std::vector<std::string> requests;

public slots:
    void exportBricklets() { requests.push_back("export"); }
    // Counts only rows selected across all their columns, as selectedRows() does: three full rows
    // give "export selected 3", a single cell in a wider row adds nothing. The selection is
    // dereferenced, so it must not be null.
    void exportSelectedBricklets(const QItemSelectionModel* selection)
    {
        requests.push_back("export selected " + std::to_string(selection->selectedRows().size()));
    }
    void convertBricklets() { requests.push_back("convert"); }
    void convertSelectedBricklets(const QItemSelectionModel* selection)
    {
        // An empty selection gives "convert selected 0", which a test can tell from the plain
        // "convert".
        requests.push_back("convert selected " + std::to_string(selection->selectedRows().size()));
    }
};

struct BrowserHarness {
    BrowserHarness()
    {
        // Every harness starts from the default layouts, whatever an earlier one stored.
        for (const char* key : {"BrickletsTableView/State", "BrickletsListView/State"}) {
            // Needs a living Application. It runs before the views are built below, so neither can
            // meet an older state while it is constructed.
            Main::Application::instance()->setSettingsValue(QString::fromLatin1(key), QByteArray());
        }
        central = new Main::CentralWidget(&window);
        window.setCentralWidget(central);
        model = new Main::BrickletsTableModel(&window);
        proxy = new Main::BrickletsSortFilterProxyModel(&window);
        proxy->setSourceModel(model);
        QObject::connect(model, &Main::BrickletsTableModel::rowCountChanged, &statistics,
                         &Main::LoadStatisticsControl::setCntBricklets);
        QObject::connect(proxy, &Main::BrickletsSortFilterProxyModel::rowCountChanged, &statistics,
                         &Main::LoadStatisticsControl::setCntFilteredBricklets);
        // Both models are already wired when the connections are made, and those report only later
        // changes, so the present counts are handed over once by hand.
        statistics.setCntBricklets(model->rowCount());
        statistics.setCntFilteredBricklets(proxy->rowCount());

        tableDock = new QDockWidget(QStringLiteral("Objects Table"), &window);
        tableDock->setObjectName(QStringLiteral("DockBrickletsTableView"));
        table = new Main::BrickletsTableView(&window, tableDock);
        tableDock->setWidget(table);
        listDock = new QDockWidget(QStringLiteral("Objects List"), &window);
        listDock->setObjectName(QStringLiteral("DockBrickletsListView"));
        list = new Main::BrickletsListView(&window, listDock);
        listDock->setWidget(list);
        sourceSelection = new QItemSelectionModel(model, &window);
        linkedSelection = new Main::LinkItemSelectionModel(proxy, sourceSelection, &window);
        table->setModel(proxy);
        // Must follow setModel(), which gives the view a fresh selection model of its own and
        // would replace the shared one. Qt also refuses a selection model that works on another
        // model than the view's, hence the one built on the proxy.
        table->setSelectionModel(linkedSelection);
        list->setModel(proxy);
        list->setSelectionModel(linkedSelection);

        parameterDock = new QDockWidget(QStringLiteral("Parameter Data"), &window);
        parameters = new Main::BrickletParameterData(parameterDock);
        parameterDock->setWidget(parameters);
        calibrationDock = new QDockWidget(QStringLiteral("Calibration"), &window);
        calibration = new Main::BrickletCalibrationData(calibrationDock);
        calibrationDock->setWidget(calibration);
        commentsDock = new QDockWidget(QStringLiteral("Comments"), &window);
        comments = new Main::BrickletCommentsView(commentsDock);
        commentsDock->setWidget(comments);
        dataDock = new QDockWidget(QStringLiteral("Object Data"), &window);
        data = new Main::CommonModelDataView(dataDock);
        data->setWindowTitle(QStringLiteral("Object Data"));
        data->setObjectName(QStringLiteral("BrickletDataView"));
        dataDock->setWidget(data);
        // The detail views get the table model, not the proxy, because the indexes in
        // sourceSelection belong to the table model.
        parameters->setModel(model, sourceSelection);
        calibration->setModel(model, sourceSelection);
        comments->setModel(model, sourceSelection);
        data->setModel(model, sourceSelection);
        for (QDockWidget* dock : {tableDock, listDock, parameterDock, calibrationDock, commentsDock, dataDock}) {
            window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        }
        // The order fixes the positions handInDockToggles() relies on: 0 parameter data, 1
        // calibration, 2 comments.
        for (QDockWidget* dock : {parameterDock, calibrationDock, commentsDock}) {
            dockToggles.push_back(dock->toggleViewAction());
        }

        // The lambda keeps this, which stays valid as long as the harness lives: the QMainWindow
        // member makes the harness neither copyable nor movable.
        const auto testPreviewer = [this](const QModelIndex& index, bool fromDrop) -> Main::Previewer* {
            ++previewRequests;
            lastFromDrop = fromDrop;
            // The role carries the descriptor's address as an integer. An index without that role
            // yields 0 and so a null descriptor.
            const auto* bricklet = reinterpret_cast<const Store::BrickletDescriptor*>(
                static_cast<quintptr>(index.data(Main::BrickletDescriptorRole).toULongLong()));
            // The harness never deletes a previewer; it notes the pointer for the test and hands
            // the same one to the caller.
            auto* previewer = new TestPreviewer(bricklet, {QVariant(0)});
            previewers.push_back(previewer);
            return previewer;
        };
        table->getActions().setPreviewerSource(testPreviewer);
        list->getActions().setPreviewerSource(testPreviewer);
        window.resize(1000, 700);
    }

    // The body runs before any member is destroyed, so the previews are cleared while the window
    // and its strip still exist.
    ~BrowserHarness() { Main::PreviewManager::getInstance().clear(); }

    // Hands the dock toggles to both views, as the main window does.
    void handInDockToggles()
    {
        // Both views receive the same three action objects, so a dock toggled through one view
        // shows the same state in the other. The constructor does not call this.
        table->setShowParameterDataAction(dockToggles[0]);
        table->setShowCalibrationAction(dockToggles[1]);
        table->setShowCommentsAction(dockToggles[2]);
        list->setShowParameterDataAction(dockToggles[0]);
        list->setShowCalibrationAction(dockToggles[1]);
        list->setShowCommentsAction(dockToggles[2]);
    }

    // The previewer ids the strip shows.
    std::vector<int> shownPreviewerIds() const
    {
        // Ids come slot by slot, in each slot's own order, and repeated ids are kept.
        std::vector<int> ids;
        for (Main::PreviewSlot* slot : central->copyPreviewSlots()) {
            for (int id : slot->getPreviewerIds()) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    // Declared first and so destroyed last of the members; it owns the docks and the widgets set
    // into them.
    StandInMainWindow window;
    Main::CentralWidget* central;
    Main::BrickletsTableModel* model;
    Main::BrickletsSortFilterProxyModel* proxy;
    Main::LoadStatisticsControl statistics;
    QDockWidget* tableDock;
    QDockWidget* listDock;
    QDockWidget* parameterDock;
    QDockWidget* calibrationDock;
    QDockWidget* commentsDock;
    QDockWidget* dataDock;
    Main::BrickletsTableView* table;
    Main::BrickletsListView* list;
    QItemSelectionModel* sourceSelection;
    Main::LinkItemSelectionModel* linkedSelection;
    Main::BrickletParameterData* parameters;
    Main::BrickletCalibrationData* calibration;
    Main::BrickletCommentsView* comments;
    Main::CommonModelDataView* data;
    std::vector<QAction*> dockToggles;
    int previewRequests = 0;
    // Describes the latest request only, and is also false before the first one, so read it
    // together with previewRequests.
    bool lastFromDrop = false;
    std::vector<TestPreviewer*> previewers;
};

#endif
