// The hand-over against a fake CasaXPS: a loopback server in the test with scripted replies and a
// stand-in program under the name "CasaXPS" that the test copies into a folder of its own.
#include "PlugIns/VamasOut/HandOver/CasaXpsHandOver.h"
#include "VamasOut/HandOver/CasaXpsFakes.h"

#include "Base/Values/Value.h"
#include "Support/FakeSession.h"
#include "Support/ScopedVariable.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using CasaXpsFakes::CasaXpsTest;
using CasaXpsFakes::FakeCasaServer;
using CasaXpsFakes::refusedPort;
using PlugIn::CasaXpsHandOver;
using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(CasaXpsTest, EachFileIsOneConnectionWithTheOpenAndDisconnectLines)
{
    startByHand();
    // The hand-over is declared after the server and so is destroyed before it. The order matters
    // because the server's destructor joins a thread that can sit in recv() until the client
    // closes its end.
    FakeCasaServer server;
    const auto handOver = make(server.getPort());
    handOver->setClosePause(200);
    const std::vector<std::wstring> paths = {L"/out/a.vms", L"/out/b b.vms", L"/out/c.vms"};
    for (const std::wstring& path : paths) {
        EXPECT_TRUE(handOver->forward(session, path));
        EXPECT_TRUE(handOver->hasConnection());
    }
    EXPECT_THAT(session.getMessages(), IsEmpty());
    // The server notes a connection once the client has closed it, and accepts the next one only
    // after that, so the list is in the order of the files. shutDown() comes later, so the third
    // connection has to close without it, within the five seconds that getConnections() waits.
    EXPECT_THAT(server.getConnections(3),
                ElementsAre("OPEN_VAMASFILE /out/a.vms\r\nDISCONNECT\r\n",
                            "OPEN_VAMASFILE /out/b b.vms\r\nDISCONNECT\r\n",
                            "OPEN_VAMASFILE /out/c.vms\r\nDISCONNECT\r\n"));
    // Running already: nothing was started.
    EXPECT_THAT(getStarts(), ElementsAre(static_cast<int>(m_children.at(0))));
    handOver->shutDown();
    EXPECT_FALSE(handOver->hasConnection());
}

TEST_F(CasaXpsTest, TheReplyDecides)
{
    startByHand();
    struct ScriptedReply {
        std::string reply;
        bool confirmed;
    };
    // "OK" may stand anywhere in the line but has to be in capitals. A bare line end is a complete
    // reply too, and it does not confirm.
    for (const ScriptedReply& c : std::vector<ScriptedReply>{
             {"OK\n", true}, {"File OK\r\n", true}, {"ERROR\n", false}, {"ok\r\n", false}, {"\r\n", false}}) {
        FakeCasaServer server(c.reply);
        const auto handOver = make(server.getPort());
        // The session belongs to the fixture and is shared by the rounds, so messages of the round
        // before would spoil the count.
        session.clearMessages();
        EXPECT_EQ(handOver->forward(session, L"/out/a.vms"), c.confirmed) << c.reply;
        EXPECT_EQ(session.getMessages().size(), c.confirmed ? 0u : 1u) << c.reply;
        // The disconnect line goes out whatever the reply said.
        handOver->shutDown();
        EXPECT_THAT(server.getConnections(1), ElementsAre("OPEN_VAMASFILE /out/a.vms\r\nDISCONNECT\r\n")) << c.reply;
        if (!c.confirmed) {
            EXPECT_THAT(session.getMessages(), ElementsAre(message(L"/out/a.vms")));
        }
    }
}

TEST_F(CasaXpsTest, ARefusedConnectionSendsNothingAndTheNextFileGoesOn)
{
    startByHand();
    // The program is running, so the failure comes from the connection alone. Each file makes its
    // own attempt and gives its own message.
    const auto handOver = make(refusedPort());
    EXPECT_FALSE(handOver->forward(session, L"/out/a.vms"));
    EXPECT_FALSE(handOver->forward(session, L"/out/b.vms"));
    EXPECT_THAT(session.getMessages(), ElementsAre(message(L"/out/a.vms"), message(L"/out/b.vms")));
}

TEST_F(CasaXpsTest, WithoutFolderOrPortNothingHappens)
{
    // A server that really listens makes an unwanted connection visible, as the first pair below
    // carries its valid port.
    FakeCasaServer server;
    const std::wstring port = std::to_wstring(server.getPort());
    for (const auto& settings : std::vector<std::pair<std::wstring, std::wstring>>{{L"", port},
                                                                                   {folder.path().wstring(), L""},
                                                                                   {folder.path().wstring(), L"0"},
                                                                                   {folder.path().wstring(), L"-5"}}) {
        // Built directly because make() always passes the fixture's folder and a number. An empty
        // folder, an empty port, zero and a negative port all switch the hand-over off: forward()
        // returns false without a message, unlike a failed attempt.
        CasaXpsHandOver handOver(Base::String(settings.first), Base::String(settings.second));
        EXPECT_FALSE(handOver.forward(session, L"/out/a.vms"));
        EXPECT_FALSE(handOver.hasConnection());
    }
    EXPECT_THAT(session.getMessages(), IsEmpty());
    EXPECT_THAT(getStarts(), IsEmpty());
    EXPECT_THAT(server.getConnections(), IsEmpty());
}

TEST_F(CasaXpsTest, APortThatIsNoNumberThrowsAndOneWithANumberInFrontCounts)
{
    CasaXpsHandOver bad(Base::String(folder.path().wstring()), Base::String(L"abc"));
    EXPECT_EQ(thrownMessage<Base::ValueException>([&] { bad.forward(session, L"/out/a.vms"); }),
              L"Failed to initialise Integer value object: >abc< is not an integer value representation");
    EXPECT_THAT(getStarts(), IsEmpty());

    startByHand();
    FakeCasaServer server;
    // Digits in front are enough: for port 50000 the text is "50000abc", and the connection goes
    // to 50000.
    auto handOver = std::make_unique<CasaXpsHandOver>(Base::String(folder.path().wstring()),
                                                      Base::String(std::to_wstring(server.getPort()) + L"abc"));
    handOver->setClosePause(10);
    EXPECT_TRUE(handOver->forward(session, L"/out/a.vms"));
    EXPECT_THAT(session.getMessages(), IsEmpty());
}

TEST_F(CasaXpsTest, APortBeyondSixteenBitsReachesNoOtherPort)
{
    startByHand();
    FakeCasaServer server;
    // Cut to 16 bits, each of these would be the server's port.
    for (const int port : {server.getPort() + 65536, server.getPort() + 3 * 65536}) {
        const auto handOver = make(port);
        EXPECT_FALSE(handOver->forward(session, L"/out/a.vms")) << port;
        EXPECT_FALSE(handOver->hasConnection()) << port;
    }
    EXPECT_THAT(session.getMessages(), ElementsAre(message(L"/out/a.vms"), message(L"/out/a.vms")));
    EXPECT_THAT(server.getConnections(), IsEmpty());
}

TEST_F(CasaXpsTest, TheEnvironmentIsReadOnceWhenTheHandOverIsMade)
{
    const ScopedVariable location("KESTRELLE_CASA_XPS_LOCATION", "/opt/casa");
    const ScopedVariable port("KESTRELLE_CASA_XPS_PORT", "4711");
    // The variable changes right after the construction, so the 4711 expected below can only have
    // been read by the constructor.
    CasaXpsHandOver handOver;
    ::setenv("KESTRELLE_CASA_XPS_PORT", "1", 1);
    EXPECT_EQ(handOver.getProgramName(), Base::String(L"CasaXPS"));
    EXPECT_EQ(handOver.getProgramFolder(), Base::String(L"/opt/casa"));
    EXPECT_EQ(handOver.getPortText(), Base::String(L"4711"));
}

TEST_F(CasaXpsTest, AProgramThatDoesNotRunIsStartedOnceThenFound)
{
    ASSERT_FALSE(isRunning());
    FakeCasaServer server;
    const auto handOver = make(server.getPort());
    EXPECT_TRUE(handOver->forward(session, L"/out/a.vms"));
    EXPECT_TRUE(handOver->forward(session, L"/out/b.vms"));
    EXPECT_EQ(waitForStarts(1).size(), 1u);
    EXPECT_THAT(session.getMessages(), IsEmpty());
    EXPECT_EQ(server.getConnections(2).size(), 2u);
}

TEST_F(CasaXpsTest, AProgramThatCannotStartOrNeverAppearsGivesTheMessage)
{
    // Not in the folder: the start fails.
    std::filesystem::remove(program);
    FakeCasaServer server;
    const auto handOver = make(server.getPort());
    EXPECT_FALSE(handOver->forward(session, L"/out/a.vms"));
    // One that never appears under the name: the wait ends after its time.
    installHiddenProgram();
    // The first number limits the wait for the program to appear, the second the wait for the
    // peer. One second replaces the five that make() sets, so the bound of four seconds below
    // shows that the new value is used.
    handOver->setWaitSeconds(1, 5);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(handOver->forward(session, L"/out/b.vms"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_THAT(session.getMessages(), ElementsAre(message(L"/out/a.vms"), message(L"/out/b.vms")));
    // The hidden program did run and noted itself; it just was not found, since its process shows
    // the program of the shell or of sleep. The first file adds no start, as there was no program
    // to run.
    EXPECT_EQ(waitForStarts(1).size(), 1u);
    EXPECT_THAT(server.getConnections(), IsEmpty());
}

TEST_F(CasaXpsTest, ACancelEndsTheWaitForTheProgramWithinASecond)
{
    // This program is never found, so forward() stays in its wait until the time is up or the
    // callback returns false.
    installHiddenProgram();
    FakeCasaServer server;
    const auto handOver = make(server.getPort());
    // Thirty seconds lie far beyond the limit checked below, so only the cancel can end the wait
    // in time.
    handOver->setWaitSeconds(30, 30);
    // Atomic because the canceller's thread writes it while forward() reads it through the
    // callback.
    std::atomic<bool> running{true};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        running = false;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(handOver->forward(session, L"/out/a.vms", [&] { return running.load(); }));
    const auto took = std::chrono::steady_clock::now() - start;
    // The thread refers to a local variable and has to be joined before that goes away; destroying
    // a joinable thread would end the process.
    canceller.join();
    // The cancel comes after about 300 ms, and one second on top of that gives 1300 ms.
    EXPECT_LT(took, std::chrono::milliseconds(1300));
    // A cancel is no failure: there is no message, although forward() returns false as it does
    // after a timeout.
    EXPECT_THAT(session.getMessages(), IsEmpty());
}

TEST_F(CasaXpsTest, PeersThatFloodCloseOrSayNothingGiveTheMessageWithoutAHang)
{
    startByHand();
    struct ScriptedPeer {
        std::string reply;
        FakeCasaServer::Mode mode;
    };
    // In turn: a mebibyte without a line end, a connection closed before anything is read, and two
    // peers that keep the connection open without sending a byte. With the empty reply, Reply mode
    // has nothing to send and looks like Silent to the client.
    for (const ScriptedPeer& c : std::vector<ScriptedPeer>{{std::string(1 << 20, 'A'), FakeCasaServer::Reply},
                                                           {"", FakeCasaServer::CloseAtOnce},
                                                           {"", FakeCasaServer::Reply},
                                                           {"", FakeCasaServer::Silent}}) {
        FakeCasaServer server(c.reply, c.mode);
        const auto handOver = make(server.getPort());
        // The last two peers can only be left by timeout, so the reply wait is cut to one second
        // to stay under the limit of four.
        handOver->setWaitSeconds(5, 1);
        session.clearMessages();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(handOver->forward(session, L"/out/a.vms")) << c.mode;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << c.mode;
        EXPECT_THAT(session.getMessages(), ElementsAre(message(L"/out/a.vms"))) << c.mode;
    }
}

TEST_F(CasaXpsTest, OnlyACompleteLineCountsWhenThePeerClosesAfterItsReply)
{
    startByHand();
    struct ClosingPeer {
        std::string reply;
        bool confirmed;
    };
    // Cut in the middle, cut before its line feed, and more than the one line asked for.
    for (const ClosingPeer& c : std::vector<ClosingPeer>{
             {"O", false}, {"OK", false}, {"OK\r", false}, {"OK\r\nERROR\r\n" + std::string(100000, 'x'), true}}) {
        FakeCasaServer server(c.reply, FakeCasaServer::ReplyThenClose);
        const auto handOver = make(server.getPort());
        session.clearMessages();
        EXPECT_EQ(handOver->forward(session, L"/out/a.vms"), c.confirmed) << c.reply.substr(0, 20);
        EXPECT_EQ(session.getMessages().size(), c.confirmed ? 0u : 1u) << c.reply.substr(0, 20);
    }
}

TEST_F(CasaXpsTest, APeerThatNeverTakesTheConnectionIsGivenUpWithinTheReplyWait)
{
    startByHand();
    // A listener that never accepts, its one place in the queue taken: the next connection is never
    // completed.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ASSERT_EQ(::listen(listener, 0), 0);
    const int queued = ::socket(AF_INET, SOCK_STREAM, 0);
    // This succeeds although nobody calls accept(), because the system completes a connection as
    // soon as it has a place in the listener's queue.
    ASSERT_EQ(::connect(queued, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const auto handOver = make(ntohs(address.sin_port));
    // The second number has to cover the connecting as well, since this peer never gets as far as
    // a reply.
    handOver->setWaitSeconds(5, 2);
    // Runs on a thread of its own so that the test can put a limit on the wait and record whether
    // it was kept.
    auto done = std::async(std::launch::async, [&] { return handOver->forward(session, L"/out/a.vms"); });
    // Far beyond the reply wait; the socket's own default for a connect is a minute.
    const bool ended = done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // get() blocks until forward() has returned, so the sockets below are closed only afterwards
    // and the queue stays full during the whole attempt.
    EXPECT_FALSE(done.get());
    ::close(queued);
    ::close(listener);
    EXPECT_TRUE(ended);
    EXPECT_THAT(session.getMessages(), ElementsAre(message(L"/out/a.vms")));
}

TEST_F(CasaXpsTest, ThePathGoesInTheAnsiCodePage)
{
    startByHand();
    FakeCasaServer server;
    const auto handOver = make(server.getPort());
    EXPECT_TRUE(handOver->forward(session, L"/out/caf\u00e9 \u20ac.vms"));
    handOver->shutDown();
    // One byte for each character, as in Windows code page 1252: U+00E9 is E9 and U+20AC is 80,
    // where UTF-8 would need two and three bytes. The space and the dot after the escapes also end
    // them, since a hexadecimal escape runs on as long as hexadecimal digits follow.
    EXPECT_THAT(server.getConnections(1), ElementsAre("OPEN_VAMASFILE /out/caf\xe9 \x80.vms\r\nDISCONNECT\r\n"));
}

TEST_F(CasaXpsTest, APathWithALineBreakIsRefusedAndNeverReachesTheConnection)
{
    startByHand();
    FakeCasaServer server;
    const auto handOver = make(server.getPort());
    // A name from a result file could otherwise add lines of its own to the conversation.
    const std::vector<std::wstring> refused = {L"/out/a\r\nDISCONNECT\r\nOPEN_VAMASFILE /x.vms", L"/out/b\n.vms",
                                               L"/out/c\r.vms"};
    // The three paths hold CR LF, a lone LF and a lone CR; each is enough for a refusal.
    for (const std::wstring& path : refused) {
        EXPECT_FALSE(handOver->forward(session, path));
    }
    EXPECT_TRUE(handOver->forward(session, L"/out/d.vms"));
    handOver->shutDown();
    // The server notes connections in the order it accepts them, so one opened for a refused path
    // would stand before this one.
    EXPECT_THAT(server.getConnections(1), ElementsAre("OPEN_VAMASFILE /out/d.vms\r\nDISCONNECT\r\n"));
    EXPECT_THAT(session.getMessages(), ElementsAre(message(refused[0]), message(refused[1]), message(refused[2])));
}

TEST_F(CasaXpsTest, TheHooksForgetAndCloseTheConnection)
{
    startByHand();
    FakeCasaServer server;
    const auto handOver = make(server.getPort());
    // Nothing has been forwarded yet: shutDown() has to cope with having no connection, as it does
    // again in the second of the two calls at the end.
    handOver->shutDown();
    EXPECT_FALSE(handOver->hasConnection());
    EXPECT_TRUE(handOver->forward(session, L"/out/a.vms"));
    EXPECT_TRUE(handOver->hasConnection());
    // reset() drops the connection but leaves the hand-over usable, and the next file opens a new
    // one.
    handOver->reset();
    EXPECT_FALSE(handOver->hasConnection());
    EXPECT_TRUE(handOver->forward(session, L"/out/b.vms"));
    handOver->shutDown();
    handOver->shutDown();
    EXPECT_FALSE(handOver->hasConnection());
}

}  // namespace
