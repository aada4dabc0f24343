#ifndef MAIN_VIEWS_MULTISORTFILTERPROXYMODEL_H
#define MAIN_VIEWS_MULTISORTFILTERPROXYMODEL_H

#include "Main/Views/SortKey.h"

#include <QByteArray>
#include <QSortFilterProxyModel>

namespace Main {

// Header-data role by which a source model marks a horizontal section that may not become a key.
constexpr int NotSortableRole = Qt::UserRole + 3;

// A sort/filter proxy sorted by up to four keys, the first the most significant. Every key column
// shows a numbered direction icon in the horizontal header; the key list is kept in the settings
// under the object name and "/State".
//
// Rows are compared key by key (lessThan), so that the order stays lexicographic also while the
// proxy sorts dynamically: inserted rows and changed key cells find their places by all keys. Rows
// equal on every key keep their relative order; inserted ones follow those there before them, in
// the order of the source, whether they come one by one or many at once. A subclass compares the cells of one column in
// lessThanInColumn.
class MultiSortFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    static constexpr qint32 StateMarker = 178;
    static constexpr qint32 StateVersion = 1;
    static constexpr int MaximumKeys = 4;

    explicit MultiSortFilterProxyModel(QObject* parent = nullptr);
    ~MultiSortFilterProxyModel() override;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Ignores its arguments: applies the whole key list again.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void setSourceModel(QAbstractItemModel* model) override;

    virtual QByteArray saveState() const;
    // Refuses (false, keys unchanged) an empty record, another marker or version, a count above
    // four or below zero, an order other than 0 and 1, a column below -1 and a record that ends
    // early.
    virtual bool restoreState(const QByteArray& state);
    // Equal list: nothing. Otherwise stores and sorts it, emits sortOrderChanged and repaints the
    // header's icons.
    virtual void setSortKeyList(const SortKeyList& sortList);

    SortKeyList sortKeyList() const { return keys; }
    // The position of the key on the column, -1 when the column is no key.
    int indexOfSortColumn(int column) const;

    bool restoreStateFromSettings();
    bool saveStateToSettings();

signals:
    void sortOrderChanged(const SortKeyList& sortList);

public slots:
    void sortBy(const SortKeyList& sortList);

protected:
    bool lessThan(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const final;
    // Whether the left cell sorts before the right one; both are in the same column of the source.
    virtual bool lessThanInColumn(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const;

private:
    void applySort();
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

    // Among rows equal on every key, whether the left one goes first while the source inserts rows.
    bool insertedTieBefore(int leftRow, int rightRow) const;

    SortKeyList keys;
    QMetaObject::Connection sourceDataChangedConnection;
    QMetaObject::Connection sourceRowsAboutToBeInsertedConnection;
    QMetaObject::Connection sourceRowsInsertedConnection;
    // The top-level rows the source is inserting; -1 at other times.
    int insertedFirst = -1;
    int insertedLast = -1;
};

}  // namespace Main

#endif
