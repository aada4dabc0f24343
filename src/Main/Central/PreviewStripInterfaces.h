/*
 * Splits the strip widget into three abstract views, so that drop logic, mouse handling and
 * work-mode handling each depend on a narrow set of calls. CentralWidget implements all three over
 * one shared slot list and stripe offset, so a change made through one view shows in the others.
 * None of them derives from QObject, since a QObject class can have only one such base.
 */
#ifndef MAIN_CENTRAL_PREVIEWSTRIPINTERFACES_H
#define MAIN_CENTRAL_PREVIEWSTRIPINTERFACES_H

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QVector>

class QDrag;

namespace Main {

class PreviewSlot;

// How the drop logic and the bricklet views change the strip.
class AdoptPreviewObjectInterface {
public:
    virtual ~AdoptPreviewObjectInterface() = default;
    virtual PreviewSlot* createSlot(int index, bool ensureVisible) = 0;
    virtual PreviewSlot* appendSlot() = 0;
    virtual int indexOfSlot(PreviewSlot* slot) const = 0;
    // The strip's own list, not a copy: inserting or removing here changes the strip at once and
    // can invalidate iterators held elsewhere.
    virtual QVector<PreviewSlot*>& getPreviewSlots() = 0;
    virtual bool isRightmostSlot(PreviewSlot* slot) const = 0;
    virtual bool isLeftmostSlot(PreviewSlot* slot) const = 0;
    virtual void showSlot(PreviewSlot* slot) = 0;
    virtual int getSlotSpacing() const = 0;
    virtual int getHalfSlotStep(PreviewSlot* slot) const = 0;
    virtual int getSlotStep(PreviewSlot* slot) const = 0;
    // Writing through this reference changes the offset directly, without passing through
    // CentralWidget's setStripeOffset.
    virtual int& getStripeOffsetRef() = 0;
};

// What the mouse handler needs of the strip.
class MouseHandlerInterface {
public:
    virtual ~MouseHandlerInterface() = default;
    // Returned by value, so a loop over it stays valid while slots are added or removed; the
    // pointers still refer to the live slots.
    virtual QVector<PreviewSlot*> copyPreviewSlots() const = 0;
    virtual PreviewSlot* slotAt(const QPoint& point) const = 0;
    virtual void clearSlotHovers() = 0;
    virtual int getWorkMode() const = 0;
    virtual void setWorkMode(int mode) = 0;
    virtual void setGrabPosition(const QPoint& point) = 0;
    virtual void dragStripeTo(const QPoint& point) = 0;
    virtual void setStripeCursor(const QCursor& cursor) = 0;
    virtual bool containsGlobalPosition(const QPoint& globalPoint) const = 0;
    virtual void takeFocus() = 0;
    virtual QDrag* createDrag() = 0;
    virtual void setDragSourceSlot(PreviewSlot* slot) = 0;
    virtual PreviewSlot* getDragSourceSlot() const = 0;
};

// What the work-mode handler needs of the strip.
class WorkModeHandlerInterface {
public:
    virtual ~WorkModeHandlerInterface() = default;
    // Also declared in MouseHandlerInterface with the same signature, so a single override in the
    // widget serves both.
    virtual void setStripeCursor(const QCursor& cursor) = 0;
    virtual int getPressedButtons() const = 0;
    virtual bool isCursorInside() const = 0;
    virtual void clearSlotHovers() = 0;
    virtual void refreshSlotHovers() = 0;
};

}  // namespace Main

// Must stay outside the namespace and follow the class definitions; CentralWidget's Q_INTERFACES
// and qobject_cast rely on these identifiers.
Q_DECLARE_INTERFACE(Main::AdoptPreviewObjectInterface, "AdoptPreviewObjectInterface")
Q_DECLARE_INTERFACE(Main::MouseHandlerInterface, "MouseHandlerInterface")
Q_DECLARE_INTERFACE(Main::WorkModeHandlerInterface, "WorkModeHandlerInterface")

#endif
