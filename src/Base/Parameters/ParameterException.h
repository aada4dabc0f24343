#ifndef BASE_PARAMETEREXCEPTION_H
#define BASE_PARAMETEREXCEPTION_H

#include "Base/Core/Exception.h"

namespace Base {

// Missing values, bounds and parameters.
class ParameterException : public Exception {
public:
    explicit ParameterException(const String& message) : Exception(message) { }
};

// A write to a locked parameter while locked writes are to be signalled.
class ParameterLockedException : public ParameterException {
public:
    explicit ParameterLockedException(const String& message) : ParameterException(message) { }
};

class TreeException : public Exception {
public:
    explicit TreeException(const String& message) : Exception(message) { }
};

}  // namespace Base

#endif
