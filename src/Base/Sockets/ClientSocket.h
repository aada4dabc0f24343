#ifndef BASE_CLIENTSOCKET_H
#define BASE_CLIENTSOCKET_H

#include "Base/Core/String.h"

#include <memory>

namespace Base {

class SocketStream;

// A TCP connection to a server. With the Nagle flag false, Nagle's algorithm is switched off.
class ClientSocket {
public:
    // The host name is resolved here; a name that cannot be resolved fails at connect.
    ClientSocket(const String& host, int port, bool nagle);
    // Does not close the connection.
    ~ClientSocket();

    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;

    // Waits at most SocketStream::DefaultTimeOutSeconds.
    int connect();
    // 0 seconds waits as connect() does. Throws SocketCommunicationException
    // "Connection failed" on failure or time-out.
    int connect(int seconds);
    // Throws SocketCommunicationException "Close socket failure".
    int close();
    SocketStream& getStream();

private:
    class Private;
    std::unique_ptr<Private> m_private;
};

}  // namespace Base

#endif
