#ifndef MAIN_RESULTBROWSER_BRICKLETVIEWSUPPORT_H
#define MAIN_RESULTBROWSER_BRICKLETVIEWSUPPORT_H

#include "Base/Core/String.h"

namespace Store {
class BrickletDescriptor;
class ExpResult;
}  // namespace Store

namespace Main {

// The part after the last "::" of a qualified channel or axis name ("Scan::X" gives "X"); the whole
// text when it holds none.
Base::String getNameAfterScope(const Base::String& name);

// Whether the bricklet's own result set has the file specification of the given one.
bool belongsToExpResult(const Store::BrickletDescriptor* bricklet, const Store::ExpResult* expResult);

}  // namespace Main

#endif
