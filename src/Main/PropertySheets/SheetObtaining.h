#ifndef MAIN_PROPERTYSHEETS_SHEETOBTAINING_H
#define MAIN_PROPERTYSHEETS_SHEETOBTAINING_H

#include "Main/PropertySheets/PropertySheet.h"

#include <QPointer>

#include <type_traits>
#include <typeinfo>

class QObject;
class QWidget;

namespace Main {

class Previewer;

// Whether the sheet may not be deleted now because the running call comes from it: a slot of the
// sheet runs, or the sheet or one of its controls sent the signal that the sheet's owner (its preview
// slot) or the requester is answering.
bool isSheetInRunningCall(const PropertySheet* sheet, const QObject* requester);

// Removes a sheet that is being replaced: deletes it at once, or, while a call from it runs, cuts
// its requests off, hides it and lets the event loop delete it.
void discardPropertySheet(PropertySheet* sheet, const QObject* requester);

// The one property sheet beside the preview, of exactly class T, bound to the previewer and filled
// from it. `held` is the holder's guarded pointer; it holds the result afterwards. A sheet of another
// class, or any sheet when `force` is set, is replaced by a new one that inherits its expanded flag;
// a sheet of class T is kept (parent, position and form) and rebound when the previewer differs.
template <class T>
PropertySheet* obtainHeldSheet(QPointer<PropertySheet>& held, QWidget* parent, Previewer* previewer, bool force)
{
    static_assert(std::is_base_of_v<PropertySheet, T>, "a property sheet class");
    PropertySheet* present = held.data();
    if (present != nullptr && !force && typeid(*present) == typeid(T)) {
        if (present->getPreviewer() != previewer) {
            present->disconnectSignals();
            present->setConnected(false);
            present->setPreviewer(previewer);
            present->updateProperties();
        }
        return held.data();
    }
    bool expanded = true;
    if (present != nullptr) {
        expanded = present->isExpanded();
        discardPropertySheet(present, parent);
    }
    T* made = new T(parent);
    held = made;
    made->setPreviewer(previewer);
    if (present != nullptr) {
        made->setExpanded(expanded);
    }
    made->setupForm();
    made->updateProperties();
    return held.data();
}

}  // namespace Main

#endif
