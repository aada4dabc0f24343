#ifndef MAIN_BRICKLETBROWSER_BRICKLETSSORTFILTERPROXYMODEL_H
#define MAIN_BRICKLETBROWSER_BRICKLETSSORTFILTERPROXYMODEL_H

#include "Main/Views/MultiSortFilterProxyModel.h"

#include <memory>

namespace Store {
class BrickletDescriptor;
class FilterDescriptor;
}  // namespace Store

namespace Main {

class BrickletsTableModel;

// The bricklet table model as the views show it: the rows the filter panel's current filter lets
// through, sorted by several keys, the keys kept from one run to the next. Fill levels sort by their
// maximum count, then by their count; a missing value sorts before any other. GUI thread only.
class BrickletsSortFilterProxyModel : public MultiSortFilterProxyModel {
    Q_OBJECT

public:
    explicit BrickletsSortFilterProxyModel(QObject* parent = nullptr);
    ~BrickletsSortFilterProxyModel() override;

    // Column 0 of the bricklet's row; invalid when it has none or the filter hides it.
    QModelIndex indexFor(const Store::BrickletDescriptor* bricklet) const;
    const Store::FilterDescriptor* getFilterDescriptor() const { return filterDescriptor; }

    bool readSettings();
    bool writeSettings();

    void setSourceModel(QAbstractItemModel* model) override;

public slots:
    // The filter belongs to the filter panel; null shows every row.
    void onFilterChanged(const Store::FilterDescriptor* filter);
    void changeRowCount();

signals:
    void rowCountChanged(int cnt);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThanInColumn(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const override;

private:
    bool isFilterApplied(const Store::FilterDescriptor* filter) const;

    const Store::FilterDescriptor* filterDescriptor = nullptr;
    // The conditions of the last re-filter, null for none. The panel delivers every choice twice and
    // edits its filter in place: a delivery of the conditions in force keeps the rows as they are
    // (the proxy follows row changes on its own), one of other conditions filters anew.
    std::unique_ptr<Store::FilterDescriptor> appliedFilter;
    // The source when it is the bricklet table: its rows are read without a variant each.
    const BrickletsTableModel* table = nullptr;
};

}  // namespace Main

#endif
