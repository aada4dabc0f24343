#ifndef MULTIPAKOUT_MULTIPAKOUTEXCEPTION_H
#define MULTIPAKOUT_MULTIPAKOUTEXCEPTION_H

#include "Base/Core/Exception.h"
#include "Base/Core/String.h"

#include <cstdint>

namespace PlugIn {

// A unit that a MultiPak exporter refuses; it carries the short message alone.
class MultiPakOut_Exception : public Base::Exception {
public:
    explicit MultiPakOut_Exception(const Base::String& message) : Base::Exception(message) { }
};

// The exporters' report of a failed check: the trace text with " - line <line> in <unit>" to the trace,
// the message to the error log, both at level Error; then MultiPakOut_Exception with the message.
[[noreturn]] void throwMultiPakOutError(const Base::String& traceText, const Base::String& message, int line,
                                        const char* unitName);

// A size, offset or extent as the 32-bit word a descriptor holds; a larger one refuses the unit
// (MultiPakOut_Exception naming the quantity) rather than wrap.
uint32_t toDescriptorWord(uint64_t value, const wchar_t* quantity);

// The divisor itself when it is finite and not zero; otherwise the unit is refused with a message
// naming it, so that no infinite or undefined number reaches a file.
double checkedDivisor(double value, const wchar_t* name, const char* unitName);

}  // namespace PlugIn

#endif
