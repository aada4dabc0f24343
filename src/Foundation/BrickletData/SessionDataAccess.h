#ifndef FOUNDATION_BRICKLETDATA_SESSIONDATAACCESS_H
#define FOUNDATION_BRICKLETDATA_SESSIONDATAACCESS_H

// What the session's bricklet operations share: the handle as the store's descriptor and the
// parameter record made from a store parameter.

#include "Foundation/Session/Session.h"

namespace Store {
class BrickletDescriptor;
class ExpParameter;
}  // namespace Store

namespace Kestrelle {

// A handle is the address of the store's descriptor; null stays null. The session never frees it.
inline Store::BrickletDescriptor* toDescriptor(void* bricklet)
{
    return static_cast<Store::BrickletDescriptor*>(bricklet);
}

// Unit symbol, value text, and the value kind when it is one of the five that plug-ins know (else 0).
Session::Parameter makeParameter(const Store::ExpParameter& parameter);

}  // namespace Kestrelle

#endif
