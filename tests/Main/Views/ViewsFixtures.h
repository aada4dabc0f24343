#ifndef TESTS_MAIN_VIEWS_VIEWSFIXTURES_H
#define TESTS_MAIN_VIEWS_VIEWSFIXTURES_H

#include "Main/Views/MultiSortFilterProxyModel.h"

#include <QAbstractItemModel>
#include <QStandardItemModel>

#include <string>
#include <vector>

namespace ViewsTest {

// A table of small integers (many ties) with header texts; column 0 holds a row's identity, so that
// the tests can follow rows through the proxies.
inline void fillTable(QStandardItemModel& model, const std::vector<std::vector<int>>& rows,
                      const QStringList& headers)
{
    model.clear();
    model.setColumnCount(headers.size());
    model.setHorizontalHeaderLabels(headers);
    for (const auto& values : rows) {
        QList<QStandardItem*> items;
        for (int value : values) {
            auto* item = new QStandardItem();
            item->setData(value, Qt::DisplayRole);
            items.append(item);
        }
        model.appendRow(items);
    }
}

// The values of one column in the proxy's row order.
inline std::vector<int> columnInOrder(const QAbstractItemModel& model, int column)
{
    std::vector<int> values;
    for (int row = 0; row < model.rowCount(); ++row) {
        values.push_back(model.index(row, column).data().toInt());
    }
    return values;
}

inline std::string keysText(const SortKeyList& keys)
{
    std::string text = "[";
    for (const SortKey& key : keys) {
        text += "(" + std::to_string(key.column) + "," + std::to_string(key.order) + ")";
    }
    return text + "]";
}

}  // namespace ViewsTest

#endif
