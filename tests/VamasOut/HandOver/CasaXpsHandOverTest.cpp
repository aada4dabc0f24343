// The hand-over against a fake CasaXPS: a loopback server in the test with scripted replies and a
// stand-in program under the name "CasaXPS" that the test copies into a folder of its own. The
// tests that look for the program's process take a lock file, so that shards of this program
// running at once never see each other's stand-in.
#include "PlugIns/VamasOut/HandOver/CasaXpsHandOver.h"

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
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using PlugIn::CasaXpsHandOver;
using testing::ElementsAre;
using testing::IsEmpty;

// A CasaXPS stand-in on a loopback port: for each connection it reads the first line, answers with
// the script's reply, and keeps everything the client sent until the client closes.
class FakeCasaServer {
public:
    enum Mode { Reply, CloseAtOnce, Silent };

    explicit FakeCasaServer(std::string reply = "OK\r\n", Mode mode = Reply) : m_reply(std::move(reply)), m_mode(mode)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int yes = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        EXPECT_EQ(::listen(m_listener, 8), 0);
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeCasaServer()
    {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }

    int getPort() const { return m_port; }
    // What each connection carried, once the client has closed it; waits a little for the server to
    // note the last one.
    std::vector<std::string> getConnections(size_t expected = 0)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_connections.size() >= expected || std::chrono::steady_clock::now() > deadline) {
                    return m_connections;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    void serve()
    {
        while (!m_stopping) {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            std::string received;
            if (m_mode != CloseAtOnce) {
                bool answered = false;
                char buffer[4096];
                for (;;) {
                    const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
                    if (count <= 0) {
                        break;
                    }
                    received.append(buffer, static_cast<size_t>(count));
                    if (!answered && m_mode == Reply && received.find("\r\n") != std::string::npos) {
                        answered = true;
                        for (size_t sent = 0; sent < m_reply.size();) {
                            const ssize_t part =
                                ::send(connection, m_reply.data() + sent, m_reply.size() - sent, MSG_NOSIGNAL);
                            if (part <= 0) {
                                break;
                            }
                            sent += static_cast<size_t>(part);
                        }
                    }
                }
            }
            ::close(connection);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_connections.push_back(received);
        }
    }

    std::string m_reply;
    Mode m_mode;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    std::vector<std::string> m_connections;
    std::thread m_thread;
};

// A port on which nobody listens.
int refusedPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

// A folder with the stand-in program as "CasaXPS", its start log, and the lock that keeps other
// shards' stand-ins away for the test's life; the stand-ins it started end with it.
class CasaXpsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_lock = ::open("/tmp/kestrelle-casaxps-handover-tests.lock", O_CREAT | O_RDWR, 0600);
        ASSERT_GE(m_lock, 0);
        ASSERT_EQ(::flock(m_lock, LOCK_EX), 0);
        program = folder.file("CasaXPS");
        std::filesystem::copy_file(FAKE_CASA_XPS_PROGRAM, program);
        ::setenv("KESTRELLE_FAKE_CASA_LOG", startLog().c_str(), 1);
        ::setenv("KESTRELLE_FAKE_CASA_SECONDS", "30", 1);
    }
    void TearDown() override
    {
        for (const int id : getStarts()) {
            ::kill(id, SIGKILL);
        }
        for (const pid_t child : m_children) {
            ::waitpid(child, nullptr, 0);
        }
        // Until the stand-ins have gone from the process list, the next test would still find them.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (isRunning() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::unsetenv("KESTRELLE_FAKE_CASA_LOG");
        ::flock(m_lock, LOCK_UN);
        ::close(m_lock);
    }

    std::string startLog() const { return folder.file("starts.log"); }
    std::vector<int> getStarts() const
    {
        std::vector<int> ids;
        std::ifstream in(startLog());
        for (int id = 0; in >> id;) {
            ids.push_back(id);
        }
        return ids;
    }
    static bool isRunning()
    {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::error_code error;
            const std::filesystem::path exe = std::filesystem::read_symlink(entry.path() / "exe", error);
            if (!error && exe.filename() == "CasaXPS") {
                return true;
            }
        }
        return false;
    }
    // Starts the stand-in as a user would, before the export.
    void startByHand()
    {
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl(program.c_str(), "CasaXPS", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        m_children.push_back(child);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!isRunning() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(isRunning());
    }
    // A "CasaXPS" that starts but runs under another program's name (the shell's), so that it is
    // never found.
    void installHiddenProgram()
    {
        std::filesystem::remove(program);
        writeTextFile(program, "#!/bin/sh\necho $$ >> \"$KESTRELLE_FAKE_CASA_LOG\"\nexec sleep 30\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    std::unique_ptr<CasaXpsHandOver> make(int port)
    {
        auto handOver = std::make_unique<CasaXpsHandOver>(Base::String(folder.path().wstring()),
                                                          Base::String(std::to_wstring(port)));
        handOver->setClosePause(10);
        handOver->setWaitSeconds(5, 5);
        return handOver;
    }
    std::wstring message(const std::wstring& path) const
    {
        return L"Error when trying to forward >" + path + L"< to CasaXPS";
    }

    TemporaryFolder folder;
    std::string program;
    FakeSession session;
    std::vector<pid_t> m_children;

private:
    int m_lock = -1;
};

TEST_F(CasaXpsTest, EachFileIsOneConnectionWithTheOpenAndDisconnectLines)
{
    startByHand();
    FakeCasaServer server;
    const auto handOver = make(server.getPort());
    handOver->setClosePause(200);
    const std::vector<std::wstring> paths = {L"/out/a.vms", L"/out/b b.vms", L"/out/c.vms"};
    for (const std::wstring& path : paths) {
        EXPECT_TRUE(handOver->forward(session, path));
        EXPECT_TRUE(handOver->hasConnection());
    }
    EXPECT_THAT(session.getMessages(), IsEmpty());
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
    struct ReplyCase {
        std::string reply;
        bool confirmed;
    };
    for (const ReplyCase& c : std::vector<ReplyCase>{
             {"OK\n", true}, {"File OK\r\n", true}, {"ERROR\n", false}, {"ok\r\n", false}, {"\r\n", false}}) {
        FakeCasaServer server(c.reply);
        const auto handOver = make(server.getPort());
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
    const auto handOver = make(refusedPort());
    EXPECT_FALSE(handOver->forward(session, L"/out/a.vms"));
    EXPECT_FALSE(handOver->forward(session, L"/out/b.vms"));
    EXPECT_THAT(session.getMessages(), ElementsAre(message(L"/out/a.vms"), message(L"/out/b.vms")));
}

TEST_F(CasaXpsTest, WithoutFolderOrPortNothingHappens)
{
    FakeCasaServer server;
    const std::wstring port = std::to_wstring(server.getPort());
    for (const auto& settings : std::vector<std::pair<std::wstring, std::wstring>>{{L"", port},
                                                                                   {folder.path().wstring(), L""},
                                                                                   {folder.path().wstring(), L"0"},
                                                                                   {folder.path().wstring(), L"-5"}}) {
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
    auto handOver = std::make_unique<CasaXpsHandOver>(Base::String(folder.path().wstring()),
                                                      Base::String(std::to_wstring(server.getPort()) + L"abc"));
    handOver->setClosePause(10);
    EXPECT_TRUE(handOver->forward(session, L"/out/a.vms"));
    EXPECT_THAT(session.getMessages(), IsEmpty());
}

TEST_F(CasaXpsTest, TheEnvironmentIsReadOnceWhenTheHandOverIsMade)
{
    const ScopedVariable location("KESTRELLE_CASA_XPS_LOCATION", "/opt/casa");
    const ScopedVariable port("KESTRELLE_CASA_XPS_PORT", "4711");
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
    EXPECT_EQ(getStarts().size(), 1u);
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
    handOver->setWaitSeconds(1, 5);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(handOver->forward(session, L"/out/b.vms"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_THAT(session.getMessages(), ElementsAre(message(L"/out/a.vms"), message(L"/out/b.vms")));
    EXPECT_EQ(getStarts().size(), 1u);
    EXPECT_THAT(server.getConnections(), IsEmpty());
}

TEST_F(CasaXpsTest, ACancelEndsTheWaitForTheProgramWithinASecond)
{
    installHiddenProgram();
    FakeCasaServer server;
    const auto handOver = make(server.getPort());
    handOver->setWaitSeconds(30, 30);
    std::atomic<bool> running{true};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        running = false;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(handOver->forward(session, L"/out/a.vms", &running));
    const auto took = std::chrono::steady_clock::now() - start;
    canceller.join();
    EXPECT_LT(took, std::chrono::milliseconds(1300));
    EXPECT_THAT(session.getMessages(), IsEmpty());
}

TEST_F(CasaXpsTest, PeersThatFloodCloseOrSayNothingGiveTheMessageWithoutAHang)
{
    startByHand();
    struct PeerCase {
        std::string reply;
        FakeCasaServer::Mode mode;
    };
    for (const PeerCase& c : std::vector<PeerCase>{{std::string(1 << 20, 'A'), FakeCasaServer::Reply},
                                                   {"", FakeCasaServer::CloseAtOnce},
                                                   {"", FakeCasaServer::Reply},
                                                   {"", FakeCasaServer::Silent}}) {
        FakeCasaServer server(c.reply, c.mode);
        const auto handOver = make(server.getPort());
        handOver->setWaitSeconds(5, 1);
        session.clearMessages();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(handOver->forward(session, L"/out/a.vms")) << c.mode;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << c.mode;
        EXPECT_THAT(session.getMessages(), ElementsAre(message(L"/out/a.vms"))) << c.mode;
    }
}

TEST_F(CasaXpsTest, ThePathGoesInTheAnsiCodePage)
{
    startByHand();
    FakeCasaServer server;
    const auto handOver = make(server.getPort());
    EXPECT_TRUE(handOver->forward(session, L"/out/caf\u00e9 \u20ac.vms"));
    handOver->shutDown();
    EXPECT_THAT(server.getConnections(1), ElementsAre("OPEN_VAMASFILE /out/caf\xe9 \x80.vms\r\nDISCONNECT\r\n"));
}

TEST_F(CasaXpsTest, TheHooksForgetAndCloseTheConnection)
{
    startByHand();
    FakeCasaServer server;
    const auto handOver = make(server.getPort());
    handOver->shutDown();
    EXPECT_FALSE(handOver->hasConnection());
    EXPECT_TRUE(handOver->forward(session, L"/out/a.vms"));
    EXPECT_TRUE(handOver->hasConnection());
    handOver->reset();
    EXPECT_FALSE(handOver->hasConnection());
    EXPECT_TRUE(handOver->forward(session, L"/out/b.vms"));
    handOver->shutDown();
    handOver->shutDown();
    EXPECT_FALSE(handOver->hasConnection());
}

}  // namespace
