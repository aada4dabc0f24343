#ifndef MAIN_VIEWS_SORTPANEL_H
#define MAIN_VIEWS_SORTPANEL_H

#include "Main/Views/SortKey.h"

#include <QWidget>

#include <array>

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace Main {

class MultiSortFilterProxyModel;

// Edits the keys of a MultiSortFilterProxyModel in four rows, one per key position: a combo box
// naming the column ("(none)" for no key) and the direction. A row follows only a row that names a
// column. With autoApply every edit goes to the model at once.
class SortPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int Rows = 4;

    explicit SortPanel(QWidget* parent = nullptr);

    void setModel(MultiSortFilterProxyModel* model, bool apply);
    void setSortKeys(const SortKeyList& keys);
    // Always four keys once collected from the rows; rows at "(none)" or without a selection give
    // column -1.
    SortKeyList sortKeys() const { return keyList; }

    QComboBox* getComboBox(int row) const { return rows.at(row).combo; }
    QRadioButton* getAscendingButton(int row) const { return rows.at(row).ascending; }
    QRadioButton* getDescendingButton(int row) const { return rows.at(row).descending; }

signals:
    void sig_applySort(const SortKeyList& sortKeyList);

public slots:
    void updateSortOrder(const SortKeyList& sortKeyList);

private slots:
    void slot_cmbSort0_currentIndexChanged(int idx);
    void slot_cmbSort1_currentIndexChanged(int idx);
    void slot_cmbSort2_currentIndexChanged(int idx);
    void slot_cmbSort3_currentIndexChanged(int idx);
    void slot_rbAscending0_toggled(bool checked);
    void slot_rbAscending1_toggled(bool checked);
    void slot_rbAscending2_toggled(bool checked);
    void slot_rbAscending3_toggled(bool checked);

private:
    struct Row {
        QGroupBox* group = nullptr;
        QComboBox* combo = nullptr;
        QRadioButton* ascending = nullptr;
        QRadioButton* descending = nullptr;
    };

    void resetRows();
    void clearComboBoxes();
    void followRow(int row);
    void collectSortKeys();

    std::array<Row, Rows> rows;
    SortKeyList keyList;
    bool autoApply = false;
    MultiSortFilterProxyModel* model = nullptr;
};

}  // namespace Main

#endif
