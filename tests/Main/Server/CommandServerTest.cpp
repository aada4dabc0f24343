/*
 * Runs a real CommandServer on a loopback port and talks to it through plain sockets. A Peer sends
 * bytes, the server's thread reads one command per connection and hands the decoded list to
 * QueuedLists, and the tests compare the lists and the captured log messages. Sending returns
 * before the server has read anything, so a test that checks results first waits, often by sending
 * a last list and waiting for its arrival. Subclasses of the server override single steps to make
 * the wake-up or the accept fail.
 */
#include "Main/Server/CommandServer.h"

#include "Base/Sockets/SocketCommunicationException.h"
#include "Base/Sockets/SocketTestSupport.h"
#include "CommandBytes.h"
#include "Support/LogCapture.h"
#include "Support/ThreadWaits.h"

#include <gtest/gtest.h>

#include <netinet/tcp.h>
#include <sys/syscall.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Main::CommandServer;

// A plain connection to the server from another program's side.
class Peer {
public:
    // Connects at once and keeps the outcome for connected() instead of throwing, because several
    // tests expect to be refused.
    explicit Peer(int port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The kernel completes a connection while it is still in the listen backlog, so success
        // means that the port is listening, not that the server has accepted.
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Peer()
    {
        // After reset() there is nothing left to close; closing the old number again could hit a
        // descriptor opened meanwhile by another thread.
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    // The peer owns its descriptor, and a copy would close it a second time.
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool connected() const { return m_connected; }
    bool send(const std::string& bytes)
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the whole test program. A partial send counts as failure too.
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // One segment a byte, as a slow or fragmenting network hands them over.
    bool sendEachByte(const std::string& bytes)
    {
        // Turns off Nagle's algorithm, which would hold small writes back and gather them into
        // larger segments.
        int on = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        for (const char byte : bytes) {
            if (!send(std::string(1, byte))) {
                return false;
            }
        }
        return true;
    }
    // Aborts the connection: the server meets a reset instead of an orderly end.
    void reset()
    {
        // Lingering switched on with a time of zero makes close drop the connection with a reset.
        const linger abort{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        ::close(m_fd);
        m_fd = -1;
    }
    // True once the server has closed its side.
    bool closedByServer()
    {
        char byte;
        // Does not block: an open connection with nothing to read gives -1, and only an orderly
        // close gives 0. A connection that was reset also gives -1, so this suits peers whose
        // connection ends in order.
        return ::recv(m_fd, &byte, 1, MSG_DONTWAIT) == 0;
    }

private:
    int m_fd;
    bool m_connected = false;
};

// Returns once the kernel has the bytes and then closes the connection; the server may not even
// have accepted it yet.
bool sendCommand(int port, const std::string& bytes)
{
    Peer peer(port);
    return peer.connected() && peer.send(bytes);
}

// The receiver's side: the lists handed on, in order. A gate, when closed, holds the server's
// thread inside the receiver.
class QueuedLists {
public:
    // The callback keeps a pointer to this object, which therefore has to outlive the server that
    // calls it.
    CommandServer::FileListReceiver receiver()
    {
        return [this](const QString& list) { add(list); };
    }
    void add(const QString& list)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Announced before waiting at the gate, so waitUntilEntered() can return while the
        // server's thread is still held. The wait releases the mutex, which lets setOpen() in.
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        // The list "throw" stands for a receiver that fails. It throws before the list is stored,
        // so such a list never adds to the count.
        if (list == "throw") {
            throw std::runtime_error("queue refused");
        }
        m_lists.push_back(list.toStdString());
        m_changed.notify_all();
    }
    bool waitForCount(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is checked before sleeping, so lists that arrived before this call count
        // as well.
        return m_changed.wait_for(lock, ThreadWaits::bound, [&] { return m_lists.size() >= count; });
    }
    bool waitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The flag is never cleared: it tells of the first entry only, not of later ones.
        return m_changed.wait_for(lock, ThreadWaits::bound, [&] { return m_entered; });
    }
    void setOpen(bool open)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = open;
        m_changed.notify_all();
    }
    // Returns a copy made under the lock, since the server's thread may be adding to the original.
    std::vector<std::string> lists()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lists;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lists;
    bool m_open = true;
    bool m_entered = false;
};

// Given to the server as its check for another running instance; with false it goes on to listen.
bool noOtherInstance()
{
    return false;
}

// A running server on a free port with its receiver.
struct ServedPort {
    explicit ServedPort(int timeOutSeconds = 1)
        : port(findFreeLoopbackPort()), server(port, lists.receiver(), noOtherInstance)
    {
        // Set before start(), so that it holds from the first connection on.
        server.setReceiveTimeOut(timeOutSeconds);
        server.start();
    }
    // Sends a last list and waits until it arrives: the server has handled what came before.
    bool drain(size_t count)
    {
        // The count includes the last list itself: with two lists expected before it, pass 3.
        return sendCommand(port, fileListCommand("/d/last_0001.zelb")) && lists.waitForCount(count);
    }

    // The order of these members matters. They are initialised from top to bottom, so the server
    // gets a finished receiver and port, and destroyed from bottom to top, so the lists are still
    // there while the server goes.
    QueuedLists lists;
    int port;
    CommandServer server;
};

// Warnings are logged on the server's thread, so they have to be waited for rather than read
// straight after sending.
bool waitForWarnings(const LogCapture& capture, size_t count)
{
    return ThreadWaits::waitUntil([&] { return capture.getErrlogMessages(Base::Warning).size() >= count; });
}

TEST(CommandServerTest, ListensOnTheLoopbackAddressOnlyAndQueuesOneListPerConnection)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Main", Base::Warning);
    ServedPort served;
    ASSERT_TRUE(served.server.isServing());
    // The loopback address 7F 00 00 01 written as hex with its bytes reversed. A server listening
    // on all interfaces would show another entry.
    EXPECT_EQ(findListeningAddresses(served.port), "0100007F ");

    struct Case {
        std::string bytes;
        const char* queued;  // null: nothing
    };
    const Case cases[] = {
        {fileListCommand("\"/d/run 1/x_0001.zelb\" /d/y_0001.zelb"), "/d/run 1/x_0001.zelb;/d/y_0001.zelb"},
        {fileListCommand("\"\" \"\""), ";"},
        {fileListCommand("\"\""), nullptr},
        {fileListCommand(""), nullptr},
        {fileListCommand("/d/\xE9_0001.zelb"), "/d/\xC3\xA9_0001.zelb"},
        {fileListCommand(std::string("/d/a_0001.zelb\0/d/b_0001.zelb", 29)), "/d/a_0001.zelb"},
        // One command per connection: what follows the first stays unread.
        {fileListCommand("/d/first_0001.zelb") + fileListCommand("/d/second_0001.zelb"), "/d/first_0001.zelb"},
        {"GBYE" + fileListCommand("/d/after_goodbye_0001.zelb"), nullptr},
        {"", nullptr},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        ASSERT_TRUE(sendCommand(served.port, c.bytes));
        // A command whose list decodes to an empty string is not queued, but ";" from two empty
        // arguments is.
        if (c.queued) {
            expected.push_back(c.queued);
        }
    }
    expected.push_back("/d/last_0001.zelb");
    // Once the last list is there, the connections before it have been dealt with, so lists that
    // should not have been queued would show up in the comparison.
    ASSERT_TRUE(served.drain(expected.size()));
    EXPECT_EQ(served.lists.lists(), expected);
    // An outside "GBYE" left the server running, and none of it was worth a warning.
    EXPECT_TRUE(served.server.isServing());
    EXPECT_EQ(capture.getErrlogMessages(Base::Warning), std::vector<std::string>{});
}

TEST(CommandServerTest, BadCommandsAreDroppedWithAWarningAndTheServerGoesOn)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Main", Base::Warning);
    capture.setLevel(Base::Errlog, L"Main", Base::Warning);
    ServedPort served;
    struct Case {
        std::string bytes;
        const char* warning;
    };
    // The mnemonic is logged as a signed number with its first byte lowest: 00 01 FE FF is
    // 0xFFFE0100, which is -130816. Bytes after a refused length or an unknown mnemonic cause no
    // further warning.
    const Case cases[] = {
        {"FILS\xFF\xFF\xFF\xFF" + std::string(100, '\x01'),
         "Command server has dropped a file list of >4294967295< bytes, more than >1048576<"},
        {"FILS" + littleEndian32(1000) + "abc",
         "Command server has dropped an incomplete command: >11< of >1008< bytes arrived"},
        {"FILS\x01", "Command server has dropped an incomplete command: >5< of >8< bytes arrived"},
        {"XY", "Command server has dropped an incomplete command: >2< of >4< bytes arrived"},
        {std::string("\x00\x01\xFE\xFF", 4) + std::string(20, '\xAA'),
         "Command server has ignored unknown mnemonic >-130816<"},
        {"ABCD", "Command server has ignored unknown mnemonic >1145258561<"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sendCommand(served.port, c.bytes));
    }
    ASSERT_TRUE(served.drain(1));
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        expected.push_back(c.warning);
    }
    // Order is compared too: the warnings come in the order in which the connections were made.
    EXPECT_EQ(capture.getErrlogMessages(Base::Warning), expected);

    // The receiver failing is logged; the next list still arrives.
    ASSERT_TRUE(sendCommand(served.port, fileListCommand("throw")));
    // Two lists in all: the one from the first drain and this one. The list that threw was not
    // stored.
    ASSERT_TRUE(served.drain(2));
    const std::vector<std::string> errors = capture.getErrlogMessages(Base::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Command server could not queue >throw<: queue refused");
}

TEST(CommandServerTest, SilentAndTricklingPeersAreDroppedAtTheTimeOut)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Main", Base::Warning);
    ServedPort served(1);

    // Connects and sends nothing, so the one-second time-out finds 0 of the 4 bytes of a mnemonic.
    Peer silent(served.port);
    ASSERT_TRUE(silent.connected());
    ASSERT_TRUE(waitForWarnings(capture, 1));
    EXPECT_EQ(capture.getErrlogMessages(Base::Warning)[0],
              "Command server has dropped an incomplete command: >0< of >4< bytes arrived");
    // The warning may be logged before the connection is closed, so the close is waited for
    // separately.
    EXPECT_TRUE(ThreadWaits::waitUntil([&] { return silent.closedByServer(); }));

    // A byte now and then keeps each receive short of the time-out, but not the command.
    Peer trickling(served.port);
    ASSERT_TRUE(trickling.connected());
    // 208 bytes, one every 100 ms, would take more than 20 seconds. Each gap is well under the
    // one-second time-out, so a warning that comes earlier shows that the limit covers the command
    // as a whole.
    const std::string command = fileListCommand(std::string(200, 'x'));
    std::atomic<bool> dropped{false};
    auto sender = std::async(std::launch::async, [&] {
        for (size_t i = 0; i < command.size() && !dropped; ++i) {
            if (!trickling.send(command.substr(i, 1))) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // Kept in a variable and asserted only after the sender has been told to stop. Leaving the
    // test here would make the future's destructor wait for a sender that is still trickling.
    const bool warned = waitForWarnings(capture, 2);
    dropped = true;
    sender.wait();
    ASSERT_TRUE(warned);
    // Only the beginning is compared, because how many bytes arrived depends on timing.
    EXPECT_EQ(
        capture.getErrlogMessages(Base::Warning)[1].rfind("Command server has dropped an incomplete command: >", 0),
        0u);

    ASSERT_TRUE(served.drain(1));
    EXPECT_EQ(served.lists.lists(), std::vector<std::string>{"/d/last_0001.zelb"});
}

TEST(CommandServerTest, PeersThatResetOrCrowdInLeaveTheServerServing)
{
    ServedPort served;
    // Resets at every stage of a command: before its first byte, inside the mnemonic, inside the
    // text, after the whole of it. Whether the last one's list still arrives is the kernel's matter.
    const std::string reset = fileListCommand("/d/reset_0001.zelb");
    // 3 bytes end inside the mnemonic; 10 are the 8 bytes of mnemonic and length plus 2 of the
    // text.
    for (const size_t sent : {size_t(0), size_t(3), size_t(10), reset.size()}) {
        for (int i = 0; i < 10; ++i) {
            Peer peer(served.port);
            ASSERT_TRUE(peer.connected());
            ASSERT_TRUE(peer.send(reset.substr(0, sent)));
            peer.reset();
        }
    }
    // Many peers at once, each handing its command over a byte at a time: the backlog keeps them
    // waiting, and every list arrives whole.
    const int crowd = 32;
    std::vector<std::thread> peers;
    std::atomic<int> sent{0};
    for (int p = 0; p < crowd; ++p) {
        // The number is captured by value, since the loop changes it while the threads run. The
        // rest is shared by reference, which holds because the threads are joined before the test
        // goes on.
        peers.emplace_back([&, p] {
            Peer peer(served.port);
            // The quotes keep the blank inside the first argument, so peer 5 is expected to give
            // "/d/run 5;x".
            if (peer.connected() && peer.sendEachByte(fileListCommand("\"/d/run " + std::to_string(p) + "\" x"))) {
                ++sent;
            }
        });
    }
    for (std::thread& peer : peers) {
        peer.join();
    }
    ASSERT_EQ(sent, crowd);
    std::vector<std::string> expected;
    for (int p = 0; p < crowd; ++p) {
        expected.push_back("/d/run " + std::to_string(p) + ";x");
    }
    expected.push_back("/d/last_0001.zelb");
    ASSERT_TRUE(sendCommand(served.port, fileListCommand("/d/last_0001.zelb")));
    // Lists from the reset peers are left out of the count, as anything from none to ten of them
    // may arrive. The wait is for the 32 lists of the crowd and the last one.
    ASSERT_TRUE(ThreadWaits::waitUntil([&] {
        const std::vector<std::string> lists = served.lists.lists();
        return std::count_if(lists.begin(), lists.end(), [](const std::string& list) {
                   return list.rfind("/d/reset", 0) != 0;
               }) >= static_cast<long>(expected.size());
    }));
    std::vector<std::string> lists = served.lists.lists();
    lists.erase(std::remove(lists.begin(), lists.end(), "/d/reset_0001.zelb"), lists.end());
    // The peers of the crowd connect in no fixed order, so both sides are sorted before they are
    // compared.
    std::sort(lists.begin(), lists.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lists, expected);
    EXPECT_TRUE(served.server.isServing());
}

TEST(CommandServerTest, StopWaitsForAFileListBeingQueued)
{
    ServedPort served;
    // Closed before anything is sent, so the server's thread is sure to stop inside the receiver.
    served.lists.setOpen(false);
    ASSERT_TRUE(sendCommand(served.port, fileListCommand("/d/held_0001.zelb")));
    ASSERT_TRUE(served.lists.waitUntilEntered());

    std::atomic<pid_t> stopping{0};
    auto stopped = std::async(std::launch::async, [&] {
        // Published so that the test's thread can watch this one go to sleep in stop().
        stopping = ThreadWaits::currentThreadId();
        served.server.stop();
    });
    // On Linux a thread that waits for another to end sleeps in a futex, so this shows stop()
    // really waiting and not merely slow to start.
    const bool waits = ThreadWaits::waitUntilWaitingInFutex(stopping);
    // Must be read while the gate is still closed; afterwards stop() is free to return.
    const bool returnedEarly = stopped.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    // Opened before the first assertion on the result. If the test ended with the gate closed, the
    // future's destructor would wait for a stop() that cannot finish.
    served.lists.setOpen(true);
    ASSERT_EQ(stopped.wait_for(ThreadWaits::bound), std::future_status::ready);
    EXPECT_TRUE(waits);
    EXPECT_FALSE(returnedEarly);
    EXPECT_EQ(served.lists.lists(), std::vector<std::string>{"/d/held_0001.zelb"});
    EXPECT_FALSE(served.server.isServing());
    // The listening socket has gone as well, so a new connection is refused.
    EXPECT_FALSE(Peer(served.port).connected());
    served.server.stop();  // a second stop has nothing to do
}

TEST(CommandServerTest, StopReturnsWithASilentPeerConnected)
{
    // The default time-out: a peer that never sends holds a stop no longer than that.
    ServedPort served(CommandServer::DefaultReceiveTimeOutSeconds);
    Peer silent(served.port);
    ASSERT_TRUE(silent.connected());
    auto stopped = std::async(std::launch::async, [&] { served.server.stop(); });
    // The bound has to be longer than the default time-out, so raising that default means looking
    // at the bound too.
    ASSERT_EQ(stopped.wait_for(ThreadWaits::bound), std::future_status::ready);
    EXPECT_FALSE(served.server.isServing());
    EXPECT_FALSE(Peer(served.port).connected());
}

// A server that cannot reach its own port to wake its thread.
class UnreachableServer : public CommandServer {
public:
    using CommandServer::CommandServer;
    // Stops here rather than leaving it to the base class: once this destructor has finished,
    // virtual calls reach CommandServer's own sendGoodbye() and the override no longer applies.
    ~UnreachableServer() override { stop(); }

protected:
    bool sendGoodbye() override { return false; }
};

TEST(CommandServerTest, StopReturnsWhenTheWakeUpConnectionFails)
{
    QueuedLists lists;
    const int port = findFreeLoopbackPort();
    UnreachableServer server(port, lists.receiver(), noOtherInstance);
    server.start();
    ASSERT_TRUE(server.isServing());
    // A list handled first shows that the server's thread is up and serving before the stop.
    ASSERT_TRUE(sendCommand(port, fileListCommand("/d/a_0001.zelb")));
    ASSERT_TRUE(lists.waitForCount(1));
    auto stopped = std::async(std::launch::async, [&] { server.stop(); });
    ASSERT_EQ(stopped.wait_for(ThreadWaits::bound), std::future_status::ready);
    EXPECT_FALSE(server.isServing());
    EXPECT_FALSE(Peer(port).connected());
    // Started again, it serves the same port.
    server.start();
    EXPECT_TRUE(server.isServing());
    ASSERT_TRUE(sendCommand(port, fileListCommand("/d/b_0001.zelb")));
    // The lists are kept across the restart, so two means the one from before the stop and the new
    // one.
    ASSERT_TRUE(lists.waitForCount(2));
}

TEST(CommandServerTest, PortsItCannotServeGiveAWarningAndNoServer)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Main", Base::Warning);
    ServedPort first;
    ASSERT_TRUE(first.server.isServing());

    struct Case {
        int port;
        std::string warning;
    };
    // The first port is taken by the running server, so the system's own error text is expected.
    // The other three lie outside 1 to 65535 and are refused as no port number; cut to 16 bits,
    // 65536 would otherwise turn into 0.
    const Case cases[] = {
        {first.port,
         "Command server cannot listen on port >" + std::to_string(first.port) + "<: " + std::strerror(EADDRINUSE)},
        {0, "Command server cannot listen on port >0<: no port number"},
        {65536, "Command server cannot listen on port >65536<: no port number"},
        {-7780, "Command server cannot listen on port >-7780<: no port number"},
    };
    for (const Case& c : cases) {
        QueuedLists lists;
        CommandServer second(c.port, lists.receiver(), noOtherInstance);
        second.start();
        EXPECT_FALSE(second.isServing());
        // Stopping a server that never came to serve must return and, as the count after the loop
        // shows, log nothing.
        second.stop();
        const std::vector<std::string> warnings = capture.getErrlogMessages(Base::Warning);
        ASSERT_FALSE(warnings.empty());
        EXPECT_EQ(warnings.back(), c.warning);
    }
    EXPECT_EQ(capture.getErrlogMessages(Base::Warning).size(), std::size(cases));
    // The first server still takes lists.
    ASSERT_TRUE(first.drain(1));
}

TEST(CommandServerTest, AnotherInstanceRunningLeavesThePortAlone)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Main", Base::Warning);
    QueuedLists lists;
    const int port = findFreeLoopbackPort();
    // The check reports another instance, so start() opens no socket. That is normal and not a
    // failure, hence no warning either.
    CommandServer server(port, lists.receiver(), [] { return true; });
    server.start();
    EXPECT_FALSE(server.isServing());
    EXPECT_EQ(findListeningAddresses(port), "");
    server.stop();
    EXPECT_EQ(capture.getErrlogMessages(Base::Warning), std::vector<std::string>{});
}

// A server whose accept fails, as one does when the process has no file descriptor left.
class FailingAcceptServer : public CommandServer {
public:
    using CommandServer::CommandServer;
    // Stops while the override and the counter still exist, because the server's thread uses both.
    ~FailingAcceptServer() override { stop(); }
    // Atomic, since the server's thread raises it and the test reads it.
    std::atomic<int> accepts{0};

protected:
    void acceptConnection(Base::ServerSocket&) override
    {
        ++accepts;
        // Carries the error number for too many open files, whose system text has to appear at the
        // end of the warning.
        throw Base::SocketCommunicationException(L"Server socket accept failed", EMFILE);
    }
};

TEST(CommandServerTest, FailedAcceptEndsTheServerWithAWarning)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Main", Base::Warning);
    QueuedLists lists;
    const int port = findFreeLoopbackPort();
    FailingAcceptServer server(port, lists.receiver(), noOtherInstance);
    server.start();
    // The server ends by itself on its own thread, without a call to stop().
    ASSERT_TRUE(ThreadWaits::waitUntil([&] { return !server.isServing(); }));
    // Waited for separately, since the server may stop serving before its warning is logged.
    ASSERT_TRUE(waitForWarnings(capture, 1));
    EXPECT_EQ(capture.getErrlogMessages(Base::Warning),
              std::vector<std::string>{"Command server on port >" + std::to_string(port) +
                                       "< has stopped: Server socket accept failed: " + std::strerror(EMFILE)});
    // No loop tries again; stop finds the loop ended and frees the port.
    server.stop();
    EXPECT_EQ(server.accepts, 1);
    EXPECT_FALSE(Peer(port).connected());
}

TEST(CommandServerTest, PortComesFromTheConfiguration)
{
    // 7791 differs from the default below, so it can only have come from the configuration.
    EXPECT_EQ(CommandServer::getConfiguredPort(), 7791);
    EXPECT_EQ(std::wstring(CommandServer::PortKey), L"Main.CmdPort");
    EXPECT_EQ(CommandServer::DefaultPort, 7780);
}

}  // namespace
