/*
 * Shows a column choice and a direction for each sort key and keeps a key list in step with them.
 * User changes reach the slots and end in collectSortKeys, which rebuilds the list and, with
 * autoApply set, emits it for the model; a combo change above the last row first goes through
 * followRow, which enables or clears the row below. Keys from the model come in through
 * updateSortOrder and setSortKeys. Meanwhile the panel's own signals are blocked: the child
 * widgets still call the slots, but collectSortKeys returns at once.
 */
#include "Main/Views/SortPanel.h"

#include "Main/Application/MainLog.h"
#include "Main/Views/MultiSortFilterProxyModel.h"

#include "Base/Logging/LogManager.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Main {

SortPanel::SortPanel(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("SortPanel"));
    }
    setWindowTitle(tr("Sort"));
    auto* vLayout = new QVBoxLayout(this);
    vLayout->setObjectName(QStringLiteral("vLayout"));
    vLayout->setSpacing(0);
    vLayout->setContentsMargins(6, 6, 6, 6);
    QWidget* previous = nullptr;
    for (int i = 0; i < Rows; ++i) {
        Row& row = rows.at(i);
        const QString number = QString::number(i);
        row.group = new QGroupBox(i == 0 ? tr("Sort by") : tr("Then by"), this);
        row.group->setObjectName(QStringLiteral("gbSort") + number);
        vLayout->addWidget(row.group);
        auto* hLayout = new QHBoxLayout(row.group);
        hLayout->setObjectName(QStringLiteral("hLayoutSort") + number);
        hLayout->setSpacing(4);
        hLayout->setContentsMargins(4, 0, 4, 4);
        row.combo = new QComboBox(row.group);
        row.combo->setObjectName(QStringLiteral("cmbSort") + number);
        row.combo->setInsertPolicy(QComboBox::InsertAlphabetically);
        hLayout->addWidget(row.combo);
        auto* vLayoutOrder = new QVBoxLayout();
        vLayoutOrder->setObjectName(QStringLiteral("vLayoutOrder") + number);
        vLayoutOrder->setSpacing(0);
        hLayout->addLayout(vLayoutOrder);
        // The group box as parent matters: radio buttons exclude each other among siblings, so
        // each row gets a pair of its own.
        row.ascending = new QRadioButton(tr("Ascending"), row.group);
        row.ascending->setObjectName(QStringLiteral("rbAscending") + number);
        vLayoutOrder->addWidget(row.ascending);
        row.descending = new QRadioButton(tr("Descending"), row.group);
        row.descending->setObjectName(QStringLiteral("rbDescending") + number);
        vLayoutOrder->addWidget(row.descending);
        for (QWidget* widget : {static_cast<QWidget*>(row.combo), static_cast<QWidget*>(row.ascending),
                                static_cast<QWidget*>(row.descending)}) {
            if (previous != nullptr) {
                setTabOrder(previous, widget);
            }
            previous = widget;
        }
    }
    // Runs before the connections below, so filling the rows calls no slot.
    resetRows();
    const auto comboChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(rows[0].combo, comboChanged, this, &SortPanel::slot_cmbSort0_currentIndexChanged);
    connect(rows[1].combo, comboChanged, this, &SortPanel::slot_cmbSort1_currentIndexChanged);
    connect(rows[2].combo, comboChanged, this, &SortPanel::slot_cmbSort2_currentIndexChanged);
    connect(rows[3].combo, comboChanged, this, &SortPanel::slot_cmbSort3_currentIndexChanged);
    // Watching the ascending button is enough: choosing descending unchecks it, which toggles it
    // too.
    connect(rows[0].ascending, &QRadioButton::toggled, this, &SortPanel::slot_rbAscending0_toggled);
    connect(rows[1].ascending, &QRadioButton::toggled, this, &SortPanel::slot_rbAscending1_toggled);
    connect(rows[2].ascending, &QRadioButton::toggled, this, &SortPanel::slot_rbAscending2_toggled);
    connect(rows[3].ascending, &QRadioButton::toggled, this, &SortPanel::slot_rbAscending3_toggled);
}

void SortPanel::clearComboBoxes()
{
    for (Row& row : rows) {
        row.combo->clear();
        // This entry is at index 0 with column -1; followRow, setSortKeys and the insertion in
        // setModel rely on that.
        row.combo->addItem(tr("(none)"), -1);
    }
}

void SortPanel::resetRows()
{
    clearComboBoxes();
    // Differs from the empty list of a new panel, so that every row is set.
    setSortKeys(SortKeyList{SortKey(), SortKey(), SortKey(), SortKey()});
}

void SortPanel::setModel(MultiSortFilterProxyModel* proxy, bool apply)
{
    model = proxy;
    autoApply = apply;
    if (model == nullptr) {
        BASE_TRACE(getPackageName(), Base::Error, L"SortPanel requires a MultiSortFilterProxyModel");
        return;
    }
    {
        const QSignalBlocker blocker(this);
        clearComboBoxes();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->headerData(column, Qt::Horizontal, NotSortableRole).toBool()) {
                continue;
            }
            const QString text = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            QComboBox* first = rows[0].combo;
            // Finds the alphabetical place after "(none)"; equal texts stay in column order. With
            // "Name" and "Size" at 1 and 2, "Path" passes "Name" and goes in at 2. The combos hold
            // the same entries, so the place found in the first fits them all.
            int position = 1;
            while (position < first->count() && !(text < first->itemText(position))) {
                ++position;
            }
            for (Row& row : rows) {
                row.combo->insertItem(position, text, column);
            }
        }
        setSortKeys(model->sortKeyList());
    }
    // Unique, so a repeated call for the same model adds no second connection. Queued, so the
    // model sorts after the slot has returned; its sortOrderChanged then brings back the list the
    // panel already holds, and setSortKeys stops at the comparison.
    const auto queuedOnce = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(model, &MultiSortFilterProxyModel::sortOrderChanged, this, &SortPanel::updateSortOrder, queuedOnce);
    connect(this, &SortPanel::sig_applySort, model, &MultiSortFilterProxyModel::sortBy, queuedOnce);
}

void SortPanel::setSortKeys(const SortKeyList& keys)
{
    // The blocker restores the state it found, so inside setModel the signals stay blocked after
    // this returns.
    const QSignalBlocker blocker(this);
    if (keys == keyList) {
        return;
    }
    keyList = keys;
    // Goes from top to bottom because a combo that changes to "(none)" makes followRow reset the
    // row below; that row's own key must be set afterwards. Rows beyond the list get "(none)" and
    // ascending.
    for (int i = 0; i < Rows; ++i) {
        const SortKey key = i < keys.size() ? keys.at(i) : SortKey();
        Row& row = rows.at(i);
        if (key.column == -1) {
            row.combo->setCurrentIndex(0);
        } else {
            const QString text = model != nullptr
                                     ? model->headerData(key.column, Qt::Horizontal, Qt::DisplayRole).toString()
                                     : QString();
            // An unknown header text gives -1, no selection, which collectSortKeys later reads as
            // column -1.
            row.combo->setCurrentIndex(model != nullptr ? row.combo->findText(text, Qt::MatchExactly) : -1);
        }
        if (key.order == Qt::DescendingOrder) {
            row.descending->setChecked(true);
        } else {
            row.ascending->setChecked(true);
        }
    }
}

void SortPanel::updateSortOrder(const SortKeyList& sortKeyList)
{
    const QSignalBlocker blocker(this);
    setSortKeys(sortKeyList);
}

// Takes rows that have one below them, which is why the slot of the last combo calls
// collectSortKeys directly.
void SortPanel::followRow(int row)
{
    Row& next = rows.at(row + 1);
    const bool enable = rows.at(row).combo->currentIndex() != 0;
    next.combo->setEnabled(enable);
    if (!enable) {
        // Cascades through the slots: with three keys set, clearing row 0 resets row 1, whose
        // signal resets row 2. The innermost call collects first and already sees the final rows,
        // so the outer ones find an equal list and emit nothing.
        next.combo->setCurrentIndex(0);
    }
    next.ascending->setEnabled(next.combo->isEnabled());
    next.descending->setEnabled(next.combo->isEnabled());
    collectSortKeys();
}

void SortPanel::slot_cmbSort0_currentIndexChanged(int)
{
    followRow(0);
}

void SortPanel::slot_cmbSort1_currentIndexChanged(int)
{
    followRow(1);
}

void SortPanel::slot_cmbSort2_currentIndexChanged(int)
{
    followRow(2);
}

void SortPanel::slot_cmbSort3_currentIndexChanged(int)
{
    collectSortKeys();
}

void SortPanel::slot_rbAscending0_toggled(bool)
{
    collectSortKeys();
}

void SortPanel::slot_rbAscending1_toggled(bool)
{
    collectSortKeys();
}

void SortPanel::slot_rbAscending2_toggled(bool)
{
    collectSortKeys();
}

void SortPanel::slot_rbAscending3_toggled(bool)
{
    collectSortKeys();
}

void SortPanel::collectSortKeys()
{
    // While setSortKeys is setting the widgets they show a mix of old and new keys, which must not
    // replace keyList.
    if (signalsBlocked()) {
        return;
    }
    SortKeyList collected;
    for (const Row& row : rows) {
        // A row without a selection names no column.
        const QVariant columnData =
            row.combo->currentIndex() < 0 ? QVariant() : row.combo->currentData(Qt::UserRole);
        // Gives one entry per row, empty rows included: column 2 descending in the first row alone
        // yields (2, 1) followed by entries with column -1.
        collected.append(SortKey(columnData.isValid() ? columnData.toInt() : -1,
                                 row.ascending->isChecked() ? Qt::AscendingOrder : Qt::DescendingOrder));
    }
    if (autoApply && collected != keyList) {
        emit sig_applySort(collected);
    }
    // Stored even when autoApply is off, so the panel still holds the edited keys when nothing is
    // emitted.
    keyList = collected;
}

}  // namespace Main
