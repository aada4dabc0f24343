#ifndef MAIN_VIEWS_SORTKEY_H
#define MAIN_VIEWS_SORTKEY_H

#include <QList>
#include <QMetaType>
#include <Qt>

// One key of a multi-column sort: a logical column of the source model (-1: no key) and its order
// (0 ascending, 1 descending).
struct SortKey {
    int column = -1;
    int order = Qt::AscendingOrder;

    SortKey() = default;
    SortKey(int keyColumn, int keyOrder) : column(keyColumn), order(keyOrder) {}

    bool operator==(const SortKey& other) const { return column == other.column && order == other.order; }
    bool operator!=(const SortKey& other) const { return !(*this == other); }
};

// Position 0 is the primary key.
using SortKeyList = QList<SortKey>;

Q_DECLARE_METATYPE(SortKey)
Q_DECLARE_METATYPE(SortKeyList)

#endif
