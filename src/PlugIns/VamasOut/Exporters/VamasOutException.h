#ifndef VAMASOUT_VAMASOUTEXCEPTION_H
#define VAMASOUT_VAMASOUTEXCEPTION_H

#include "Base/Core/Exception.h"
#include "Base/Core/String.h"

namespace PlugIn {

// A unit that an exporter or the plug-in refuses; it carries the short message alone.
class VamasOut_Exception : public Base::Exception {
public:
    explicit VamasOut_Exception(const Base::String& message) : Base::Exception(message) { }
};

// The exporters' report of a failed check: the trace text with " - line <line> in <unit>" to the trace,
// the message to the error log, both at level Error; then VamasOut_Exception with the message.
[[noreturn]] void throwVamasOutError(const Base::String& traceText, const Base::String& message, int line,
                                     const char* unitName);

}  // namespace PlugIn

#endif
