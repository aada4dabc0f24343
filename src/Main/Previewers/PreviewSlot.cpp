/*
 * A widget that shows the previewers whose ids it holds and turns mouse, menu and drag input into
 * calls and signals. It is filled with ids, not pointers, and looks them up in PreviewManager when
 * needed, so that a deleted previewer is no longer found. One id is the active one, on which the
 * tools, the export and the property sheet work. The tabs and the decision mask read the slot's
 * state through pointers, and painting feeds back which tab is hovered and which drop operation is
 * chosen. Property sheets come from a factory that the slots share.
 */
#include "Main/Previewers/PreviewSlot.h"

#include "Base/Core/Exception.h"
#include "Main/Central/PreviewStripInterfaces.h"
#include "Main/Preview/PreviewScale.h"
#include "Main/Previewers/DecisionMask.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/PreviewSlotTabs.h"
#include "Main/Previewers/Previewer.h"
#include "Main/Previewers/SlotSheetFactory.h"
#include "Main/PropertySheets/PropertySheet.h"
#include "Main/Strings/StringConversions.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDebug>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <exception>

namespace Main {
namespace {

std::atomic<int64_t> lastSlotNumber{0};
// Shared by the slots and not deleted here; null while none is set, which each use checks.
SlotSheetFactory* slotSheetFactory = nullptr;

// A previewer operation called from one of the slot's events: what it throws is traced here and
// goes no further.
template <class Operation> void guardPreviewerCall(const char* what, Operation operation)
{
    // Qt does not support exceptions that leave an event handler, so the last handler takes
    // whatever the first two cannot name.
    try {
        operation();
    } catch (const Base::Exception& exception) {
        qCritical().noquote() << QString("PreviewSlot: %1 failed: %2").arg(what, toQString(exception.getMessage()));
    } catch (const std::exception& exception) {
        qCritical().noquote() << QString("PreviewSlot: %1 failed: %2").arg(what, exception.what());
    } catch (...) {
        qCritical().noquote() << QString("PreviewSlot: %1 failed").arg(what);
    }
}

Previewer* findSlotPreviewer(int id)
{
    return PreviewManager::getInstance().findPreviewer(id);
}

void expandSheet(QWidget* sheet)
{
    if (auto* propertySheet = qobject_cast<PropertySheet*>(sheet)) {
        emit propertySheet->sig_expandAndShrink(true);
    }
}

}  // namespace

PreviewSlot::PreviewSlot(QWidget* parent) : PreviewSlot(parent, QRect())
{
}

PreviewSlot::PreviewSlot(QWidget* parent, const QRect& rect)
    : QWidget(parent), slotNumber(++lastSlotNumber), slotRect(rect)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("PreviewSlot");
    setGeometry(rect);
    // Without tracking, move events would come only while a button is down, and hovering would
    // show neither tabs nor tool tips.
    setMouseTracking(true);
    // Both helpers get the addresses of members and so see each change without being told; the
    // destructor deletes them before those members go.
    decisionMask = new DecisionMask(&dropOperations, &slotRect, &hoverPos);
    tabs = new PreviewSlotTabs(&ids, &activeId, &slotRect, &hoverPos);
    connect(decisionMask, &DecisionMask::sig_update, this, &PreviewSlot::slot_update);
}

PreviewSlot::~PreviewSlot()
{
    delete decisionMask;
    delete tabs;
    // The override cursors form a stack of the whole application: a slot destroyed in mid-drag
    // would otherwise leave its cursor behind everywhere.
    while (overrideCursors > 0) {
        QApplication::restoreOverrideCursor();
        --overrideCursors;
    }
}

SlotSheetFactory* PreviewSlot::setSheetFactory(SlotSheetFactory* factory)
{
    return std::exchange(slotSheetFactory, factory);
}

SlotSheetFactory* PreviewSlot::getSheetFactory()
{
    return slotSheetFactory;
}

void PreviewSlot::setSlotGeometry(const QRect& rect)
{
    // In the parent's coordinates, like the geometry; tabs and mask read it by pointer, so the two
    // must change together.
    slotRect = rect;
    setGeometry(rect);
}

// ---- filling

void PreviewSlot::appendIdSorted(int id)
{
    ids.push_back(id);
    std::sort(ids.begin(), ids.end());
}

bool PreviewSlot::addPreviewer(Previewer* previewer)
{
    bool added = false;
    // A slot takes at most four ids through this method, and a previewer goes in whole or not at
    // all: with 2 held, one of 2 ids fits and one of 3 is refused.
    if (previewer != nullptr && previewer->getIds().size() + ids.size() < 5) {
        for (int id : previewer->getIds()) {
            appendIdSorted(id);
        }
        added = true;
    }
    tabs->updateTabs();
    update();
    return added;
}

bool PreviewSlot::addPreviewerById(int id)
{
    if (findSlotPreviewer(id) == nullptr) {
        return false;
    }
    appendIdSorted(id);
    tabs->updateTabs();
    update();
    return true;
}

bool PreviewSlot::mergeSlot(PreviewSlot* slot)
{
    if (slot == nullptr) {
        return false;
    }
    bool all = true;
    for (int id : slot->getPreviewerIds()) {
        // The call stands before &&, so that an id no longer found does not keep the following
        // ones from being added.
        all = addPreviewerById(id) && all;
    }
    return all;
}

void PreviewSlot::replaceByPreviewer(Previewer* previewer)
{
    ids.clear();
    if (previewer != nullptr) {
        for (int id : previewer->getIds()) {
            appendIdSorted(id);
        }
    }
    tabs->updateTabs();
    update();
}

void PreviewSlot::replaceBySlot(PreviewSlot* slot)
{
    // Copied before the clearing, so that a slot replaced by itself keeps its ids; a null slot
    // leaves this one empty.
    const QVector<int> others = slot != nullptr ? slot->getPreviewerIds() : QVector<int>();
    ids.clear();
    for (int id : others) {
        appendIdSorted(id);
    }
    tabs->updateTabs();
    update();
}

void PreviewSlot::removePreviewer(int id)
{
    if (Previewer* previewer = findSlotPreviewer(id)) {
        // Counts the ids of this previewer the slot shows, to learn whether another remains. With
        // 4 and 5 shown, removing 4 leaves one and the scales stay; removing 5 then leaves none
        // and they are closed.
        const QVector<int> own = previewer->getIds();
        int owned = 0;
        for (int shown : ids) {
            owned += own.contains(shown) ? 1 : 0;
        }
        // The id itself, when the slot holds it, is no other id.
        if (ids.contains(id)) {
            --owned;
        }
        if (owned == 0) {
            previewer->closeSlotWidgets(this);
        }
    }
    ids.removeOne(id);
    tabs->updateTabs();
    update();
}

void PreviewSlot::removePreviewers(Previewer* previewer)
{
    if (previewer == nullptr) {
        return;
    }
    for (int id : previewer->getIds()) {
        removePreviewer(id);
    }
    tabs->updateTabs();
    // The manager deletes the previewer here, so this comes after each id, and with the last one
    // the slot's widgets, has been let go; the pointer must not be used afterwards.
    PreviewManager::getInstance().removePreviewer(previewer);
    update();
}

// ---- decision mask, hover and tabs

void PreviewSlot::showDecisionMask(int operations, const QPoint& position)
{
    if (!decisionMask->isArmed()) {
        // A new drag over the slot: nothing chosen yet, whatever an earlier drag chose here.
        chosenDropOperation = 0;
    }
    hoverPos = position;
    dropOperations = operations;
    decisionMask->start();
}

void PreviewSlot::hideDecisionMask()
{
    decisionMask->stop();
    update();
}

void PreviewSlot::setHoverPosition(const QPoint& position)
{
    hoverPos = position;
    hover = true;
    update();
}

void PreviewSlot::clearHover()
{
    hover = false;
    update();
}

bool PreviewSlot::hasTabAt(int x, int y)
{
    // Not a pure query: the tabs take the position from hoverPos, which keeps the new value.
    hoverPos = QPoint(x, y);
    return tabs->isAnyTabHovered();
}

int PreviewSlot::getTabIdAt(const QPoint& position) const
{
    return tabs->tabAt(position);
}

// ---- property sheet

void PreviewSlot::showPropertySheet(QWidget* sheet)
{
    if (sheet == nullptr) {
        return;
    }
    if (auto* propertySheet = qobject_cast<PropertySheet*>(sheet)) {
        propertySheet->connectSignals(this);
        propertySheet->setConnected(true);
    }
    sheet->show();
}

void PreviewSlot::slot_properties()
{
    if (slotSheetFactory == nullptr) {
        return;
    }
    QWidget* sheet = slotSheetFactory->createPropertySheet(this, activeId);
    showPropertySheet(sheet);
    if (sheet != nullptr) {
        expandSheet(sheet);
    }
    update();
}

void PreviewSlot::slot_closePropertySheet()
{
    if (slotSheetFactory != nullptr) {
        slotSheetFactory->deletePropertySheet();
    }
}

void PreviewSlot::slot_remakePropertySheet()
{
    slot_closePropertySheet();
    if (slotSheetFactory == nullptr) {
        return;
    }
    showPropertySheet(slotSheetFactory->createPropertySheet(this, activeId));
    update();
}

int PreviewSlot::refreshPropertySheet()
{
    // hoveredTab dates from the last painting and ids can have shrunk since, hence the range
    // check.
    if (tabs->isAnyTabHovered() && hoveredTab >= 0 && hoveredTab < ids.size()) {
        const int id = ids[hoveredTab];
        if (id != activeId) {
            // Hides the scales of the previewer being left; a renderer that draws axes shows its
            // own again in drawAxis.
            setScalesVisible(false);
        }
        activeId = id;
    }
    if (slotSheetFactory != nullptr && slotSheetFactory->getPropertySheet() != nullptr) {
        QWidget* sheet = slotSheetFactory->remakePropertySheet(this, activeId);
        if (sheet != nullptr) {
            expandSheet(sheet);
            showPropertySheet(sheet);
        }
    }
    update();
    return activeId;
}

void PreviewSlot::updatePropertySheetOfOtherSlot()
{
    if (slotSheetFactory == nullptr) {
        return;
    }
    QWidget* sheet = slotSheetFactory->getPropertySheet();
    auto* strip = dynamic_cast<MouseHandlerInterface*>(parentWidget());
    if (sheet == nullptr || sheet->parent() == this || strip == nullptr) {
        return;
    }
    for (PreviewSlot* slot : strip->copyPreviewSlots()) {
        // Fetched anew for each slot, because refreshPropertySheet can replace the sheet and the
        // earlier pointer may then be stale.
        sheet = slotSheetFactory->getPropertySheet();
        if (sheet != nullptr && sheet->parent() == slot) {
            slot->refreshPropertySheet();
        }
    }
}

void PreviewSlot::setScalesVisible(bool visible)
{
    // Found by type and object name, so a scale has to be called "Scale"; unlike the renderer's
    // method of this name it touches this slot alone.
    for (Gui::PreviewScale* scale : findChildren<Gui::PreviewScale*>("Scale")) {
        scale->setVisible(visible);
    }
}

// ---- context menu

void PreviewSlot::slot_update()
{
    update();
}

void PreviewSlot::emitForActivePreviewer(bool exportIt)
{
    Previewer* previewer = findSlotPreviewer(activeId);
    if (previewer == nullptr) {
        return;
    }
    const Store::BrickletDescriptor* descriptor = previewer->getBrickletDescriptor();
    const QVector<const Store::BrickletDescriptor*> bricklets = previewer->getBricklets();
    if (exportIt) {
        emit sig_exportSelectedBricklet(descriptor, bricklets);
    } else {
        emit sig_convertSelectedBricklet(descriptor, bricklets);
    }
}

void PreviewSlot::slot_exportThisSlot()
{
    emitForActivePreviewer(true);
}

void PreviewSlot::slot_convertThisSlot()
{
    emitForActivePreviewer(false);
}

void PreviewSlot::slot_removeThisSlot()
{
    // The slot only announces the wish, as the following ones do; whoever is connected changes the
    // strip.
    emit sig_removeThisSlot(this);
}

void PreviewSlot::slot_removeDuplicateSlots()
{
    emit sig_removeDuplicateSlots();
}

void PreviewSlot::slot_removeAllSlots()
{
    emit sig_removeAllSlots();
}

void PreviewSlot::slot_leftAlignStripe()
{
    emit sig_leftAlignStripe();
}

void PreviewSlot::slot_insertSlot(Previewer* previewer)
{
    emit sig_insertSlot(this, previewer);
}

void PreviewSlot::createActions()
{
    const auto make = [this](const char* text, void (PreviewSlot::*slot)()) {
        // Owned by the slot, not by the menu, so that the actions outlast each menu and serve the
        // next one.
        auto* action = new QAction(tr(text), this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    propertiesAction = make("Properties...", &PreviewSlot::slot_properties);
    exportAction = make("Export This...", &PreviewSlot::slot_exportThisSlot);
    convertAction = make("Convert This", &PreviewSlot::slot_convertThisSlot);
    removeAction = make("Remove This", &PreviewSlot::slot_removeThisSlot);
    removeDuplicatesAction = make("Remove Duplicates", &PreviewSlot::slot_removeDuplicateSlots);
    removeAllAction = make("Remove All", &PreviewSlot::slot_removeAllSlots);
    leftAlignAction = make("Align Left", &PreviewSlot::slot_leftAlignStripe);
}

void PreviewSlot::contextMenuEvent(QContextMenuEvent* event)
{
    if (propertiesAction == nullptr) {
        createActions();
    }
    // An action may close the slot while the menu runs: the menu goes with it then.
    QPointer<QMenu> menu = new QMenu(this);
    menu->addAction(propertiesAction);
    menu->addSeparator();
    menu->addAction(exportAction);
    menu->addAction(convertAction);
    menu->addSeparator();
    menu->addAction(removeAction);
    menu->addAction(removeDuplicatesAction);
    menu->addAction(removeAllAction);
    menu->addSeparator();
    menu->addAction(leftAlignAction);
    menu->exec(event->globalPos());
    // Null when the slot went and took the menu along. Nothing after exec may touch a member,
    // since the slot may be gone.
    delete menu.data();
}

// ---- painting and mouse

void PreviewSlot::paintPreviewer(QPainter* painter)
{
    if (ids.isEmpty()) {
        return;
    }
    // With ids 3 and 7 and an active id of 5 the slot shows 3; activeId itself stays 5.
    const int id = ids.contains(activeId) ? activeId : ids.front();
    Previewer* previewer = findSlotPreviewer(id);
    if (previewer == nullptr) {
        qWarning().noquote() << QString("PreviewSlot: Unable to show the pixmap; no previewer for item %1").arg(id);
        return;
    }
    // The slot paints on itself: its rectangle in its own coordinates.
    previewer->paint(painter, id, QRect(QPoint(0, 0), slotRect.size()));
}

void PreviewSlot::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    guardPreviewerCall("painting", [&] { paintPreviewer(&painter); });
    if (hover) {
        // Remembered for refreshPropertySheet, which switches to this tab at a click. Hovering
        // takes precedence over the mask.
        guardPreviewerCall("painting the tabs", [&] { hoveredTab = tabs->paintTabs(&painter); });
    } else if (decisionMask->isShown()) {
        // The choice is made by painting, so it is as old as the last repaint with the mask shown.
        chosenDropOperation = decisionMask->paint(&painter);
    }
}

PreviewTools* PreviewSlot::getTools() const
{
    return toolPreviewer.data();
}

void PreviewSlot::mousePressEvent(QMouseEvent* event)
{
    // Goes first: a click on a tab changes activeId, and the tool has to start on the previewer it
    // switches to.
    refreshPropertySheet();
    toolPreviewer = findSlotPreviewer(activeId);
    guardPreviewerCall("starting a tool", [&] {
        PreviewTools* tools = getTools();
        if (tools == nullptr) {
            return;
        }
        const QList<int> offered = tools->getTools();
        if (offered.contains(PreviewTools::ToolTip)) {
            tools->setToolTipActive(true);
        }
        if (event->button() == Qt::MiddleButton) {
            if (offered.contains(PreviewTools::HorizontalDrag)) {
                // A previewer offering both drags pushes two cursors here; overrideCursors counts
                // them for the release.
                pushOverrideCursor(Qt::SizeHorCursor);
                tools->setHorizontalDragActive(true);
                lastGlobalPos = event->globalPos();
            }
            if (offered.contains(PreviewTools::VerticalDrag)) {
                pushOverrideCursor(Qt::SizeVerCursor);
                tools->setVerticalDragActive(true);
                lastGlobalPos = event->globalPos();
            }
        }
    });
    // An ignored mouse event goes on to the parent widget, so the parent sees the click too.
    event->ignore();
}

void PreviewSlot::pushOverrideCursor(Qt::CursorShape shape)
{
    QApplication::setOverrideCursor(QCursor(shape));
    ++overrideCursors;
}

void PreviewSlot::mouseReleaseEvent(QMouseEvent* event)
{
    // Every cursor the drags set goes: none stays behind when both drags ran at once.
    while (overrideCursors > 0) {
        QApplication::restoreOverrideCursor();
        --overrideCursors;
    }
    guardPreviewerCall("ending a tool", [&] {
        PreviewTools* tools = getTools();
        if (tools == nullptr || event->button() != Qt::MiddleButton) {
            return;
        }
        const QList<int> offered = tools->getTools();
        if (offered.contains(PreviewTools::HorizontalDrag)) {
            tools->setHorizontalDragActive(false);
        }
        if (offered.contains(PreviewTools::VerticalDrag)) {
            tools->setVerticalDragActive(false);
        }
    });
    event->ignore();
}

void PreviewSlot::mouseMoveEvent(QMouseEvent* event)
{
    guardPreviewerCall("a tool", [&] {
        PreviewTools* tools = getTools();
        if (tools == nullptr) {
            return;
        }
        if (tools->isHorizontalDragActive()) {
            const int dx = event->globalPos().x() - lastGlobalPos.x();
            // From x 500 to 507 the step is 7. lastGlobalPos follows only after the call: if that
            // throws, the next step holds the same distance again.
            tools->dragHorizontally(dx);
            lastGlobalPos.rx() += dx;
            update();
        }
        if (tools->isVerticalDragActive()) {
            const int dy = event->globalPos().y() - lastGlobalPos.y();
            tools->dragVertically(dy);
            if (tools->needsPropertySheetUpdate()) {
                emit sig_updatePropertySheet(toolPreviewer.data());
            }
            lastGlobalPos.ry() += dy;
            update();
        }
        QString text;
        // Asked again, because a drag or a receiver of the signal may have deleted the previewer;
        // tools would then point to nothing.
        if (!toolPreviewer.isNull() && tools->isToolTipActive() && tools->getToolTip(QPointF(event->pos()), text)) {
            QToolTip::showText(event->globalPos(), text, this);
        }
    });
    // slotRect is in the parent's coordinates: in a slot at (100, 0) the point (5, 10) becomes
    // (105, 10). During a drag the mouse can be outside, and the hover position then stays.
    const QPoint inStrip = mapToParent(event->pos());
    if (slotRect.contains(inStrip)) {
        setHoverPosition(inStrip);
    }
    event->ignore();
}

void PreviewSlot::enterEvent(QEvent* /*event*/)
{
    toolPreviewer = findSlotPreviewer(activeId);
    guardPreviewerCall("starting the tool tips", [&] {
        PreviewTools* tools = getTools();
        if (tools != nullptr && tools->getTools().contains(PreviewTools::ToolTip)) {
            tools->setToolTipActive(true);
        }
    });
}

void PreviewSlot::leaveEvent(QEvent* /*event*/)
{
    clearHover();
}

void PreviewSlot::wheelEvent(QWheelEvent* event)
{
    // Accepted, so that the wheel does not reach the parent widget.
    event->accept();
}

void PreviewSlot::keyPressEvent(QKeyEvent* event)
{
    // The event must not be relied on after this call: receivers need a direct connection.
    emit sig_keyPressEvent(event);
}

void PreviewSlot::keyReleaseEvent(QKeyEvent* event)
{
    emit sig_keyReleaseEvent(event);
}

}  // namespace Main
