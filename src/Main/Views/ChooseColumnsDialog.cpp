/*
 * Shows the columns of a table header as a checkable list and writes the result back to the
 * header. The constructor builds the widgets, setHeaderView fills the list, the user ticks and
 * moves entries, and applyToHeaderView transfers order and visibility; chooseColumns runs these
 * steps in that order. Each entry carries its logical section index, which ties it to its column
 * however far it is moved. The header is changed only in the last step, so cancelling leaves it as
 * it was.
 */
#include "Main/Views/ChooseColumnsDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <memory>

namespace Main {

ChooseColumnsDialog::ChooseColumnsDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    // Has to run first, because it creates the list and buttons that are configured and connected
    // below.
    setupUi();
    lwColumns->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(pbMoveUp, &QPushButton::released, this, &ChooseColumnsDialog::slot_pbMoveUp_released);
    connect(pbMoveDown, &QPushButton::released, this, &ChooseColumnsDialog::slot_pbMoveDown_released);
    connect(lwColumns, &QListWidget::currentItemChanged, this, &ChooseColumnsDialog::slot_currentItemChanged);
    connect(lwColumns, &QListWidget::itemChanged, this, &ChooseColumnsDialog::slot_itemChanged);
    setWindowTitle(tr("Choose Columns"));
}

void ChooseColumnsDialog::setupUi()
{
    // A name given before this call is kept.
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("ChooseColumnsDialog"));
    }
    resize(342, 305);
    auto* verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    // Created without a parent; addLayout further down hands it to the outer layout.
    auto* gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    auto* lblInfo = new QLabel(tr("Select the columns you want to display for the entries in this table."), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    gridLayout->addWidget(lblInfo, 0, 0, 1, 2);
    auto* lblColumns = new QLabel(tr("Columns:"), this);
    lblColumns->setObjectName(QStringLiteral("lblColumns"));
    gridLayout->addWidget(lblColumns, 1, 0);
    lwColumns = new QListWidget(this);
    lwColumns->setObjectName(QStringLiteral("lwColumns"));
    gridLayout->addWidget(lwColumns, 2, 0);
    auto* verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    pbMoveUp = new QPushButton(tr("Move &Up"), this);
    pbMoveUp->setObjectName(QStringLiteral("pbMoveUp"));
    verticalLayout->addWidget(pbMoveUp);
    pbMoveDown = new QPushButton(tr("Move &Down"), this);
    pbMoveDown->setObjectName(QStringLiteral("pbMoveDown"));
    verticalLayout->addWidget(pbMoveDown);
    // The expanding spacer takes up the spare height and keeps both buttons at the top beside the
    // list.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    gridLayout->addLayout(verticalLayout, 2, 1);
    verticalLayout_2->addLayout(gridLayout);
    auto* horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    horizontalLayout->addWidget(buttonBox);
    verticalLayout_2->addLayout(horizontalLayout);
    // The keyboard focus moves from the list to Up, Down and then the dialog buttons. Each call
    // links one pair, so the pairs must follow one another.
    setTabOrder(lwColumns, pbMoveUp);
    setTabOrder(pbMoveUp, pbMoveDown);
    setTabOrder(pbMoveDown, buttonBox);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

// Call it once per dialog, since entries are appended to those already listed. A null header or
// one without a model leaves the list empty.
void ChooseColumnsDialog::setHeaderView(QHeaderView* header)
{
    headerView = header;
    if (header == nullptr || header->model() == nullptr) {
        return;
    }
    for (int visual = 0; visual < header->count(); ++visual) {
        // The loop follows the visible order, but header data and hidden state are addressed by
        // logical index, so each position is translated first.
        const int logical = header->logicalIndex(visual);
        auto* item = new QListWidgetItem(
            header->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString());
        item->setData(Qt::UserRole, logical);
        item->setCheckState(header->isSectionHidden(logical) ? Qt::Unchecked : Qt::Checked);
        // Logical column 0 lacks the enabled flag, so it appears greyed out and its check box
        // cannot be changed by the user.
        item->setFlags(logical == 0 ? Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                                    : Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // The entry joins the list only when complete, so setting its data and check state above
        // emits no itemChanged.
        lwColumns->addItem(item);
    }
}

int ChooseColumnsDialog::applyToHeaderView(QHeaderView* header)
{
    const int count = lwColumns->count();
    if (header == nullptr) {
        // The return value is the number of list entries, including those that are skipped or not
        // applied for lack of a header.
        return count;
    }
    for (int row = 0; row < count; ++row) {
        const QListWidgetItem* item = lwColumns->item(row);
        const int logical = item->data(Qt::UserRole).toInt();
        // An entry whose section no longer exists in this header is passed over.
        if (logical < 0 || logical >= header->count()) {
            continue;
        }
        // Rows are settled from the front, and later moves only come from positions behind them.
        // The current position is looked up anew each time because earlier moves shift sections.
        // For sections A B C and the list C A B, row 0 moves C from 2 to 0, which already puts A
        // at 1 and B at 2.
        header->moveSection(header->visualIndex(logical), row);
        header->setSectionHidden(logical, item->checkState() != Qt::Checked);
    }
    return count;
}

bool ChooseColumnsDialog::chooseColumns(QHeaderView* header, QWidget* view)
{
    // A child of the view while it runs (placed and styled with it), deleted once used.
    std::unique_ptr<ChooseColumnsDialog> chooser = std::make_unique<ChooseColumnsDialog>(view);
    chooser->setHeaderView(header);
    if (chooser->exec() != QDialog::Accepted) {
        return false;
    }
    chooser->applyToHeaderView(header);
    return true;
}

void ChooseColumnsDialog::updateButtons()
{
    const int row = lwColumns->currentRow();
    // Without a current entry both buttons keep their last state.
    if (lwColumns->currentItem() == nullptr || row < 0) {
        return;
    }
    // Row 1 may not move up, as it would displace row 0. With four entries, row 1 allows only
    // Down, row 2 both, and row 3 only Up.
    pbMoveUp->setEnabled(row > 1);
    pbMoveDown->setEnabled(row < lwColumns->count() - 1);
}

void ChooseColumnsDialog::slot_currentItemChanged(QListWidgetItem*, QListWidgetItem*)
{
    updateButtons();
}

void ChooseColumnsDialog::slot_itemChanged(QListWidgetItem*)
{
    updateButtons();
}

void ChooseColumnsDialog::moveCurrentItem(int offset)
{
    const int row = lwColumns->currentRow();
    const int target = row + offset;
    // Checked before the entry is taken out, so a refused move leaves the list untouched.
    if (row < 0 || target < 0 || target >= lwColumns->count()) {
        return;
    }
    // takeItem passes ownership to this method and insertItem gives it back to the list. Check
    // state and logical index travel with the entry.
    QListWidgetItem* item = lwColumns->takeItem(row);
    lwColumns->insertItem(target, item);
    // Taking the entry out made a neighbour current. Selecting the moved entry again lets repeated
    // clicks carry it further and refreshes the buttons.
    lwColumns->setCurrentRow(target);
}

void ChooseColumnsDialog::slot_pbMoveUp_released()
{
    // Nothing moves into the first row.
    if (lwColumns->currentRow() <= 1) {
        return;
    }
    moveCurrentItem(-1);
}

void ChooseColumnsDialog::slot_pbMoveDown_released()
{
    // No test is needed here: moveCurrentItem ignores a missing current row and a target past the
    // end.
    moveCurrentItem(1);
}

}  // namespace Main
