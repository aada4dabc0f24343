/*
 * Shows previewers in a horizontal strip of square slots that can be scrolled and takes
 * previewers, whole slots and single tabs dropped on it. stripSlots holds the order and
 * stripeOffset the shift of the strip; slotRect derives each place from both, and layoutSlots
 * applies it on paint or resize. Until that layout the slots still report their former place, and
 * the align and remove methods reckon with it. Slots name their previewers by id, so once a slot
 * has gone the ids still shown go to PreviewManager::removeUnusedPreviewers. Store announcements
 * must leave no previewer holding the named bricklet when they return.
 */
#include "Main/Central/CentralWidget.h"

#include "Base/Bus/Message.h"
#include "Base/Values/Value.h"
#include "Main/Central/WorkModeHandler.h"
#include "Main/Gui/ContinuationArrow.h"
#include "Main/PreviewerKinds/LinkedPreviewer.h"
#include "Main/Previewers/MouseHandler.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/PreviewMimeData.h"
#include "Main/Previewers/PreviewSlot.h"
#include "Main/Previewers/Previewer.h"
#include "Main/Previewers/PreviewerStates.h"
#include "Main/Previewers/PropertySheetFactory.h"
#include "Main/Previewers/SlotDropContext.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFinalState>
#include <QMenu>
#include <QMouseEvent>
#include <QStateMachine>
#include <QTimer>
#include <QtDebug>

#include <climits>
#include <set>
#include <string>
#include <typeinfo>

namespace Main {
namespace {

// Process-wide scroll parameters: the direction of the last scroll (0 left, 1 right, 2 none yet),
// the acceleration and deceleration distances, the durations of both phases and the speed.
int stripScrollDirection = 2;
int stripAccelerationDistance = 0;
int stripDecelerationDistance = 0;
const int stripAccelerationDuration = 500;
const int stripDecelerationDuration = 500;
const int stripPixelsPerSecond = 1200;

// The index is the bit number of a decision code: code 4 is bit 2 and reads Insert.
const char* const decisionTraces[] = {"CentralWidget: decision: Add", "CentralWidget: decision: Replace",
                                      "CentralWidget: decision: Insert", "CentralWidget: decision: Join",
                                      "CentralWidget: decision: Prepend"};

// Only a code with exactly one of the five bits prints; 0 and combinations match no bit and stay
// silent.
void traceDecision(int code)
{
    for (int bit = 0; bit < 5; ++bit) {
        if (code == (1 << bit)) {
            qDebug().noquote() << decisionTraces[bit];
        }
    }
}

// The previewer a bus message names by its first id, or null.
Previewer* findMessagePreviewer(const Base::Message& message)
{
    // A message without the property is ignored (asking for it would throw at the sender).
    const Base::Message::PropertyMap properties = message.getProperties();
    const auto found = properties.find(L"Previewer");
    const Base::Value* value = found != properties.end() ? found->second : nullptr;
    if (value == nullptr || value->getTypeCode() != Base::ValueString) {
        return nullptr;
    }
    const std::wstring text = value->toString();
    // These tests keep std::stoll from throwing: digits only, so a sign or blank is refused, and
    // at most ten of them, which a long long holds. "9999999999" passes here and is refused by the
    // INT_MAX test below, before the cast to int could change it.
    if (text.empty() || text.size() > 10 || text.find_first_not_of(L"0123456789") != std::wstring::npos) {
        return nullptr;
    }
    const long long id = std::stoll(text);
    if (id > INT_MAX) {
        return nullptr;
    }
    Previewer* previewer = PreviewManager::getInstance().findPreviewer(static_cast<int>(id));
    // A message that carries one of the previewer's further ids may find it in the manager, but
    // yields null here.
    return previewer != nullptr && previewer->getFirstId() == id ? previewer : nullptr;
}

// Ids in drag data are 64 bits wide. Callers ask here before they cast to int, since 4294967297
// would otherwise be cut to 1 and name another previewer.
bool fitsId(int64_t id)
{
    return id >= 0 && id <= INT_MAX;
}

}  // namespace

CentralWidget::CentralWidget(QWidget* parent) : QWidget(parent), inboxListener(this)
{
    setAcceptDrops(true);
    // slot_focusChanged compares the focused widget's object name with this text to show the
    // property sheet again; change both together.
    setObjectName("CentralWidget");
    QPalette palette = this->palette();
    setPalette(palette);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    setMinimumHeight(100);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    // With tracking on, moves arrive without a pressed button too, so the mouse handler also sees
    // plain hovering.
    setMouseTracking(true);
    mouseHandler = new MouseHandler(this);
    workModeHandler = new WorkModeHandler(this);
    workModeHandler->setWorkMode(2);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    leftArrow = new ContinuationArrow(ContinuationArrow::Left, this);
    rightArrow = new ContinuationArrow(ContinuationArrow::Right, this);
    leftArrow->raise();
    rightArrow->stackUnder(leftArrow);
    connect(mouseHandler, &MouseHandler::sig_activeItemId, this, &CentralWidget::slot_activeItemId);
    connect(qApp, &QApplication::focusChanged, this, &CentralWidget::slot_focusChanged);
    connect(leftArrow, &ContinuationArrow::sig_startStripeMoving, this, &CentralWidget::slot_moveStripeLeft);
    connect(leftArrow, &ContinuationArrow::sig_alignStripe, this, &CentralWidget::slot_leftAlignStripe);
    connect(leftArrow, &ContinuationArrow::sig_leaved, this, &CentralWidget::sig_stopScroll);
    connect(rightArrow, &ContinuationArrow::sig_startStripeMoving, this, &CentralWidget::slot_moveStripeRight);
    connect(rightArrow, &ContinuationArrow::sig_alignStripe, this, &CentralWidget::slot_rightAlignStripe);
    connect(rightArrow, &ContinuationArrow::sig_leaved, this, &CentralWidget::sig_stopScroll);
    inbox = new Distributor<InboxListener>(L"Main::CentralWidget");
    inbox->subscribe(PreviewManager::UpdatePreviewSlotsRequested, &inboxListener,
                     &InboxListener::onUpdatePreviewSlotsRequested);
    inbox->subscribe(PreviewManager::UpdatePropertySheetRequested, &inboxListener,
                     &InboxListener::onUpdatePropertySheetRequested);
}

CentralWidget::~CentralWidget()
{
    // The inbox goes first: no message reaches a half-destroyed strip; nor do the focus changes and
    // arrow signals that the destruction of the children sets off.
    delete inbox;
    disconnect(qApp, nullptr, this, nullptr);
    leftArrow->disconnect(this);
    rightArrow->disconnect(this);
    for (PreviewSlot* slot : stripSlots) {
        slot->disconnect(this);
    }
    // The machine and its animations write this widget's stripePos, so they end while the widget
    // is still whole.
    releaseScrollMachine();
    // The list is emptied before the slots are deleted, so a method reached during their
    // destruction walks an empty strip instead of dangling pointers.
    const QVector<PreviewSlot*> gone = std::exchange(stripSlots, {});
    qDeleteAll(gone);
    delete mouseHandler;
    delete workModeHandler;
    delete alignLeftAction;
    delete removeDuplicatesAction;
    delete removeAllAction;
}

// ---- geometry

int CentralWidget::getSlotSpacing() const
{
    // Computed from the current height at each call, so the gap scales with the slots; the cast
    // drops the fraction of a pixel.
    return static_cast<int>(height() * (spacingFactor / spacingReference));
}

// The left edge works out as index * (h + s) + s + stripeOffset. With height 200, gap 10 and
// offset 0, slot 0 starts at x 10, slot 1 at 220 and slot 2 at 430; an offset of -50 moves them
// all 50 to the left.
QRect CentralWidget::slotRect(int index) const
{
    const int h = height();
    const int s = getSlotSpacing();
    return QRect((index + 1) * (h + s) + stripeOffset - h, 0, h, h);
}

// Counts one gap per slot, the one at its left; there is none after the last slot. Three slots of
// 200 with gap 10 make 630.
int CentralWidget::getStripWidth() const
{
    return stripSlots.size() * (height() + getSlotSpacing());
}

// Goes by the geometry the slots report, not by their index, and so by what was last laid out. A
// slot replaces the candidate only when it ends before the candidate begins. Null for an empty
// strip.
PreviewSlot* CentralWidget::getLeftmostSlot() const
{
    if (stripSlots.isEmpty()) {
        return nullptr;
    }
    PreviewSlot* leftmost = stripSlots.front();
    int minimum = leftmost->getSlotGeometry().left();
    for (PreviewSlot* slot : stripSlots) {
        if (slot->getSlotGeometry().right() < minimum) {
            leftmost = slot;
            minimum = slot->getSlotGeometry().left();
        }
    }
    return leftmost;
}

PreviewSlot* CentralWidget::getRightmostSlot() const
{
    if (stripSlots.isEmpty()) {
        return nullptr;
    }
    PreviewSlot* rightmost = stripSlots.front();
    for (PreviewSlot* slot : stripSlots) {
        if (slot->getSlotGeometry().right() > rightmost->getSlotGeometry().right()) {
            rightmost = slot;
        }
    }
    return rightmost;
}

// Any index is accepted; outside the strip the result is null, which removeSlot and showSlot take
// as nothing to do.
PreviewSlot* CentralWidget::slotAtIndex(int index) const
{
    return index >= 0 && index < stripSlots.size() ? stripSlots[index] : nullptr;
}

int CentralWidget::indexOfSlot(PreviewSlot* slot) const
{
    return stripSlots.indexOf(slot);
}

// False for null and for an empty strip. Compares edges, so the answer follows the last layout and
// not the place in stripSlots.
bool CentralWidget::isRightmostSlot(PreviewSlot* slot) const
{
    PreviewSlot* rightmost = getRightmostSlot();
    return rightmost != nullptr && slot != nullptr &&
        slot->getSlotGeometry().right() >= rightmost->getSlotGeometry().right();
}

bool CentralWidget::isLeftmostSlot(PreviewSlot* slot) const
{
    PreviewSlot* leftmost = getLeftmostSlot();
    return leftmost != nullptr && slot != nullptr &&
        leftmost->getSlotGeometry().left() >= slot->getSlotGeometry().left();
}

// Half a slot plus a whole gap: 110 for width 200 and gap 10. slot_removeThisSlot adds it and an
// insertion subtracts it, so the slots on both sides share the movement.
int CentralWidget::getHalfSlotStep(PreviewSlot* slot) const
{
    return slot == nullptr ? 0 : slot->getSlotGeometry().width() / 2 + getSlotSpacing();
}

int CentralWidget::getSlotStep(PreviewSlot* slot) const
{
    return slot == nullptr ? 0 : slot->getSlotGeometry().width() + getSlotSpacing();
}

// Only requests a repaint; the slots move when paintEvent runs layoutSlots, so many changes in one
// turn of the event loop cost one layout.
void CentralWidget::setStripeOffset(int value)
{
    stripeOffset = value;
    update();
}

void CentralWidget::layoutSlots()
{
    // Bit 1 stands for a slot reaching past the left edge, bit 2 for one past the right. They are
    // gathered before the loop below gives the slots their new places.
    int edges = 0;
    for (PreviewSlot* slot : stripSlots) {
        const QRect geometry = slot->getSlotGeometry();
        edges |= geometry.left() < 0 ? 1 : 0;
        edges |= geometry.right() > width() ? 2 : 0;
    }
    leftArrow->setVisible((edges & 1) != 0);
    rightArrow->setVisible((edges & 2) != 0);
    for (int i = 0; i < stripSlots.size(); ++i) {
        stripSlots[i]->setSlotGeometry(slotRect(i));
    }
}

void CentralWidget::paintEvent(QPaintEvent* /*event*/)
{
    layoutSlots();
}

void CentralWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int size = leftArrow->getArrowSize();
    leftArrow->setGeometry(20, height() - 20, size, size);
    rightArrow->setGeometry(width() - 30, geometry().height() - 20, size, size);
    layoutSlots();
}

// ---- slots of the strip

PreviewSlot* CentralWidget::createSlot(int index, bool ensureVisible)
{
    // An index past the end appends and a negative one prepends; QVector::insert needs an index
    // within 0 and size.
    index = qBound(0, index, stripSlots.size());
    PreviewSlot* rightmost = getRightmostSlot();
    PreviewSlot* leftmost = getLeftmostSlot();
    // Makes room before the slot is placed: when appending, if one more width would pass the right
    // edge, and when prepending, if one more width would pass the left. An empty strip has neither
    // neighbour and keeps its offset.
    if (ensureVisible && index > 0 && rightmost != nullptr &&
        rightmost->getSlotGeometry().right() + rightmost->getSlotGeometry().width() >= geometry().width()) {
        alignRightTo(rightmost);
    } else if (ensureVisible && index == 0 && leftmost != nullptr &&
               leftmost->getSlotGeometry().left() - leftmost->getSlotGeometry().width() < 0) {
        alignLeftTo(leftmost);
    }
    // The rectangle uses the offset just set by the alignment, so the new slot starts in its final
    // place while the others follow at the next layout.
    auto* slot = new PreviewSlot(this, slotRect(index));
    stripSlots.insert(index, slot);
    connect(slot, &PreviewSlot::sig_exportSelectedBricklet, this, &CentralWidget::sig_exportSelectedBricklet);
    connect(slot, &PreviewSlot::sig_convertSelectedBricklet, this, &CentralWidget::sig_convertSelectedBricklet);
    connect(slot, &PreviewSlot::sig_removeThisSlot, this, &CentralWidget::slot_removeThisSlot);
    connect(slot, &PreviewSlot::sig_removeDuplicateSlots, this, &CentralWidget::slot_removeDuplicateSlots);
    connect(slot, &PreviewSlot::sig_removeAllSlots, this, &CentralWidget::slot_removeAllSlots);
    connect(slot, &PreviewSlot::sig_leftAlignStripe, this, &CentralWidget::slot_leftAlignStripe);
    connect(slot, &PreviewSlot::sig_insertSlot, this, &CentralWidget::slot_insertSlot);
    connect(slot, &PreviewSlot::sig_keyPressEvent, this, &CentralWidget::slot_keyPressEvent);
    connect(slot, &PreviewSlot::sig_keyReleaseEvent, this, &CentralWidget::slot_keyReleaseEvent);
    connect(slot, &PreviewSlot::sig_update, this, &CentralWidget::slot_show);
    // A new child widget lies above its siblings and would cover the arrows, so their stacking is
    // restored after each slot.
    leftArrow->raise();
    rightArrow->stackUnder(leftArrow);
    return slot;
}

// createSlot may align a second time. That does no harm: alignRightTo reckons from the slots'
// geometry, which stays the same until the next layout, and so arrives at the same offset.
PreviewSlot* CentralWidget::appendSlot()
{
    PreviewSlot* rightmost = getRightmostSlot();
    if (rightmost != nullptr &&
        rightmost->getSlotGeometry().right() + rightmost->getSlotGeometry().width() >= geometry().right()) {
        alignRightTo(rightmost);
    }
    return createSlot(stripSlots.size(), true);
}

void CentralWidget::showSlot(PreviewSlot* slot)
{
    if (slot != nullptr) {
        slot->show();
    }
}

// Returns whether the strip is empty afterwards. A null slot or one not in the strip removes
// nothing, so the method may be called again for a slot already gone. It neither repaints nor
// sends the bricklets now shown; callers that need this do it themselves.
bool CentralWidget::removeSlot(PreviewSlot* slot)
{
    if (slot != nullptr && stripSlots.contains(slot)) {
        // Read before the slot closes: it deletes itself.
        const QRect geometry = slot->getSlotGeometry();
        const bool rightmost = isRightmostSlot(slot);
        const bool leftmost = isLeftmostSlot(slot);
        const int s = getSlotSpacing();
        slot->updatePropertySheetOfOtherSlot();
        stripSlots.removeAll(slot);
        if (dragSourceSlot == slot) {
            dragSourceSlot = nullptr;
        }
        PreviewManager& manager = PreviewManager::getInstance();
        // A previewer can have several ids in one slot; the set makes sure its widgets for the
        // slot are closed once.
        std::set<Previewer*> closed;
        for (int id : slot->getPreviewerIds()) {
            Previewer* previewer = manager.findPreviewer(id);
            if (previewer != nullptr && closed.insert(previewer).second) {
                previewer->closeSlotWidgets(slot);
            }
        }
        slot->close();
        // Collected after the slot has left stripSlots, so its own ids no longer count as used,
        // while a previewer that another slot shows too is kept.
        QVector<QVector<int>> idLists;
        for (PreviewSlot* other : stripSlots) {
            idLists.push_back(other->getPreviewerIds());
        }
        manager.removeUnusedPreviewers(idLists);
        // Keeps the view from going blank when the last slot filled it from the left edge on. If
        // that slot began at -30 with width 200 and gap 10, its left neighbour stood at -240;
        // adding 210 brings the neighbour to -30. The other branch does the same for the first
        // slot, towards the left.
        if (rightmost && geometry.left() <= 0) {
            stripeOffset += geometry.width() + s;
        } else if (leftmost && geometry.right() >= this->geometry().width()) {
            stripeOffset -= geometry.width() + s;
        }
    }
    if (stripSlots.isEmpty()) {
        stripeOffset = 0;
    }
    return stripSlots.isEmpty();
}

void CentralWidget::removeSlotAt(int index)
{
    removeSlot(slotAtIndex(index));
}

void CentralWidget::hideDecisionMasks()
{
    for (PreviewSlot* slot : stripSlots) {
        slot->hideDecisionMask();
    }
}

PreviewSlot* CentralWidget::findSlotByNumber(int64_t number) const
{
    for (PreviewSlot* slot : stripSlots) {
        if (slot->getSlotNumber() == number) {
            return slot;
        }
    }
    return nullptr;
}

void CentralWidget::alignLeftTo(PreviewSlot* slot)
{
    // A running scroll would write its own offset over the one set here at its next step.
    slot_stopScroll();
    // Without a slot the offset becomes 0 and the first slot stands one gap from the left. With a
    // slot, its width and two gaps stay free: 220 for width 200 and gap 10.
    stripeOffset = slot != nullptr ? slot->getSlotGeometry().width() + 2 * getSlotSpacing() : 0;
    update();
}

void CentralWidget::alignRightTo(PreviewSlot* slot)
{
    const int s = getSlotSpacing();
    int a = 0;
    if (slot != nullptr) {
        // The amount by which the strip must move left so that one more slot fits after this one.
        // Slots at 10, 220 and 430 of width 200, gap 10, view 700: 629 + 200 + 20 - 700 = 149. The
        // offset becomes 10 - 149 = -139, and a fourth slot then covers 501 to 700.
        a = slot->getSlotGeometry().right() + slot->getSlotGeometry().width() + 2 * s - geometry().width();
    } else {
        PreviewSlot* rightmost = getRightmostSlot();
        if (rightmost == nullptr) {
            return;
        }
        // Without a slot the strip's end comes into view, with a gap after it. The same three
        // slots in a view of 500 give 629 + 20 - 500 = 149 and offset -139, so the last slot ends
        // at 490.
        a = rightmost->getSlotGeometry().right() + 2 * s - geometry().width();
    }
    if (stripSlots.isEmpty()) {
        return;
    }
    stripeOffset = stripSlots.front()->getSlotGeometry().left() - a;
    update();
}

// ---- slots

void CentralWidget::slot_removeThisSlot(PreviewSlot* slot)
{
    const int index = indexOfSlot(slot);
    if (index < 0) {
        return;
    }
    // The offset makes up for the indices that drop by one. With width 200 and gap 10, removing
    // the first slot adds 210, so the others stay where they are. Removing a middle one adds 110:
    // the slots before it move right by 110 and those after it left by 100, closing the hole from
    // both sides. The last one needs nothing here; removeSlot corrects the case where it filled
    // the view.
    if (stripSlots.size() == 1) {
        stripeOffset = 0;
    } else if (index == 0) {
        stripeOffset += getSlotStep(slot);
    } else if (index != stripSlots.size() - 1) {
        stripeOffset += getHalfSlotStep(slot);
    }
    removeSlot(slot);
    update();
    slot_sendPreviewedBricklets();
}

// Compares every slot with those after it, so the leftmost of equal slots stays. The order of the
// previewers within a slot does not matter, only that each one of the first slot finds its match
// in the second.
void CentralWidget::slot_removeDuplicateSlots()
{
    PreviewManager& manager = PreviewManager::getInstance();
    QVector<PreviewSlot*> duplicates;
    for (int i = 0; i < stripSlots.size(); ++i) {
        for (int j = i + 1; j < stripSlots.size(); ++j) {
            PreviewSlot* a = stripSlots[i];
            PreviewSlot* b = stripSlots[j];
            const QVector<int> idsA = a->getPreviewerIds();
            const QVector<int> idsB = b->getPreviewerIds();
            // A slot already marked is not compared again, so it enters the list once. Two slots
            // without previewers have equal sizes and no mismatch, and so count as equal.
            if (idsA.size() != idsB.size() || duplicates.contains(b)) {
                continue;
            }
            bool allMatched = true;
            for (int idA : idsA) {
                Previewer* previewerA = manager.findPreviewer(idA);
                bool matched = false;
                for (int idB : idsB) {
                    Previewer* previewerB = manager.findPreviewer(idB);
                    // The exact class must agree as well: the same data shown by two kinds of
                    // previewer is no duplicate.
                    if (previewerA != nullptr && previewerB != nullptr && typeid(*previewerA) == typeid(*previewerB) &&
                        previewerA->hasSameData(previewerB->getData(idB), idA)) {
                        matched = true;
                        break;
                    }
                }
                allMatched = allMatched && matched;
            }
            if (allMatched) {
                duplicates.push_back(b);
            }
        }
    }
    // Removal waits until all pairs are compared, because it shortens stripSlots, which the loops
    // above index.
    for (PreviewSlot* slot : duplicates) {
        removeSlot(slot);
    }
    slot_sendPreviewedBricklets();
}

void CentralWidget::slot_removeAllSlots()
{
    stripeOffset = 0;
    // From the back, so that the indices still to come stay valid while the strip shrinks.
    for (int i = stripSlots.size() - 1; i >= 0; --i) {
        removeSlotAt(i);
    }
    PreviewManager::getInstance().clear();
    slot_leftAlignStripe();
    slot_sendPreviewedBricklets();
}

void CentralWidget::slot_rightAlignStripe()
{
    slot_stopScroll();
    alignRightTo(nullptr);
}

void CentralWidget::slot_leftAlignStripe()
{
    alignLeftTo(nullptr);
}

void CentralWidget::slot_activeItemId(int id)
{
    Previewer* previewer = PreviewManager::getInstance().findPreviewer(id);
    if (previewer != nullptr) {
        emit sig_brickletSelected(previewer->getBrickletDescriptor(), previewer->getBricklets());
    }
}

void CentralWidget::slot_keyPressEvent(QKeyEvent* event)
{
    keyPressEvent(event);
}

void CentralWidget::slot_keyReleaseEvent(QKeyEvent* event)
{
    keyReleaseEvent(event);
}

// Qt reports a null new widget when the application loses the focus and a null old one when it
// gains it. The sheet hides with the application and returns only if the focus comes back to the
// strip itself.
void CentralWidget::slot_focusChanged(QWidget* oldWidget, QWidget* newWidget)
{
    QWidget* sheet = PropertySheetFactory::getInstance().getPropertySheet();
    if (sheet == nullptr) {
        return;
    }
    if (newWidget == nullptr) {
        sheet->hide();
    } else if (oldWidget == nullptr && newWidget->objectName() == "CentralWidget") {
        sheet->show();
    }
}

void CentralWidget::slot_show(Previewer* previewer)
{
    if (previewer == nullptr) {
        return;
    }
    const QVector<int> ids = previewer->getIds();
    for (PreviewSlot* slot : stripSlots) {
        const QVector<int> shown = slot->getPreviewerIds();
        if (std::any_of(ids.begin(), ids.end(), [&shown](int id) { return shown.contains(id); })) {
            slot->setScalesVisible(false);
            slot->repaint();
            slot->show();
        }
    }
}

void CentralWidget::slot_startScroll()
{
    scrolling = true;
    stopPending = false;
    emit sig_startScroll();
}

void CentralWidget::slot_stopScroll()
{
    scrolling = false;
    emit sig_stopScroll();
}

// stopPending is set from a mouse release until the next scroll starts; an acceleration that ends
// in that time is not reported.
void CentralWidget::slot_accelerationFinished()
{
    if (!stopPending) {
        emit sig_accelerationFinished();
    }
}

void CentralWidget::slot_moveStripeLeft()
{
    stripScrollDirection = 0;
    buildScrollMachine();
    // QStateMachine::start() enters the initial state only from the event loop. A start signal
    // emitted right here would come before the transition listens for it, and the strip would not
    // move.
    QTimer::singleShot(1, this, &CentralWidget::slot_startScroll);
}

void CentralWidget::slot_moveStripeRight()
{
    stripScrollDirection = 1;
    buildScrollMachine();
    QTimer::singleShot(1, this, &CentralWidget::slot_startScroll);
}

// Sends one entry for each previewer, in strip order, even if several slots or several of its ids
// show it. Called after changes of the strip, so that receivers get the complete new list and not
// a difference.
void CentralWidget::slot_sendPreviewedBricklets()
{
    PreviewManager& manager = PreviewManager::getInstance();
    QVector<Previewer*> seen;
    QList<const Store::BrickletDescriptor*> bricklets;
    for (PreviewSlot* slot : stripSlots) {
        for (int id : slot->getPreviewerIds()) {
            Previewer* previewer = manager.findPreviewer(id);
            if (previewer != nullptr && !seen.contains(previewer)) {
                seen.push_back(previewer);
                bricklets.push_back(previewer->getBrickletDescriptor());
            }
        }
    }
    emit sig_previewedBricklets(bricklets);
}

// ---- scrolling

void CentralWidget::releaseScrollMachine()
{
    if (scrollMachine != nullptr) {
        QStateMachine* machine = scrollMachine;
        // The member is cleared before stop(), so code reached from stopping no longer finds the
        // machine that is about to be deleted.
        scrollMachine = nullptr;
        machine->stop();
        delete machine;
    }
}

// Target of the animations. The value is a distance from the offset at which the scroll began,
// counted in the direction of the scroll: start -300 and value 100 give -200 to the left and -400
// to the right. With direction 2 the offset stays untouched.
void CentralWidget::setStripePos(int value)
{
    stripePos = value;
    if (stripScrollDirection == 0) {
        setStripeOffset(scrollStartOffset + value);
    } else if (stripScrollDirection == 1) {
        setStripeOffset(scrollStartOffset - value);
    }
}

void CentralWidget::buildScrollMachine()
{
    // One machine at a time; the last one built drives the offset.
    releaseScrollMachine();
    auto* machine = new QStateMachine(this);
    scrollMachine = machine;
    connect(this, &CentralWidget::sig_stopScroll, machine, &QStateMachine::stop);
    // Fixed before the machine starts, since each stripePos value is added to it or subtracted
    // from it.
    scrollStartOffset = stripeOffset;
    const int h = height();
    int d = 0;
    // Scrolling left ends at offset 0. Scrolling right ends where the last slot touches the right
    // edge: strip 1500, view 800 and offset 0 give 700. A left scroll from a positive offset gives
    // a negative distance, which takes the strip back to 0 as well.
    if (stripScrollDirection == 0) {
        d = -stripeOffset;
    } else if (stripScrollDirection == 1) {
        d = getStripWidth() + stripeOffset - geometry().width();
    }
    int a = h / 3;
    int dd = h / 3;
    // Too short for both ramps: each takes half of the way and no even part remains. A height of
    // 300 gives ramps of 100, so a distance of 120 is split into 60 and 60. With the minimum
    // height of 100 a ramp is at least 33, so the ratio has no zero divisor.
    if (d <= a + dd) {
        const double r = static_cast<double>(a) / dd;
        const int half = d / 2;
        a = static_cast<int>(half * r);
        dd = static_cast<int>(half / r);
    }
    stripAccelerationDistance = a;
    stripDecelerationDistance = dd;
    // The way covered at even speed. Height 300 and distance 700 leave 700 - 100 - 100 = 500.
    const int linear = d - a - dd;

    auto* acceleration = new PreviewerState("Acceleration", machine);
    auto* movement = new PreviewerState("Linear movement", machine);
    auto* deceleration = new PreviewerState("Deceleration", machine);
    auto* stop = new PreviewerState("Stop", machine);
    auto* final = new QFinalState(machine);
    machine->setInitialState(acceleration);
    // Each value is the position at which the animation leading into that state ends. For distance
    // 700 with ramps of 100 they are 0, 100, 600 and 700; entering the first state therefore
    // leaves the strip where it is.
    acceleration->assignProperty(this, "stripePos", 0);
    movement->assignProperty(this, "stripePos", a);
    deceleration->assignProperty(this, "stripePos", d - dd);
    stop->assignProperty(this, "stripePos", d);

    auto* accelerationAnimation = new PreviewerAnimation(this, "stripePos", "Acceleration", this);
    auto* movementAnimation = new PreviewerAnimation(this, "stripePos", "Movement", this);
    auto* decelerationAnimation = new PreviewerAnimation(this, "stripePos", "Deceleration", this);
    // The animations belong to the machine: they go with it.
    for (PreviewerAnimation* animation : {accelerationAnimation, movementAnimation, decelerationAnimation}) {
        animation->setParent(machine);
        // An animation stopped before its end does not emit finished(), so no later phase begins
        // and the strip stays where it was stopped.
        connect(this, &CentralWidget::sig_stopScroll, animation, &QAbstractAnimation::stop);
    }
    accelerationAnimation->setDuration(stripAccelerationDuration);
    accelerationAnimation->setEasingCurve(QEasingCurve::InQuart);
    // 500 pixels at 1200 a second take 416 ms. The test keeps the duration from going below zero:
    // a distance of -121 is halved to -60 and -60, which leaves -1.
    movementAnimation->setDuration(linear > 0 ? linear * 1000 / stripPixelsPerSecond : 0);
    decelerationAnimation->setDuration(stripDecelerationDuration);
    decelerationAnimation->setEasingCurve(QEasingCurve::OutQuart);

    // An animation runs on the transition out of the state that bears its name: the start signal
    // leaves the acceleration state, and the animation carries stripePos to the value of the
    // movement state. Each further transition waits for the previous animation to finish.
    auto* toMovement = new PreviewerSignalTransition(this, SIGNAL(sig_startScroll()), acceleration, "Acceleration");
    toMovement->setTargetState(movement);
    toMovement->addAnimation(accelerationAnimation);
    auto* toDeceleration =
        new PreviewerSignalTransition(accelerationAnimation, SIGNAL(finished()), movement, "Linear Movement");
    toDeceleration->setTargetState(deceleration);
    toDeceleration->addAnimation(movementAnimation);
    auto* toStop = new PreviewerSignalTransition(movementAnimation, SIGNAL(finished()), deceleration, "Deceleration");
    toStop->setTargetState(stop);
    toStop->addAnimation(decelerationAnimation);
    auto* toFinal = new PreviewerSignalTransition(decelerationAnimation, SIGNAL(finished()), stop, "Stop");
    toFinal->setTargetState(final);
    // A finished or stopped machine is released.
    connect(machine, &QStateMachine::finished, machine, &QObject::deleteLater);
    connect(machine, &QStateMachine::stopped, machine, &QObject::deleteLater);
    machine->start();
}

// ---- mouse and keys

QDrag* CentralWidget::createDrag()
{
    return new QDrag(this);
}

// The point is in this widget's coordinates. Null in the gaps between slots as well as beyond the
// strip's ends.
PreviewSlot* CentralWidget::slotAt(const QPoint& point) const
{
    for (PreviewSlot* slot : stripSlots) {
        if (slot->getSlotGeometry().contains(point)) {
            return slot;
        }
    }
    return nullptr;
}

void CentralWidget::clearSlotHovers()
{
    for (PreviewSlot* slot : stripSlots) {
        slot->clearHover();
    }
}

int CentralWidget::getWorkMode() const
{
    return workModeHandler->getWorkMode();
}

void CentralWidget::setWorkMode(int mode)
{
    workModeHandler->setWorkMode(mode);
}

// Keeps the grabbed point of the strip under the cursor. Pressed at x 300 with offset -50, grabX
// is 350; dragStripeTo at x 320 then gives offset -30, a move of 20 like the cursor's.
void CentralWidget::setGrabPosition(const QPoint& point)
{
    grabX = point.x() - stripeOffset;
}

void CentralWidget::dragStripeTo(const QPoint& point)
{
    stripeOffset = point.x() - grabX;
    update();
}

void CentralWidget::setStripeCursor(const QCursor& cursor)
{
    setCursor(cursor);
    update();
}

bool CentralWidget::containsGlobalPosition(const QPoint& globalPoint) const
{
    // geometry() is in the parent's coordinates, so the mapped point is moved by the widget's own
    // corner before the test.
    return geometry().contains(mapFromGlobal(globalPoint) + geometry().topLeft());
}

void CentralWidget::takeFocus()
{
    setFocus();
}

int CentralWidget::getPressedButtons() const
{
    return mouseHandler->getPressedButtons();
}

bool CentralWidget::isCursorInside() const
{
    return containsGlobalPosition(QCursor::pos());
}

void CentralWidget::refreshSlotHovers()
{
    PreviewSlot* hovered = slotAt(mapFromGlobal(mouseHandler->getLastMovePosition()));
    for (PreviewSlot* slot : stripSlots) {
        if (slot != hovered) {
            slot->clearHover();
        }
    }
}

void CentralWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    mouseHandler->handlePress(event);
}

void CentralWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Letting the button go ends a running scroll, but through the event loop, after the mouse
    // handler has dealt with this release.
    if (scrolling) {
        stopPending = true;
        QTimer::singleShot(1, this, &CentralWidget::slot_stopScroll);
    }
    mouseHandler->handleRelease(event);
}

void CentralWidget::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    mouseHandler->handleMove(event);
}

void CentralWidget::keyPressEvent(QKeyEvent* event)
{
    workModeHandler->handleKeyPress(event);
}

void CentralWidget::keyReleaseEvent(QKeyEvent* event)
{
    workModeHandler->handleKeyRelease(event);
}

QList<QAction*> CentralWidget::getContextActions() const
{
    QList<QAction*> actions;
    // The three actions are made together in contextMenuEvent, so one test answers for all; before
    // the first menu the list is empty.
    if (removeDuplicatesAction != nullptr) {
        actions << removeDuplicatesAction << removeAllAction << alignLeftAction;
    }
    return actions;
}

void CentralWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // Made at the first menu and kept, so that getContextActions hands out the same objects
    // afterwards.
    if (removeDuplicatesAction == nullptr) {
        removeDuplicatesAction = new QAction(tr("Remove Duplicates"), this);
        connect(removeDuplicatesAction, &QAction::triggered, this, &CentralWidget::slot_removeDuplicateSlots);
        removeAllAction = new QAction(tr("Remove All"), this);
        connect(removeAllAction, &QAction::triggered, this, &CentralWidget::slot_removeAllSlots);
        alignLeftAction = new QAction(tr("Align Left"), this);
        connect(alignLeftAction, &QAction::triggered, this, &CentralWidget::slot_leftAlignStripe);
        alignLeftAction->setEnabled(false);
    }
    if (!stripSlots.isEmpty()) {
        removeDuplicatesAction->setEnabled(true);
        removeAllAction->setEnabled(true);
        alignLeftAction->setEnabled(true);
    }
    // The menu lives only for this call. QMenu::addAction does not take ownership of an existing
    // action, so the actions outlast it.
    QMenu menu;
    menu.addAction(removeDuplicatesAction);
    menu.addAction(removeAllAction);
    menu.addAction(alignLeftAction);
    menu.exec(event->globalPos());
}

// ---- store events

void CentralWidget::onExpResultBrickletAdded(const Store::BrickletDescriptor& bricklet)
{
    PreviewManager::getInstance().addPendingBricklet(&bricklet, false);
}

void CentralWidget::onExpResultBrickletBeginRemove(const Store::BrickletDescriptor& bricklet)
{
    PreviewManager::getInstance().addPendingBricklet(&bricklet, true);
    // Compared by address: the announcement names the very descriptor the previewers hold. It is
    // still alive during this call, and no reference to it may remain afterwards.
    removePreviewersOf([&bricklet](const Store::BrickletDescriptor* shown) { return shown == &bricklet; });
}

void CentralWidget::onExpResultBrickletsBeginClear(const Store::ExpResult& expResult)
{
    // The predicate reads from its argument, so it relies on its callers: removePreviewersOf and
    // holdsGoneBricklet test each descriptor for null before they ask.
    removePreviewersOf(
        [&expResult](const Store::BrickletDescriptor* shown) { return shown->getExpResult() == &expResult; });
}

namespace {

// Whether the previewer holds a bricklet that goes: its own, or one it took on later (a continuing
// bricklet, a further spectrum of a sum, the partner of a pair), which it would read again.
template <typename Gone> bool holdsGoneBricklet(Previewer* previewer, const Gone& gone)
{
    // Null comes from an id the manager does not know; such an id counts as holding nothing.
    if (previewer == nullptr) {
        return false;
    }
    const Store::BrickletDescriptor* own = previewer->getBrickletDescriptor();
    if (own != nullptr && gone(own)) {
        return true;
    }
    for (const Store::BrickletDescriptor* shown : previewer->getBricklets()) {
        if (shown != nullptr && gone(shown)) {
            return true;
        }
    }
    const ProcessedBrickletData* data = previewer->getProcessedData();
    if (data != nullptr) {
        for (const Store::BrickletDescriptor* shown : data->getBricklets()) {
            if (shown != nullptr && gone(shown)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Works in three steps: linked bricklets are forgotten, the ids of previewers that hold a gone
// bricklet leave their slots, and the previewers no slot shows any more are removed. The predicate
// decides what goes, so one bricklet and a whole result set take the same path.
template <typename Gone> void CentralWidget::removePreviewersOf(const Gone& gone)
{
    PreviewManager& manager = PreviewManager::getInstance();
    // Most announcements name a bricklet no previewer shows: they cost one look at each previewer.
    bool shown = false;
    for (int i = 0; i < manager.getPreviewerCount(); ++i) {
        Previewer* previewer = manager.getPreviewerAt(i);
        // A previewer that only draws the bricklet beside its own stays, without it.
        auto* linked = dynamic_cast<LinkedPreviewer*>(previewer);
        if (linked != nullptr && linked->getLinkedBricklet() != nullptr && gone(linked->getLinkedBricklet())) {
            linked->forgetLinkedBricklet();
        }
        // Once true, the costly look is skipped, but the loop runs on: later previewers may still
        // have a linked bricklet to forget.
        shown = shown || holdsGoneBricklet(previewer, gone);
    }
    if (shown) {
        // Walks a copy, because slot_removeThisSlot takes slots out of stripSlots.
        for (PreviewSlot* slot : QVector<PreviewSlot*>(stripSlots)) {
            const QVector<int> ids = slot->getPreviewerIds();
            int left = ids.size();
            for (int id : ids) {
                Previewer* previewer = manager.findPreviewer(id);
                if (!holdsGoneBricklet(previewer, gone)) {
                    continue;
                }
                // The ids only: another slot may show the previewer too; unused previewers go below.
                for (int own : previewer->getIds()) {
                    // The slot is asked anew for each id. A previewer with ids 4 and 5 loses both
                    // when 4 is met; when 5 comes up in the outer loop nothing is found, and left
                    // is not lowered twice.
                    if (slot->getPreviewerIds().contains(own)) {
                        slot->removePreviewer(own);
                        --left;
                    }
                }
            }
            // A slot goes only if this call emptied it; one that had no previewers before has left
            // equal to its former size and stays.
            if (left <= 0 && left != ids.size()) {
                slot_removeThisSlot(slot);
            }
        }
        // The previewers of the bricklet that no slot shows any more go with it: none keeps a bricklet
        // the store is about to free.
        QVector<QVector<int>> idLists;
        for (PreviewSlot* slot : stripSlots) {
            idLists.push_back(slot->getPreviewerIds());
        }
        manager.removeUnusedPreviewers(idLists);
    }
    stripeOffset = 0;
}

void CentralWidget::onExpResultsBeginClear()
{
    PreviewManager& manager = PreviewManager::getInstance();
    manager.clearPendingBricklets();
    // The strip is empty before the first slot closes, so anything called back meanwhile finds no
    // slot that is on its way out.
    const QVector<PreviewSlot*> gone = std::exchange(stripSlots, {});
    dragSourceSlot = nullptr;
    for (PreviewSlot* slot : gone) {
        slot->close();
    }
    // After the slots have closed, so none of them still shows a previewer when the manager drops
    // them all.
    manager.clear();
}

// ---- drops

PreviewSlot* CentralWidget::applyDecision(int code, PreviewSlot* target, const SlotDropContext& context,
                                          Previewer* previewer, PreviewSlot* droppedSlot)
{
    traceDecision(code);
    // Exactly one of previewer and droppedSlot is set by the callers; it decides whether one
    // previewer or the content of a whole slot is added.
    const auto add = [&](PreviewSlot* slot) {
        return previewer != nullptr ? slot->addPreviewer(previewer) : slot->mergeSlot(droppedSlot);
    };
    switch (code) {
    // Null when the target refuses the content, so that the callers report 0. A code without a
    // target gives null too.
    case SlotDropContext::Add: return target != nullptr && !add(target) ? nullptr : target;
    case SlotDropContext::Replace: {
        if (target == nullptr) {
            return nullptr;
        }
        // Read before the target leaves the strip, so that its successor takes the same place. The
        // target's previewers are not removed here; that is left to the removeUnusedPreviewers
        // call that follows in insertPreviewer, or in removeSlot when dropEvent removes the
        // source.
        const int index = indexOfSlot(target);
        stripSlots.removeAll(target);
        // The slot deletes itself once closed: a later drag must not read it as its source.
        if (dragSourceSlot == target) {
            dragSourceSlot = nullptr;
        }
        target->close();
        PreviewSlot* slot = createSlot(index, true);
        if (previewer != nullptr) {
            slot->replaceByPreviewer(previewer);
        } else {
            slot->replaceBySlot(droppedSlot);
        }
        return slot;
    }
    case SlotDropContext::Insert: {
        if (target == nullptr) {
            return nullptr;
        }
        // Opens the gap to both sides. With width 200 and gap 10 the offset falls by 110: the
        // target and the slots before it move left by 110, those after the new slot move right by
        // 100. After the rightmost slot there is nothing to push aside.
        if (context.isPreviewerDrop() && !isRightmostSlot(target)) {
            stripeOffset -= getHalfSlotStep(target);
        }
        PreviewSlot* slot = createSlot(indexOfSlot(target) + 1, false);
        add(slot);
        return slot;
    }
    case SlotDropContext::Join: {
        PreviewSlot* slot = appendSlot();
        add(slot);
        return slot;
    }
    case SlotDropContext::Prepend: {
        PreviewSlot* slot = createSlot(0, true);
        add(slot);
        // Takes back the room made by createSlot. From offset 0, width 200 and gap 10, alignment
        // gives 220 and this step 10: the new slot stands at 20 and the former first one at 230.
        stripeOffset -= getSlotStep(slot);
        return slot;
    }
    default: return target;
    }
}

// Returns the decision carried out, or 0 if the previewer found no place. The caller must not use
// the previewer after a 0: it may have been removed as unused.
int CentralWidget::insertPreviewer(Previewer* previewer, const QPoint& position)
{
    if (previewer == nullptr) {
        return 0;
    }
    const SlotDropContext context(this, position, true, stripSlots);
    PreviewSlot* target = nullptr;
    const int code = context.decide(target);
    PreviewSlot* result = applyDecision(code, target, context, previewer, nullptr);
    showSlot(result);
    // A previewer that ended in no slot is not kept.
    QVector<QVector<int>> idLists;
    for (PreviewSlot* slot : stripSlots) {
        idLists.push_back(slot->getPreviewerIds());
    }
    PreviewManager::getInstance().removeUnusedPreviewers(idLists);
    slot_sendPreviewedBricklets();
    return result != nullptr ? code : 0;
}

// Copies the content of the source into its new place but leaves the source in the strip; the
// caller removes it when the result is not 0. A slot dropped on itself changes nothing.
int CentralWidget::dropSlot(PreviewSlot* source, const QPoint& position)
{
    if (source == nullptr) {
        return 0;
    }
    const SlotDropContext context(this, position, false, stripSlots);
    PreviewSlot* target = nullptr;
    const int code = context.decide(target);
    PreviewSlot* result = target == source ? nullptr : applyDecision(code, target, context, nullptr, source);
    showSlot(result);
    slot_sendPreviewedBricklets();
    return result != nullptr ? code : 0;
}

void CentralWidget::slot_insertSlot(PreviewSlot* slot, Previewer* previewer)
{
    if (previewer == nullptr || indexOfSlot(slot) < 0) {
        return;
    }
    // The decision is already made, so no position is needed; the context only tells applyDecision
    // that a previewer is inserted, which opens the gap to both sides.
    const SlotDropContext context(this, QPoint(), true, stripSlots);
    PreviewSlot* result = applyDecision(SlotDropContext::Insert, slot, context, previewer, nullptr);
    if (result != nullptr) {
        result->setActivePreviewerId(previewer->getFirstId());
        showSlot(result);
    }
    slot_sendPreviewedBricklets();
}

// Call it after the target has taken the tab. If the old slot becomes empty, removeSlot drops
// previewers whose ids no slot lists, and only the target's entry keeps this one.
void CentralWidget::moveTab(int tabId, PreviewSlot* target)
{
    // A copy, since removeSlot changes stripSlots; the walk ends at the first slot other than the
    // target that holds the tab.
    for (PreviewSlot* slot : QVector<PreviewSlot*>(stripSlots)) {
        if (slot != target && slot->getPreviewerIds().contains(tabId)) {
            slot->removePreviewer(tabId);
            if (slot->getPreviewerIds().isEmpty()) {
                removeSlot(slot);
            }
            break;
        }
    }
}

// Reaches each slot that shows at least one of the previewer's ids, once per slot. Mode 0
// refreshes the slot, mode 1 its property sheet, and other modes do nothing.
void CentralWidget::notifyPreviewSlots(const Previewer* previewer, int mode)
{
    if (previewer == nullptr) {
        return;
    }
    const QVector<int> ids = previewer->getIds();
    for (PreviewSlot* slot : stripSlots) {
        const QVector<int> shown = slot->getPreviewerIds();
        if (std::any_of(ids.begin(), ids.end(), [&shown](int id) { return shown.contains(id); })) {
            if (mode == 0) {
                slot->slot_update();
            } else if (mode == 1) {
                slot->emitUpdatePropertySheet(const_cast<Previewer*>(previewer));
            }
        }
    }
}

void CentralWidget::InboxListener::onUpdatePreviewSlotsRequested(const Base::String& type, const Base::Message& message)
{
    if (message.getType() == type && type == PreviewManager::UpdatePreviewSlotsRequested) {
        notifyPreviewSlots(findMessagePreviewer(message), 0);
    }
}

void CentralWidget::InboxListener::onUpdatePropertySheetRequested(const Base::String& type,
                                                                  const Base::Message& message)
{
    if (message.getType() == type && type == PreviewManager::UpdatePropertySheetRequested) {
        notifyPreviewSlots(findMessagePreviewer(message), 1);
    }
}

void CentralWidget::InboxListener::notifyPreviewSlots(const Previewer* previewer, int mode)
{
    widget->notifyPreviewSlots(previewer, mode);
}

// Accepts the drag or leaves it unaccepted, in which case Qt sends neither moves nor a drop. The
// formats are tried in the order previewer, slot, tab, and the first one present settles the
// matter.
void CentralWidget::dragEnterEvent(QDragEnterEvent* event)
{
    const QPoint position = event->pos();
    PreviewSlot* under = slotAt(position);
    // Kept, with draggedPlaceCount, for dragMoveEvent and dropEvent. Outside the slots the full
    // maximum counts, because a new slot would take the content.
    freePlaces = PreviewSlot::getMaxPreviewerCount() - (under != nullptr ? under->getPreviewerIds().size() : 0);
    const QMimeData* mime = event->mimeData();
    PreviewManager& manager = PreviewManager::getInstance();
    if (const auto id = PreviewMimeData::findId(mime, PreviewMimeData::PreviewerFormat)) {
        Previewer* previewer = fitsId(*id) ? manager.findPreviewer(static_cast<int>(*id)) : nullptr;
        if (previewer != nullptr) {
            draggedPlaceCount = previewer->getPlaceCount();
            event->acceptProposedAction();
        }
        return;
    }
    PreviewSlot* source = dragSourceSlot;
    // Slots and tabs move only within this strip. The membership test compares pointers, so a
    // source that left the strip during the drag is refused before anything is read from it.
    if (source == nullptr || !stripSlots.contains(source) || under == source) {
        return;
    }
    // The first slot pulled out to the left, or the last one to the right: dropping it there would
    // leave the order as it is, so a whole slot is refused.
    const bool beyondEnd = (source == stripSlots.front() && position.x() < slotRect(0).left()) ||
        (source == stripSlots.back() && position.x() > slotRect(stripSlots.size() - 1).right());
    if (const auto number = PreviewMimeData::findId(mime, PreviewMimeData::SlotFormat)) {
        if (findSlotByNumber(*number) == source && !beyondEnd) {
            draggedPlaceCount = source->getPreviewerIds().size();
            event->acceptProposedAction();
        }
        return;
    }
    if (const auto tab = PreviewMimeData::findId(mime, PreviewMimeData::TabFormat)) {
        if (!fitsId(*tab) || !source->getPreviewerIds().contains(static_cast<int>(*tab))) {
            return;
        }
        if (under != nullptr && freePlaces <= 0) {
            return;
        }
        // Beyond the end a tab may leave a slot that keeps others, as it then gets a slot of its
        // own. The only tab of an end slot would just rebuild the same strip.
        if (!beyondEnd || source->getPreviewerIds().size() > 1) {
            draggedPlaceCount = 1;
            event->acceptProposedAction();
        }
    }
}

void CentralWidget::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
    // Bits as in decisionTraces: 7 allows Add, Replace and Insert. Bit 0, Add, is taken out when
    // the dragged content needs more places than are free; replacing and inserting need none in
    // the slot.
    int allowed = 7;
    const QPoint position = event->pos();
    PreviewSlot* under = slotAt(position);
    // visibleRegion is empty for a hidden arrow and is in the arrow's own coordinates, hence
    // mapFrom. Holding a drag over an arrow scrolls the strip, so slots out of view can be
    // reached.
    if (!rightArrow->visibleRegion().isEmpty() &&
        rightArrow->visibleRegion().contains(rightArrow->mapFrom(this, position))) {
        slot_moveStripeRight();
    } else if (!scrolling && !leftArrow->visibleRegion().isEmpty() &&
               leftArrow->visibleRegion().contains(leftArrow->mapFrom(this, position))) {
        slot_moveStripeLeft();
    } else if (under != nullptr) {
        // A tab is simply added to the slot it falls on, so there is no decision to offer.
        const bool tabDrag = event->mimeData()->hasFormat(PreviewMimeData::TabFormat);
        if (!tabDrag && under->containsPoint(position)) {
            if (freePlaces < draggedPlaceCount) {
                allowed &= ~1;
            }
            under->showDecisionMask(allowed, position);
        } else {
            under->hideDecisionMask();
        }
    }
}

void CentralWidget::dragLeaveEvent(QDragLeaveEvent* /*event*/)
{
    // Masks stay while the cursor is still over the strip; the sum turns the global cursor
    // position into the parent's coordinates, which geometry() uses.
    if (!geometry().contains(QCursor::pos() - mapToGlobal(QPoint(0, 0)) + geometry().topLeft())) {
        hideDecisionMasks();
    }
}

void CentralWidget::dropEvent(QDropEvent* event)
{
    hideDecisionMasks();
    event->acceptProposedAction();
    const QPoint position = event->pos();
    const QMimeData* mime = event->mimeData();
    PreviewManager& manager = PreviewManager::getInstance();
    if (const auto id = PreviewMimeData::findId(mime, PreviewMimeData::PreviewerFormat)) {
        Previewer* previewer = fitsId(*id) ? manager.findPreviewer(static_cast<int>(*id)) : nullptr;
        if (previewer != nullptr) {
            insertPreviewer(previewer, position);
        }
        return;
    }
    PreviewSlot* source = dragSourceSlot;
    PreviewSlot* under = slotAt(position);
    if (source == nullptr || !stripSlots.contains(source) || under == source) {
        return;
    }
    if (const auto number = PreviewMimeData::findId(mime, PreviewMimeData::SlotFormat)) {
        // The source goes only after dropSlot has put its content elsewhere; the ids then listed
        // by the other slot keep the previewers alive in removeSlot. On a 0 the source stays as it
        // was. The bricklets are sent again because dropSlot sent them with the source still in
        // place.
        if (findSlotByNumber(*number) == source && dropSlot(source, position) != 0) {
            removeSlot(source);
            slot_sendPreviewedBricklets();
        }
        return;
    }
    const auto tab = PreviewMimeData::findId(mime, PreviewMimeData::TabFormat);
    if (!tab || !fitsId(*tab) || !source->getPreviewerIds().contains(static_cast<int>(*tab))) {
        return;
    }
    const int tabId = static_cast<int>(*tab);
    if (under == nullptr) {
        // Left of the first slot the tab gets a new slot in front; anywhere else without a slot, a
        // gap included, it gets one at the end. front() exists, since the source was found in the
        // strip.
        PreviewSlot* target =
            position.x() < stripSlots.front()->getSlotGeometry().left() ? createSlot(0, true) : appendSlot();
        if (target->addPreviewerById(tabId)) {
            moveTab(tabId, target);
        }
        // If the tab was refused, the slot made for it is still empty and goes again.
        if (target->getPreviewerIds().isEmpty()) {
            removeSlot(target);
        } else {
            showSlot(target);
        }
    } else if (freePlaces > 0 && under->addPreviewerById(tabId)) {
        // Reached only when the slot has taken the tab, so a full or refusing slot leaves the tab
        // where it was.
        moveTab(tabId, under);
    }
    slot_sendPreviewedBricklets();
}

}  // namespace Main
