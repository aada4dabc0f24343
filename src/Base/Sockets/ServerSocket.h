#ifndef BASE_SERVERSOCKET_H
#define BASE_SERVERSOCKET_H

#include "Base/Core/String.h"

#include <memory>

namespace Base {

class SocketStream;

// Listens on a port of the loopback address (peers are programs on this machine) and accepts
// one connection at a time, onto its own stream or onto an outside stream that the caller owns.
// A failure to listen shows at the first acceptConnection.
class ServerSocket {
public:
    ServerSocket(int port, bool nagle);
    ServerSocket(int port, SocketStream* stream, bool nagle);
    // Ends the current connection and stops listening.
    ~ServerSocket();

    ServerSocket(const ServerSocket&) = delete;
    ServerSocket& operator=(const ServerSocket&) = delete;

    // Waits until a client connects. Throws SocketCommunicationException.
    int acceptConnection();
    // Ends the current connection; the socket keeps listening. Throws
    // SocketCommunicationException when a step fails.
    int close();
    SocketStream& getStream();
    void setStream(SocketStream& stream);
    // The dotted address of the last accepted peer.
    String getClientAddress();

private:
    class Private;
    std::unique_ptr<Private> m_private;
};

}  // namespace Base

#endif
