#ifndef MAIN_VIEWS_SORTDIALOG_H
#define MAIN_VIEWS_SORTDIALOG_H

#include "Main/Views/SortKey.h"

#include <QDialog>

namespace Main {

class MultiSortFilterProxyModel;
class SortPanel;

// The modal dialog "Sort Order": one sort panel and OK/Cancel. The panel's edits reach the model
// only through the caller of getSortKeys.
class SortDialog : public QDialog {
    Q_OBJECT

public:
    explicit SortDialog(QWidget* parent = nullptr);

    void setModel(MultiSortFilterProxyModel* model, const SortKeyList& keys);
    SortPanel* getSortPanel() const { return panel; }

    // The keys chosen in a dialog run modally; empty when it was cancelled or accepted unchanged.
    static SortKeyList getSortKeys(MultiSortFilterProxyModel* model, const SortKeyList& keys);

public slots:
    void accept() override;

private:
    SortPanel* panel = nullptr;
};

}  // namespace Main

#endif
