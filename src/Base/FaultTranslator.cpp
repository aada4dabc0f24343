/*
 * Throws one fixed exception whatever the code; the install call does nothing.
 */
#include "Base/FaultTranslator.h"

#include "Base/Exception.h"

namespace Base {

void installFaultTranslator() {}

}  // namespace Base

extern "C" void base__cexcptTranslator(unsigned int code, void*) {
    throw Base::Exception(L"Unhandled system exception");
}
