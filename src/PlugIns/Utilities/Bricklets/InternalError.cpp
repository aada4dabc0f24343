/*
 * Writes a failure to the trace and the error log and, in the two throwing functions, raises the
 * exception after both messages are out. The messages therefore exist even when a caller catches
 * the exception and goes on.
 */
#include "PlugIns/Utilities/Bricklets/InternalError.h"

#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"

#include <cstring>

namespace PlugIn {

const wchar_t* const internalClassificationError = L"Internal classification error.";

const char* getSourceFileName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    // The result points into the given path, so it lives only as long as that text. "src/a.cpp"
    // gives "a.cpp"; a path without "/" comes back unchanged.
    return slash == nullptr ? path : slash + 1;
}

void reportInternalError(const Base::String& traceText, const Base::String& logText, int line, const char* file)
{
    BASE_TRACE(::getPackageName(), Base::Error,
               static_cast<const std::wstring&>(traceText)
                   << L" - line " << line << L" in "
                   << static_cast<const std::wstring&>(Base::String(getSourceFileName(file), false)));
    BASE_ERRLOG(::getPackageName(), Base::Error, static_cast<const std::wstring&>(logText));
}

void throwClassificationError(const Base::String& text, int line, const char* file)
{
    reportInternalError(text, internalClassificationError, line, file);
    throw Base::Exception(internalClassificationError);
}

void throwBrickletProcError(const Base::String& traceText, const Base::String& logText, int line, const char* file)
{
    reportInternalError(traceText, logText, line, file);
    throw BrickletProcException(logText);
}

}  // namespace PlugIn
