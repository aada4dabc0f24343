/*
 * Puts sorting and filtering between the result-set table and its view. The sort state is read
 * from the settings in the constructor and written back in the destructor, both under a key built
 * from the object name. Filtering gets the result set's address from the source model through
 * ItemPointerRole and lets the set match itself against the current filter.
 */
#include "Main/ResultBrowser/ExpResultsSortFilterProxyModel.h"

#include "Main/ResultBrowser/ExpResultsTableModel.h"
#include "Main/ResultBrowser/ItemRoles.h"
#include "Main/ResultBrowser/ViewState.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <QDataStream>
#include <QIODevice>

namespace Main {

ExpResultsSortFilterProxyModel::ExpResultsSortFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // The name must be set before restoreStateFromSettings, because settingsKey is built from it.
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("ExpResultsSortFilterProxyModel"));
    }
    setDynamicSortFilter(true);
    restoreStateFromSettings();
    connect(this, &QAbstractItemModel::rowsInserted, this, &ExpResultsSortFilterProxyModel::changeRowCount,
            Qt::DirectConnection);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ExpResultsSortFilterProxyModel::changeRowCount,
            Qt::DirectConnection);
    emit rowCountChanged(rowCount());
}

ExpResultsSortFilterProxyModel::~ExpResultsSortFilterProxyModel()
{
    saveStateToSettings();
}

QString ExpResultsSortFilterProxyModel::settingsKey() const
{
    return objectName() + QStringLiteral("/State");
}

QByteArray ExpResultsSortFilterProxyModel::saveState() const
{
    QByteArray state = ViewState::writeRecordStart(stateMarker, stateVersion);
    // Append continues behind the record start; the fields must keep the order and the 16-bit
    // width that restoreState reads.
    QDataStream out(&state, QIODevice::Append);
    ViewState::prepare(out);
    out << static_cast<qint16>(sortColumn()) << static_cast<qint16>(sortOrder());
    return state;
}

bool ExpResultsSortFilterProxyModel::restoreState(const QByteArray& state)
{
    QDataStream in(state);
    if (!ViewState::readRecordStart(in, stateMarker, stateVersion)) {
        return false;
    }
    // Column -1 is accepted below, since it is Qt's value for an unsorted proxy and brings back
    // the source order.
    qint16 column = 0;
    qint16 order = 0;
    in >> column >> order;
    // A cut record or one that no proxy writes leaves the sort alone.
    if (in.status() != QDataStream::Ok || column < -1 || (order != Qt::AscendingOrder && order != Qt::DescendingOrder)) {
        return false;
    }
    sort(column, static_cast<Qt::SortOrder>(order));
    return true;
}

void ExpResultsSortFilterProxyModel::restoreStateFromSettings()
{
    restoreState(ViewState::read(settingsKey()));
}

void ExpResultsSortFilterProxyModel::saveStateToSettings() const
{
    ViewState::write(settingsKey(), saveState());
}

QModelIndex ExpResultsSortFilterProxyModel::indexFor(const Store::ExpResult* expResult) const
{
    const auto* model = qobject_cast<const ExpResultsTableModel*>(sourceModel());
    return model != nullptr ? mapFromSource(model->indexFor(expResult)) : QModelIndex();
}

void ExpResultsSortFilterProxyModel::onFilterChanged(const Store::FilterDescriptor* pFilterDsc)
{
    // The rows are filtered again even when the pointer is the same, as the entries behind it may
    // have changed.
    m_filter = pFilterDsc;
    invalidateFilter();
}

void ExpResultsSortFilterProxyModel::changeRowCount()
{
    emit rowCountChanged(rowCount());
}

bool ExpResultsSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // Without active entries the base class decides, by its own filter pattern.
    if (m_filter == nullptr || !m_filter->hasActiveEntries()) {
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    }
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const auto address = static_cast<quintptr>(index.data(ItemPointerRole).toULongLong());
    // A source that supplies no address yields 0, and its row stays visible instead of being
    // dereferenced.
    if (address == 0) {
        return true;
    }
    return reinterpret_cast<const Store::ExpResult*>(address)->matches(*m_filter);
}

bool ExpResultsSortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return QSortFilterProxyModel::lessThan(left, right);
}

}  // namespace Main
