#ifndef BASE_SERVICEBUSEXCEPTION_H
#define BASE_SERVICEBUSEXCEPTION_H

#include "Base/Core/Exception.h"

namespace Base {

// A refused operation of the service bus: a name clash, an unknown box, subscription or
// registration, or a message type that cannot be transmitted.
class ServiceBusException : public Exception {
public:
    explicit ServiceBusException(String message) : Exception(message) { }
};

}  // namespace Base

#endif
