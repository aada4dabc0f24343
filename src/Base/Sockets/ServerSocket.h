#ifndef BASE_SERVERSOCKET_H
#define BASE_SERVERSOCKET_H

#include "Base/Core/String.h"

#include <memory>

namespace Base {

class SocketStream;

// Listens on a port of the loopback address (peers are programs on this machine) and accepts
// one connection at a time, onto its own stream or onto an outside stream that the caller owns.
// A failure to listen shows at the first acceptConnection, and at once through isListening.
class ServerSocket {
public:
    // With reuse on, the port can be bound again while connections of an earlier server on it
    // linger in the kernel (TIME_WAIT after a close), so that a restarted program gets its port
    // back at once; a port on which another socket listens stays refused either way.
    enum class AddressReuse { Off, On };

    ServerSocket(int port, bool nagle);
    ServerSocket(int port, bool nagle, AddressReuse reuse);
    ServerSocket(int port, SocketStream* stream, bool nagle);
    // Ends the current connection and stops listening.
    ~ServerSocket();

    ServerSocket(const ServerSocket&) = delete;
    ServerSocket& operator=(const ServerSocket&) = delete;

    // False when the port could not be bound or listened on; getListenError then gives the
    // system's error number (0 while listening).
    bool isListening() const;
    int getListenError() const;

    // Waits until a client connects. Throws SocketCommunicationException.
    int acceptConnection();
    // Wakes a thread waiting in acceptConnection, which then throws, and makes later accepts
    // fail at once; waiting clients are refused. The socket is released by the destructor.
    void stopListening();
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
