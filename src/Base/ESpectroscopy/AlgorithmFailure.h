#ifndef BASE_UTILITIES_ALGORITHMFAILURE_H
#define BASE_UTILITIES_ALGORITHMFAILURE_H

#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

namespace Base {

// The last component of a source path ("…/Utilities/Regression.cpp" gives "Regression.cpp").
String getSourceFileName(const char* path);

// How the measurement algorithms report a failed check: a trace record naming the check and
// where it failed, an error-log record with the message, then the exception with the message.
// Several algorithms pass one general message for all their checks, so that the user sees one
// text while the trace still tells the checks apart.
template <class ExceptionType>
[[noreturn]] void raiseAlgorithmFailure(const String& check, const String& message, int line, const char* file)
{
    BASE_TRACE(getPackageName(), Error, locatedMessage(check, line, getSourceFileName(file)));
    BASE_ERRLOG(getPackageName(), Error, message);
    throw ExceptionType(message);
}

}  // namespace Base

#define BASE_ALGORITHM_FAILURE(ExceptionType, check, message)                                                          \
    ::Base::raiseAlgorithmFailure<ExceptionType>((check), (message), __LINE__, __FILE__)

#endif
