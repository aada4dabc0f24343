/*
 * Lets the user edit a list of sort keys in a modal window and hands the result back instead of
 * applying it. getSortKeys builds the dialog, fills the panel through setModel, runs it and
 * compares the panel's keys with those passed in.
 */
#include "Main/Views/SortDialog.h"

#include "Main/Application/MainLog.h"
#include "Main/Views/MultiSortFilterProxyModel.h"
#include "Main/Views/SortPanel.h"

#include "Base/Logging/LogManager.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace Main {

SortDialog::SortDialog(QWidget* parent) : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setWindowTitle(tr("Sort Order"));
    auto* layout = new QVBoxLayout(this);
    panel = new SortPanel(this);
    layout->addWidget(panel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &SortDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SortDialog::reject);
}

void SortDialog::accept()
{
    BASE_TRACE(getPackageName(), Base::Info, L"Code for SortDialog::accept()");
    done(QDialog::Accepted);
}

void SortDialog::setModel(MultiSortFilterProxyModel* model, const SortKeyList& keys)
{
    // This call loads the column names and the model's own keys; the caller's keys replace those
    // afterwards, so the order matters.
    panel->setModel(model, false);
    panel->updateSortOrder(keys);
    if (model != nullptr) {
        // The panel's setModel has just connected this signal to the model; cutting it keeps the
        // edits inside the dialog.
        disconnect(panel, &SortPanel::sig_applySort, model, &MultiSortFilterProxyModel::sortBy);
    }
}

SortKeyList SortDialog::getSortKeys(MultiSortFilterProxyModel* model, const SortKeyList& keys)
{
    SortDialog dialog;
    dialog.setModel(model, keys);
    if (dialog.exec() == QDialog::Accepted && dialog.panel->sortKeys() != keys) {
        return dialog.panel->sortKeys();
    }
    return SortKeyList();
}

}  // namespace Main
