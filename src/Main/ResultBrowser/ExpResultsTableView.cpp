/*
 * Turns menu choices on a table of result sets into calls on the store, and carries the column
 * layout from one run to the next. The view takes out no rows itself: a removal goes to the
 * store's manager, and the table follows through its model. Menus are built anew for each request
 * while the view's own actions are created once and kept, so the enabled state is set at build
 * time and the removing slots test the store again. The layout is read at the end of setModel and
 * written in the destructor, under a key made from the object name.
 */
#include "Main/ResultBrowser/ExpResultsTableView.h"

#include "Base/Logging/LogManager.h"
#include "Main/Application/Application.h"
#include "Main/Application/MainLog.h"
#include "Main/Application/MessageBoxes.h"
#include "Main/Application/ScrollableMessageBox.h"
#include "Main/ResultBrowser/ItemRoles.h"
#include "Main/ResultBrowser/ViewState.h"
#include "Main/Strings/StringConversions.h"
#include "Main/Views/ChooseColumnsDialog.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QHeaderView>
#include <QIODevice>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QSortFilterProxyModel>
#include <QTextDocument>

#include <set>
#include <vector>

namespace Main {

namespace {

// Compared with Application::getLoadState, so it has to match the application's numbering; in any
// other state nothing can be removed from here.
const int loadStateReady = 2;

Store::ExpResultManager& resultSets()
{
    return Store::LoadManager::getInstance().getExperimentResults();
}

}  // namespace

ExpResultsTableView::ExpResultsTableView(QWidget* mainWindow, QWidget* parent) : QTableView(parent)
{
    Q_UNUSED(mainWindow);
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("ExpResultsTableView"));
    }
    setWindowTitle(tr("Result Sets"));
    // Under this policy the header emits customContextMenuRequested; with the default one the
    // signal would not come and onContextMenuHeader would not run.
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, &ExpResultsTableView::onContextMenuHeader);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The horizontal header still exists here, as the base class is destroyed after this body. The
// model has to be alive too: without one the header has no sections, and the state written would
// hold no columns.
ExpResultsTableView::~ExpResultsTableView()
{
    saveStateToSettings();
}

// Sets the default layout first and lets the stored one override it. The object name must be final
// before this call, because the settings key is built from it. Column numbers are those of the
// model, whatever order the header shows.
void ExpResultsTableView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    setIconSize(QSize(24, 24));
    QHeaderView* header = horizontalHeader();
    // moveSection takes visual positions on both sides, so the column's present position is looked
    // up anew for each move. Columns or positions beyond the header's count are passed over.
    const auto place = [header](int column, int position) {
        if (column < header->count() && position < header->count()) {
            header->moveSection(header->visualIndex(column), position);
        }
    };
    // With twelve columns these three moves give the visual order 0 3 4 1 2 5 6 7 8 9 10 11.
    place(0, 0);
    place(3, 1);
    place(4, 2);
    for (int hidden : {1, 2, 5, 6}) {
        if (hidden < header->count()) {
            header->hideSection(hidden);
        }
    }
    // The order becomes 0 3 4 7 8 9 1 2 5 6 10 11. Hidden sections keep a visual position, here 6
    // to 9, so one that is shown again appears behind column 9.
    place(7, 3);
    place(8, 4);
    place(9, 5);
    header->setSectionResizeMode(QHeaderView::Interactive);
    resizeColumnsToContents();
    header->setSectionsMovable(true);
    if (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(model)) {
        // The indicator first: enabling sorting sorts by it, and the proxy keeps its own order.
        header->setSortIndicator(proxy->sortColumn(), proxy->sortOrder());
        header->setSortIndicatorShown(true);
        setSortingEnabled(true);
    }
    int width = 2;
    for (int column = 0; column < 3 && column < header->count(); ++column) {
        width += header->sectionSize(column);
    }
    setMinimumWidth(width);
    verticalHeader()->hide();
    // Comes last so that a stored layout replaces the defaults above; when restoreState refuses
    // it, they stay.
    restoreStateFromSettings();
}

// Creates the action on first use and stores it through the reference, so the slot is connected
// once and one click runs it once, however many menus were built. The view is the parent: a menu
// does not own an action added this way, and the action outlives it.
QAction* ExpResultsTableView::ownAction(QAction*& member, const QString& text, const QString& statusTip,
                                        const char* slot)
{
    if (member == nullptr) {
        member = new QAction(text, this);
        member->setStatusTip(statusTip);
        connect(member, SIGNAL(triggered()), this, slot);
    }
    return member;
}

// Deletes the old action only if this view is its parent; an action of another owner is merely let
// go. Passing the current action again keeps it, and null takes the entry out of later menus.
void ExpResultsTableView::setDumpSelectedAction(QAction* action)
{
    if (m_dumpAction != nullptr && m_dumpAction != action && m_dumpAction->parent() == this) {
        delete m_dumpAction;
    }
    m_dumpAction = action;
}

void ExpResultsTableView::setRefreshAction(QAction* action)
{
    if (m_refreshAction != nullptr && m_refreshAction != action && m_refreshAction->parent() == this) {
        delete m_refreshAction;
    }
    m_refreshAction = action;
}

// Without an application object the answer is false, so removal is then blocked.
bool ExpResultsTableView::isStoreIdle()
{
    const Application* application = Application::instance();
    return application != nullptr && application->getLoadState() == loadStateReady && !application->isExporting();
}

std::unique_ptr<QMenu> ExpResultsTableView::createContextMenu(const QPoint& position)
{
    auto menu = std::make_unique<QMenu>(this);
    const QPersistentModelIndex index(indexAt(position));
    BASE_TRACE(getPackageName(), Base::Success,
               L"ExpResultsTableView::contextMenuEvent: " << L"ModelIndex(" << index.row() << L"," << index.column()
                                                          << L"," << index.internalPointer() << L","
                                                          << static_cast<const void*>(index.model()) << L")");
    // Tests the model's column, so the entry stays with the read status wherever the user has
    // moved it.
    if (index.isValid() && index.column() == 3) {
        menu->addSeparator();
        menu->addAction(ownAction(m_showMessagesAction, tr("Show Messages"),
                                  tr("Show load status messages for the selected result set"),
                                  SLOT(slot_showMessages())));
    }
    // Counts the rows of the view's model, which is the filtered count when that is a proxy: with
    // no row let through, both removal entries are disabled.
    const bool idle = isStoreIdle() && model() != nullptr && model()->rowCount() > 0;
    QAction* remove = ownAction(m_removeAction, tr("Remove Result Set"), tr("Remove selected result set from database"),
                                SLOT(slot_remove()));
    if (remove->parent() == this) {
        remove->setEnabled(idle && selectionModel() != nullptr && selectionModel()->hasSelection());
    }
    menu->addAction(remove);
    QAction* removeAll = ownAction(m_removeAllAction, tr("Remove All"), tr("Remove all loaded result sets from database"),
                                   SLOT(slot_removeAll()));
    if (removeAll->parent() == this) {
        removeAll->setEnabled(idle);
    }
    menu->addAction(removeAll);
    if (m_dumpAction != nullptr) {
        menu->addSeparator();
        menu->addAction(m_dumpAction);
    }
    if (m_refreshAction != nullptr) {
        menu->addSeparator();
        menu->addAction(m_refreshAction);
    }
    return menu;
}

void ExpResultsTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // exec returns only after the menu has closed, so the local pointer keeps the menu alive for
    // as long as it is shown.
    const std::unique_ptr<QMenu> menu = createContextMenu(event->pos());
    menu->exec(event->globalPos());
}

std::unique_ptr<QMenu> ExpResultsTableView::createHeaderMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(ownAction(m_chooseColumnsAction, tr("Choose Columns..."),
                              tr("Select the columns you want to display for the entries in this table."),
                              SLOT(slot_chooseColumns())));
    return menu;
}

void ExpResultsTableView::onContextMenuHeader(const QPoint& pos)
{
    const std::unique_ptr<QMenu> menu = createHeaderMenu();
    menu->exec(mapToGlobal(pos));
}

void ExpResultsTableView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTableView::rowsInserted(parent, start, end);
}

void ExpResultsTableView::slot_remove()
{
    // The menu was built before: a load or an export may have started since.
    if (!isStoreIdle() || model() == nullptr || selectionModel() == nullptr) {
        return;
    }
    // File specs are gathered before anything is removed: each removal can free a set and change
    // the selection, after which neither the indexes nor the addresses could be relied on.
    std::vector<Base::String> fileSpecs;
    std::set<quint64> selected;
    for (const QModelIndex& row : selectionModel()->selectedRows(0)) {
        const quint64 address = row.data(ItemPointerRole).toULongLong();
        // Address 0 means the row gave no set; the insert lets each set through once, so the count
        // below is one of distinct sets.
        if (address != 0 && selected.insert(address).second) {
            fileSpecs.push_back(reinterpret_cast<const Store::ExpResult*>(static_cast<quintptr>(address))->getFileSpec());
        }
    }
    if (fileSpecs.empty()) {
        return;
    }
    // Compared with what the store holds, not with the rows the filter lets through.
    if (static_cast<int>(fileSpecs.size()) == resultSets().getExpResultCount(nullptr)) {
        // With one set stored and that one selected, 1 equals 1 and the store is cleared at once.
        // With five stored and one visible through the filter, 1 differs from 5 and only the
        // selected set goes.
        resultSets().clear();
        return;
    }
    for (const Base::String& fileSpec : fileSpecs) {
        resultSets().removeExperimentResult(fileSpec);
    }
}

void ExpResultsTableView::slot_removeAll()
{
    if (!isStoreIdle()) {
        return;
    }
    resultSets().clear();
}

// Reads the text from the current row under the given role. An invalid current index yields an
// empty string and so ends in the warning.
void ExpResultsTableView::showRoleText(int role, const QString& warningTitle, const QString& boxTitle)
{
    const QString text = currentIndex().data(role).toString();
    // Status messages are plain text (they may hold '<' and '&'); the bricklet table is HTML.
    const QString shown = role == StatusMessagesRole ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
    // Tests the raw text, because the conversion wraps even an empty string in paragraph tags.
    if (text.isEmpty()) {
        const QString failure = tr("Failed to access result set data");
        BASE_ERRLOG(getPackageName(), Base::Warning, toBaseString(objectName()) << L": " << toBaseString(failure));
        showMessageBox(MessageBoxKind::Warning, warningTitle, failure);
        return;
    }
    ScrollableMessageBox::information(this, boxTitle, shown);
}

void ExpResultsTableView::slot_showMessages()
{
    showRoleText(StatusMessagesRole, tr("Show Messages"), tr("Messages"));
}

void ExpResultsTableView::slot_showBricklets()
{
    showRoleText(BrickletTableRole, tr("Show Bricklets"), tr("Bricklets"));
}

void ExpResultsTableView::slot_chooseColumns()
{
    ChooseColumnsDialog::chooseColumns(horizontalHeader(), this);
}

// For the default object name this is "ExpResultsTableView/State"; a view under another name keeps
// a layout of its own.
QString ExpResultsTableView::settingsKey() const
{
    return objectName() + QStringLiteral("/State");
}

QByteArray ExpResultsTableView::saveState() const
{
    return ViewState::writeHeaderRecord(stateMarker, stateVersion, *horizontalHeader());
}

// Both checks come before the header is touched. The second compares with the present header, so
// the model has to be set first.
bool ExpResultsTableView::restoreState(const QByteArray& state)
{
    QByteArray headerState;
    if (!ViewState::readHeaderRecord(state, stateMarker, stateVersion, headerState) ||
        !ViewState::fitsHeader(headerState, *horizontalHeader())) {
        return false;
    }
    return horizontalHeader()->restoreState(headerState);
}

void ExpResultsTableView::restoreStateFromSettings()
{
    restoreState(ViewState::read(settingsKey()));
}

void ExpResultsTableView::saveStateToSettings() const
{
    ViewState::write(settingsKey(), saveState());
}

}  // namespace Main
