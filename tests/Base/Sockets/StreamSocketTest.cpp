#include "SocketTestSupport.h"

#include "Base/Sockets/ClientSocket.h"
#include "Base/Sockets/ServerSocket.h"
#include "Base/Sockets/SocketCommunicationException.h"
#include "Base/Sockets/SocketStream.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <ace/SOCK_Stream.h>

#include <netinet/tcp.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>

#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

using Base::SocketCommunicationException;

bool isNoDelay(Base::SocketStream& stream)
{
    int value = 0;
    int length = sizeof value;
    stream.getStream().get_option(IPPROTO_TCP, TCP_NODELAY, &value, &length);
    return value != 0;
}

// A server on a free loopback port with one client connected to it.
class ConnectedPair {
public:
    explicit ConnectedPair(bool nagle = true, Base::SocketStream* outside = nullptr)
        : port(findFreeLoopbackPort()), server(outside ? std::make_unique<Base::ServerSocket>(port, outside, nagle)
                                                       : std::make_unique<Base::ServerSocket>(port, nagle)),
          client(L"localhost", port, nagle)
    {
        accept();
    }
    ~ConnectedPair()
    {
        if (pendingAccept.valid()) {
            knock(port);
            pendingAccept.wait();
        }
    }

    void accept()
    {
        pendingAccept = std::async(std::launch::async, [this] { server->acceptConnection(); });
        client.connect(5);
        pendingAccept.get();
    }

    int port;
    std::unique_ptr<Base::ServerSocket> server;
    Base::ClientSocket client;
    std::future<void> pendingAccept;
};

TEST(StreamSocketTest, ServerListensOnLoopbackOnlyAndExchangesData)
{
    ConnectedPair pair;
    EXPECT_EQ(findListeningAddresses(pair.port), "0100007F ");
    EXPECT_EQ(pair.server->getClientAddress(), L"127.0.0.1");

    const char request[] = "PING 1234";
    uint32_t moved = 99;
    ASSERT_EQ(pair.client.getStream().send_n(request, sizeof request, nullptr, &moved), ssize_t(sizeof request));
    EXPECT_EQ(moved, sizeof request);
    char received[sizeof request] = {};
    const int32_t seconds = 5;
    ASSERT_EQ(pair.server->getStream().recv_n(received, sizeof received, 0, &seconds, &moved), ssize_t(sizeof request));
    EXPECT_STREQ(received, request);

    // The peer's close shows as 0; a transfer on a closed stream as -1, without throwing.
    pair.client.close();
    EXPECT_EQ(pair.server->getStream().recv(received, sizeof received, &seconds), 0);
    const int32_t shortly = 1;
    EXPECT_EQ(pair.client.getStream().send("x", 1, &shortly), -1);
    pair.client.close();  // already closed: nothing to do
}

TEST(StreamSocketTest, SilentPeerEndsTheReceiveAtItsTimeOut)
{
    ConnectedPair pair;
    const int32_t seconds = 1;
    ASSERT_EQ(pair.client.getStream().send_n("abc", 3, &seconds, nullptr), 3);
    char buffer[10];
    uint32_t moved = 0;
    EXPECT_EQ(pair.server->getStream().recv_n(buffer, sizeof buffer, &seconds, &moved), -1);
    EXPECT_EQ(moved, 3u);
    EXPECT_EQ(pair.server->getStream().recv(buffer, sizeof buffer, &seconds), -1);
    EXPECT_EQ(errno, ETIME);
}

namespace {

// True once the thread's state in /proc reads "S" (an interruptible sleep), checked for at most
// two seconds.
// Whether the thread sleeps in a futex wait: then it may still be queueing for the stream's lock
// (or inside the allocator) rather than waiting for data in its receive.
bool waitsOnALock(pid_t thread)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    return file >> number && number == SYS_futex;
}

bool waitUntilSleeping(pid_t thread)
{
    const std::string path = "/proc/self/task/" + std::to_string(thread) + "/stat";
    for (int attempt = 0; attempt < 2000; ++attempt) {
        std::ifstream file(path);
        std::string stat;
        std::getline(file, stat);
        const auto end = stat.rfind(')');
        if (end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'S' && !waitsOnALock(thread)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace

TEST(StreamSocketTest, OperationsOnOneStreamAreSerialised)
{
    ConnectedPair pair;
    Base::SocketStream& stream = pair.server->getStream();
    Base::SocketStream& peer = pair.client.getStream();
    std::promise<pid_t> receiving;
    auto receiver = std::async(std::launch::async, [&] {
        char buffer[4];
        const int32_t seconds = 1;
        uint32_t transferred = 0;
        receiving.set_value(static_cast<pid_t>(::syscall(SYS_gettid)));
        const ssize_t result = stream.recv_n(buffer, sizeof buffer, &seconds, &transferred);
        return std::make_pair(result, transferred);
    });
    // Wait until the receiver sleeps inside its receive, holding the stream's lock; the send on the
    // same stream must then wait for it. The peer echoes what arrives, so had the send gone out during
    // the receive, the receive would have taken the echo.
    const pid_t receiverThread = receiving.get_future().get();
    ASSERT_TRUE(waitUntilSleeping(receiverThread));
    auto echo = std::async(std::launch::async, [&] {
        char buffer[2];
        const int32_t seconds = 10;
        if (peer.recv_n(buffer, sizeof buffer, &seconds, nullptr) == 2) {
            peer.send_n(buffer, sizeof buffer, &seconds, nullptr);
        }
    });
    const int32_t seconds = 5;
    ASSERT_EQ(stream.send_n("ok", 2, &seconds, nullptr), 2);
    const auto received = receiver.get();
    EXPECT_EQ(received.first, -1);
    EXPECT_EQ(received.second, 0u);
    echo.get();
    char buffer[2] = {};
    ASSERT_EQ(stream.recv_n(buffer, sizeof buffer, &seconds, nullptr), 2);
    EXPECT_EQ(std::string(buffer, 2), "ok");
}

TEST(StreamSocketTest, ClosedConnectionClosesAgainQuietlyAndTheServerAcceptsTheNextClient)
{
    ConnectedPair pair;
    pair.server->close();
    pair.server->close();
    pair.client.close();

    Base::ClientSocket second(L"127.0.0.1", pair.port, true);
    pair.pendingAccept = std::async(std::launch::async, [&] { pair.server->acceptConnection(); });
    second.connect(0);
    pair.pendingAccept.get();
    const int32_t seconds = 5;
    char byte = 0;
    ASSERT_EQ(second.getStream().send("z", 1, &seconds), 1);
    ASSERT_EQ(pair.server->getStream().recv(&byte, 1, &seconds), 1);
    EXPECT_EQ(byte, 'z');
    second.close();
}

TEST(StreamSocketTest, OutsideStreamReceivesTheConnectionWithNagleOff)
{
    Base::SocketStream outside;
    {
        ConnectedPair pair(false, &outside);
        EXPECT_EQ(&pair.server->getStream(), &outside);
        EXPECT_TRUE(isNoDelay(outside));
        EXPECT_TRUE(isNoDelay(pair.client.getStream()));
        outside.close();
    }

    Base::SocketStream later;  // an outside stream must outlive the server
    Base::ServerSocket server(findFreeLoopbackPort(), true);
    Base::SocketStream& own = server.getStream();
    server.setStream(later);
    EXPECT_NE(&server.getStream(), &own);
    EXPECT_EQ(&server.getStream(), &later);
}

TEST(StreamSocketTest, FailuresCarryTheirTexts)
{
    const int port = findFreeLoopbackPort();
    Base::ClientSocket nobody(L"127.0.0.1", port, true);
    EXPECT_EQ(thrownMessage<SocketCommunicationException>([&] { nobody.connect(); }),
              L"Connection failed: " + Base::String(std::strerror(ECONNREFUSED), false));

    // The second server cannot listen on the port; it shows at its first accept.
    Base::ServerSocket first(port, true);
    Base::ServerSocket second(port, true);
    const std::wstring expected = L"Cannot obtain local endpoint address for 127.0.0.1:" + std::to_wstring(port) +
        L": " + std::wstring(Base::String(std::strerror(EBADF), false));
    EXPECT_EQ(thrownMessage<SocketCommunicationException>([&] { second.acceptConnection(); }), expected);
}

}  // namespace

namespace {

using AddressReuse = Base::ServerSocket::AddressReuse;

TEST(StreamSocketTest, ServerOnATakenPortSaysSoBeforeItsFirstAccept)
{
    const int port = findFreeLoopbackPort();
    for (const AddressReuse reuse : {AddressReuse::Off, AddressReuse::On}) {
        Base::ServerSocket first(port, true, reuse);
        ASSERT_TRUE(first.isListening());
        EXPECT_EQ(first.getListenError(), 0);
        // Reuse lets a port be bound past lingering connections, never beside a listener.
        Base::ServerSocket second(port, true, AddressReuse::On);
        EXPECT_FALSE(second.isListening());
        EXPECT_EQ(second.getListenError(), EADDRINUSE);
    }
}

TEST(StreamSocketTest, AddressReuseBindsAPortStillHeldByAConnectionTheServerClosed)
{
    // The server that closes first leaves its side of the connection lingering on the port
    // (TIME_WAIT); a program started again on the same port gets it back only with reuse.
    struct Case {
        AddressReuse reuse;
        bool listensAgain;
    };
    for (const Case& c : {Case{AddressReuse::Off, false}, Case{AddressReuse::On, true}}) {
        const int port = findFreeLoopbackPort();
        {
            auto server = std::make_unique<Base::ServerSocket>(port, true, c.reuse);
            Base::ClientSocket client(L"127.0.0.1", port, true);
            auto accepted = std::async(std::launch::async, [&] { server->acceptConnection(); });
            client.connect(5);
            accepted.get();
            server->close();
            char byte = 0;
            const int32_t seconds = 5;
            EXPECT_EQ(client.getStream().recv(&byte, 1, &seconds), 0);  // the server's close has arrived
            client.close();
        }
        Base::ServerSocket again(port, true, c.reuse);
        EXPECT_EQ(again.isListening(), c.listensAgain) << static_cast<int>(c.reuse);
    }
}

TEST(StreamSocketTest, StopListeningReleasesAWaitingAcceptAndRefusesLaterOnes)
{
    const int port = findFreeLoopbackPort();
    Base::ServerSocket server(port, true, AddressReuse::On);
    std::promise<pid_t> accepting;
    auto accepted = std::async(std::launch::async, [&] {
        accepting.set_value(static_cast<pid_t>(::syscall(SYS_gettid)));
        server.acceptConnection();
    });
    // Only the stop can end this accept: no client ever connects.
    const bool waiting = waitUntilSleeping(accepting.get_future().get());
    server.stopListening();
    EXPECT_TRUE(waiting);
    ASSERT_EQ(accepted.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_THROW(accepted.get(), SocketCommunicationException);
    EXPECT_THROW(server.acceptConnection(), SocketCommunicationException);

    Base::ClientSocket late(L"127.0.0.1", port, true);
    EXPECT_THROW(late.connect(5), SocketCommunicationException);
}

}  // namespace
