#include "Base/Sockets/InetAddr.h"
#include "Base/Sockets/SocketCommunicationException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

using Base::SocketCommunicationException;

TEST(SocketExceptionTest, PositiveErrorNumberAppendsTheSystemText)
{
    const std::wstring refused = Base::String(std::strerror(ECONNREFUSED), false);
    struct Case {
        const wchar_t* message;
        int number;
        std::wstring expected;
    } cases[] = {
        {L"Connection failed", 0, L"Connection failed"},
        {L"Connection failed", -3, L"Connection failed"},
        {L"Connection failed", ECONNREFUSED, L"Connection failed: " + refused},
        {L"", ECONNREFUSED, refused},
    };
    for (const Case& c : cases) {
        const SocketCommunicationException exception(c.message, c.number);
        EXPECT_EQ(exception.getMessage(), c.expected) << c.number;
        EXPECT_EQ(exception.getErrorNumber(), c.number);
        const SocketCommunicationException copy(exception);
        EXPECT_EQ(copy.getMessage(), c.expected);
        EXPECT_EQ(copy.getErrorNumber(), c.number);
    }
    EXPECT_EQ(SocketCommunicationException(ECONNREFUSED).getMessage(), refused);
    // A number the C library has no text for (a Windows socket code) still gets one.
    EXPECT_GT(SocketCommunicationException(L"x", 10061).getMessage().size(), std::wstring(L"x: ").size());

    const auto held = std::make_unique<SocketCommunicationException>(L"y", 0);
    const Base::IOException& asIO = *held;
    EXPECT_EQ(asIO.getMessage(), L"y");
}

TEST(InetAddrTest, AddressesAndHostName)
{
    Base::InetAddr numeric(7780, L"127.0.0.1");
    EXPECT_EQ(numeric.getHostAddr(), "127.0.0.1");
    EXPECT_FALSE(numeric.getHostName().empty());

    char name[1024] = "";
    ASSERT_EQ(::gethostname(name, sizeof name), 0);
    EXPECT_EQ(Base::getHostname(), Base::String(name, false));
    Base::initACE();
}

}  // namespace
