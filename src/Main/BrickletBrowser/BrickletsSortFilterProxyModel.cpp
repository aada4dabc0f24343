/*
 * Decides which bricklet rows the views see and in what order. A delivered filter is compared with
 * a private copy of the last applied conditions; if they differ, the copy is renewed and the proxy
 * invalidated, after which filterAcceptsRow tests source rows against the delivered filter itself.
 * Sorting comes through lessThanInColumn, which treats fill levels and missing values specially
 * and leaves the rest to the base class. Row changes and layout changes both end in a new row
 * count signal.
 */
#include "Main/BrickletBrowser/BrickletsSortFilterProxyModel.h"

#include "Main/BrickletBrowser/BrickletsTableModel.h"
#include "Main/Filters/FilterDescriptorMetaType.h"
#include "Main/ResultBrowser/ViewState.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include <utility>

namespace Main {

namespace {

// The role carries the descriptor's address as a number. An invalid index or missing value
// converts to 0 and so gives null, which callers must check.
const Store::BrickletDescriptor* brickletOf(const QModelIndex& index)
{
    return reinterpret_cast<const Store::BrickletDescriptor*>(
        static_cast<quintptr>(index.data(BrickletDescriptorRole).toULongLong()));
}

// Maximum count, then count; a bricklet without chunk counts as unknown on both.
std::pair<int, int> fillLevelOf(const QModelIndex& index)
{
    // Pairs compare by their first part, then by the second: (1000, 10) comes before (1000, 500),
    // and both before (2000, 1).
    const Store::BrickletDescriptor* bricklet = brickletOf(index);
    const Store::DSPFInChunkBricklet* chunk = bricklet != nullptr ? bricklet->getChunkBricklet() : nullptr;
    return chunk != nullptr ? std::make_pair(chunk->getMaxNumberOfData(), chunk->getNumberOfData())
                            : std::make_pair(-1, -1);
}

}  // namespace

BrickletsSortFilterProxyModel::BrickletsSortFilterProxyModel(QObject* parent) : MultiSortFilterProxyModel(parent)
{
    // The name is part of the settings key, so it must be set before readSettings.
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("BrickletsSortFilterProxyModel"));
    }
    // The filter panel's changes arrive through a queued connection.
    qRegisterMetaType<const Store::FilterDescriptor*>("const Store::FilterDescriptor*");
    setDynamicSortFilter(true);
    readSettings();
    connect(this, &QAbstractItemModel::rowsInserted, this, &BrickletsSortFilterProxyModel::changeRowCount,
            Qt::DirectConnection);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &BrickletsSortFilterProxyModel::changeRowCount,
            Qt::DirectConnection);
    // invalidate reports a new filter as a layout change, so this connection is what announces the
    // count after filtering. A plain re-sort announces the same count again.
    connect(this, &QAbstractItemModel::layoutChanged, this, &BrickletsSortFilterProxyModel::changeRowCount,
            Qt::DirectConnection);
    emit rowCountChanged(rowCount());
}

BrickletsSortFilterProxyModel::~BrickletsSortFilterProxyModel()
{
    writeSettings();
}

bool BrickletsSortFilterProxyModel::readSettings()
{
    return restoreState(ViewState::read(objectName() + QStringLiteral("/State")));
}

// The result tells whether there was a state to write, not whether the store accepted it.
bool BrickletsSortFilterProxyModel::writeSettings()
{
    const QByteArray state = saveState();
    ViewState::write(objectName() + QStringLiteral("/State"), state);
    return !state.isEmpty();
}

void BrickletsSortFilterProxyModel::setSourceModel(QAbstractItemModel* model)
{
    // Set before the base call, whose model reset can already make views ask for rows. For another
    // kind of model it is null, and rows are then read through the descriptor role.
    table = qobject_cast<const BrickletsTableModel*>(model);
    MultiSortFilterProxyModel::setSourceModel(model);
}

// A null filter and one without active entries both count as no filter. The selection is compared
// in addition to the conditions, so a change in it alone also filters anew.
bool BrickletsSortFilterProxyModel::isFilterApplied(const Store::FilterDescriptor* filter) const
{
    const bool active = filter != nullptr && filter->hasActiveEntries();
    if (!active || appliedFilter == nullptr) {
        return !active && appliedFilter == nullptr;
    }
    return *appliedFilter == *filter && appliedFilter->_selection == filter->_selection;
}

void BrickletsSortFilterProxyModel::onFilterChanged(const Store::FilterDescriptor* filter)
{
    // Stored even when the conditions are unchanged, because the same conditions may come in
    // another object. The filter is not copied here and must stay alive while it is set, as later
    // rows are tested against it.
    filterDescriptor = filter;
    if (isFilterApplied(filter)) {
        return;
    }
    // A copy is needed because the delivered object can be edited in place; comparing it with
    // itself would never show a change.
    appliedFilter =
        filter != nullptr && filter->hasActiveEntries() ? std::make_unique<Store::FilterDescriptor>(*filter) : nullptr;
    // One layout change for the views, not a removal or insertion per run of rows: a channel
    // condition over interleaved channels makes tens of thousands of runs, and the table's header
    // took seconds for them.
    invalidate();
}

void BrickletsSortFilterProxyModel::changeRowCount()
{
    emit rowCountChanged(rowCount());
}

QModelIndex BrickletsSortFilterProxyModel::indexFor(const Store::BrickletDescriptor* bricklet) const
{
    const auto* model = qobject_cast<const BrickletsTableModel*>(sourceModel());
    if (model == nullptr) {
        return QModelIndex();
    }
    // An invalid source index, for a bricklet the table does not have, maps to an invalid one
    // here.
    return mapFromSource(model->indexFor(bricklet));
}

bool BrickletsSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (filterDescriptor == nullptr || !filterDescriptor->hasActiveEntries()) {
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    }
    // The direct lookup works on top-level rows of the bricklet table; everything else goes
    // through the role. A row without a bricklet is let through, since there is nothing to test.
    const Store::BrickletDescriptor* bricklet = table != nullptr && !sourceParent.isValid()
        ? table->getBricklet(sourceRow)
        : brickletOf(sourceModel()->index(sourceRow, 0, sourceParent));
    return bricklet == nullptr || bricklet->matches(*filterDescriptor);
}

bool BrickletsSortFilterProxyModel::lessThanInColumn(const QModelIndex& sourceLeft,
                                                     const QModelIndex& sourceRight) const
{
    // Handled before the check for missing values, as the comparison uses the chunk's counts and
    // not the sort role.
    if (sourceLeft.column() == BrickletsTableModel::Id_FillLevel) {
        return fillLevelOf(sourceLeft) < fillLevelOf(sourceRight);
    }
    // A missing value comes before any other (the base proxy would put it last).
    const bool leftMissing = !sourceLeft.data(sortRole()).isValid();
    const bool rightMissing = !sourceRight.data(sortRole()).isValid();
    if (leftMissing || rightMissing) {
        // Missing against 5 is less, 5 against missing is not. Two missing values are equal, so
        // neither is less; sorting needs that for a consistent order.
        return leftMissing && !rightMissing;
    }
    return MultiSortFilterProxyModel::lessThanInColumn(sourceLeft, sourceRight);
}

}  // namespace Main
