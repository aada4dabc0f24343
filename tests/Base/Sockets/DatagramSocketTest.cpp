#include "OwnNetwork.h"
#include "SocketTestSupport.h"

#include "Base/Sockets/BroadcastSocket.h"
#include "Base/Sockets/MulticastClientSocket.h"
#include "Base/Sockets/SocketCommunicationException.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include <poll.h>

namespace {

// An administratively scoped group; the datagrams go out through the loopback interface only.
const wchar_t* const Group = L"239.255.42.99";

// Sends to the group through the loopback interface and receives on the group's own socket.
void sendToTheGroupAndReceive()
{
    Base::MulticastClientSocket socket(Group, L"lo", findFreeLoopbackPort(SOCK_DGRAM));
    ASSERT_EQ(socket.send("hello group", 11), 0);
    char buffer[64] = {};
    const int received = socket.receive(buffer, sizeof buffer);
    ASSERT_EQ(received, 11) << "nothing arrived from the group";
    EXPECT_EQ(std::string(buffer, 11), "hello group");
    EXPECT_THROW(socket.send(nullptr, 1), Base::SocketCommunicationException);
}

TEST(MulticastTest, ReceiveWithoutSenderGivesUpAfterFiveSeconds)
{
    Base::MulticastClientSocket socket(Group, L"lo", findFreeLoopbackPort(SOCK_DGRAM));
    char buffer[16];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(socket.receive(buffer, sizeof buffer), -1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(socket.receive(buffer, 0), -1);
}

// The socket joins the group on every interface that carries multicast: the loopback interface
// must be one of them for a datagram sent through it to arrive.
TEST(MulticastTest, DatagramSentToTheGroupIsReceived)
{
    if (OwnNetwork::loopbackCarriesMulticast()) {
        sendToTheGroupAndReceive();
        return;
    }
    std::string reason;
    if (!OwnNetwork::run(sendToTheGroupAndReceive, reason)) {
        GTEST_SKIP() << "the loopback interface carries no multicast here and " << reason;
    }
}

TEST(BroadcastTest, SendFailureCarriesItsText)
{
    // Hold the broadcast socket's fixed local port so that it cannot be opened.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(10101);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        GTEST_SKIP() << "port 10101 is in use by another program";
    }
    EXPECT_EQ(thrownMessage<Base::SocketCommunicationException>(
                  [&] { Base::BroadcastSocket().sendBroadcast("abc", findFreeLoopbackPort(SOCK_DGRAM)); }),
              L"Send broadcast failed: " + Base::String(std::strerror(EADDRINUSE), false));
    ::close(fd);
}

// A broadcast goes out on every network of the machine, so it is sent only in a network of the
// test's own, whose tap interface has a broadcast address; the kernel hands a copy back to the
// machine's own sockets.
TEST(BroadcastTest, TextGoesOutAsOneDatagramWithItsZeroByte)
{
    std::string reason;
    const bool ran = OwnNetwork::run(
        [] {
            const int receiver = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            ASSERT_GE(receiver, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(20202);
            address.sin_addr.s_addr = htonl(INADDR_ANY);
            ASSERT_EQ(::bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

            EXPECT_EQ(Base::BroadcastSocket().sendBroadcast("abc", 20202), 0);

            pollfd waiting{receiver, POLLIN, 0};
            char buffer[16] = {};
            sockaddr_in sender{};
            socklen_t senderLength = sizeof sender;
            ssize_t received = -1;
            if (::poll(&waiting, 1, 5000) == 1) {
                received = ::recvfrom(receiver, buffer, sizeof buffer, MSG_DONTWAIT,
                                      reinterpret_cast<sockaddr*>(&sender), &senderLength);
            }
            ::close(receiver);
            ASSERT_EQ(received, 4) << "no broadcast arrived";
            EXPECT_EQ(std::string(buffer, 4), std::string("abc\0", 4));
            EXPECT_EQ(ntohs(sender.sin_port), 10101);
            char from[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &sender.sin_addr, from, sizeof from);
            EXPECT_STREQ(from, OwnNetwork::TapAddress);
        },
        reason);
    if (!ran) {
        GTEST_SKIP() << "a broadcast is sent only inside a network of the test's own, and " << reason;
    }
}

}  // namespace
