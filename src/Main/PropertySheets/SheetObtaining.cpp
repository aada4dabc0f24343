#include "Main/PropertySheets/SheetObtaining.h"

#include "Main/PropertySheets/PhaseAmplitudeCurveProperties.h"

#include <QMetaMethod>
#include <QObject>

namespace Main {

namespace {

// QObject::sender() answers only to the receiver itself; this reads it for any object. It names the
// object whose signal started the receiver's running slot, null while none runs.
struct RunningCallSender : QObject {
    static QObject* of(const QObject* receiver) { return (receiver->*(&RunningCallSender::sender))(); }
};

bool isSheetOrInside(const QObject* object, const PropertySheet* sheet)
{
    for (; object != nullptr; object = object->parent()) {
        if (object == sheet) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool isSheetInRunningCall(const PropertySheet* sheet, const QObject* requester)
{
    if (sheet == nullptr) {
        return false;
    }
    if (RunningCallSender::of(sheet) != nullptr) {
        return true;
    }
    for (const QObject* receiver : {static_cast<const QObject*>(sheet->parent()), requester}) {
        if (receiver != nullptr && isSheetOrInside(RunningCallSender::of(receiver), sheet)) {
            return true;
        }
    }
    return false;
}

void discardPropertySheet(PropertySheet* sheet, const QObject* requester)
{
    if (sheet == nullptr) {
        return;
    }
    if (!isSheetInRunningCall(sheet, requester)) {
        delete sheet;
        return;
    }
    // The running call returns into the sheet: it stays until then, but nothing it asks for afterwards
    // reaches the preview strip, and it no longer shows.
    QObject::disconnect(sheet, &PropertySheet::sig_close, nullptr, nullptr);
    QObject::disconnect(sheet, &PropertySheet::sig_update, nullptr, nullptr);
    QObject::disconnect(sheet, &PropertySheet::sig_insertSlot, nullptr, nullptr);
    QObject::disconnect(sheet, &PropertySheet::sig_keyPressEvent, nullptr, nullptr);
    QObject::disconnect(sheet, &PropertySheet::sig_keyReleaseEvent, nullptr, nullptr);
    if (auto* phaseAmplitude = qobject_cast<PhaseAmplitudeCurveProperties*>(sheet)) {
        QObject::disconnect(phaseAmplitude, &PhaseAmplitudeCurveProperties::sig_remakePropertySheet, nullptr, nullptr);
    }
    sheet->setConnected(false);
    sheet->hide();
    sheet->deleteLater();
}

}  // namespace Main
