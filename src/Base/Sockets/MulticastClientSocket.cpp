#include "Base/Sockets/MulticastClientSocket.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Sockets/SocketCommunicationException.h"

#include <ace/INET_Addr.h>
#include <ace/SOCK_Dgram.h>
#include <ace/SOCK_Dgram_Mcast.h>
#include <ace/Time_Value.h>

#include <cerrno>

namespace Base {

class MulticastClientSocket::Private {
public:
    // The group is joined on every interface that carries multicast. ACE does that by default on
    // Windows only; elsewhere its default joins on the one interface that routes to the group.
    static constexpr ACE_SOCK_Dgram_Mcast::options receiverOptions = static_cast<ACE_SOCK_Dgram_Mcast::options>(
        ACE_SOCK_Dgram_Mcast::DEFOPT_BINDADDR | ACE_SOCK_Dgram_Mcast::OPT_NULLIFACE_ALL);

    Private(const String& groupHost, const String& interfaceName, int port)
        : groupAddress(static_cast<u_short>(port), groupHost.getString(true).c_str()),
          localAddress(static_cast<u_short>(0), static_cast<ACE_UINT32>(INADDR_ANY)), receiver(receiverOptions)
    {
        sender.open(localAddress, PF_INET, 0, 0);
        sender.set_nic(interfaceName.getString(true).c_str(), AF_INET);
        receiver.join(groupAddress, 1, nullptr);
    }

    ~Private()
    {
        receiver.leave(groupAddress, nullptr);
        receiver.close();
        sender.close();
    }

    ACE_INET_Addr groupAddress;
    ACE_INET_Addr senderAddress;
    ACE_INET_Addr localAddress;
    ACE_SOCK_Dgram sender;
    ACE_SOCK_Dgram_Mcast receiver;
};

MulticastClientSocket::MulticastClientSocket(const String& groupHost, const String& interfaceName, int port)
    : m_private(std::make_unique<Private>(groupHost, interfaceName, port))
{
}

MulticastClientSocket::~MulticastClientSocket() = default;

int MulticastClientSocket::send(const char* data, int length)
{
    if (data == nullptr || length < 0) {
        throw SocketCommunicationException(L"Send multicast to group failed", EINVAL);
    }
    if (m_private->sender.send(data, static_cast<size_t>(length), m_private->groupAddress) == -1) {
        throw SocketCommunicationException(L"Send multicast to group failed", errno);
    }
    BASE_TRACE(getPackageName(), Info, L"Sent multicast to group ");
    return 0;
}

int MulticastClientSocket::receive(char* buffer, int length)
{
    ssize_t received = -1;
    if (buffer != nullptr && length > 0) {
        const ACE_Time_Value limit(5);
        received = m_private->receiver.recv(buffer, static_cast<size_t>(length), m_private->senderAddress, 0, &limit);
    }
    BASE_TRACE(getPackageName(), Info, L"Receive from multicast group ");
    return received < 0 ? -1 : static_cast<int>(received);
}

}  // namespace Base
