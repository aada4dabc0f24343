#ifndef PLUGINUTILITIES_INTERNALERROR_H
#define PLUGINUTILITIES_INTERNALERROR_H

// How the plug-in library reports a failure: the text with its source position goes to the trace,
// the (possibly shorter) error-log text to the error log, both at level Error under the package
// "No package"; then the exception carries the error-log text.

#include "Base/Core/String.h"

namespace PlugIn {

// The file name of a source path, without its folders.
const char* getSourceFileName(const char* path);

// Writes the two messages; the trace text gets " - line <line> in <file name>".
void reportInternalError(const Base::String& traceText, const Base::String& logText, int line, const char* file);

// The error of a refused classification step: the text goes to the trace, "Internal classification
// error." to the error log and into the thrown Base::Exception.
[[noreturn]] void throwClassificationError(const Base::String& text, int line, const char* file);

// A bricklet that cannot be processed: throws BrickletProcException with the error-log text.
[[noreturn]] void throwBrickletProcError(const Base::String& traceText, const Base::String& logText, int line,
                                         const char* file);

extern const wchar_t* const internalClassificationError;

}  // namespace PlugIn

#define PLUGIN_CLASSIFICATION_ERROR(text) ::PlugIn::throwClassificationError((text), __LINE__, __FILE__)
// Reports the text through both logs, then throws the exception made from it.
#define PLUGIN_REPORTED_ERROR(ExceptionType, text)                                                                     \
    do {                                                                                                               \
        ::PlugIn::reportInternalError((text), (text), __LINE__, __FILE__);                                             \
        throw ExceptionType(text);                                                                                     \
    } while (0)
#define PLUGIN_BRICKLET_PROC_ERROR(traceText, logText)                                                                 \
    ::PlugIn::throwBrickletProcError((traceText), (logText), __LINE__, __FILE__)

#endif
