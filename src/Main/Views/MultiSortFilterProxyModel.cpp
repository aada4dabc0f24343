#include "Main/Views/MultiSortFilterProxyModel.h"

#include "Main/Application/Application.h"

#include <QDataStream>
#include <QIODevice>
#include <QIcon>

#include <array>

namespace Main {

namespace {

// Entry 2p + o: key position p (0 to 3), order o. Loaded at the first request, kept for the
// program's life; GUI thread only.
const QIcon& sortIndicatorIcon(int position, int order)
{
    static const std::array<QIcon, 2 * MultiSortFilterProxyModel::MaximumKeys> icons = [] {
        std::array<QIcon, 2 * MultiSortFilterProxyModel::MaximumKeys> loaded;
        for (int p = 0; p < MultiSortFilterProxyModel::MaximumKeys; ++p) {
            loaded[2 * p] = QIcon(QStringLiteral(":/Images/SortIndicator_Asc_%1.png").arg(p + 1));
            loaded[2 * p + 1] = QIcon(QStringLiteral(":/Images/SortIndicator_Dsc_%1.png").arg(p + 1));
        }
        return loaded;
    }();
    return icons[2 * position + (order == Qt::DescendingOrder ? 1 : 0)];
}

QString sortStateKey(const QObject& object)
{
    return object.objectName() + QStringLiteral("/State");
}

}  // namespace

MultiSortFilterProxyModel::MultiSortFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    qRegisterMetaType<SortKeyList>("SortKeyList");
    restoreStateFromSettings();
}

MultiSortFilterProxyModel::~MultiSortFilterProxyModel()
{
    saveStateToSettings();
}

int MultiSortFilterProxyModel::indexOfSortColumn(int column) const
{
    for (int i = 0; i < keys.size(); ++i) {
        if (keys.at(i).column == column) {
            return i;
        }
    }
    return -1;
}

QVariant MultiSortFilterProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DecorationRole && orientation == Qt::Horizontal) {
        const int position = indexOfSortColumn(section);
        if (position < 0 || position >= MaximumKeys) {
            return QVariant();
        }
        return sortIndicatorIcon(position, keys.at(position).order);
    }
    if (sourceModel() == nullptr) {
        return QVariant();
    }
    return sourceModel()->headerData(section, orientation, role);
}

void MultiSortFilterProxyModel::sort(int, Qt::SortOrder)
{
    applySort();
}

void MultiSortFilterProxyModel::applySort()
{
    const SortKey primary = keys.isEmpty() ? SortKey() : keys.first();
    const auto order = static_cast<Qt::SortOrder>(primary.order);
    // The comparison runs over all keys, so one stable sort by the primary column orders by every
    // key. While it sorts dynamically the base proxy skips a sort by its present column and order,
    // although the keys after the first may have changed: it is made to sort all the same.
    if (dynamicSortFilter() && sortColumn() == primary.column && sortOrder() == order) {
        setDynamicSortFilter(false);
        QSortFilterProxyModel::sort(primary.column, order);
        setDynamicSortFilter(true);
    } else {
        QSortFilterProxyModel::sort(primary.column, order);
    }
}

bool MultiSortFilterProxyModel::lessThan(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const
{
    if (keys.isEmpty() || keys.first().column != sourceLeft.column()) {
        if (lessThanInColumn(sourceLeft, sourceRight)) {
            return true;
        }
        return insertedFirst >= 0 && !lessThanInColumn(sourceRight, sourceLeft) &&
            insertedTieBefore(sourceLeft.row(), sourceRight.row());
    }
    // The base proxy turns the comparison round for a descending primary key: a key whose order
    // differs from the primary's compares the other way round.
    const int primaryOrder = keys.first().order;
    const int columns = sourceModel()->columnCount(sourceLeft.parent());
    for (const SortKey& key : keys) {
        if (key.column < 0 || key.column >= columns) {
            continue;
        }
        const QModelIndex left = sourceLeft.sibling(sourceLeft.row(), key.column);
        const QModelIndex right = sourceRight.sibling(sourceRight.row(), key.column);
        const bool sameOrder = key.order == primaryOrder;
        if (lessThanInColumn(left, right)) {
            return sameOrder;
        }
        if (lessThanInColumn(right, left)) {
            return !sameOrder;
        }
    }
    return insertedFirst >= 0 && insertedTieBefore(sourceLeft.row(), sourceRight.row());
}

bool MultiSortFilterProxyModel::insertedTieBefore(int leftRow, int rightRow) const
{
    // Rows inserted one by one each go after the rows equal to it; inserted at once they are sorted
    // among themselves (stably) and merged in. Among equal rows an inserted one goes after those
    // that were there, and inserted ones keep their source order, so that both ways give one order.
    // The base proxy turns the comparison round for a descending sort.
    const int first = sortOrder() == Qt::AscendingOrder ? leftRow : rightRow;
    const int second = sortOrder() == Qt::AscendingOrder ? rightRow : leftRow;
    const bool firstInserted = first >= insertedFirst && first <= insertedLast;
    const bool secondInserted = second >= insertedFirst && second <= insertedLast;
    if (firstInserted && secondInserted) {
        return first < second;
    }
    return !firstInserted && secondInserted;
}

bool MultiSortFilterProxyModel::lessThanInColumn(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const
{
    return QSortFilterProxyModel::lessThan(sourceLeft, sourceRight);
}

void MultiSortFilterProxyModel::setSourceModel(QAbstractItemModel* model)
{
    disconnect(sourceDataChangedConnection);
    disconnect(sourceRowsAboutToBeInsertedConnection);
    disconnect(sourceRowsInsertedConnection);
    insertedFirst = insertedLast = -1;
    QSortFilterProxyModel::setSourceModel(model);
    if (model != nullptr) {
        // The rows the source inserts, while the base proxy places them (its handler runs before
        // the one that forgets them).
        sourceRowsAboutToBeInsertedConnection = connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                                                        [this](const QModelIndex& parent, int first, int last) {
                                                            if (!parent.isValid()) {
                                                                insertedFirst = first;
                                                                insertedLast = last;
                                                            }
                                                        });
        sourceRowsInsertedConnection =
            connect(model, &QAbstractItemModel::rowsInserted, this, [this] { insertedFirst = insertedLast = -1; });
        // Connected after the base proxy's own handler, which places changed rows by the primary
        // column only when that column changed.
        sourceDataChangedConnection =
            connect(model, &QAbstractItemModel::dataChanged, this, &MultiSortFilterProxyModel::onSourceDataChanged);
    }
}

void MultiSortFilterProxyModel::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (!dynamicSortFilter() || keys.isEmpty() || topLeft.parent().isValid()) {
        return;
    }
    const auto changed = [&](int column) { return column >= topLeft.column() && column <= bottomRight.column(); };
    if (changed(keys.first().column)) {
        return;
    }
    for (int i = 1; i < keys.size(); ++i) {
        if (keys.at(i).column >= 0 && changed(keys.at(i).column)) {
            applySort();
            return;
        }
    }
}

void MultiSortFilterProxyModel::sortBy(const SortKeyList& sortList)
{
    setSortKeyList(sortList);
}

void MultiSortFilterProxyModel::setSortKeyList(const SortKeyList& sortList)
{
    if (sortList == keys) {
        return;
    }
    keys = sortList;
    applySort();
    emit sortOrderChanged(keys);
    const int columns = columnCount();
    if (columns > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
    }
}

QByteArray MultiSortFilterProxyModel::saveState() const
{
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_15);
    stream << StateMarker << StateVersion << static_cast<qint16>(keys.size());
    for (const SortKey& key : keys) {
        stream << static_cast<qint16>(key.column) << static_cast<qint16>(key.order);
    }
    return state;
}

bool MultiSortFilterProxyModel::restoreState(const QByteArray& state)
{
    if (state.isEmpty()) {
        return false;
    }
    QDataStream stream(state);
    stream.setVersion(QDataStream::Qt_5_15);
    qint32 marker = 0;
    qint32 version = 0;
    qint16 count = 0;
    stream >> marker >> version >> count;
    if (stream.status() != QDataStream::Ok || marker != StateMarker || version != StateVersion || count < 0 ||
        count > MaximumKeys) {
        return false;
    }
    SortKeyList restored;
    for (int i = 0; i < count; ++i) {
        qint16 column = 0;
        qint16 order = 0;
        stream >> column >> order;
        if (stream.status() != QDataStream::Ok || column < -1 ||
            (order != Qt::AscendingOrder && order != Qt::DescendingOrder)) {
            return false;
        }
        restored.append(SortKey(column, order));
    }
    sortBy(restored);
    return true;
}

bool MultiSortFilterProxyModel::restoreStateFromSettings()
{
    const Application* application = Application::instance();
    if (application == nullptr) {
        return false;
    }
    return restoreState(application->getSettingsValue(sortStateKey(*this), QByteArray()).toByteArray());
}

bool MultiSortFilterProxyModel::saveStateToSettings()
{
    Application* application = Application::instance();
    if (application == nullptr) {
        return false;
    }
    const QByteArray state = saveState();
    application->setSettingsValue(sortStateKey(*this), state);
    return !state.isEmpty();
}

}  // namespace Main
