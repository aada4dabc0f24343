/*
 * Builds the window that shows result sets and bricklets side by side and connects their models to
 * the status line. Each kind of data runs from a table model through a sort and filter proxy to
 * its views, with a selection model on the source model linked to the one the views use. Row
 * counts of models and proxies feed the statistics, and the application's load signals feed the
 * progress control. The order of construction matters, and so does that of destruction, where the
 * views have to go before their models.
 */
#include "Main/ResultBrowser/ResultSetWindow.h"

#include "Main/Application/Application.h"
#include "Main/BrickletBrowser/BrickletsListView.h"
#include "Main/BrickletBrowser/BrickletsSortFilterProxyModel.h"
#include "Main/BrickletBrowser/BrickletsTableModel.h"
#include "Main/BrickletBrowser/BrickletsTableView.h"
#include "Main/Central/CentralWidget.h"
#include "Main/ResultBrowser/ExpResultsSortFilterProxyModel.h"
#include "Main/ResultBrowser/ExpResultsTableModel.h"
#include "Main/ResultBrowser/ExpResultsTableView.h"
#include "Main/ResultBrowser/LoadStateControl.h"
#include "Main/ResultBrowser/LoadStatisticsControl.h"
#include "Main/Views/LinkItemSelectionModel.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace Main {

// Members are initialised in the order the class declares them, so each model has to be declared
// before the selection model built on it.
ResultSetWindow::ResultSetWindow(QWidget* parent)
    : QWidget(parent), m_model(new ExpResultsTableModel(this)), m_proxy(new ExpResultsSortFilterProxyModel(this)),
      m_sourceSelection(new QItemSelectionModel(m_model, this)), m_brickletsModel(new BrickletsTableModel(this)),
      m_brickletsProxy(new BrickletsSortFilterProxyModel(this)),
      m_brickletsSelection(new QItemSelectionModel(m_brickletsModel, this))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Kestrelle"));
    m_proxy->setSourceModel(m_model);
    m_view = new ExpResultsTableView(this, this);
    m_view->setModel(m_proxy);
    // Has to follow setModel, which installs a fresh selection model of its own and would replace
    // this one.
    m_view->setSelectionModel(new LinkItemSelectionModel(m_proxy, m_sourceSelection, this));
    // Both bricklet views on the proxy, sharing one selection that keeps the model's in step.
    m_brickletsProxy->setSourceModel(m_brickletsModel);
    auto* brickletsSelection = new LinkItemSelectionModel(m_brickletsProxy, m_brickletsSelection, this);
    m_brickletsTable = new BrickletsTableView(this, this);
    m_brickletsTable->setModel(m_brickletsProxy);
    m_brickletsTable->setSelectionModel(brickletsSelection);
    m_brickletsList = new BrickletsListView(this, this);
    m_brickletsList->setModel(m_brickletsProxy);
    // The same object as in the table, so selecting a bricklet in one view selects it in the
    // other.
    m_brickletsList->setSelectionModel(brickletsSelection);

    // The status line: statistics, then the load's progress, as permanent widgets at the right.
    m_statistics = new LoadStatisticsControl(this);
    m_loadState = new LoadStateControl(this);
    auto* statusLine = new QHBoxLayout();
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->addStretch(1);
    statusLine->addWidget(m_statistics);
    statusLine->addWidget(m_loadState);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 2);
    m_strip = new CentralWidget(this);
    m_strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* tables = new QHBoxLayout();
    tables->addWidget(m_view, 2);
    tables->addWidget(m_brickletsTable, 3);
    // Equal stretch factors share the spare height evenly between the tables and the bricklet
    // list; the strip and the status line have none.
    layout->addLayout(tables, 2);
    layout->addWidget(m_brickletsList, 2);
    layout->addWidget(m_strip);
    layout->addLayout(statusLine);

    connect(m_model, &ExpResultsTableModel::rowCountChanged, m_statistics, &LoadStatisticsControl::setCntResultSets);
    connect(m_proxy, &ExpResultsSortFilterProxyModel::rowCountChanged, m_statistics,
            &LoadStatisticsControl::setCntFilteredResultSets);
    connect(m_brickletsModel, &BrickletsTableModel::rowCountChanged, m_statistics,
            &LoadStatisticsControl::setCntBricklets);
    connect(m_brickletsProxy, &BrickletsSortFilterProxyModel::rowCountChanged, m_statistics,
            &LoadStatisticsControl::setCntFilteredBricklets);
    // The signals report only changes made after connecting, so the present counts are fetched
    // once by hand. Totals go before filtered counts, which are shown relative to them.
    m_statistics->setCntResultSets(m_model->rowCount());
    m_statistics->setCntFilteredResultSets(m_proxy->rowCount());
    m_statistics->setCntBricklets(m_brickletsModel->rowCount());
    m_statistics->setCntFilteredBricklets(m_brickletsProxy->rowCount());
    if (Application* application = Application::instance()) {
        // Queued, so the slot runs from the event loop of the control's thread even if the signal
        // is emitted in another, and the emitter does not wait for the repaint.
        connect(application, &Application::sig_loadStateChanged, m_loadState, &LoadStateControl::slot_loadStateChanged,
                Qt::QueuedConnection);
        connect(application, &Application::sig_resultSetCollectorProgess, m_loadState,
                &LoadStateControl::slot_resultSetCollectorProgess, Qt::QueuedConnection);
    }
    resize(800, 600);
}

ResultSetWindow::~ResultSetWindow()
{
    // The views go first: they save their states while their models are still there.
    delete m_view;
    // Left to the base class, the children would be deleted in the order they were added, models
    // before views. A child deleted here leaves the parent's list, so it is not deleted twice.
    delete m_brickletsTable;
    delete m_brickletsList;
}

}  // namespace Main
