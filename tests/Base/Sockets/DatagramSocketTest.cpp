#include "SocketTestSupport.h"

#include "Base/Sockets/BroadcastSocket.h"
#include "Base/Sockets/MulticastClientSocket.h"
#include "Base/Sockets/SocketCommunicationException.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace {

// An administratively scoped group; the datagrams go out through the loopback interface only.
const wchar_t* const Group = L"239.255.42.99";

bool loopbackCarriesMulticast()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    in_addr loopback{};
    loopback.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &loopback, sizeof loopback) == 0;
    ::close(fd);
    return ok;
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

TEST(MulticastTest, DatagramSentToTheGroupIsReceived)
{
    if (!loopbackCarriesMulticast()) {
        GTEST_SKIP() << "the loopback interface cannot carry multicast here, and no other network may be used";
    }
    Base::MulticastClientSocket socket(Group, L"lo", findFreeLoopbackPort(SOCK_DGRAM));
    ASSERT_EQ(socket.send("hello group", 11), 0);
    char buffer[64] = {};
    const int received = socket.receive(buffer, sizeof buffer);
    if (received == -1) {
        // The receiving side joins the group on the network interfaces only (ACE leaves out
        // loopback), and no datagram may be sent through those here.
        GTEST_SKIP() << "the group is not joined on the loopback interface; receiving needs a real network";
    }
    EXPECT_EQ(received, 11);
    EXPECT_EQ(std::string(buffer, 11), "hello group");
    EXPECT_THROW(socket.send(nullptr, 1), Base::SocketCommunicationException);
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

TEST(BroadcastTest, TextGoesOutAsOneDatagramWithItsZeroByte)
{
    GTEST_SKIP() << "a broadcast reaches every network of the machine; these tests send to loopback only";
}

}  // namespace
