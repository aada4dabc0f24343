#ifndef MAIN_BRICKLETBROWSER_BRICKLETSSORTFILTERPROXYMODEL_H
#define MAIN_BRICKLETBROWSER_BRICKLETSSORTFILTERPROXYMODEL_H

#include "Main/Views/MultiSortFilterProxyModel.h"

namespace Store {
class BrickletDescriptor;
class FilterDescriptor;
}  // namespace Store

namespace Main {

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
    const Store::FilterDescriptor* filterDescriptor = nullptr;
};

}  // namespace Main

#endif
