/*
 * Keeps an action's enabled state in step with the application, a model and an optional selection.
 * The setters and slots all end in updateEnabled, which works out the whole condition anew instead
 * of adjusting the last result. Only the load state is cached here; the rest is read afresh each
 * time.
 */
#include "Main/BrickletBrowser/ExportItemsAction.h"

#include "Main/Application/Application.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>

namespace Main {

namespace {

const int loadStateReady = 2;

}  // namespace

ExportItemsAction::ExportItemsAction(const QString& text, QObject* parent) : QAction(text, parent)
{
    setObjectName(QStringLiteral("ExportItemsAction"));
    if (Application* application = Application::instance()) {
        // Read once here, as the signal tells only of later changes; without an application the
        // state stays 0 and the action disabled.
        loadState = application->getLoadState();
        connect(application, &Application::sig_loadStateChanged, this, &ExportItemsAction::slot_loadStateChanged);
        connect(application, &Application::sig_exportStateChanged, this, &ExportItemsAction::slot_exportStateChanged);
    }
    updateEnabled();
}

void ExportItemsAction::setModel(QObject* newModel)
{
    if (model != nullptr) {
        disconnect(model, SIGNAL(rowCountChanged(int)), this, SLOT(slot_rowCountChanged(int)));
    }
    model = newModel;
    // A model without this signal is still kept, but its row changes alone do not refresh the
    // action.
    if (model != nullptr && model->metaObject()->indexOfSignal("rowCountChanged(int)") >= 0) {
        connect(model, SIGNAL(rowCountChanged(int)), this, SLOT(slot_rowCountChanged(int)));
    }
    updateEnabled();
}

void ExportItemsAction::setSelectionModel(QItemSelectionModel* newSelectionModel)
{
    if (selectionModel != nullptr) {
        disconnect(selectionModel, &QItemSelectionModel::selectionChanged, this,
                   &ExportItemsAction::slot_selectionChanged);
    }
    selectionModel = newSelectionModel;
    if (selectionModel != nullptr) {
        setObjectName(QStringLiteral("ExportSelectedItemsAction"));
        connect(selectionModel, &QItemSelectionModel::selectionChanged, this,
                &ExportItemsAction::slot_selectionChanged);
    }
    updateEnabled();
}

void ExportItemsAction::slot_loadStateChanged(int state, const QString&)
{
    loadState = state;
    updateEnabled();
}

void ExportItemsAction::slot_exportStateChanged(int, int)
{
    updateEnabled();
}

void ExportItemsAction::slot_rowCountChanged(int)
{
    updateEnabled();
}

void ExportItemsAction::slot_selectionChanged()
{
    updateEnabled();
}

void ExportItemsAction::updateEnabled()
{
    const Application* application = Application::instance();
    // Null for a missing or destroyed model and for an object that is no item model; each disables
    // the action.
    const auto* rows = qobject_cast<const QAbstractItemModel*>(model.data());
    // The null tests precede the calls that dereference. With load state 2, no export, a plug-in
    // and 5 rows, an empty watched selection gives false, no selection model true.
    const bool enabled = application != nullptr && loadState == loadStateReady && !application->isExporting() &&
        application->hasPlugIns() && rows != nullptr && rows->rowCount() > 0 &&
        (selectionModel == nullptr || selectionModel->hasSelection());
    setEnabled(enabled);
}

}  // namespace Main
