#include "Main/BrickletBrowser/BrickletViewActions.h"

#include "Base/Logging/LogManager.h"
#include "Main/Application/MainLog.h"
#include "Main/Application/MessageBoxes.h"
#include "Main/Application/ScrollableMessageBox.h"
#include "Main/BrickletBrowser/BrickletsSortFilterProxyModel.h"
#include "Main/BrickletBrowser/BrickletsTableModel.h"
#include "Main/BrickletBrowser/ExportItemsAction.h"
#include "Main/Central/CentralWidget.h"
#include "Main/Parameters/ExpParametersDialog.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/PreviewSlot.h"
#include "Main/Previewers/Previewer.h"
#include "Main/Strings/StringConversions.h"
#include "Main/Views/MultiSortFilterProxyModel.h"
#include "Main/Views/SortDialog.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QTextDocument>

namespace Main {

BrickletViewActions::BrickletViewActions(QAbstractItemView* itemView, QObject* window, const char* viewClassName)
    : view(itemView), mainWindow(window), className(viewClassName)
{
}

BrickletViewActions::~BrickletViewActions() = default;

QString BrickletViewActions::translate(const char* text) const
{
    return QCoreApplication::translate(className, text);
}

void BrickletViewActions::replace(QAction*& member, QAction* action)
{
    if (member != nullptr && member != action && member->parent() == view) {
        delete member;
    }
    member = action;
}

namespace {

// Connects to a slot of the main window that it has: the program's window before the main window
// offers no export.
void connectToMainWindow(QObject* sender, const char* signal, QObject* mainWindow, const char* slot)
{
    if (mainWindow != nullptr &&
        mainWindow->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot + 1).constData()) >= 0) {
        QObject::connect(sender, signal, mainWindow, slot);
    }
}

}  // namespace

QAction* BrickletViewActions::makeAction(QAction*& member, const char* text, const char* statusTip, const char* slot)
{
    if (member == nullptr) {
        member = new QAction(translate(text), view);
        member->setStatusTip(translate(statusTip));
        QObject::connect(member, SIGNAL(triggered()), view, slot);
    }
    return member;
}

QAction* BrickletViewActions::makeExportAction(QAction*& member, const char* text, const char* statusTip,
                                               const char* shortcut, bool selected)
{
    if (member != nullptr) {
        return member;
    }
    auto* action = new ExportItemsAction(translate(text), view);
    action->setStatusTip(translate(statusTip));
    action->setShortcut(QKeySequence(translate(shortcut)));
    action->setModel(view->model());
    if (selected) {
        action->setSelectionModel(view->selectionModel());
    }
    member = action;
    return member;
}

std::unique_ptr<QMenu> BrickletViewActions::createContextMenu(const QPoint& position)
{
    const QPersistentModelIndex index(view->indexAt(position));
    BASE_TRACE(getPackageName(), Base::Success,
               toBaseString(QString::fromLatin1(className).section(QStringLiteral("::"), -1))
                   << L"::contextMenuEvent: " << L"ModelIndex(" << index.row() << L"," << index.column() << L","
                   << index.internalPointer() << L"," << static_cast<const void*>(index.model()) << L")");
    auto menu = std::make_unique<QMenu>(view);
    menu->addAction(makeAction(showParameterDataAction, "Show Parameter Data",
                               "Show parameters for the selected object", SLOT(slot_showParameters())));
    menu->addAction(makeAction(showCalibrationAction, "Show Calibration",
                               "Show calibration data for the selected object", SLOT(slot_showCalibration())));
    menu->addAction(makeAction(showCommentsAction, "Show Comments", "Show all comments for the selected object",
                               SLOT(slot_showComments())));
    menu->addAction(makeAction(previewAction, "Preview", "Shows a preview based on the selected icon set",
                               SLOT(slot_showPreview())));
    if (qobject_cast<MultiSortFilterProxyModel*>(view->model()) != nullptr) {
        menu->addSeparator();
        menu->addAction(makeAction(sortAction, "Sort...", "Specify the sort order", SLOT(slot_sortItems())));
    }
    menu->addSeparator();
    if (exportAction == nullptr) {
        makeExportAction(exportAction, "&Export...", "Export all visible objects", "Ctrl+E", false);
        connectToMainWindow(exportAction, SIGNAL(triggered()), mainWindow, SLOT(exportBricklets()));
    }
    menu->addAction(exportAction);
    if (exportSelectedAction == nullptr) {
        makeExportAction(exportSelectedAction, "Export Selected Objects...", "Export all selected objects",
                         "Ctrl+Shift+E", true);
        QObject::connect(exportSelectedAction, SIGNAL(triggered()), view, SLOT(slot_exportSelectedItems()));
        connectToMainWindow(view, SIGNAL(sig_exportSelectedBricklets(const QItemSelectionModel*)), mainWindow,
                            SLOT(exportSelectedBricklets(const QItemSelectionModel*)));
    }
    menu->addAction(exportSelectedAction);
    menu->addSeparator();
    if (convertAction == nullptr) {
        makeExportAction(convertAction, "Conver&t", "Convert all visible objects", "Ctrl+T", false);
        connectToMainWindow(convertAction, SIGNAL(triggered()), mainWindow, SLOT(convertBricklets()));
    }
    menu->addAction(convertAction);
    if (convertSelectedAction == nullptr) {
        makeExportAction(convertSelectedAction, "Convert Selected Objects", "Convert all selected objects",
                         "Ctrl+Shift+T", true);
        QObject::connect(convertSelectedAction, SIGNAL(triggered()), view, SLOT(slot_convertSelectedItems()));
        connectToMainWindow(view, SIGNAL(sig_convertSelectedBricklets(const QItemSelectionModel*)), mainWindow,
                            SLOT(convertSelectedBricklets(const QItemSelectionModel*)));
    }
    menu->addAction(convertSelectedAction);
    if (dumpSelectedAction != nullptr) {
        menu->addSeparator();
        menu->addAction(dumpSelectedAction);
    }
    if (refreshAction != nullptr) {
        menu->addSeparator();
        menu->addAction(refreshAction);
    }
    return menu;
}

QString BrickletViewActions::displayText(int column) const
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid()) {
        return QString();
    }
    return current.sibling(current.row(), column).data(Qt::DisplayRole).toString();
}

void BrickletViewActions::showParameters()
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid()) {
        return;
    }
    const auto* bricklet = reinterpret_cast<const Store::BrickletDescriptor*>(
        static_cast<quintptr>(current.sibling(current.row(), BrickletsTableModel::Id_ParameterSnapshot)
                                  .data(BrickletDescriptorRole)
                                  .toULongLong()));
    if (bricklet == nullptr) {
        return;
    }
    // Deleted after use, so that its view stores its header state when it closes.
    ExpParametersDialog dialog(view, bricklet->getExpElParameters(), bricklet->getExpStructureSnapshot(),
                               bricklet->getESpRegionIndex(), bricklet->getAxisParameters());
    dialog.exec();
}

void BrickletViewActions::showComments()
{
    const QString text = displayText(BrickletsTableModel::Id_Comments);
    const QString title = translate("Comments");
    if (!text.isEmpty()) {
        // Comments are plain text from the result files: one that begins like a tag must not be
        // shown as markup.
        ScrollableMessageBox::information(view, title, Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal),
                                          QDialogButtonBox::Ok, QDialogButtonBox::NoButton);
        return;
    }
    const QString failure = translate("No comments added to this object");
    BASE_ERRLOG(getPackageName(), Base::Info, toBaseString(view->objectName()) << L": " << toBaseString(failure));
    showMessageBox(MessageBoxKind::Information, title, failure);
}

void BrickletViewActions::showCalibration()
{
    const QString text = displayText(BrickletsTableModel::Id_Calibration);
    const QString title = translate("Calibration");
    if (!text.isEmpty()) {
        ScrollableMessageBox::information(view, title, Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal),
                                          QDialogButtonBox::Ok, QDialogButtonBox::NoButton);
        return;
    }
    const QString failure = translate("Failed to access calibration data for this object");
    BASE_ERRLOG(getPackageName(), Base::Warning, toBaseString(view->objectName()) << L": " << toBaseString(failure));
    showMessageBox(MessageBoxKind::Warning, title, failure);
}

void BrickletViewActions::sortItems()
{
    auto* proxy = qobject_cast<MultiSortFilterProxyModel*>(view->model());
    if (proxy == nullptr) {
        const QString failure = translate("Starting a sort dialog is not yet implemented");
        BASE_ERRLOG(getPackageName(), Base::Warning,
                    toBaseString(view->objectName()) << L": " << toBaseString(failure));
        showMessageBox(MessageBoxKind::Warning, translate("Sort"), failure);
        return;
    }
    const SortKeyList keys = SortDialog::getSortKeys(proxy, proxy->sortKeyList());
    if (!keys.isEmpty()) {
        proxy->sortBy(keys);
    }
}

void BrickletViewActions::setCurrentBricklet(const Store::BrickletDescriptor* bricklet)
{
    QItemSelectionModel* selection = view->selectionModel();
    if (selection == nullptr) {
        return;
    }
    QModelIndex index;
    if (const auto* proxy = qobject_cast<const BrickletsSortFilterProxyModel*>(view->model())) {
        index = proxy->indexFor(bricklet);
    } else if (const auto* model = qobject_cast<const BrickletsTableModel*>(view->model())) {
        index = model->indexFor(bricklet);
    }
    if (index.isValid()) {
        selection->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current | QItemSelectionModel::Rows);
    } else {
        selection->clear();
    }
}

CentralWidget* BrickletViewActions::findCentralWidget() const
{
    if (mainWindow == nullptr) {
        return nullptr;
    }
    if (const auto* window = qobject_cast<const QMainWindow*>(mainWindow.data())) {
        return qobject_cast<CentralWidget*>(window->centralWidget());
    }
    // The program's window before the main window: the strip is one of its children.
    return mainWindow->findChild<CentralWidget*>();
}

Previewer* BrickletViewActions::createPreviewer(const QModelIndex& index, bool fromDrop) const
{
    if (!index.isValid()) {
        return nullptr;
    }
    if (previewerSource) {
        return previewerSource(index, fromDrop);
    }
    return PreviewManager::getInstance().getPreviewerForIndex(view->model(), index, fromDrop);
}

void BrickletViewActions::showPreview(const QModelIndex& index)
{
    Previewer* previewer = createPreviewer(index, false);
    if (previewer == nullptr) {
        return;
    }
    PreviewManager& manager = PreviewManager::getInstance();
    CentralWidget* central = findCentralWidget();
    if (central == nullptr) {
        if (manager.findPreviewer(previewer->getFirstId()) != previewer) {
            delete previewer;
        }
        return;
    }
    manager.addPreviewer(previewer);
    central->insertPreviewer(previewer, QPoint(0, 0));
}

void BrickletViewActions::dropUnusedPreviewers() const
{
    QVector<QVector<int>> idLists;
    if (CentralWidget* central = findCentralWidget()) {
        for (PreviewSlot* slot : central->getPreviewSlots()) {
            idLists.push_back(slot->getPreviewerIds());
        }
    }
    PreviewManager::getInstance().removeUnusedPreviewers(idLists);
}

}  // namespace Main
