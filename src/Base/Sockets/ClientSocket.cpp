#include "Base/Sockets/ClientSocket.h"

#include "Base/Sockets/SocketCommunicationException.h"
#include "Base/Sockets/SocketStream.h"

#include <ace/INET_Addr.h>
#include <ace/SOCK_Connector.h>
#include <ace/SOCK_Stream.h>
#include <ace/Time_Value.h>

#include <cerrno>

namespace Base {

class ClientSocket::Private {
public:
    Private(const String& host, int port, bool useNagle)
        : serverAddress(static_cast<u_short>(port), host.getString(true).c_str()), nagle(useNagle)
    {
        serverAddress.set_port_number(static_cast<u_short>(port));
    }

    ACE_INET_Addr serverAddress;
    ACE_SOCK_Connector connector;
    SocketStream stream;
    bool nagle;
};

ClientSocket::ClientSocket(const String& host, int port, bool nagle)
    : m_private(std::make_unique<Private>(host, port, nagle))
{
}

ClientSocket::~ClientSocket() = default;

int ClientSocket::connect()
{
    return connect(0);
}

int ClientSocket::connect(int seconds)
{
    // Never without limit: an unreachable host must not hold the caller for good.
    const ACE_Time_Value limit(seconds > 0 ? seconds : SocketStream::DefaultTimeOutSeconds);
    if (m_private->connector.connect(m_private->stream.getStream(), m_private->serverAddress, &limit) == -1) {
        throw SocketCommunicationException(L"Connection failed", errno);
    }
    if (!m_private->nagle) {
        m_private->stream.setNoDelay();
    }
    return 0;
}

int ClientSocket::close()
{
    if (m_private->stream.close() == -1) {
        throw SocketCommunicationException(L"Close socket failure", errno);
    }
    return 0;
}

SocketStream& ClientSocket::getStream()
{
    return m_private->stream;
}

}  // namespace Base
