#ifndef BASE_SOCKETCOMMUNICATIONEXCEPTION_H
#define BASE_SOCKETCOMMUNICATIONEXCEPTION_H

#include "Base/Core/Exception.h"

namespace Base {

// A failed socket operation. With a positive error number the message ends with ": " and
// the system's text for it.
class SocketCommunicationException : public IOException {
public:
    explicit SocketCommunicationException(int errorNumber);
    SocketCommunicationException(const String& message, int errorNumber);

    int getErrorNumber() const { return m_errorNumber; }

    // The system's text for a socket error number.
    static String getSocketErrorText(int errorNumber);

private:
    int m_errorNumber;
};

}  // namespace Base

#endif
