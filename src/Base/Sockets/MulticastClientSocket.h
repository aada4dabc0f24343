#ifndef BASE_MULTICASTCLIENTSOCKET_H
#define BASE_MULTICASTCLIENTSOCKET_H

#include "Base/Core/String.h"

#include <memory>

namespace Base {

// Sends datagrams to a multicast group through a named network interface and receives the
// group's datagrams on all interfaces. Construction reports nothing: failures show in send
// and receive.
class MulticastClientSocket {
public:
    MulticastClientSocket(const String& groupHost, const String& interfaceName, int port);
    // Leaves the group.
    ~MulticastClientSocket();

    MulticastClientSocket(const MulticastClientSocket&) = delete;
    MulticastClientSocket& operator=(const MulticastClientSocket&) = delete;

    // One datagram. Throws SocketCommunicationException "Send multicast to group failed".
    int send(const char* data, int length);
    // One datagram, waiting at most 5 seconds. The byte count, or -1 on time-out or error.
    int receive(char* buffer, int length);

private:
    class Private;
    std::unique_ptr<Private> m_private;
};

}  // namespace Base

#endif
