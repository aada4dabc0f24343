#include "Main/ResultBrowser/ResultSetWindow.h"

#include "Main/Application/Application.h"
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

ResultSetWindow::ResultSetWindow(QWidget* parent)
    : QWidget(parent), m_model(new ExpResultsTableModel(this)), m_proxy(new ExpResultsSortFilterProxyModel(this)),
      m_sourceSelection(new QItemSelectionModel(m_model, this))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Kestrelle"));
    m_proxy->setSourceModel(m_model);
    m_view = new ExpResultsTableView(this, this);
    m_view->setModel(m_proxy);
    m_view->setSelectionModel(new LinkItemSelectionModel(m_proxy, m_sourceSelection, this));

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
    layout->addWidget(m_view, 1);
    layout->addWidget(m_strip);
    layout->addLayout(statusLine);

    connect(m_model, &ExpResultsTableModel::rowCountChanged, m_statistics, &LoadStatisticsControl::setCntResultSets);
    connect(m_proxy, &ExpResultsSortFilterProxyModel::rowCountChanged, m_statistics,
            &LoadStatisticsControl::setCntFilteredResultSets);
    m_statistics->setCntResultSets(m_model->rowCount());
    m_statistics->setCntFilteredResultSets(m_proxy->rowCount());
    if (Application* application = Application::instance()) {
        connect(application, &Application::sig_loadStateChanged, m_loadState, &LoadStateControl::slot_loadStateChanged,
                Qt::QueuedConnection);
        connect(application, &Application::sig_resultSetCollectorProgess, m_loadState,
                &LoadStateControl::slot_resultSetCollectorProgess, Qt::QueuedConnection);
    }
    resize(800, 600);
}

ResultSetWindow::~ResultSetWindow()
{
    // The view goes first: it saves its state while its model is still there.
    delete m_view;
}

}  // namespace Main
