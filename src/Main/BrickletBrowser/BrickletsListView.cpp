/*
 * Shows bricklets as a grid of thumbnails and turns mouse and menu input into calls on the shared
 * view actions. Menu entries, previews, sorting and the current bricklet are passed on to that
 * helper, while icon size and dragging are handled here. Every size change, whether from a zoom
 * action, the size submenu or the settings, ends in changeIconSize, which keeps icon and grid cell
 * in step. A drag runs from press through move to startPreviewerDrag, linked by the stored press
 * position and a flag. The size is read back at the end of construction and written on
 * destruction.
 */
#include "Main/BrickletBrowser/BrickletsListView.h"

#include "Base/Logging/LogManager.h"
#include "Main/Application/MainLog.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/PreviewMimeData.h"
#include "Main/Previewers/Previewer.h"
#include "Main/ResultBrowser/ViewState.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QIODevice>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

namespace Main {

BrickletsListView::BrickletsListView(QObject* mainWindow, QWidget* parent)
    : QListView(parent), viewActions(this, mainWindow, "Main::BrickletsListView")
{
    // The name comes first because settingsKey builds the key from it, and readSettings below
    // already uses that key.
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("BrickletsListView"));
    }
    setWindowTitle(tr("Objects"));
    setModelColumn(0);
    setViewMode(QListView::IconMode);
    setWordWrap(true);
    // This is the size that stays when readSettings finds no usable state.
    changeIconSize(64);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    // Every item takes one grid cell: the layout measures one item, not each row's thumbnail, so
    // thumbnails are asked for only where the view paints.
    setUniformItemSizes(true);
    // Large sets are laid out in batches between which the GUI thread serves its events.
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    increaseAction = new QAction(QIcon(QStringLiteral(":/Images/ZoomIn.png")), tr("Increase"), this);
    increaseAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // Adding the action to the view makes its shortcut work even before a context menu has been
    // opened.
    addAction(increaseAction);
    connect(increaseAction, &QAction::triggered, this, &BrickletsListView::increaseIconSize);
    decreaseAction = new QAction(QIcon(QStringLiteral(":/Images/ZoomOut.png")), tr("Decrease"), this);
    decreaseAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    addAction(decreaseAction);
    connect(decreaseAction, &QAction::triggered, this, &BrickletsListView::decreaseIconSize);

    // The slot has two overloads, so the cast picks the one that takes the clicked index.
    connect(this, &QAbstractItemView::doubleClicked, this,
            static_cast<void (BrickletsListView::*)(const QModelIndex&)>(&BrickletsListView::slot_showPreview));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    readSettings();
}

BrickletsListView::~BrickletsListView()
{
    writeSettings();
}

void BrickletsListView::setSelectionModel(QItemSelectionModel* selectionModel)
{
    QListView::setSelectionModel(selectionModel);
}

void BrickletsListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QListView::rowsInserted(parent, start, end);
}

void BrickletsListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The base class ignores an index outside the model column, hence the detour below for other
    // columns.
    if (!index.isValid() || index.column() == modelColumn()) {
        QListView::scrollTo(index, hint);
        return;
    }
    // The shared selection can make a cell of another column current: its row's thumbnail is shown.
    QListView::scrollTo(index.model()->index(index.row(), modelColumn(), QModelIndex()), hint);
}

// Clamps the size, then derives the grid cell from it. With a focus margin of 2, m is 3; at size
// 64 and a font height of 16 the cell becomes 70 by 95, the extra height being room for the label.
void BrickletsListView::changeIconSize(int size)
{
    const int n = std::clamp(size, minimumIconSize, maximumIconSize);
    setIconSize(QSize(n, n));
    const int m = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    setGridSize(QSize(n + 2 * m, n + 5 * m + fontMetrics().height()));
}

// Grows by one pixel per call; at 128 the request for 129 is clamped back, so the action has no
// effect there.
void BrickletsListView::increaseIconSize()
{
    changeIconSize(iconSize().width() + 1);
}

void BrickletsListView::decreaseIconSize()
{
    changeIconSize(iconSize().width() - 1);
}

// Tells the entries apart by their translated text, so the texts must be the same ones
// createContextMenu uses. "Medium", a null action and any other text give 64.
void BrickletsListView::changeIconSizeTriggered(QAction* action)
{
    const QString text = action != nullptr ? action->text() : QString();
    if (text == tr("Small")) {
        changeIconSize(32);
    } else if (text == tr("Large")) {
        changeIconSize(128);
    } else {
        changeIconSize(64);
    }
}

std::unique_ptr<QMenu> BrickletsListView::createContextMenu(const QPoint& position)
{
    std::unique_ptr<QMenu> menu = viewActions.createContextMenu(position);
    // The submenu is built once and belongs to the view. The menu returned here does not own it,
    // so it outlives each context menu and is added again to the next one.
    if (thumbnailSizeMenu == nullptr) {
        thumbnailSizeMenu = new QMenu(tr("Thumbnail Size"), this);
        thumbnailSizeMenu->setStatusTip(tr("Change the thumbnail size"));
        auto* group = new QActionGroup(thumbnailSizeMenu);
        // The group reports just the three named sizes. The zoom actions added below stay outside
        // it, as they have their own slots and would otherwise also reset the size to 64.
        connect(group, &QActionGroup::triggered, this, &BrickletsListView::changeIconSizeTriggered);
        for (const QString& text : {tr("Small"), tr("Medium"), tr("Large")}) {
            QAction* entry = thumbnailSizeMenu->addAction(text);
            group->addAction(entry);
        }
        thumbnailSizeMenu->addSeparator();
        thumbnailSizeMenu->addAction(increaseAction);
        thumbnailSizeMenu->addAction(decreaseAction);
    }
    menu->addSeparator();
    menu->addMenu(thumbnailSizeMenu);
    return menu;
}

void BrickletsListView::contextMenuEvent(QContextMenuEvent* event)
{
    // exec blocks until the menu closes, and the menu is destroyed when this method returns.
    const std::unique_ptr<QMenu> menu = createContextMenu(event->pos());
    menu->exec(event->globalPos());
}

void BrickletsListView::mousePressEvent(QMouseEvent* event)
{
    // A left press arms a new drag and fixes its origin. The base class still gets the event, so
    // clicking selects as usual.
    if (event->button() == Qt::LeftButton) {
        dragDone = false;
        pressPosition = event->pos();
    }
    QListView::mousePressEvent(event);
}

// Starts a drag once the pointer has gone beyond the start distance. With a distance of 10, a move
// by 6 and 4 is not enough, but one by 6 and 5 is.
void BrickletsListView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves never reach the base class: no rubber band, no built-in drag.
    if (!(event->buttons() & Qt::LeftButton) || dragDone ||
        (event->pos() - pressPosition).manhattanLength() <= QApplication::startDragDistance()) {
        return;
    }
    // Set before the drag because exec runs its own event loop; further moves are then ignored
    // until the next left press.
    dragDone = true;
    startPreviewerDrag();
}

void BrickletsListView::startPreviewerDrag()
{
    // The row is the one under the press, not the one the pointer has reached by now. With no
    // previewer for it, no drag starts.
    Previewer* previewer = viewActions.createPreviewer(indexAt(pressPosition), true);
    if (previewer == nullptr) {
        return;
    }
    // The drag carries the previewer's id, under which the strip finds it at the preview manager.
    PreviewManager::getInstance().addPreviewer(previewer);
    // The previewer has to be registered before this point, since the drop is handled while
    // execDrag is still running.
    auto* drag = new QDrag(this);
    drag->setMimeData(
        new PreviewMimeData(QString::fromLatin1(PreviewMimeData::PreviewerFormat), previewer->getFirstId()));
    // The drop target may take the previewer during this call, so the pointer is not used
    // afterwards.
    const Qt::DropAction action = execDrag(drag);
    BASE_TRACE(getPackageName(), Base::Success, L"actual drop action: " << static_cast<int>(action));
    // A drag that ended without a drop leaves its previewer in no slot: it goes.
    viewActions.dropUnusedPreviewers();
}

// Offers a move as the sole action. Being virtual, it lets a subclass replace the blocking drag.
Qt::DropAction BrickletsListView::execDrag(QDrag* drag)
{
    return drag->exec(Qt::MoveAction);
}

void BrickletsListView::setCurrentBricklet(const Store::BrickletDescriptor* bricklet)
{
    viewActions.setCurrentBricklet(bricklet);
}

void BrickletsListView::slot_showParameters()
{
    viewActions.showParameters();
}

void BrickletsListView::slot_showCalibration()
{
    viewActions.showCalibration();
}

void BrickletsListView::slot_showComments()
{
    viewActions.showComments();
}

// Serves callers that have no index, such as a menu entry, by taking the current one, which is
// invalid when no item is current.
void BrickletsListView::slot_showPreview()
{
    viewActions.showPreview(currentIndex());
}

void BrickletsListView::slot_showPreview(const QModelIndex& index)
{
    viewActions.showPreview(index);
}

void BrickletsListView::slot_sortItems()
{
    viewActions.sortItems();
}

void BrickletsListView::slot_exportSelectedItems()
{
    emit sig_exportSelectedBricklets(selectionModel());
}

void BrickletsListView::slot_convertSelectedItems()
{
    emit sig_convertSelectedBricklets(selectionModel());
}

void BrickletsListView::slot_remove()
{
    // Removal of rows is not offered here: the result-set table removes what the store holds.
    if (selectionModel() != nullptr && model() != nullptr &&
        selectionModel()->selectedRows().size() == model()->rowCount()) {
        slot_removeAll();
    }
}

void BrickletsListView::slot_removeAll()
{
}

// With the default object name the key is "BrickletsListView/State". Views with different names
// keep separate sizes.
QString BrickletsListView::settingsKey() const
{
    return objectName() + QStringLiteral("/State");
}

QByteArray BrickletsListView::saveState() const
{
    QByteArray state = ViewState::writeRecordStart(stateMarker, stateVersion);
    // Append places the size after the record start already in the array instead of over it. The
    // width is enough because icons are square.
    QDataStream out(&state, QIODevice::Append);
    ViewState::prepare(out);
    out << static_cast<qint32>(iconSize().width());
    return state;
}

bool BrickletsListView::restoreState(const QByteArray& state)
{
    QDataStream in(state);
    if (!ViewState::readRecordStart(in, stateMarker, stateVersion)) {
        return false;
    }
    qint32 size = 0;
    in >> size;
    // The size is checked before it is applied, so a truncated state changes nothing. A readable
    // but out-of-range value such as 500 is accepted and clamped to 128.
    if (in.status() != QDataStream::Ok) {
        return false;
    }
    changeIconSize(size);
    return true;
}

bool BrickletsListView::readSettings()
{
    return restoreState(ViewState::read(settingsKey()));
}

void BrickletsListView::writeSettings() const
{
    ViewState::write(settingsKey(), saveState());
}

}  // namespace Main
