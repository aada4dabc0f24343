#ifndef BASE_BROADCASTSOCKET_H
#define BASE_BROADCASTSOCKET_H

namespace Base {

// Sends one datagram to every local network.
class BroadcastSocket {
public:
    BroadcastSocket() = default;
    virtual ~BroadcastSocket() = default;

    // Sends the text with its terminating zero byte from local port 10101 to the broadcast
    // address of every interface. Throws SocketCommunicationException "Send broadcast failed".
    int sendBroadcast(const char* text, int port);
};

}  // namespace Base

#endif
