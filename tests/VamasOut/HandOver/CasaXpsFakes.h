#ifndef TESTS_VAMASOUT_HANDOVER_CASAXPSFAKES_H
#define TESTS_VAMASOUT_HANDOVER_CASAXPSFAKES_H

// A fake CasaXPS for the hand-over's tests: a loopback server with scripted replies, and a fixture
// with a folder that holds a stand-in program under the name "CasaXPS". The tests that look for the
// program's process take a lock file, so that test processes running at once never see each other's
// stand-in. FAKE_CASA_XPS_PROGRAM is the stand-in's build (FakeCasaXps).

#include "PlugIns/VamasOut/HandOver/CasaXpsHandOver.h"

#include "Support/FakeSession.h"
#include "Support/TemporaryFolder.h"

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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace CasaXpsFakes {

using PlugIn::CasaXpsHandOver;

// A CasaXPS stand-in on a loopback port: for each connection it reads the first line, answers with
// the script's reply, and keeps everything the client sent until the client closes (ReplyThenClose:
// until its reply is out).
class FakeCasaServer {
public:
    enum Mode { Reply, CloseAtOnce, Silent, ReplyThenClose };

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
                    if (!answered && (m_mode == Reply || m_mode == ReplyThenClose) &&
                        received.find("\r\n") != std::string::npos) {
                        answered = true;
                        for (size_t sent = 0; sent < m_reply.size();) {
                            const ssize_t part =
                                ::send(connection, m_reply.data() + sent, m_reply.size() - sent, MSG_NOSIGNAL);
                            if (part <= 0) {
                                break;
                            }
                            sent += static_cast<size_t>(part);
                        }
                        if (m_mode == ReplyThenClose) {
                            break;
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
inline int refusedPort()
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
        // A stand-in that has not noted its start yet (a sanitizer's runtime can take a while to start
        // it) is ended by its name; the hidden one runs under another name and is in the log.
        for (const int id : getStarts()) {
            ::kill(id, SIGKILL);
        }
        for (const int id : getRunning()) {
            ::kill(id, SIGKILL);
        }
        for (const pid_t child : m_children) {
            ::kill(child, SIGKILL);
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
    // The starts noted in the log once there are at least `count` of them, or what is there after ten
    // seconds: a stand-in notes its start only once its program runs, after the test has found it by
    // its name.
    std::vector<int> waitForStarts(size_t count) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<int> ids = getStarts();
        while (ids.size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ids = getStarts();
        }
        return ids;
    }
    // The processes whose program is a "CasaXPS".
    static std::vector<int> getRunning()
    {
        std::vector<int> ids;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::error_code error;
            const std::filesystem::path exe = std::filesystem::read_symlink(entry.path() / "exe", error);
            if (!error && exe.filename() == "CasaXPS") {
                ids.push_back(std::atoi(entry.path().filename().c_str()));
            }
        }
        return ids;
    }
    static bool isRunning() { return !getRunning().empty(); }
    // Starts the stand-in as a user would, before the export.
    void startByHand()
    {
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl(program.c_str(), "CasaXPS", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        m_children.push_back(child);
        ASSERT_EQ(waitForStarts(1).size(), 1u);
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

}  // namespace CasaXpsFakes

#endif
