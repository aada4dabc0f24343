/*
 * Puts the parameter table and its "Show All" box together and rebuilds the models whenever
 * another holder is set. Data runs from the holder through the table model and the filtering proxy
 * to the table view. The models are replaced as a whole, so the selection is remembered by
 * instance and parameter name and sent through currentParameterChanged, whose queued slot finds
 * the row again in the new model.
 */
#include "Main/Parameters/ExpParametersView.h"

#include "Main/Parameters/ExpParametersProxyModel.h"
#include "Main/Parameters/ExpParametersTableModel.h"
#include "Main/Parameters/ExpParametersTableView.h"
#include "Main/Parameters/ParameterMap.h"
#include "Main/ResultBrowser/ExpParametersObject.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace Main {

ExpParametersView::ExpParametersView(QObject* newHolder, bool showAll, QWidget* parent) : QFrame(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("ExpParametersView"));
    }
    setWindowTitle(QStringLiteral("Experiment Parameters"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    tableView = new ExpParametersTableView(this);
    layout->addWidget(tableView);
    checkBox = new QCheckBox(tr("Show All"), this);
    layout->addWidget(checkBox, 0, Qt::AlignLeft);

    map = new ParameterMap;
    // The map is loaded and the box is set before setExpParameters(), which hands the map to the
    // proxy and reads the box for the filter mode. The box is connected afterwards, so setting it
    // here does not trigger slot_showAll().
    map->load();
    checkBox->setEnabled(true);
    checkBox->setChecked(showAll);
    setExpParameters(newHolder);
    connect(checkBox, &QCheckBox::toggled, this, &ExpParametersView::slot_showAll);
    // Queued, so the selection is restored from the event loop, after the function that emitted
    // the signal has finished changing models or filter.
    connect(this, &ExpParametersView::currentParameterChanged, this, &ExpParametersView::onCurrentParameterChanged,
            Qt::QueuedConnection);
}

ExpParametersView::~ExpParametersView()
{
    // The table view, the first child, goes first, storing its layout while its model still lives.
    delete map;
    delete holder;
}

// Names identify the parameter across a rebuild, where an index or row number would not. Both
// columns can be read although the table hides them; without a current row both names are empty.
QPair<QString, QString> ExpParametersView::currentParameter() const
{
    const QModelIndex current = tableView->currentIndex();
    if (!current.isValid() || tableView->model() == nullptr) {
        return {};
    }
    return {current.siblingAtColumn(ExpParametersTableModel::Id_InstanceName).data().toString(),
            current.siblingAtColumn(ExpParametersTableModel::Id_ParameterName).data().toString()};
}

// Works from the view back to the source: the view lets go of the proxy, then the proxy goes
// before the table model it reads from. The pointers are cleared because other methods test them.
void ExpParametersView::releaseModels()
{
    tableView->setModel(nullptr);
    delete proxyModel;
    proxyModel = nullptr;
    delete tableModel;
    tableModel = nullptr;
}

void ExpParametersView::setExpParameters(QObject* newHolder)
{
    // Selection and header layout have to be read first, since releasing the models takes the
    // columns and the current index away.
    const QPair<QString, QString> current = currentParameter();
    QByteArray headerState;
    if (tableView->horizontalHeader()->count() > 0) {
        headerState = tableView->horizontalHeader()->saveState();
    }
    // A different holder replaces and deletes the old one. Setting the same holder again must not
    // delete it, so just the models are rebuilt.
    if (holder != nullptr && newHolder != holder) {
        resetExpParameters();
    } else {
        releaseModels();
    }
    holder = qobject_cast<ExpParametersObject*>(newHolder);
    if (holder != nullptr) {
        // A holder without element parameters is deleted at once, even if it has axis parameters,
        // and no signal is sent. Callers must not use their pointer afterwards.
        if (holder->getExpElParameters() == nullptr) {
            resetExpParameters();
            return;
        }
        tableModel = new ExpParametersTableModel(holder->getExpElParameters(), holder->getExpStructure(),
                                                 holder->getAxisParameters(), this);
        proxyModel = new ExpParametersProxyModel(map, this);
        proxyModel->setSourceModel(tableModel);
        proxyModel->setRegionIndex(holder->getRegionIndex());
        tableView->setModel(proxyModel);
        proxyModel->setMappedOnly(!checkBox->isChecked());
        tableView->sortByColumn(ExpParametersTableModel::Id_Sequence, Qt::AscendingOrder);
    }
    if (headerState.isEmpty()) {
        // A layout the table took from the settings stays as the user left it.
        if (!tableView->takeRestoredLayout()) {
            tableView->resizeColumnsToContents();
        }
    } else {
        // The table had columns before, so the user's widths and order carry over to the new
        // parameters.
        tableView->horizontalHeader()->restoreState(headerState);
    }
    emit currentParameterChanged(current.first, current.second);
}

QObject* ExpParametersView::getExpParameters() const
{
    return holder;
}

// The models keep pointers obtained from the holder, so they are released before it is deleted.
void ExpParametersView::resetExpParameters()
{
    tableView->reset();
    releaseModels();
    delete holder;
    holder = nullptr;
}

void ExpParametersView::slot_showAll(bool bShowAll)
{
    // Read before the filter changes, because filtering can remove the current row.
    const QPair<QString, QString> current = currentParameter();
    if (proxyModel != nullptr) {
        proxyModel->setMappedOnly(!bShowAll);
        tableView->sortByColumn(ExpParametersTableModel::Id_Sequence, Qt::AscendingOrder);
    }
    emit currentParameterChanged(current.first, current.second);
}

void ExpParametersView::onCurrentParameterChanged(const QString& rInstName, const QString& rParameterName)
{
    // Empty names mean that nothing was selected before the change.
    if (rInstName.isEmpty() || rParameterName.isEmpty()) {
        return;
    }
    // The index has to come from the model the view is showing, as the selection model works on
    // that one.
    QModelIndex index;
    if (proxyModel != nullptr && tableView->model() == proxyModel) {
        index = proxyModel->indexFor(rInstName, rParameterName);
    } else if (tableModel != nullptr && tableView->model() == tableModel) {
        index = tableModel->indexFor(rInstName, rParameterName);
    }
    if (index.isValid()) {
        tableView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        tableView->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        tableView->scrollTo(index);
    }
}

}  // namespace Main
