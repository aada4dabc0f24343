#include "Base/Sockets/BroadcastSocket.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Sockets/SocketCommunicationException.h"

#include <ace/INET_Addr.h>
#include <ace/SOCK_Dgram_Bcast.h>

#include <cerrno>
#include <cstring>

namespace Base {

namespace {

const u_short LocalBroadcastPort = 10101;

}  // namespace

int BroadcastSocket::sendBroadcast(const char* text, int port)
{
    if (text == nullptr) {
        throw SocketCommunicationException(L"Send broadcast failed", EINVAL);
    }
    ACE_SOCK_Dgram_Bcast socket;
    const ACE_INET_Addr local(LocalBroadcastPort, static_cast<ACE_UINT32>(INADDR_ANY));
    if (socket.open(local, PF_INET, 0, 0) == -1 ||
        socket.send(text, std::strlen(text) + 1, static_cast<u_short>(port)) == -1) {
        const int error = errno;
        socket.close();
        throw SocketCommunicationException(L"Send broadcast failed", error);
    }
    socket.close();
    BASE_TRACE(getPackageName(), Info, L"Sent broadcast ");
    return 0;
}

}  // namespace Base
