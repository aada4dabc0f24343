#include "Base/Sockets/ServerSocket.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Sockets/SocketCommunicationException.h"
#include "Base/Sockets/SocketStream.h"

#include <ace/INET_Addr.h>
#include <ace/SOCK_Acceptor.h>
#include <ace/SOCK_Stream.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <sstream>

namespace Base {

namespace {

String errorText(int error)
{
    return error > 0 ? SocketCommunicationException::getSocketErrorText(error) : String();
}

String hostAddressOf(const ACE_INET_Addr& address)
{
    const char* text = address.get_host_addr();
    return String(text ? text : "", true);
}

}  // namespace

class ServerSocket::Private {
public:
    Private(int port, SocketStream* outside, bool useNagle, AddressReuse reuse)
        : localAddress(static_cast<u_short>(port), static_cast<ACE_UINT32>(INADDR_LOOPBACK)), outsideStream(outside),
          nagle(useNagle)
    {
        if (acceptor.open(localAddress, reuse == AddressReuse::On ? 1 : 0, localAddress.get_type(), SOMAXCONN) == -1) {
            listenError = errno != 0 ? errno : EADDRNOTAVAIL;
        }
    }

    SocketStream& getStream() { return outsideStream ? *outsideStream : ownStream; }

    // Shuts down the writing side, then closes; each failure is logged. False if one failed.
    bool closeStream(int& error)
    {
        SocketStream& stream = getStream();
        if (stream.getStream().get_handle() == ACE_INVALID_HANDLE) {
            return true;  // no connection: nothing to close
        }
        bool ok = true;
        if (stream.close_writer() == -1) {
            error = errno;
            ok = false;
            BASE_ERRLOG(getPackageName(), Error, L"Closing the socket writer failed: " << errorText(error));
        }
        if (stream.close() == -1) {
            error = errno;
            ok = false;
            BASE_ERRLOG(getPackageName(), Error, L"Closing the socket failed: " << errorText(error));
        }
        return ok;
    }

    ACE_INET_Addr localAddress;
    ACE_INET_Addr clientAddress;
    ACE_SOCK_Acceptor acceptor;
    SocketStream ownStream;
    SocketStream* outsideStream;
    bool nagle;
    int listenError = 0;
};

ServerSocket::ServerSocket(int port, bool nagle)
    : m_private(std::make_unique<Private>(port, nullptr, nagle, AddressReuse::Off))
{
}

ServerSocket::ServerSocket(int port, bool nagle, AddressReuse reuse)
    : m_private(std::make_unique<Private>(port, nullptr, nagle, reuse))
{
}

ServerSocket::ServerSocket(int port, SocketStream* stream, bool nagle)
    : m_private(std::make_unique<Private>(port, stream, nagle, AddressReuse::Off))
{
}

ServerSocket::~ServerSocket()
{
    int error = 0;
    m_private->closeStream(error);
    m_private->acceptor.close();
}

bool ServerSocket::isListening() const
{
    return m_private->listenError == 0;
}

int ServerSocket::getListenError() const
{
    return m_private->listenError;
}

void ServerSocket::stopListening()
{
    // A shutdown, not a close: the handle stays valid (and cannot be reused by another open)
    // while a thread may still be inside accept on it, and that accept returns at once.
    const ACE_HANDLE handle = m_private->acceptor.get_handle();
    if (handle != ACE_INVALID_HANDLE) {
        ::shutdown(handle, SHUT_RDWR);
    }
}

int ServerSocket::acceptConnection()
{
    Private& d = *m_private;
    std::wostringstream endpoint;
    endpoint << hostAddressOf(d.localAddress) << L":" << d.localAddress.get_port_number();

    ACE_INET_Addr bound;
    if (d.acceptor.get_local_addr(bound) == -1) {
        throw SocketCommunicationException(
            String(L"Cannot obtain local endpoint address for ") + String(endpoint.str()), errno);
    }
    SocketStream& stream = d.getStream();
    if (d.acceptor.accept(stream.getStream(), &d.clientAddress, nullptr, 1) == -1) {
        const int error = errno;
        BASE_ERRLOG(getPackageName(), Error, L"Server socket accept failed: " << errorText(error));
        char hostName[256] = "";
        d.localAddress.get_host_name(hostName, sizeof hostName);
        std::wostringstream text;
        text << L"Could not establish a server-type connection for >" << String(hostName, true) << L"<, address=>"
             << hostAddressOf(d.localAddress) << L"< port=>" << d.localAddress.get_port_number() << L"< -- timeout";
        throw SocketCommunicationException(text.str(), 0);
    }
    if (!d.nagle) {
        stream.setNoDelay();
    }
    return 0;
}

int ServerSocket::close()
{
    int error = 0;
    if (!m_private->closeStream(error)) {
        throw SocketCommunicationException(L"Server socket close operation failed ", error);
    }
    return 0;
}

SocketStream& ServerSocket::getStream()
{
    return m_private->getStream();
}

void ServerSocket::setStream(SocketStream& stream)
{
    m_private->outsideStream = &stream;
}

String ServerSocket::getClientAddress()
{
    return hostAddressOf(m_private->clientAddress);
}

}  // namespace Base
