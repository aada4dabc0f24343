/*
 * Shows the bricklet table with a default column layout, a saved header state and fewer repaints
 * while rows pour in. setModel does the set-up in a fixed order: header, default layout, sorting,
 * minimum width and finally the saved state, which overrides the defaults. The destructor writes
 * that state back under a key made from the object name. rowsInserted, viewportEvent and the
 * repaintLater timer work together through sinceRepaint. The show and sort slots pass their work
 * on to viewActions.
 */
#include "Main/BrickletBrowser/BrickletsTableView.h"

#include "Main/BrickletBrowser/BrickletsTableDelegate.h"
#include "Main/ResultBrowser/ViewState.h"
#include "Main/Views/ChooseColumnsDialog.h"
#include "Main/Views/MultiHeaderView.h"
#include "Main/Views/MultiSortFilterProxyModel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSortFilterProxyModel>

namespace Main {

namespace {

// 25 repaints a second while a load adds rows.
constexpr qint64 rowsRepaintInterval = 40;

}  // namespace

BrickletsTableView::BrickletsTableView(QObject* mainWindow, QWidget* parent)
    : QTableView(parent), viewActions(this, mainWindow, "Main::BrickletsTableView")
{
    // The name is part of the settings key, so it has to be set before setModel reads the state
    // and should not change until the destructor writes it.
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("BrickletsTableView"));
    }
    setWindowTitle(tr("Objects"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setItemDelegate(new BrickletsTableDelegate(this));
    repaintLater.setSingleShot(true);
    // Enabling updates again also schedules a repaint of the viewport, so the rows added in the
    // meantime appear without a further call.
    connect(&repaintLater, &QTimer::timeout, this, [this] { viewport()->setUpdatesEnabled(true); });
}

// Saved here because the header still exists; it goes with the base class afterwards.
BrickletsTableView::~BrickletsTableView()
{
    writeSettings();
}

void BrickletsTableView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    if (qobject_cast<MultiSortFilterProxyModel*>(model) != nullptr) {
        // Comes after the base call because the view gives a new header the model it holds at that
        // time. The view takes ownership of the header.
        setHorizontalHeader(new MultiHeaderView());
    }
    QHeaderView* header = horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // With a plain model the header survives a second setModel; the unique connection then keeps
    // the menu from opening twice.
    connect(header, &QWidget::customContextMenuRequested, this, &BrickletsTableView::onContextMenuHeader,
            Qt::UniqueConnection);

    int position = 0;
    // Gives the column the next free visual position. moveSection counts in visual positions,
    // hence the conversion from the logical column: after 0 and 1, column 4 goes to position 2.
    // Hidden columns that are not placed drift to the end.
    const auto place = [header, &position](int column) {
        if (column < header->count()) {
            header->moveSection(header->visualIndex(column), position++);
        }
    };
    const auto hide = [header](int column) {
        if (column < header->count()) {
            header->hideSection(column);
        }
    };
    place(0);
    place(1);
    hide(2);
    hide(3);
    for (int column = 4; column <= 14; ++column) {
        place(column);
    }
    hide(15);
    hide(16);
    place(17);
    place(18);
    hide(19);
    hide(20);
    for (int column = 21; column <= 25; ++column) {
        place(column);
    }
    // Hidden although placed above, so that these two have a position right behind column 23 once
    // the user shows them.
    hide(24);
    hide(25);

    header->setSectionResizeMode(QHeaderView::Interactive);
    resizeColumnsToContents();
    header->setSectionsMovable(true);
    applySortingRule();
    setIconSize(QSize(24, 24));
    int width = 2;
    // A hidden section has size 0, so column 2 adds nothing by default: widths of 120 and 180 give
    // a minimum of 302. Measured before readSettings, so saved widths do not affect it.
    for (int column = 0; column < 3 && column < header->count(); ++column) {
        width += header->sectionSize(column);
    }
    setMinimumWidth(width);
    verticalHeader()->hide();
    readSettings();
    const int columns = model != nullptr ? model->columnCount() : 0;
    // Restoring a state with fewer columns can leave the header short of sections. With 24 of 26,
    // sections 24 and 25 are announced to the MultiHeaderView and start out hidden.
    if (header->count() < columns) {
        const int first = header->count();
        if (auto* multi = qobject_cast<MultiHeaderView*>(header)) {
            multi->sectionsInserted(QModelIndex(), first, columns - 1);
        }
        for (int column = first; column < columns; ++column) {
            header->hideSection(column);
        }
    }
}

// The multi-column proxy is tested first and gets neither the view's sorting nor its indicator. A
// plain sort proxy keeps its present order, and any other model is not sorted.
void BrickletsTableView::applySortingRule()
{
    QHeaderView* header = horizontalHeader();
    if (qobject_cast<MultiSortFilterProxyModel*>(model()) != nullptr) {
        setSortingEnabled(false);
        header->setSortIndicatorShown(false);
    } else if (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(model())) {
        // Set before sorting is enabled, because setSortingEnabled(true) sorts at once by the
        // header's current section and order.
        header->setSortIndicator(proxy->sortColumn(), proxy->sortOrder());
        header->setSortIndicatorShown(true);
        setSortingEnabled(true);
    } else {
        setSortingEnabled(false);
        header->setSortIndicatorShown(false);
    }
}

void BrickletsTableView::setSelectionModel(QItemSelectionModel* selectionModel)
{
    QTableView::setSelectionModel(selectionModel);
}

// Holds back painting when the last repaint is less than 40 ms old. If it was 15 ms ago, updates
// stay off for another 25 ms. Further rows in that time find updates disabled and leave the timer
// alone, so a steady stream cannot postpone the repaint.
void BrickletsTableView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    if (isVisible() && viewport()->updatesEnabled() && sinceRepaint.isValid() &&
        !sinceRepaint.hasExpired(rowsRepaintInterval)) {
        viewport()->setUpdatesEnabled(false);
        repaintLater.start(static_cast<int>(rowsRepaintInterval - sinceRepaint.elapsed()));
    }
    QTableView::rowsInserted(parent, start, end);
}

bool BrickletsTableView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        // Measures from the latest paint event; until the first one the timer is invalid and
        // rowsInserted does not hold anything back.
        sinceRepaint.start();
    }
    return QTableView::viewportEvent(event);
}

std::unique_ptr<QMenu> BrickletsTableView::createContextMenu(const QPoint& position)
{
    return viewActions.createContextMenu(position);
}

void BrickletsTableView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu = createContextMenu(event->pos());
    menu->exec(event->globalPos());
}

// The action is created once and belongs to the view, while each menu belongs to the caller.
// Deleting the menu leaves the action intact for the next one.
std::unique_ptr<QMenu> BrickletsTableView::createHeaderMenu()
{
    if (chooseColumnsAction == nullptr) {
        chooseColumnsAction = new QAction(tr("Choose Columns..."), this);
        chooseColumnsAction->setStatusTip(tr("Select the columns you want to display for the entries in this table."));
        connect(chooseColumnsAction, &QAction::triggered, this, &BrickletsTableView::slot_chooseColumns);
    }
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(chooseColumnsAction);
    return menu;
}

void BrickletsTableView::onContextMenuHeader(const QPoint& pos)
{
    const std::unique_ptr<QMenu> menu = createHeaderMenu();
    menu->exec(mapToGlobal(pos));
}

void BrickletsTableView::setCurrentBricklet(const Store::BrickletDescriptor* bricklet)
{
    viewActions.setCurrentBricklet(bricklet);
}

void BrickletsTableView::slot_showParameters()
{
    viewActions.showParameters();
}

void BrickletsTableView::slot_showCalibration()
{
    viewActions.showCalibration();
}

void BrickletsTableView::slot_showComments()
{
    viewActions.showComments();
}

void BrickletsTableView::slot_showPreview()
{
    viewActions.showPreview(currentIndex());
}

void BrickletsTableView::slot_sortItems()
{
    viewActions.sortItems();
}

void BrickletsTableView::slot_exportSelectedItems()
{
    emit sig_exportSelectedBricklets(selectionModel());
}

void BrickletsTableView::slot_convertSelectedItems()
{
    emit sig_convertSelectedBricklets(selectionModel());
}

void BrickletsTableView::slot_chooseColumns()
{
    ChooseColumnsDialog::chooseColumns(horizontalHeader(), this);
}

void BrickletsTableView::slot_remove()
{
    // Removal of rows is not offered here: the result-set table removes what the store holds.
    if (selectionModel() != nullptr && model() != nullptr &&
        selectionModel()->selectedRows().size() == model()->rowCount()) {
        slot_removeAll();
    }
}

void BrickletsTableView::slot_removeAll()
{
}

QString BrickletsTableView::settingsKey() const
{
    return objectName() + QStringLiteral("/State");
}

QByteArray BrickletsTableView::saveState() const
{
    return ViewState::writeHeaderRecord(stateMarker, stateVersion, *horizontalHeader());
}

// Returns false and leaves the header untouched if the record cannot be read or its section count
// does not fit.
bool BrickletsTableView::restoreState(const QByteArray& state)
{
    QByteArray headerState;
    if (!ViewState::readHeaderRecord(state, stateMarker, stateVersion, headerState)) {
        return false;
    }
    QHeaderView* header = horizontalHeader();
    const int saved = ViewState::getSectionCount(headerState);
    // Fewer saved sections are accepted and handled below; more than the header has would describe
    // columns that do not exist.
    if (saved < 0 || saved > header->count()) {
        return false;
    }
    const bool restored = header->restoreState(headerState);
    // The header state also contains the sort indicator, so the rule for the current model has to
    // be applied again after it.
    applySortingRule();
    // Sections the state did not know stay hidden until the user shows them (the header may have
    // added them visible itself).
    if (restored) {
        for (int column = saved; column < header->count(); ++column) {
            header->hideSection(column);
        }
    }
    return restored;
}

bool BrickletsTableView::readSettings()
{
    return restoreState(ViewState::read(settingsKey()));
}

void BrickletsTableView::writeSettings() const
{
    ViewState::write(settingsKey(), saveState());
}

}  // namespace Main
