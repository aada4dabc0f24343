/*
 * Implements the frameless, translucent window that the property forms derive from: it paints its
 * own close and pin icons, can be dragged by its surface and reports clicks and keys as signals.
 * setPreviewer() ties a sheet to a previewer and to the update signal of the slot that is its
 * parent; slot_updatePropertySheet() then refreshes the controls. In the other direction, the
 * toggle slots write to the previewer and ask for a redraw through sig_update. Painting records
 * the icon rectangles that the mouse handlers test, and the pin state is shared by all sheets.
 */
#include "Main/PropertySheets/PropertySheet.h"

#include "Main/Preview/CurvePreviewer.h"
#include "Main/Preview/PreviewProperties.h"
#include "Main/Previewers/PreviewSlot.h"
#include "Main/Previewers/Previewer.h"
#include "Main/PropertyForms/FormFont.h"
#include "Main/PropertySheets/PropertySheetAnimation.h"

#include <QBrush>
#include <QColor>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace Main {

namespace {

constexpr qreal sheetOpacity = 0.85;
const QColor sheetColour(250, 185, 90, 255);
// Offsets of the icons' top-left corners from the sheet's top-right corner.
const QPoint closeIconOffset(20, -6);
const QPoint pinIconOffset(40, -7);
// A release this close (Manhattan) to where the drag began is a click.
constexpr int clickDistance = 5;

}  // namespace

// 1 while pinned, otherwise 0. Being static, it outlives a single sheet, so a sheet made later
// starts out pinned too.
int PropertySheet::pinState = 0;

PropertySheet::PropertySheet(QWidget* parent)
    : QWidget(parent), closeIcon(std::make_unique<CloseIcon>()), pinIcon(std::make_unique<PinIcon>())
{
    // Qt::Window makes the sheet a top-level window although it has a parent, so its geometry is
    // in screen coordinates. Closing deletes it, so it has to live on the heap.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowOpacity(sheetOpacity);
    // Before the form is set up, so that its controls take it.
    setFont(getFormFont());
    QPalette colours = palette();
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(sheetColour));
    setPalette(colours);
    closeIcon->pixmap = QPixmap(QStringLiteral(":/Images/closetab.png"));
    pinIcon->released = QPixmap(QStringLiteral(":/Images/Pin-white-icon-open.png"));
    pinIcon->pressed = QPixmap(QStringLiteral(":/Images/Pin-white-icon-pressed.png"));
}

bool PropertySheet::event(QEvent* event)
{
    if (event->type() == QEvent::Show) {
        applyFormFont(this);
    }
    return QWidget::event(event);
}

PropertySheet::~PropertySheet()
{
    // The animation reads and writes the sheet through its interface: it goes while the sheet is
    // whole, before a hiding in QWidget's destructor could send it a leave event.
    for (PropertySheetAnimation* animation :
         findChildren<PropertySheetAnimation*>(QString(), Qt::FindDirectChildrenOnly)) {
        // findChildren() returned a list of its own, so deleting a child does not disturb the
        // loop.
        delete animation;
    }
}

QWidget* PropertySheet::getHeaderWidget()
{
    return nullptr;
}

void PropertySheet::setupForm()
{
}

// The previewer is stored in any case; false means that the parent is not a PreviewSlot or the
// connection failed, and the sheet then gets no updates from a slot.
bool PropertySheet::setPreviewer(Previewer* value)
{
    previewer = value;
    auto* slot = qobject_cast<PreviewSlot*>(parent());
    if (slot == nullptr) {
        return false;
    }
    // A sheet that is given another previewer stays connected once.
    disconnect(slot, &PreviewSlot::sig_updatePropertySheet, this, &PropertySheet::slot_updatePropertySheet);
    return static_cast<bool>(
        connect(slot, &PreviewSlot::sig_updatePropertySheet, this, &PropertySheet::slot_updatePropertySheet));
}

Previewer* PropertySheet::getPreviewer() const
{
    return previewer.data();
}

void PropertySheet::createAnimation(bool startExpanded)
{
    new PropertySheetAnimation(this, this, startExpanded);
    // Sent only once the animation exists, so that it can take notice: a sheet made while the pin
    // is down must not start moving.
    if (pinState == 1) {
        emit sig_stopAnimation();
    }
}

QString PropertySheet::getRunScanCycleText() const
{
    return QStringLiteral("Run/Scan Cycle: ") + (previewer ? previewer->getRunScanCycle() : QString());
}

QString PropertySheet::getChannelNameText() const
{
    return QStringLiteral("Channel Name: ") + (previewer ? previewer->getChannelGroupName() : QString());
}

void PropertySheet::connectSignals(QObject* receiver)
{
    if (connected || receiver == nullptr) {
        return;
    }
    // Only the phase/amplitude form asks to be remade (when it switches its layout).
    if (inherits("Main::PhaseAmplitudeCurveProperties")) {
        // These connections go by name and are resolved at run time, so the receiver may be any
        // QObject. A renamed signal or slot still compiles, but the connection then fails with no
        // more than a warning.
        connect(this, SIGNAL(sig_remakePropertySheet()), receiver, SLOT(slot_remakePropertySheet()));
    }
    connect(this, SIGNAL(sig_close()), receiver, SLOT(slot_closePropertySheet()));
    connect(this, SIGNAL(sig_update(Previewer*)), receiver, SIGNAL(sig_update(Previewer*)));
    connect(this, SIGNAL(sig_insertSlot(Previewer*)), receiver, SLOT(slot_insertSlot(Previewer*)));
    connect(this, SIGNAL(sig_keyPressEvent(QKeyEvent*)), receiver, SIGNAL(sig_keyPressEvent(QKeyEvent*)));
    connect(this, SIGNAL(sig_keyReleaseEvent(QKeyEvent*)), receiver, SIGNAL(sig_keyReleaseEvent(QKeyEvent*)));
}

void PropertySheet::disconnectSignals()
{
    if (!connected) {
        return;
    }
    disconnect(this, &PropertySheet::sig_close, nullptr, nullptr);
    disconnect(this, &PropertySheet::sig_update, nullptr, nullptr);
    disconnect(this, &PropertySheet::sig_insertSlot, nullptr, nullptr);
    disconnect(this, &PropertySheet::sig_keyPressEvent, nullptr, nullptr);
    disconnect(this, &PropertySheet::sig_keyReleaseEvent, nullptr, nullptr);
}

void PropertySheet::emitExpandAndShrink()
{
    emit sig_expandAndShrink(true);
}

bool PropertySheet::isPinPressed()
{
    return pinState == 1;
}

void PropertySheet::resetPinState()
{
    pinState = 0;
}

QRect PropertySheet::getCloseIconRect() const
{
    return closeIcon->rect;
}

QRect PropertySheet::getPinIconRect() const
{
    return pinIcon->rect;
}

void PropertySheet::slot_runScanCycleState(bool shown)
{
    Previewer* shownPreviewer = previewer.data();
    if (shownPreviewer == nullptr) {
        return;
    }
    // A previewer without these properties keeps its state, yet the update is requested all the
    // same; the next two slots work alike.
    if (auto* properties = dynamic_cast<PreviewProperties*>(shownPreviewer)) {
        properties->setRunScanCycleShown(shown);
    }
    emit sig_update(shownPreviewer);
}

void PropertySheet::slot_channelNameState(bool shown)
{
    Previewer* shownPreviewer = previewer.data();
    if (shownPreviewer == nullptr) {
        return;
    }
    if (auto* properties = dynamic_cast<PreviewProperties*>(shownPreviewer)) {
        properties->setChannelNameShown(shown);
    }
    emit sig_update(shownPreviewer);
}

void PropertySheet::slot_axesState(bool shown)
{
    Previewer* shownPreviewer = previewer.data();
    if (shownPreviewer == nullptr) {
        return;
    }
    if (auto* properties = dynamic_cast<PreviewProperties*>(shownPreviewer)) {
        properties->setAxesShown(shown);
    }
    emit sig_update(shownPreviewer);
}

void PropertySheet::slot_logarithmicScaled(bool scaleLogarithmic)
{
    Previewer* shownPreviewer = previewer.data();
    if (shownPreviewer == nullptr) {
        return;
    }
    // The flag is set before the scales are updated, and both precede the update request, so that
    // receivers draw from a consistent state.
    shownPreviewer->setLogarithmicScaled(scaleLogarithmic);
    if (auto* curvePreviewer = dynamic_cast<CurvePreviewer*>(shownPreviewer)) {
        curvePreviewer->updateScales();
    }
    emit sig_update(shownPreviewer);
}

void PropertySheet::slot_updatePropertySheet(Previewer* changed)
{
    // The slot's signal may concern another previewer, which must not refill this form. The null
    // test matters for a sheet without a previewer, where null would equal null.
    if (changed == nullptr || changed != previewer.data()) {
        return;
    }
    updateProperties();
    update();
}

void PropertySheet::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint pos = event->pos();
    // The icon rectangles date from the last painting, so an icon cannot be hit before it has been
    // drawn. Both icon branches return before a drag begins.
    if (closeIcon->rect.contains(pos)) {
        // The receiver may delete the sheet: nothing of it is touched after this.
        emit sig_close();
        return;
    }
    // The pin reacts only on an expanded sheet; elsewhere, and on a shrunk sheet, the press starts
    // a drag.
    if (expanded && pinIcon->rect.contains(pos)) {
        pinState = pinState == 1 ? 0 : 1;
        update();
        if (pinState == 1) {
            emit sig_stopAnimation();
        } else {
            emit sig_startAnimation();
        }
        return;
    }
    // The first position is relative to the sheet, the second is the sheet's place on the screen;
    // moving uses the one, telling a click from a drag the other.
    pressPos = pos;
    pressTopLeft = geometry().topLeft();
    dragging = true;
}

void PropertySheet::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging) {
        const QRect current = geometry();
        // Positions are relative to the sheet, which follows the mouse. Grabbed at (10, 10) with
        // the pointer now at (25, 12), it moves by (15, 2), which puts the grabbed point back
        // under the pointer; pressPos therefore stays unchanged during the drag.
        setGeometry(QRect(current.topLeft() + (event->pos() - pressPos), current.size()));
    }
    event->accept();
}

void PropertySheet::mouseReleaseEvent(QMouseEvent* event)
{
    dragging = false;
    // Only start and end count, not the path between: a shift of (3, 1) gives 4 and is a click,
    // (3, 2) gives 5 and is a drag.
    if ((pressTopLeft - geometry().topLeft()).manhattanLength() < clickDistance) {
        emit sig_expandAndShrink(false);
    }
}

void PropertySheet::keyPressEvent(QKeyEvent* event)
{
    // Qt owns the event and it is valid only during this call, so receivers have to be connected
    // directly, not queued.
    emit sig_keyPressEvent(event);
}

void PropertySheet::keyReleaseEvent(QKeyEvent* event)
{
    emit sig_keyReleaseEvent(event);
}

void PropertySheet::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // The offsets are subtracted, so a negative y lies below the top edge. On a sheet 300 wide the
    // corner is (299, 0), which puts the close icon at (279, 6) and the pin at (259, 7).
    const QPoint corner = rect().topRight();
    const QRect closeRect(corner - closeIconOffset, closeIcon->pixmap.size());
    painter.drawPixmap(closeRect, closeIcon->pixmap, QRect(QPoint(0, 0), closeIcon->pixmap.size()));
    // Stored at each painting because the icons move with the right edge when the width changes.
    // An image that could not be loaded has size 0 and leaves an empty rectangle that no click
    // hits.
    closeIcon->rect = closeRect;
    const QPixmap& pin = pinState == 1 ? pinIcon->pressed : pinIcon->released;
    const QRect pinRect(corner - pinIconOffset, pin.size());
    painter.drawPixmap(pinRect, pin, QRect(QPoint(0, 0), pin.size()));
    pinIcon->rect = pinRect;
    event->accept();
}

}  // namespace Main
