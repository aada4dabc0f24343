#include "Base/Sockets/SocketCommunicationException.h"

#include <ace/ACE.h>
#include <ace/OS_NS_string.h>

#include <string.h>

namespace Base {

SocketCommunicationException::SocketCommunicationException(int errorNumber)
    : SocketCommunicationException(String(), errorNumber)
{
}

SocketCommunicationException::SocketCommunicationException(const String& message, int errorNumber)
    : IOException(message), m_errorNumber(errorNumber)
{
    if (errorNumber > 0) {
        if (!m_message.empty()) {
            m_message += L": ";
        }
        m_message += getSocketErrorText(errorNumber);
    }
}

String SocketCommunicationException::getSocketErrorText(int errorNumber)
{
    // Numbers the C library knows get its text; others (such as foreign socket codes) ACE's.
    const char* text = ::strerrordesc_np(errorNumber) ? ACE_OS::strerror(errorNumber) : ACE::sock_error(errorNumber);
    if (text == nullptr || *text == '\0') {
        text = ACE_OS::strerror(errorNumber);
    }
    return String(text ? text : "", false);
}

}  // namespace Base
