#ifndef TESTS_BASE_SOCKETS_SOCKETTESTSUPPORT_H
#define TESTS_BASE_SOCKETS_SOCKETTESTSUPPORT_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// A loopback port that was free a moment ago.
inline int findFreeLoopbackPort(int type = SOCK_STREAM)
{
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

// Opens and closes a plain connection to the loopback port: releases a server that waits in
// acceptConnection when the test itself failed to connect.
inline void knock(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
}

// The local addresses ("0100007F:1F90" style, as the kernel lists them) of the TCP sockets
// listening on the port.
inline std::string findListeningAddresses(int port)
{
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::string found;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        char wantedPort[8];
        std::snprintf(wantedPort, sizeof wantedPort, ":%04X", port);
        if (state == "0A" && local.size() > 5 && local.substr(local.size() - 5) == wantedPort) {
            found += local.substr(0, local.size() - 5) + " ";
        }
    }
    return found;
}

#endif
