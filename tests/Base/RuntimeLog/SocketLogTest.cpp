#include "RuntimeLogTexts.h"

#include "Base/Core/Exception.h"
#include "Base/Sockets/MulticastClientSocket.h"
#include "Base/Sockets/ServerSocket.h"
#include "Base/Sockets/SocketStream.h"

#include <ace/SOCK_Stream.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using RuntimeLog::errlogged;
using RuntimeLog::traced;

// Every data operation of a stream that fails leaves one trace line naming the operation and
// its call site; nothing is thrown.
TEST(SocketLogTest, FailedStreamOperationsNameOperationAndCallSite)
{
    Base::SocketStream stream;  // never connected
    char buffer[4] = {};
    const int32_t noWait = 0;
    const struct {
        std::string operation;
        int callSite;
        std::function<ssize_t()> call;
    } operations[] = {
        {"recv", 61, [&] { return stream.recv(buffer, sizeof buffer, 0, &noWait); }},
        {"recv", 84, [&] { return stream.recv(buffer, sizeof buffer, &noWait); }},
        {"recv_n", 108, [&] { return stream.recv_n(buffer, sizeof buffer, 0, &noWait, nullptr); }},
        {"recv_n", 131, [&] { return stream.recv_n(buffer, sizeof buffer, &noWait, nullptr); }},
        {"send", 154, [&] { return stream.send(buffer, sizeof buffer, 0, &noWait); }},
        {"send", 177, [&] { return stream.send(buffer, sizeof buffer, &noWait); }},
        {"send_n", 201, [&] { return stream.send_n(buffer, sizeof buffer, 0, &noWait, nullptr); }},
        {"send_n", 225, [&] { return stream.send_n(buffer, sizeof buffer, &noWait, nullptr); }},
        {"send_urg", 248, [&] { return stream.send_urg(buffer, sizeof buffer, &noWait); }},
        {"recv_urg", 271, [&] { return stream.recv_urg(buffer, sizeof buffer, &noWait); }},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.operation + "/" + std::to_string(op.callSite));
        const std::string prefix = "Error: Socket operation (Base::SocketStream::" + op.operation + "/" +
            std::to_string(op.callSite) + ") failed with hint code >";
        LogCapture capture;
        EXPECT_EQ(op.call(), -1);
        const std::vector<std::string> trace = traced(capture);
        ASSERT_EQ(trace.size(), 1u);
        EXPECT_EQ(trace[0].rfind(prefix, 0), 0u) << trace[0];
        // The hint is the system's text for the error, between > and <.
        EXPECT_GT(trace[0].size(), prefix.size() + 1) << trace[0];
        EXPECT_EQ(trace[0].back(), '<') << trace[0];
        EXPECT_THAT(errlogged(capture), ::testing::IsEmpty());
    }
}

// A server whose stream cannot shut down its writing side logs that, and its close throws.
TEST(SocketLogTest, ServerCloseFailureIsLogged)
{
    Base::SocketStream stream;
    // A socket that was never connected: it closes, but has no writing side to shut down.
    stream.getStream().set_handle(::socket(AF_INET, SOCK_STREAM, 0));
    ASSERT_NE(stream.getStream().get_handle(), ACE_INVALID_HANDLE);
    Base::ServerSocket server(0, &stream, false);
    LogCapture capture;
    std::string thrown;
    try {
        server.close();
    } catch (const Base::Exception& exception) {
        thrown = exception.getMessage().getString(false);
    }
    const std::string reason = Base::String(::strerror(ENOTCONN), false).getString(false);
    EXPECT_EQ(errlogged(capture), std::vector<std::string>{"Error: Closing the socket writer failed: " + reason});
    EXPECT_EQ(thrown, "Server socket close operation failed : " + reason);
    EXPECT_EQ(stream.getStream().get_handle(), ACE_INVALID_HANDLE);
}

// The multicast lines of a capture; the log manager's own threads may log at Info meanwhile.
std::vector<std::string> multicastLines(const LogCapture& capture)
{
    std::vector<std::string> lines = traced(capture);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.find("multicast") == std::string::npos; }),
                lines.end());
    return lines;
}

// A multicast receive leaves its trace line whatever the outcome; a send only when it went out.
TEST(SocketLogTest, MulticastTraceLines)
{
    // A loopback port that was free a moment ago.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
    ::close(fd);
    Base::MulticastClientSocket socket(L"239.255.42.98", L"lo", ntohs(address.sin_port));

    LogCapture capture;
    capture.setLevel(Base::Trace, L"Base", Base::Info);
    char buffer[4];
    EXPECT_EQ(socket.receive(buffer, 0), -1);  // nothing to wait for
    EXPECT_ANY_THROW(socket.send(nullptr, 1));
    EXPECT_EQ(multicastLines(capture), std::vector<std::string>{"Info: Receive from multicast group "});

    // Whether a datagram may leave through loopback depends on the machine.
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    in_addr loopback{};
    loopback.s_addr = htonl(INADDR_LOOPBACK);
    const bool loopbackCarriesMulticast =
        ::setsockopt(probe, IPPROTO_IP, IP_MULTICAST_IF, &loopback, sizeof loopback) == 0;
    ::close(probe);
    if (loopbackCarriesMulticast) {
        LogCapture sending;
        sending.setLevel(Base::Trace, L"Base", Base::Info);
        ASSERT_EQ(socket.send("x", 1), 0);
        EXPECT_EQ(multicastLines(sending), std::vector<std::string>{"Info: Sent multicast to group "});
    }
}

}  // namespace
